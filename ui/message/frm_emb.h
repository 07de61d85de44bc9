#pragma once
// FrmEmb, the embedded message window: two text boxes for the radio's two 32-byte messages
// (message 0 in rows 48-49, message 1 in rows 50-51, code page 936).
//
// Use: build a new FrmEmb for every opening and exec() it; it fills the boxes from the image when
// it is built.
//   Before: the main window commits its open channel cell editor (TransferFocus).
//   After: nothing. The window has already stored both messages into the image, whichever way it
//   was closed. Rows 48 to 51 are also channels 49 to 52 of the 128-channel grid, so the next
//   SaveAll stores those grid rows over the messages; the messages survive a save or a write only
//   with the 16-channel grid.
//
// Object names: "FrmEmb", "txtMsg_0", "txtMsg_1", "cmdClose" (control array element n of txtMsg
// is named "txtMsg_n").

#include <QDialog>
#include <array>

class QFrame;
class QPushButton;

namespace velquor {

struct ProgramState;
class MessageEdit;

class FrmEmb : public QDialog {
    Q_OBJECT
public:
    explicit FrmEmb(ProgramState& state, QWidget* parent = nullptr);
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

    ProgramState& state_;
    QFrame* frame_;
    std::array<MessageEdit*, 2> txtMsg;
    QPushButton* cmdClose;
};

}  // namespace velquor
