// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/special_files.h"

namespace velquor {

namespace {

// Turns what stat and fstat report into FileFacts, and moves bytes through plain descriptors. A
// path looked at by name, a file opened for reading and an output in place all get their facts
// from FactsOf, so their kinds and identities can be compared with one another. The reader and the
// output hold -1 until a descriptor is stored, keep strerror's text when a system call fails, and
// close in their destructors only what they opened themselves.
FileKind KindOfMode(mode_t mode) {
    return S_ISREG(mode)    ? FileKind::Regular
           : S_ISDIR(mode)  ? FileKind::Directory
           : S_ISFIFO(mode) ? FileKind::Fifo
           : S_ISSOCK(mode) ? FileKind::Socket
           : S_ISCHR(mode)  ? FileKind::CharacterDevice
           : S_ISBLK(mode)  ? FileKind::BlockDevice
                            : FileKind::Other;
}

// No write permission for this user by the file's own bits. Root is held to them as well: a file
// made read-only is one its owner meant to keep.
bool WriteProtected(const struct stat& info) {
    // This program never changes whose rights it has: asked once, not for each of thousands of
    // plan files.
    static const uid_t user = ::geteuid();
    static const gid_t group = ::getegid();
    // Root is held back only when no class may write: 0444 leaves nothing of 0222, while 0464
    // leaves the group's bit and counts as writable.
    if (user == 0) return (info.st_mode & 0222) == 0;
    // The first class that fits decides alone, as in the kernel: the owner of a 0464 file is held
    // back although the group may write.
    if (info.st_uid == user) return (info.st_mode & S_IWUSR) == 0;
    if (info.st_gid == group) return (info.st_mode & S_IWGRP) == 0;
    return (info.st_mode & S_IWOTH) == 0;
}

FileFacts FactsOf(const struct stat& info) {
    FileFacts facts;
    facts.kind = KindOfMode(info.st_mode);
    facts.size = static_cast<std::uintmax_t>(info.st_size);
    // Inode numbers repeat from one file system to the next, so only the pair with the device
    // tells two files apart.
    facts.identity = {static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
    facts.writeProtected = WriteProtected(info);
    // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
    facts.permissions = info.st_mode & 07777;
    return facts;
}

}  // namespace

std::optional<FileFacts> FactsOfPath(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FactsOf(info);
}

std::optional<int> OwnDescriptorOf(const std::filesystem::path& path) {
    // Only the text is tidied and no link is followed: "/dev//fd/./3" becomes "/dev/fd/3".
    const std::string text = path.lexically_normal().string();
    if (text == "/dev/stdout") return 1;
    if (text == "/dev/stderr") return 2;
    for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                      "/proc/" + std::to_string(::getpid()) + "/fd/"}) {
        if (!text.starts_with(prefix)) continue;
        const std::string number = text.substr(prefix.size());
        // At most six digits keep std::stoi within an int. An empty rest, or one such as "3/x",
        // names no descriptor.
        if (number.empty() || number.size() > 6 ||
            number.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoi(number);
    }
    return std::nullopt;
}

bool WriteAllBytes(std::intptr_t handle, std::span<const std::uint8_t> bytes, std::string& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A pipe or a terminal may take fewer bytes than offered: when 4 of 10 are taken, the next
        // call starts at offset 4 with 6 left. EINTR means that none were taken, so the same call
        // is made again.
        const ssize_t n = ::write(int(handle), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

FileReader::~FileReader() {
    if (handle_ >= 0) ::close(int(handle_));
}

bool FileReader::open(const std::filesystem::path& path) {
    // O_NONBLOCK keeps the open itself from waiting on a FIFO without a writer or on a device.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    // Stored before fstat, so that the destructor closes the descriptor when fstat fails.
    handle_ = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error_ = std::strerror(errno);
        return false;
    }
    facts_ = FactsOf(info);
    return true;
}

long long FileReader::read(std::uint8_t* data, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(int(handle_), data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error_ = std::strerror(errno);
        return n;
    }
}

StreamOutput::~StreamOutput() {
    if (owned_ && handle_ >= 0) ::close(int(handle_));
}

bool StreamOutput::open(const std::filesystem::path& path, bool append) {
    // Without O_NONBLOCK, opening a FIFO waits here until it has a reader. Without O_CREAT, a path
    // that names nothing fails instead of making a file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0));
    if (fd < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    handle_ = fd;
    owned_ = true;
    return true;
}

bool StreamOutput::adopt(int descriptor) {
    handle_ = descriptor;
    // The descriptor belongs to the whole program, so the destructor must leave it open.
    owned_ = false;
    return true;
}

std::optional<FileFacts> StreamOutput::facts() {
    struct stat info {};
    if (::fstat(int(handle_), &info) != 0) {
        error_ = std::strerror(errno);
        return std::nullopt;
    }
    return FactsOf(info);
}

bool StreamOutput::writeAll(std::span<const std::uint8_t> bytes) {
    return WriteAllBytes(handle_, bytes, error_);
}

}  // namespace velquor
