// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>
// (io.h after windows.h)
#include <io.h>

#include "files/special_files.h"
#include "files/windows_error_text.h"

namespace velquor {

namespace {

// Answers what a path or an open handle is, and reads and writes through Win32 handles kept as
// integers. INVALID_HANDLE_VALUE is -1 as an integer, which is why the members start at -1 and the
// destructors test for it. Paths, readers and outputs all get their facts from FactsOfHandle.
// Failures of opening, reading and writing are put into words by WindowsErrorText, with the error
// code fetched right after the call that failed.
HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// Opens for the given access without waiting: a device or a pipe opens at once (a pipe nobody
// serves is refused), and a folder opens too, so it can be told apart.
HANDLE OpenExisting(const std::filesystem::path& path, DWORD access) {
    // Sharing reads, writes and deletes lets other programs go on using, renaming or deleting the
    // file while this handle is open, and lets the open succeed when they already hold it for
    // writing.
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

FileFacts FactsOfHandle(HANDLE handle) {
    FileFacts facts;
    // The handle's type comes first, because size, index and attributes are asked only of disk
    // files. A character device or a pipe returns with its kind alone: size 0, an identity of
    // zeros and no write protection.
    switch (GetFileType(handle)) {
        case FILE_TYPE_CHAR:
            facts.kind = FileKind::CharacterDevice;
            return facts;
        case FILE_TYPE_PIPE:
            facts.kind = FileKind::Fifo;
            return facts;
        case FILE_TYPE_DISK:
            break;
        default:
            return facts;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // The kind is still Other here, so a disk file that cannot be looked at is not taken for a
    // regular one.
    if (!GetFileInformationByHandle(handle, &info)) return facts;
    facts.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Directory
                                                                    : FileKind::Regular;
    // Two 32-bit halves make the size: high 1 and low 5 give 4294967301 bytes. The shift binds
    // tighter than the |.
    facts.size = std::uintmax_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    facts.identity = {info.dwVolumeSerialNumber,
                      std::uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    facts.writeProtected = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    facts.permissions = info.dwFileAttributes;
    return facts;
}

}  // namespace

std::optional<FileFacts> FactsOfPath(const std::filesystem::path& path) {
    // Access 0 asks for the file's attributes only, so a file this user may not read can still be
    // looked at.
    const HANDLE handle = OpenExisting(path, 0);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const FileFacts facts = FactsOfHandle(handle);
    CloseHandle(handle);
    return facts;
}

std::optional<int> OwnDescriptorOf(const std::filesystem::path&) {
    return std::nullopt;
}

bool WriteAllBytes(std::intptr_t handle, std::span<const std::uint8_t> bytes, std::string& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t left = bytes.size() - done;
        // WriteFile counts in 32 bits: 4 GiB cast straight to DWORD would be 0 and the loop would
        // never move on. With the cap of 1 GiB, 2.5 GiB go out as 1, 1 and 0.5.
        const DWORD chunk = left > 0x40000000 ? 0x40000000 : DWORD(left);
        DWORD written = 0;
        if (!WriteFile(AsHandle(handle), bytes.data() + done, chunk, &written, nullptr)) {
            error = WindowsErrorText(GetLastError());
            return false;
        }
        done += written;
    }
    return true;
}

FileReader::~FileReader() {
    if (handle_ != -1) CloseHandle(AsHandle(handle_));
}

bool FileReader::open(const std::filesystem::path& path) {
    const HANDLE handle = OpenExisting(path, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE) {
        error_ = WindowsErrorText(GetLastError());
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    facts_ = FactsOfHandle(handle);
    return true;
}

long long FileReader::read(std::uint8_t* data, std::size_t size) {
    DWORD got = 0;
    // A larger request is cut to 1 GiB, which the caller sees as a short read and follows with
    // another call.
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : DWORD(size);
    if (!ReadFile(AsHandle(handle_), data, wanted, &got, nullptr)) {
        error_ = WindowsErrorText(GetLastError());
        return -1;
    }
    return got;
}

StreamOutput::~StreamOutput() {
    if (owned_ && handle_ != -1) CloseHandle(AsHandle(handle_));
}

bool StreamOutput::open(const std::filesystem::path& path, bool append) {
    // FILE_APPEND_DATA without the right to write elsewhere makes the system put each write at the
    // file's end. OPEN_EXISTING below neither creates nor empties the file.
    const DWORD access = append ? FILE_APPEND_DATA : GENERIC_WRITE;
    const HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error_ = WindowsErrorText(GetLastError());
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    owned_ = true;
    return true;
}

bool StreamOutput::adopt(int descriptor) {
    // The C runtime's descriptors 1 and 2 are the console's standard output and error.
    const HANDLE handle = descriptor == 1   ? GetStdHandle(STD_OUTPUT_HANDLE)
                          : descriptor == 2 ? GetStdHandle(STD_ERROR_HANDLE)
                                            : AsHandle(_get_osfhandle(descriptor));
    // GetStdHandle gives null when the program has no such output, and that sets no error code, so
    // a fixed one supplies the text.
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
        error_ = WindowsErrorText(ERROR_INVALID_HANDLE);
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    // A handle taken over stays open for the rest of the program; only one from open() is closed
    // by the destructor.
    owned_ = false;
    return true;
}

std::optional<FileFacts> StreamOutput::facts() {
    if (handle_ == -1) return std::nullopt;
    return FactsOfHandle(AsHandle(handle_));
}

bool StreamOutput::writeAll(std::span<const std::uint8_t> bytes) {
    return WriteAllBytes(handle_, bytes, error_);
}

}  // namespace velquor
