// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include "image/catalogue.h"

namespace velquor {

namespace {
std::string SystemError(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

// A folder gets the system's "Is a directory"; a FIFO, a socket or a device is named for what it
// is, since reading one could wait forever or never end.
std::string NotRegularFileError(const std::filesystem::path& path, mode_t mode,
                                Language language = Language::English) {
    if (S_ISDIR(mode)) return SystemError(path, EISDIR);
    const Word kind = S_ISFIFO(mode)   ? Word::FileKindFifo
                      : S_ISSOCK(mode) ? Word::FileKindSocket
                      : S_ISCHR(mode)  ? Word::FileKindCharDevice
                      : S_ISBLK(mode)  ? Word::FileKindBlockDevice
                                       : Word::FileKindNotRegular;
    return Fill(Word::FileNotADataFile, language, {path.string(), Text(kind, language)});
}

// The descriptor of this program that a path names: "/dev/stdout" 1, "/dev/stderr" 2,
// "/dev/fd/N" and "/proc/self/fd/N" (or this process's number for "self") N.
std::optional<int> OwnDescriptorOf(const std::filesystem::path& path) {
    const std::string text = path.lexically_normal().string();
    if (text == "/dev/stdout") return 1;
    if (text == "/dev/stderr") return 2;
    for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                      "/proc/" + std::to_string(::getpid()) + "/fd/"}) {
        if (!text.starts_with(prefix)) continue;
        const std::string number = text.substr(prefix.size());
        if (number.empty() || number.size() > 6 ||
            number.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoi(number);
    }
    return std::nullopt;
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
    if (!d.descriptor && std::filesystem::is_symlink(d.path)) d.path = requested;
    return d;
}

struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The input the output would overwrite, if any.
std::optional<std::filesystem::path> InputThatIs(const struct stat& output,
                                                 std::span<const std::filesystem::path> inputs) {
    for (const auto& input : inputs) {
        struct stat info {};
        if (::stat(input.c_str(), &info) == 0 && SameFile(info, output)) return input;
    }
    return std::nullopt;
}

// No write permission for this user by the file's own bits. Root is held to them as well: a
// file made read-only is one its owner meant to keep.
bool WriteProtected(const struct stat& info) {
    const uid_t user = ::geteuid();
    if (user == 0) return (info.st_mode & 0222) == 0;
    if (info.st_uid == user) return (info.st_mode & S_IWUSR) == 0;
    if (info.st_gid == ::getegid()) return (info.st_mode & S_IWGRP) == 0;
    return (info.st_mode & S_IWOTH) == 0;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The temporary file being written, removed by a signal that ends the program meanwhile.
char g_temporary[4096];
std::atomic<bool> g_temporaryTaken{false};
volatile std::sig_atomic_t g_temporarySet = 0;

// Registers the temporary file for removal on a signal, when no other write holds the slot.
class PendingTemporary {
public:
    explicit PendingTemporary(const std::string& path) {
        if (path.size() >= sizeof g_temporary || g_temporaryTaken.exchange(true)) return;
        std::memcpy(g_temporary, path.c_str(), path.size() + 1);
        g_temporarySet = 1;
        held_ = true;
    }
    ~PendingTemporary() {
        if (!held_) return;
        g_temporarySet = 0;
        g_temporaryTaken = false;
    }
    PendingTemporary(const PendingTemporary&) = delete;
    PendingTemporary& operator=(const PendingTemporary&) = delete;

private:
    bool held_ = false;
};

void RemoveTemporaryAndEnd(int signal) {
    if (g_temporarySet) ::unlink(g_temporary);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

FileReadResult ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxSize,
                             Language language) {
    FileReadResult result;
    FileDescriptor file;
    // O_NONBLOCK keeps the open itself from waiting on a FIFO without a writer or on a device;
    // anything that is not a regular file is refused below before a byte is read.
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file.fd < 0) {
        result.error = SystemError(path, errno);
        return result;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        result.error = SystemError(path, errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = NotRegularFileError(path, info.st_mode, language);
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxSize) {
        result.status = FileReadResult::Status::TooLarge;
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < result.bytes.size()) {
        const ssize_t n = ::read(file.fd, result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = SystemError(path, errno);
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
    return requested == "-" ? std::string("standard output") : requested.string();
}

FileWriteResult Refused(std::string error) {
    FileWriteResult result;
    result.error = std::move(error);
    return result;
}

FileWriteResult StreamFailed(const std::string& name, int error) {
    FileWriteResult result = Refused(name + ": " + std::strerror(error));
    result.streamFailed = true;
    return result;
}

FileWriteResult WriteStream(const Destination& to, const std::filesystem::path& requested,
                            std::span<const std::uint8_t> bytes,
                            std::span<const std::filesystem::path> inputs) {
    FileDescriptor opened;
    int fd = to.descriptor.value_or(-1);
    if (!to.descriptor) {
        // Reached through /proc: another process's descriptor, appended to as the shell would.
        const int append = to.throughProc ? O_APPEND : 0;
        opened.fd = fd = ::open(to.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | append);
        if (fd < 0) return Refused(SystemError(requested, errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) return StreamFailed(OutputName(requested), errno);
    if (const auto input = InputThatIs(info, inputs))
        return Refused(OutputName(requested) + ": the same file as " + input->string() +
                       ", which would be overwritten; nothing written");
    int error = 0;
    if (!WriteAll(fd, bytes, error)) return StreamFailed(OutputName(requested), error);
    FileWriteResult result;
    result.ok = true;
    return result;
}

FileWriteResult WriteThroughTemporary(const std::filesystem::path& path, bool exists,
                                      const struct stat& existing,
                                      std::span<const std::uint8_t> bytes) {
    // A short name: the target's own may already take the 255 bytes a name can have.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string pattern = (folder / ".velquor-XXXXXX").string();
    FileDescriptor file;
    file.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (file.fd < 0) return Refused(SystemError(path, errno));
    const std::string temporary = pattern;
    const PendingTemporary pending(temporary);
    auto fail = [&](int error) {
        ::unlink(temporary.c_str());
        return Refused(SystemError(path, error));
    };
    // mkostemp creates the file private to us; give it the old file's mode, or the usual mode of
    // a new file under the user's umask.
    mode_t mode;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(file.fd, mode) != 0) return fail(errno);
    int error = 0;
    if (!WriteAll(file.fd, bytes, error)) return fail(error);
    if (::fsync(file.fd) != 0) return fail(errno);
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
    FileWriteResult result;
    result.ok = true;
    return result;
}

}  // namespace

FileWriteResult WriteFileAtomically(const std::filesystem::path& requested,
                                    std::span<const std::uint8_t> bytes,
                                    std::span<const std::filesystem::path> inputs) {
    if (requested == "-") return WriteStream({requested, 1}, requested, bytes, inputs);
    const Destination to = FollowLinks(requested);
    if (to.descriptor) return WriteStream(to, requested, bytes, inputs);
    struct stat existing {};
    const bool exists = ::stat(to.path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return Refused(NotRegularFileError(to.path, existing.st_mode));
    if (exists && (!S_ISREG(existing.st_mode) || to.throughProc))
        return WriteStream(to, requested, bytes, inputs);
    if (exists) {
        if (const auto input = InputThatIs(existing, inputs))
            return Refused(requested.string() + ": the same file as " + input->string() +
                           ", which would be overwritten; nothing written");
        if (WriteProtected(existing))
            return Refused(requested.string() +
                           ": the file is write-protected; nothing written (give it write "
                           "permission or choose another name)");
    }
    return WriteThroughTemporary(to.path, exists, existing, bytes);
}

void RemoveTemporaryFilesOnSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace velquor
