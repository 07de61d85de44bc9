// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/function_panel.h"

#include <QComboBox>
#include <QLabel>

#include "platform/accessible_names.h"
#include "platform/window_metrics.h"

namespace velquor {

namespace {
// Row tops in twips; every row is 403 twips below the one before, with two small exceptions.
constexpr std::array<int, FunctionSettingCount> kComboTop{360,  763,  1166, 1569, 1972, 2375, 2778,
                                                          3181, 3584, 3987, 4390, 4800, 5200};
constexpr int kLabelOffset = 75;  // labels sit 75 twips lower than their lists
}  // namespace

FunctionPanel::FunctionPanel(const ProgramState& prefs, QGroupBox* frame)
    : QObject(frame), prefs_(prefs) {
    const QFont font = SongTiFont(10.5);
    for (int i = 0; i < FunctionSettingCount; ++i) {
        auto* label = new QLabel(frame);
        label->setObjectName(QString("Label2_%1").arg(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(font);
        // Row 4's label is narrower and starts further right; the others share one size.
        label->setGeometry(i == 4 ? TwipsRect(720, kComboTop[i] + kLabelOffset, 1215, 255)
                                  : TwipsRect(360, kComboTop[i] + kLabelOffset, 1575, 255));
        labels_[i] = label;

        auto* combo = new QComboBox(frame);
        combo->setObjectName(QString("Combo2_%1").arg(i));
        combo->setFont(font);
        combo->setEditable(false);
        NameListByCaption(combo);
        combo->setGeometry(TwipsRect(2040, kComboTop[i], 1335, 330));
        LimitDropDownList(combo);
        combos_[i] = combo;
        label->setBuddy(combo);  // the caption labels the list for assistive tools too
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, i](int item) { emit settingChosen(i, item); });
    }
}

void FunctionPanel::RefreshCaptions() {
    const auto quiet = quietLists();
    const DisplayLocale locale = prefs_.locale();
    for (int i = 0; i < FunctionSettingCount; ++i) {
        const QString caption = QString::fromStdString(FunctionSettingLabel(i, locale.language));
        labels_[i]->setText(caption);
        QComboBox* combo = combos_[i];
        // A screen reader names the list by its caption, not by the item it shows.
        combo->setAccessibleName(caption);
        const auto items = FunctionSettingItems(i, locale);
        for (int k = 0; k < static_cast<int>(items.size()); ++k) {
            const QString text = QString::fromStdString(items[k]);
            if (k < combo->count())
                combo->setItemText(k, text);
            else
                combo->addItem(text);
        }
    }
}

std::vector<QSignalBlocker> FunctionPanel::quietLists() const {
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(combos_.size());
    for (QComboBox* combo : combos_) blockers.emplace_back(combo);
    return blockers;
}

FunctionItems FunctionPanel::chosenItems() const {
    FunctionItems items;
    for (int i = 0; i < FunctionSettingCount; ++i) items[i] = combos_[i]->currentIndex();
    return items;
}

void FunctionPanel::RefreshData(const MemoryImage& image) {
    const auto quiet = quietLists();
    const FunctionItems items = LoadFunctionItems(ReadFunctionBytes(image), chosenItems());
    for (int i = 0; i < FunctionSettingCount; ++i) combos_[i]->setCurrentIndex(items[i]);
}

}  // namespace velquor
