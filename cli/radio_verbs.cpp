// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/radio_verbs.h"

#include "cli/radio_fleet.h"
#include "cli/read_outputs.h"
#include "cli/report.h"
#include "files/data_file_io.h"
#include "files/read_backups.h"

namespace velquor::cli {

namespace {
constexpr int kTrouble = 2;
}  // namespace

std::string ReadFileNameForPort(const std::string& port) {
    return "radio-" + BackupPortLabel(port) + ".tw";
}

int RunRead(const RadioVerbOptions& options) {
    // Find out now, not after the radios have been read, whether the files can be written at all.
    const ReadOutputs outputs = SettleReadOutputs(options);
    if (outputs.status != 0) return outputs.status;
    // A data file on standard output leaves no room there for words.
    if (options.ports.size() == 1) DataGoesTo(outputs.files.front());
    Fleet fleet(options, Task::Read, std::nullopt);
    for (std::size_t i = 0; i < outputs.files.size(); ++i)
        fleet.radios()[i]->output = outputs.files[i];
    return fleet.run();
}

int RunWrite(const RadioVerbOptions& options) {
    const auto image = LoadImage(options.file);
    if (!image) return options.verify ? kTrouble : 1;
    Fleet fleet(options, options.verify ? Task::WriteAndVerify : Task::Write, image);
    return fleet.run();
}

int RunVerify(const RadioVerbOptions& options) {
    const auto image = LoadImage(options.file);
    if (!image) return kTrouble;
    Fleet fleet(options, Task::Verify, image);
    return fleet.run();
}

}  // namespace velquor::cli
