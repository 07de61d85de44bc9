// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/radio_verbs.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "cli/radio_fleet.h"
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
    const std::filesystem::path out(options.file);
    std::error_code ec;
    std::vector<std::filesystem::path> outputs;
    std::filesystem::path folder;
    if (options.ports.size() > 1) {
        if (!std::filesystem::is_directory(out, ec))
            return Fail(options.file + ": no such folder (several ports read into a folder)");
        folder = out;
        std::set<std::string> names;
        for (const auto& port : options.ports) {
            const std::string name = ReadFileNameForPort(port);
            if (!names.insert(name).second)
                return Fail("two ports would both be read into " + name);
            outputs.push_back(out / name);
        }
    } else {
        folder = out.has_parent_path() ? out.parent_path() : std::filesystem::path(".");
        if (!std::filesystem::is_directory(folder, ec))
            return Fail(folder.string() + ": no such folder");
        if (std::filesystem::is_directory(out, ec)) return Fail(options.file + " is a folder");
        outputs.push_back(out);
    }
    // A file that is there already must be one a data file can replace (not /dev/null or a FIFO).
    for (const auto& output : outputs)
        if (std::filesystem::exists(output, ec) && !std::filesystem::is_regular_file(output, ec))
            return Fail(output.string() +
                        ": not a regular file, no data file can be written there");
    // Each file is written through a temporary file beside it: try making one.
    std::string probe = (folder / ".velquor-cli-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return Fail(folder.string() +
                    ": no file can be written in this folder: " + std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    Fleet fleet(options, Task::Read, std::nullopt);
    for (std::size_t i = 0; i < outputs.size(); ++i) fleet.radios()[i]->output = outputs[i];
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
