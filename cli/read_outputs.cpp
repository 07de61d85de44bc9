// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/read_outputs.h"

#include <set>
#include <string>

#include "cli/report.h"
#include "files/file_io.h"
#include "files/special_files.h"

namespace velquor::cli {

namespace {
ReadOutputs Refused(int status) {
    ReadOutputs refused;
    refused.status = status;
    return refused;
}

// Why a data file cannot be written there, or nothing when it can be tried.
std::optional<std::string> Refusal(const std::filesystem::path& output) {
    // A data file replaces a file whole; a device or a FIFO would get it as a stream nobody asked
    // for. Only standard output takes it that way, whatever it is, on purpose.
    const auto facts = IsStandardOutput(output) ? std::nullopt : FactsOfPath(output);
    if (facts && facts->kind != FileKind::Regular && facts->kind != FileKind::Directory)
        return PathText(output) + ": not a regular file, no data file can be written there";
    const FileWriteResult checked = CheckOutput(output);
    if (!checked.ok) return checked.error;
    return std::nullopt;
}
}  // namespace

ReadOutputs SettleReadOutputs(const RadioVerbOptions& options) {
    const std::filesystem::path out(options.file);
    ReadOutputs settled;
    if (options.ports.size() == 1) {
        settled.files.push_back(out);
        if (const auto why = Refusal(out)) return Refused(FailOutput(*why));
        return settled;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(out, ec))
        return Refused(
            FailOutput(PathText(out) + ": no such folder (several ports read into a folder)"));
    std::set<std::string> names;
    for (const auto& port : options.ports) {
        const std::string name = ReadFileNameForPort(port);
        if (!names.insert(name).second)
            return Refused(Fail("two ports would both be read into " + NameText(name)));
        settled.files.push_back(out / name);
    }
    for (const auto& file : settled.files)
        if (const auto why = Refusal(file)) return Refused(FailOutput(*why));
    return settled;
}

}  // namespace velquor::cli
