// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <atomic>
#include <cstring>
#include <random>

#include "files/atomic_replace.h"
#include "files/file_io.h"
#include "files/windows_error_text.h"

namespace velquor {

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The temporary file being written, removed when Ctrl+C, Ctrl+Break or a closed console ends the
// program meanwhile. One write at a time holds the slot; another one meanwhile goes without.
wchar_t g_temporary[4096];
std::atomic<bool> g_temporaryTaken{false};
std::atomic<bool> g_temporarySet{false};

bool HoldTemporary(const std::wstring& path) {
    if (path.size() >= std::size(g_temporary) || g_temporaryTaken.exchange(true)) return false;
    std::wmemcpy(g_temporary, path.c_str(), path.size() + 1);
    g_temporarySet = true;
    return true;
}

void ReleaseTemporary() {
    g_temporarySet = false;
    g_temporaryTaken = false;
}

// Runs on a thread of its own while the program goes on; the file was opened for others to
// delete, so it goes when the program ends. FALSE lets the system end the program as it would
// have.
BOOL WINAPI RemoveTemporaryAndEnd(DWORD) {
    if (g_temporarySet) DeleteFileW(g_temporary);
    return FALSE;
}

}  // namespace

void RemoveTemporaryFilesOnSignals() {
    SetConsoleCtrlHandler(RemoveTemporaryAndEnd, TRUE);
}

FileReplacement::~FileReplacement() {
    discard();
}

void FileReplacement::discard() {
    if (handle_ != -1) CloseHandle(AsHandle(handle_));
    handle_ = -1;
    if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
    temporary_.clear();
    if (pending_) ReleaseTemporary();
    pending_ = false;
}

bool FileReplacement::fail() {
    error_ = WindowsErrorText(GetLastError());
    discard();
    return false;
}

bool FileReplacement::create(const std::filesystem::path& target,
                             const std::optional<FileFacts>& existing) {
    target_ = target;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // A short hidden name beside the target, as mkostemp makes one on POSIX systems.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = L".velquor-";
        for (int i = 0; i < 6; ++i) name += wchar_t(kLetters[random() % (sizeof kLetters - 1)]);
        const std::filesystem::path candidate = folder / name;
        const HANDLE handle = CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(handle);
            temporary_ = candidate;
            pending_ = HoldTemporary(candidate.wstring());
            // The old file's attributes (hidden, archive, ...) carry over, as its mode does on
            // POSIX systems; a read-only file was refused before.
            if (existing)
                SetFileAttributesW(candidate.c_str(),
                                   existing->permissions & ~DWORD(FILE_ATTRIBUTE_READONLY));
            return true;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return fail();
    }
    SetLastError(ERROR_FILE_EXISTS);
    return fail();
}

bool FileReplacement::write(std::span<const std::uint8_t> bytes) {
    if (WriteAllBytes(handle_, bytes, error_)) return true;
    discard();
    return false;
}

bool FileReplacement::commit() {
    if (!FlushFileBuffers(AsHandle(handle_))) return fail();
    const HANDLE handle = AsHandle(handle_);
    handle_ = -1;
    if (!CloseHandle(handle)) return fail();
    // MoveFileExW puts the new file in the old one's place in one step; where it fails, the old
    // file stays as it was. (ReplaceFileW would also carry the old file's access rights over, but
    // where it fails, held open by another program, Wine's leaves a file of its own behind. Files
    // in the user's folders take the folder's rights anyway; the attributes are carried over in
    // create().)
    const bool replaced = MoveFileExW(temporary_.c_str(), target_.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced) return fail();
    temporary_.clear();
    discard();
    return true;
}

NewFile CreateNewFile(const std::filesystem::path& path, std::string& error) {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return NewFile::Created;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return NewFile::Exists;
    error = WindowsErrorText(code);
    return NewFile::Failed;
}

}  // namespace velquor
