// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message/frm_emb.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>

#include "image/catalogue.h"
#include "image/embedded_message.h"
#include "document/document.h"
#include "image/texts.h"
#include "platform/qt_text.h"
#include "platform/window_metrics.h"
#include "ui/message/message_edit.h"

namespace velquor {

namespace {
// The window is 4965 x 2505 twips with its border and caption. Qt sizes the inside of a window,
// so the border (4 pixels a side) and caption (26 pixels) of a sizable window come off.
constexpr int OuterWidth = 4965, OuterHeight = 2505;
constexpr int BorderPixels = 4, CaptionPixels = 26;
}  // namespace

FrmEmb::FrmEmb(ImageCopy& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName("FrmEmb");
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // Everything sits in a borderless frame at the top left; resizing the window moves nothing.
    frame_ = new QFrame(this);
    frame_->setFrameShape(QFrame::NoFrame);
    frame_->setGeometry(TwipsRect(0, 0, 4815, 1935));

    for (int i = 0; i < MessageCount; ++i) {
        txtMsg[i] = new MessageEdit(frame_);
        txtMsg[i]->setObjectName(QString("txtMsg_%1").arg(i));
        txtMsg[i]->setFont(SongTiFont(9.75));
        txtMsg[i]->setGeometry(TwipsRect(142, i == 0 ? 360 : 750, 4500, 320));
        connect(txtMsg[i], &MessageEdit::focusLeft, this, [this, i] { storeMessage(i); });
    }
    cmdClose = new QPushButton(frame_);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setFont(SongTiFont(9));
    cmdClose->setGeometry(TwipsRect(1845, 1320, 1095, 375));
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });

    setTabOrder(txtMsg[0], txtMsg[1]);
    setTabOrder(txtMsg[1], cmdClose);

    resize(Twips(OuterWidth) - 2 * BorderPixels,
           Twips(OuterHeight) - 2 * BorderPixels - CaptionPixels);
    RefreshEmb();
}

FrmEmb::~FrmEmb() {
    // Hiding the window on its way out moves the focus, and a box losing it would store into a
    // window that is half gone: the boxes stop reporting first.
    for (MessageEdit* box : txtMsg) disconnect(box, nullptr, this, nullptr);
}

void FrmEmb::RefreshEmb() {
    RefreshFace();
    RefreshData();
}

void FrmEmb::RefreshFace() {
    const Language language = state_.language();
    setWindowTitle(Q(Text(Word::EmbeddedMessage, language)));
    cmdClose->setText(Q(Text(Word::Close, language)));
}

void FrmEmb::RefreshData() {
    for (int i = 0; i < MessageCount; ++i) txtMsg[i]->setMessageText(ReadMessage(state_.image, i));
}

void FrmEmb::SaveData() {
    for (int i = 0; i < MessageCount; ++i) storeMessage(i);
}

void FrmEmb::storeMessage(int index) {
    StoreMessage(state_.image, index, txtMsg[index]->messageText());
}

void FrmEmb::done(int result) {
    SaveData();
    QDialog::done(result);
}

void FrmEmb::keyPressEvent(QKeyEvent* event) {
    // The window has no Cancel button: Escape leaves it open, as Enter leaves the text alone.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace velquor
