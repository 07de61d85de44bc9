// The modal windows the main window opens: tuning, embedded messages (both reached only through
// hidden menu items), and the radio windows.
#include <QLabel>

#include "image/band.h"
#include "ui/main/frm_main.h"
#include "ui/message/frm_emb.h"
#include "ui/tuning/frm_adv.h"

namespace velquor {

void frmMain::openTuning() {
    TransferFocus();
    SaveAll();
    // No snapshot here: edits made before the window opened must still count as changes.
    frmAdv tuning(state_, *prompts_, this);
    if (tuning.exec() == QDialog::Accepted) refreshTitle();
}

void frmMain::openEmbeddedMessages() {
    TransferFocus();
    FrmEmb messages(state_, this);
    messages.exec();  // the window stores rows 48..51 itself on every way of closing
}

void frmMain::openCloneWindow() {}
void frmMain::openPortDialog() {}

}  // namespace velquor
