// The modal windows the main window opens: tuning, embedded messages (both reached only through
// hidden menu items), and the radio windows.

#include <QUndoStack>

#include "ui/main/frm_clone.h"
#include "ui/main/frm_com_port.h"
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

void frmMain::openCloneWindow() {
    frmClone clone(state_, *prompts_, [this](const DetectedBand& band) {
        showDetectedBand(band);
        undo_->clear();  // the image is the radio's now; earlier edits cannot be taken back into it
        RefreshChData();
        RefreshData();
        refreshTitle();
    }, this);
    clone.onBackupKept = [this](const ReadBackupResult& backup) {
        showBackupPath(QString::fromStdString(backup.ok ? backup.path.string() : backup.error));
    };
    clone.exec();
}

void frmMain::openPortDialog() {
    frmComPort dialog(state_, *prompts_, ListSerialPorts(), this);
    dialog.exec();
    setStatusPort();  // also after a cancel: opening may have fallen back to port 1
}

}  // namespace velquor
