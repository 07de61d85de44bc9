// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The port dialog: the user picks the serial port the radio hangs on, by its COM name. Each
// entry shows the device behind the name; a device path typed into the box gets a COM name of its
// own, kept in the settings.

#include <QDialog>
#include <vector>

#include "image/program_state.h"
#include "link/mod_comm.h"
#include "platform/prompts.h"

class QComboBox;

namespace velquor {

class frmComPort : public QDialog {
    Q_OBJECT
public:
    // ports: the list to offer (the system's, unless a test gives its own).
    frmComPort(ProgramState& state, UserPrompts& prompts, std::vector<SerialPortEntry> ports,
               QWidget* parent = nullptr);

    QComboBox* portBox() const { return combo1_; }

private:
    void ok();

    ProgramState& state_;
    UserPrompts& prompts_;
    std::vector<SerialPortEntry> entries_;
    QComboBox* combo1_ = nullptr;
};

}  // namespace velquor
