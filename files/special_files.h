// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a path names, asked of the system without waiting, and outputs written in place. A data
// file must be a regular file: reading a FIFO, a device or a pipe could wait forever or never end,
// and writing to one must go to it as a stream rather than replace it. Each system answers through
// its own small file (special_files_posix.cpp, special_files_windows.cpp).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace velquor {

// Windows' pipes count as FIFOs, its devices (NUL, CON, COM ports) as character devices.
enum class FileKind { Regular, Directory, Fifo, Socket, CharacterDevice, BlockDevice, Other };

// Which file it is, whatever path or link leads to it: the device and inode on POSIX systems, the
// volume's serial number and the file index on Windows.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct FileFacts {
    FileKind kind = FileKind::Other;
    std::uintmax_t size = 0;
    FileIdentity identity;
    // The file's own permissions give this user no write permission (POSIX: the permission bits,
    // held against root as well, since a file made read-only is one its owner meant to keep;
    // Windows: the read-only attribute).
    bool writeProtected = false;
    // What a replacement takes over: the mode bits on POSIX systems, the attributes on Windows.
    std::uint32_t permissions = 0;
};

// The facts of the file a path names, symbolic links followed; nothing when nothing is there or it
// cannot be looked at.
std::optional<FileFacts> FactsOfPath(const std::filesystem::path& path);

// This program's own descriptor that a path names: "/dev/stdout" 1, "/dev/stderr" 2, "/dev/fd/N"
// and "/proc/self/fd/N" (or this process's number for "self") N. Windows has no such names.
std::optional<int> OwnDescriptorOf(const std::filesystem::path& path);

// Writes every byte to an open descriptor (a HANDLE on Windows); false with the system's words for
// the failure in error.
bool WriteAllBytes(std::intptr_t handle, std::span<const std::uint8_t> bytes, std::string& error);

// A file opened for reading. Opening never waits on a FIFO without a writer or on a device; facts()
// tell what was opened before a byte is read.
class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // False when the file cannot be opened or looked at; error() has the system's words for why.
    bool open(const std::filesystem::path& path);
    const FileFacts& facts() const { return facts_; }
    // Reads up to size bytes: their number, 0 at the end of the file, -1 on an error.
    long long read(std::uint8_t* data, std::size_t size);
    const std::string& error() const { return error_; }

private:
    std::intptr_t handle_ = -1;  // a descriptor, or a Windows HANDLE
    FileFacts facts_;
    std::string error_;
};

// An output written in place, as a stream: this program's standard output or error, a terminal, a
// FIFO, a device.
class StreamOutput {
public:
    StreamOutput() = default;
    ~StreamOutput();
    StreamOutput(const StreamOutput&) = delete;
    StreamOutput& operator=(const StreamOutput&) = delete;

    // Opens an existing file for writing without truncating it; append adds at its end, as a
    // shell's ">>" does.
    bool open(const std::filesystem::path& path, bool append);
    // Writes to one of this program's own descriptors (1 standard output, 2 standard error),
    // which stays open.
    bool adopt(int descriptor);
    // What the output is; nothing when the system cannot tell (error() says why).
    std::optional<FileFacts> facts();
    // Writes every byte, or fails with error() telling why.
    bool writeAll(std::span<const std::uint8_t> bytes);
    const std::string& error() const { return error_; }

private:
    std::intptr_t handle_ = -1;  // a descriptor, or a Windows HANDLE
    bool owned_ = false;
    std::string error_;
};

}  // namespace velquor
