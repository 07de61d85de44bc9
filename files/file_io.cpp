// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_io.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "files/atomic_replace.h"
#include "files/special_files.h"

#include "image/catalogue.h"
#include "image/shown_text.h"

namespace velquor {

namespace {
// A path in a message: control characters escaped, a long one cut in the middle.
std::string PathText(const std::filesystem::path& path) {
    return ShownPath(path.string());
}

std::string SystemError(const std::filesystem::path& path, const std::string& words) {
    return PathText(path) + ": " + words;
}

// A folder gets the system's "Is a directory"; a FIFO, a socket or a device is named for what it
// is, since reading one could wait forever or never end.
std::string NotRegularFileError(const std::filesystem::path& path, FileKind kind,
                                Language language) {
    if (kind == FileKind::Directory) return SystemError(path, std::strerror(EISDIR));
    const Word words = kind == FileKind::Fifo              ? Word::FileKindFifo
                       : kind == FileKind::Socket          ? Word::FileKindSocket
                       : kind == FileKind::CharacterDevice ? Word::FileKindCharDevice
                       : kind == FileKind::BlockDevice     ? Word::FileKindBlockDevice
                                                           : Word::FileKindNotRegular;
    return Fill(Word::FileNotADataFile, language, {PathText(path), Text(words, language)});
}

// Where a path leads: symbolic links are followed, so that a save through a link replaces the
// file it points to and the link stays a link. A dangling link names its target; a loop of links
// gives the path back unchanged and the caller's own checks report it. On the way, a link to one
// of this program's own descriptors (/dev/stdout is one) ends the walk: that output is the
// descriptor, whatever file the shell opened for it.
struct Destination {
    std::filesystem::path path;
    std::optional<int> descriptor;
    bool throughProc = false;  // some step named a file under /proc
};
Destination FollowLinks(const std::filesystem::path& requested) {
    Destination d{requested, OwnDescriptorOf(requested)};
    for (int hops = 0; hops < 40 && !d.descriptor; ++hops) {
        std::error_code error;
        d.throughProc |= d.path.lexically_normal().string().starts_with("/proc/");
        if (!std::filesystem::is_symlink(d.path, error)) return d;
        std::filesystem::path target = std::filesystem::read_symlink(d.path, error);
        if (error) return d;
        d.path = target.is_absolute() ? target : d.path.parent_path() / target;
        d.descriptor = OwnDescriptorOf(d.path);
    }
    std::error_code error;
    if (!d.descriptor && std::filesystem::is_symlink(d.path, error)) d.path = requested;
    return d;
}

// The input the output would overwrite, if any.
std::optional<std::filesystem::path> InputThatIs(const FileFacts& output,
                                                 std::span<const std::filesystem::path> inputs) {
    // A device or a pipe on Windows has no identity to compare.
    if (output.identity == FileIdentity{}) return std::nullopt;
    for (const auto& input : inputs) {
        const auto facts = FactsOfPath(input);
        if (facts && facts->identity == output.identity) return input;
    }
    return std::nullopt;
}

}  // namespace

FileReadResult ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxSize,
                             Language language) {
    FileReadResult result;
    // Anything that is not a regular file is refused before a byte is read.
    FileReader file;
    if (!file.open(path)) {
        result.error = SystemError(path, file.error());
        return result;
    }
    if (file.facts().kind != FileKind::Regular) {
        result.error = NotRegularFileError(path, file.facts().kind, language);
        return result;
    }
    if (file.facts().size > maxSize) {
        result.status = FileReadResult::Status::TooLarge;
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(file.facts().size));
    std::size_t done = 0;
    while (done < result.bytes.size()) {
        const long long n = file.read(result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0) {
            result.error = SystemError(path, file.error());
            result.bytes.clear();
            return result;
        }
        if (n == 0) break;  // the file shrank while we read it
        done += static_cast<std::size_t>(n);
    }
    result.bytes.resize(done);
    result.status = done == 0 ? FileReadResult::Status::Empty : FileReadResult::Status::Ok;
    return result;
}

namespace {

std::string OutputName(const std::filesystem::path& requested) {
    return requested == "-" ? std::string("standard output") : PathText(requested);
}

FileWriteResult Refused(std::string error) {
    FileWriteResult result;
    result.error = std::move(error);
    return result;
}

FileWriteResult StreamFailed(const std::string& name, const std::string& words) {
    FileWriteResult result = Refused(name + ": " + words);
    result.streamFailed = true;
    return result;
}

FileWriteResult SameFileRefused(const std::string& output, const std::filesystem::path& input) {
    return Refused(output + ": the same file as " + PathText(input) +
                   ", which would be overwritten; nothing written");
}

FileWriteResult WriteStream(const Destination& to, const std::filesystem::path& requested,
                            std::span<const std::uint8_t> bytes,
                            std::span<const std::filesystem::path> inputs) {
    // Reached through /proc, the output is another process's descriptor, appended to as the
    // shell would.
    StreamOutput out;
    if (to.descriptor) {
        if (!out.adopt(*to.descriptor)) return StreamFailed(OutputName(requested), out.error());
    } else if (!out.open(to.path, to.throughProc)) {
        return Refused(SystemError(requested, out.error()));
    }
    const auto facts = out.facts();
    if (!facts) return StreamFailed(OutputName(requested), out.error());
    if (const auto input = InputThatIs(*facts, inputs))
        return SameFileRefused(OutputName(requested), *input);
    if (!out.writeAll(bytes)) return StreamFailed(OutputName(requested), out.error());
    FileWriteResult result;
    result.ok = true;
    return result;
}

FileWriteResult WriteThroughTemporary(const std::filesystem::path& path,
                                      const std::optional<FileFacts>& existing,
                                      std::span<const std::uint8_t> bytes) {
    // The new file is made beside the target, flushed to disk and put in its place whole.
    FileReplacement file;
    if (!file.create(path, existing) || !file.write(bytes) || !file.commit())
        return Refused(SystemError(path, file.error()));
    FileWriteResult result;
    result.ok = true;
    return result;
}

// How an output is written, or why it is refused before anything is written.
struct OutputPlan {
    Destination to;
    std::optional<FileFacts> existing;
    bool stream = false;
    std::optional<FileWriteResult> refusal;
};

OutputPlan PlanOutput(const std::filesystem::path& requested,
                      std::span<const std::filesystem::path> inputs) {
    OutputPlan plan;
    if (requested == "-") {
        plan.to = {requested, 1};
        plan.stream = true;
        return plan;
    }
    plan.to = FollowLinks(requested);
    if (plan.to.descriptor) {
        plan.stream = true;
        return plan;
    }
    plan.existing = FactsOfPath(plan.to.path);
    const std::optional<FileFacts>& existing = plan.existing;
    if (existing && existing->kind == FileKind::Directory) {
        plan.refusal =
            Refused(NotRegularFileError(plan.to.path, existing->kind, Language::English));
    } else if (existing && (existing->kind != FileKind::Regular || plan.to.throughProc)) {
        plan.stream = true;
    } else if (existing) {
        if (const auto input = InputThatIs(*existing, inputs))
            plan.refusal = SameFileRefused(PathText(requested), *input);
        else if (existing->writeProtected)
            plan.refusal = Refused(PathText(requested) +
                                   ": the file is write-protected; nothing written (give it "
                                   "write permission or choose another name)");
    }
    return plan;
}

}  // namespace

FileWriteResult WriteFileAtomically(const std::filesystem::path& requested,
                                    std::span<const std::uint8_t> bytes,
                                    std::span<const std::filesystem::path> inputs) {
    const OutputPlan plan = PlanOutput(requested, inputs);
    if (plan.refusal) return *plan.refusal;
    if (plan.stream) return WriteStream(plan.to, requested, bytes, inputs);
    return WriteThroughTemporary(plan.to.path, plan.existing, bytes);
}

FileWriteResult CheckOutput(const std::filesystem::path& requested,
                            std::span<const std::filesystem::path> inputs) {
    const OutputPlan plan = PlanOutput(requested, inputs);
    if (plan.refusal) return *plan.refusal;
    FileWriteResult result;
    result.ok = true;
    // One of this program's own outputs is open already, or not at all (">&-").
    if (plan.to.descriptor) {
        StreamOutput out;
        if (!out.adopt(*plan.to.descriptor) || !out.facts())
            return StreamFailed(OutputName(requested), out.error());
        return result;
    }
    // Any other stream is only known once it is opened, and opening a FIFO or a device can wait
    // or have effects of its own: it is tried when the data is there.
    if (plan.stream) return result;
    // A file is written through a new file beside it: make one and throw it away.
    FileReplacement probe;
    if (!probe.create(plan.to.path, plan.existing))
        return Refused(SystemError(requested, probe.error()));
    return result;
}

bool IsStandardOutput(const std::filesystem::path& path) {
    if (path == "-") return true;
    const Destination to = FollowLinks(path);
    if (to.descriptor) return *to.descriptor == 1;
    StreamOutput out;
    if (!out.adopt(1)) return false;
    const auto standardOutput = out.facts();
    const auto named = FactsOfPath(to.path);
    // A device or a pipe on Windows has no identity to compare.
    return standardOutput && named && !(named->identity == FileIdentity{}) &&
           named->identity == standardOutput->identity;
}

}  // namespace velquor
