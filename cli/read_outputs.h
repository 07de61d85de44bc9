// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a read of radios puts its data files, settled before any radio hears a frame: a whole
// read spent on radios whose files then cannot be written would be lost.

#include <filesystem>
#include <vector>

#include "cli/radio_verbs.h"

namespace velquor::cli {

struct ReadOutputs {
    std::vector<std::filesystem::path> files;  // one per port, in the order of the ports
    int status = 0;                            // not 0: refused, the reason printed
};

// One port: the file -o names, or standard output ("-", /dev/stdout and the like). Several: a file
// radio-PORT.tw per port in the folder -o names. Refused: an output that is a folder, a device or
// FIFO (other than standard output), a write-protected file, or in a folder that is missing or
// takes no new file, for every radio of a fleet; and two ports that would share a file.
ReadOutputs SettleReadOutputs(const RadioVerbOptions& options);

}  // namespace velquor::cli
