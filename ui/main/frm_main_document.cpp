// SPDX-License-Identifier: GPL-3.0-or-later
// The main window following the document: captions in the language in force, the grid, the
// panel, the band box and the title after every change, and the controls that change the document
// as a whole (the band box, the settings panel, the model options) or the window (language, lock).

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>

#include "document/window_texts.h"
#include "image/band.h"
#include "image/function_settings.h"
#include "image/radio_model.h"
#include "image/texts.h"
#include "platform/qt_text.h"
#include "ui/main/captions.h"
#include "ui/main/channel_grid.h"
#include "ui/main/channel_power_edits.h"
#include "ui/main/frm_main.h"
#include "ui/main/function_panel.h"

namespace velquor {

void frmMain::RefreshCaptions() {
    const bool chinese = prefs_.LanguageFlag == 1;
    // Without the toolkit's translations installed, its buttons simply keep their English words.
    if (chinese && !toolkitChineseInstalled_ &&
        (!toolkitChinese_.isEmpty() ||
         toolkitChinese_.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))) {
        toolkitChineseInstalled_ = QCoreApplication::installTranslator(&toolkitChinese_);
    } else if (!chinese && toolkitChineseInstalled_) {
        QCoreApplication::removeTranslator(&toolkitChinese_);
        toolkitChineseInstalled_ = false;
    }
    for (const Caption& caption : MainWindowCaptions) {
        const QString text = Q(Text(caption.word, prefs_.language()));
        QObject* target = findChild<QObject*>(Q(caption.objectName));
        if (auto* a = qobject_cast<QAction*>(target)) {
            if (caption.property == CaptionProperty::ToolTip)
                a->setToolTip(text);
            else
                a->setText(text);
        } else if (auto* m = qobject_cast<QMenu*>(target)) {
            m->setTitle(text);
        } else if (auto* label = qobject_cast<QLabel*>(target)) {
            label->setText(text);
        } else if (auto* option = qobject_cast<QRadioButton*>(target)) {
            option->setText(text);
        } else if (auto* group = qobject_cast<QGroupBox*>(target)) {
            group->setTitle(text);
        }
    }
    document_.refreshUndoRedo();
    nameForScreenReaders();
    edits_->RefreshCaptions();
    refreshPlanAndCardCaptions();
    for (std::size_t i = 0; i < BandTable.size(); ++i)
        combo1_->setItemText(static_cast<int>(i), Q(BandTable[i].text));
    // The custom entry follows the language too.
    showCustomBand();
    panel_->RefreshCaptions();
}

void frmMain::nameForScreenReaders() {
    // A screen reader names a control by its accessible name, else by what it shows: a picture
    // button would have no name at all, the band box would be called by its band. Each gets the
    // words a sighted user reads beside it or in its tool tip.
    const Language lang = prefs_.language();
    grid_->grid()->setAccessibleName(Q(Text(Word::ChannelTableName, lang)));
    combo1_->setAccessibleName(Q(Text(Word::Range, lang)));
    const std::pair<const char*, Word> buttons[] = {
        {"New", Word::New},   {"Open", Word::Open},   {"Save", Word::Save},
        {"Read", Word::Read}, {"Write", Word::Write}, {"Tunning", Word::TuningStep},
        {"Help", Word::About}};
    for (const auto& [key, word] : buttons)
        if (QWidget* button =
                toolbar_->widgetForAction(action((std::string("tlbActions_") + key).c_str())))
            button->setAccessibleName(Q(Text(word, lang)));
}

void frmMain::RefreshAll() {
    modelIndex_ = ModelK37;  // every full refresh lays the grid out for 128 channels
    RefreshCaptions();
    grid_->InitChGrid(ChannelsOfModel(modelIndex_));
    followDocument();
    setStatusPort();
    panels_[4]->setText(QString("Version ") + Q(VersionText));
}

void frmMain::followDocument() {
    grid_->RefreshChData();
    panel_->RefreshData(doc_.image());
    refreshTitle();
}

void frmMain::setStatusPort() {
    panels_[0]->setText(QString("COM%1").arg(prefs_.PortNumber));
}

void frmMain::refreshTitle() {
    panels_[3]->setText(Q(BuildMainTitle(doc_.band(), prefs_.locale()).rangeText));
    setWindowTitle(Q(DocumentWindowTitle(doc_, prefs_.locale())));
}

void frmMain::TransferFocus() {
    grid_->TransferFocus();
}

void frmMain::settingChosen(int i, int item) {
    // A choice that changes no byte (or one refused under the lock) leaves the list showing the
    // image, as every other control does.
    if (!doc_.chooseSetting(i, item).done()) panel_->RefreshData(doc_.image());
}

void frmMain::showCustomBand() {
    const auto& custom = doc_.customBand();
    if (!custom) return;
    const QString text = Q(CustomBandText(custom->low, custom->high, prefs_.locale()));
    if (combo1_->count() > CustomBandIndex)
        combo1_->setItemText(CustomBandIndex, text);
    else
        combo1_->addItem(text);
}

void frmMain::showDocumentBand() {
    showCustomBand();
    // The band is confirmed already, so the selection asks nothing.
    const QSignalBlocker quiet(combo1_);
    combo1_->setCurrentIndex(doc_.band().ConfirmedBandIndex);
}

void frmMain::bandChosen(int index) {
    TransferFocus();
    if (index == doc_.band().ConfirmedBandIndex) return;
    const Message question = ChangeBandQuestion(prefs_.language());
    // A new band is a new starting point: its limits go into row 130, the channels of the old
    // band are erased, and nothing before it can be undone into the new band.
    if (doc_.isLocked() || prompts_->ask(question) != Answer::Ok ||
        !doc_.changeBand(index).done()) {
        const QSignalBlocker quiet(combo1_);
        combo1_->setCurrentIndex(doc_.band().ConfirmedBandIndex);
    }
}

void frmMain::switchLanguage(std::uint8_t flag) {
    TransferFocus();
    action(flag == 1 ? "mnuLan_CHS" : "mnuLan_Eng")->setChecked(true);
    prefs_.LanguageFlag = flag;
    action(flag == 1 ? "mnuLan_Eng" : "mnuLan_CHS")->setChecked(false);
    RefreshAll();
}

void frmMain::toggleLock() {
    const bool locked = action("mnuSet_Lock")->isChecked();
    doc_.setLocked(locked);
    if (locked) grid_->setLocked(true);
    frame1_->setEnabled(!locked);
    frame3_->setEnabled(!locked);
    frame4_->setEnabled(!locked);
    for (const char* name : {"mnuEdit_Cut", "mnuEdit_Paste", "mnuEdit_Delete", "mnuEdit_Insert",
                             "mnuEdit_MoveUp", "mnuEdit_MoveDown"})
        action(name)->setEnabled(!locked);
    edits_->setLocked(locked);
    if (!locked) grid_->setLocked(false);
}

void frmMain::modelOption(std::uint8_t model) {
    TransferFocus();
    doc_.chooseModel(model);
    RefreshAll();
}

}  // namespace velquor
