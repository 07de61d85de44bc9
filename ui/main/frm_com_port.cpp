// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/frm_com_port.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "image/catalogue.h"
#include "platform/qt_text.h"
#include "platform/window_metrics.h"

namespace velquor {

// Shows a fixed-size dialog with an editable box of serial ports and turns what the user picks or
// types into the program's port number. The constructor keeps the list LoadPortDialog returns in
// entries_, fills the box from it in the same order, then widens box and dialog to fit the longest
// entry. Later ok() hands the box's text and those same entries_ to ChoosePort. A usable answer is
// written to state_.PortNumber and closes the dialog; an invalid one leaves it open.
frmComPort::frmComPort(ProgramState& state, UserPrompts& prompts, std::vector<SerialPortEntry> ports,
                       QWidget* parent)
    : QDialog(parent), state_(state), prompts_(prompts) {
    setObjectName("frmComPort");
    // With CustomizeWindowHint Qt adds no title bar parts of its own, so the bar gets just those
    // listed here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFixedSize(Twips(3255), Twips(1740));
    setFont(NamedFont("Times New Roman", 10.5));
    const DisplayLocale locale = state_.locale();
    setWindowTitle(Q(Text(Word::CommunicationPort, locale.language)));

    auto* label = new QLabel(Q(Text(Word::SerialPort, locale.language)), this);
    label->setObjectName("Label1");
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(TwipsRect(0, 450, 1095, 255));
    combo1_ = new QComboBox(this);
    combo1_->setObjectName("Combo1");
    combo1_->setEditable(true);
    // Without NoInsert, Return in the box would append the typed text as a new row, and the rows
    // would no longer match entries_.
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    combo1_->setGeometry(TwipsRect(1320, 360, 1335, 360));
    auto* okButton = new QPushButton(Q(Text(Word::PortOk, locale.language)), this);
    okButton->setObjectName("cmdOK");
    okButton->setGeometry(TwipsRect(300, 1080, 1095, 375));
    okButton->setDefault(true);
    auto* cancel = new QPushButton(Q(Text(Word::Cancel, locale.language)), this);
    cancel->setObjectName("cmdCancel");
    cancel->setGeometry(TwipsRect(1860, 1080, 1095, 375));
    connect(okButton, &QPushButton::clicked, this, &frmComPort::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The current port is selected; when it is not listed, the first one is and PortNumber
    // becomes 1, even if the dialog is then cancelled.
    const PortDialogState loaded = LoadPortDialog(std::move(ports), state_.PortNumber);
    // ports has been moved from, so entries_ is the list to use from here on.
    entries_ = loaded.entries;
    int widest = 0;
    const QFontMetrics metrics(combo1_->font());
    for (const SerialPortEntry& entry : entries_) {
        const QString text = QString::fromStdString(entry.label());
        combo1_->addItem(text);
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // The box grows, and the dialog with it, until it shows a whole "COMn (device path)" entry.
    QStyleOptionComboBox option;
    // initFrom() copies only general widget state such as font and palette; that the box is
    // editable must be set by hand before the style is asked for a size.
    option.initFrom(combo1_);
    option.editable = true;
    const QSize needed = combo1_->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                           QSize(widest + 8, combo1_->height()), combo1_);
    // Never negative, so the box only grows. If it is 89 pixels wide and 240 are needed, extra is
    // 151: box and dialog widen by 151, Cancel moves right by 151, and OK stays put.
    const int extra = std::max(0, needed.width() - combo1_->width());
    if (extra > 0) {
        combo1_->resize(combo1_->width() + extra, combo1_->height());
        setFixedSize(width() + extra, height());
        cancel->move(cancel->x() + extra, cancel->y());
    }
    combo1_->view()->setMinimumWidth(widest + 30);
    const QString hint = Q(Text(Word::PortHint, locale.language));
    combo1_->setToolTip(hint);
    combo1_->lineEdit()->setPlaceholderText(hint);
    combo1_->setCurrentIndex(loaded.selected);
    // A long entry would otherwise be scrolled to its end, hiding the COM name at its start.
    combo1_->lineEdit()->setCursorPosition(0);
}

void frmComPort::ok() {
    // The text decides, not the selected row, so a typed entry and a picked one take the same
    // path.
    const PortChoice choice = ChoosePort(combo1_->currentText().toStdString(), entries_);
    switch (choice.kind) {
        case PortChoice::Kind::NewMapping: {
            QSettings settings = ProgramSettings();
            StorePortMapping(settings, choice.number, choice.device);
            [[fallthrough]];
        }
        case PortChoice::Kind::Number:
            // The cast keeps the low 8 bits, so the number must lie within 0 to 255 to arrive
            // unchanged.
            state_.PortNumber = static_cast<std::uint8_t>(choice.number);
            accept();
            return;
        case PortChoice::Kind::Invalid: {
            const DisplayLocale locale = state_.locale();
            prompts_.ask({std::string(Text(Word::PortInvalid, locale.language)),
                          std::string(Text(Word::CommunicationPort, locale.language)), Buttons::Ok,
                          Icon::Warning, Answer::Ok});
            return;  // stays open for a correction
        }
    }
}

}  // namespace velquor
