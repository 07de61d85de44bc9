// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FrmEmb, the embedded message window: two text boxes for the radio's two 32-byte messages
// (message 0 in rows 48-49, message 1 in rows 50-51, code page 936).
//
// Use: build a new FrmEmb for every opening on a copy of the document (ImageDocument::copy)
// and exec() it; it fills the boxes from the copy when it is built, and every way of closing
// stores both messages into the copy. The main window then hands the copy back to the document
// as one edit. Rows 48 to 51 are also channels 49 to 52 of the 128-channel grid: the messages
// stay in the image until a channel edit there writes over them.
//
// Object names: "FrmEmb", "txtMsg_0", "txtMsg_1", "cmdClose" (control array element n of txtMsg
// is named "txtMsg_n").

#include <QDialog>
#include <array>

class QFrame;
class QPushButton;

namespace velquor {

struct ImageCopy;
class MessageEdit;

class FrmEmb : public QDialog {
    Q_OBJECT
public:
    explicit FrmEmb(ImageCopy& state, QWidget* parent = nullptr);
    ~FrmEmb() override;

    void RefreshEmb();   // RefreshFace, then RefreshData
    void RefreshFace();  // caption of the window and of cmdClose in the current language
    void RefreshData();  // decodes both messages into their boxes
    void SaveData();     // encodes both boxes into their messages

    void done(int result) override;  // every way of closing stores both messages first

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void storeMessage(int index);

    ImageCopy& state_;
    QFrame* frame_;
    std::array<MessageEdit*, 2> txtMsg;
    QPushButton* cmdClose;
};

}  // namespace velquor
