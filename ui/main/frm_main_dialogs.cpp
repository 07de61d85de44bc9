// The modal windows the main window opens: clone, port, tuning, embedded messages.
#include "ui/main/frm_main.h"

namespace velquor {

void frmMain::openCloneWindow() {}
void frmMain::openPortDialog() {}
void frmMain::openTuning() {}
void frmMain::openEmbeddedMessages() {}

}  // namespace velquor
