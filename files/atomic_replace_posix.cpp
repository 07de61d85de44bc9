// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "files/atomic_replace.h"
#include "files/file_io.h"

namespace velquor {

namespace {

// The temporary file being written, removed by a signal that ends the program meanwhile. One write
// at a time holds the slot; another one meanwhile goes without.
char g_temporary[4096];
std::atomic<bool> g_temporaryTaken{false};
volatile std::sig_atomic_t g_temporarySet = 0;

// The length is tested first, so a path of 4096 bytes or more never claims the slot.
bool HoldTemporary(const std::string& path) {
    if (path.size() >= sizeof g_temporary || g_temporaryTaken.exchange(true)) return false;
    std::memcpy(g_temporary, path.c_str(), path.size() + 1);
    // Raised only after the copy, so the handler never unlinks a half-written path.
    g_temporarySet = 1;
    return true;
}

void ReleaseTemporary() {
    // Lowered before the slot is freed; the other way round, this could clear the flag of a write
    // that had just taken it.
    g_temporarySet = 0;
    g_temporaryTaken = false;
}

// Calls only functions allowed in a signal handler. The raised signal stays blocked until this
// returns, then its default action ends the program.
void RemoveTemporaryAndEnd(int signal) {
    if (g_temporarySet) ::unlink(g_temporary);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void RemoveTemporaryFilesOnSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(signal, &action, nullptr);
}

FileReplacement::~FileReplacement() {
    discard();
}

void FileReplacement::discard() {
    if (handle_ >= 0) ::close(int(handle_));
    handle_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    if (pending_) ReleaseTemporary();
    pending_ = false;
}

bool FileReplacement::fail() {
    // Read before discard(), whose close and unlink may overwrite errno.
    error_ = std::strerror(errno);
    discard();
    return false;
}

bool FileReplacement::create(const std::filesystem::path& target,
                             const std::optional<FileFacts>& existing) {
    target_ = target;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string pattern = (folder / ".velquor-XXXXXX").string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return fail();
    handle_ = fd;
    temporary_ = pattern;
    pending_ = HoldTemporary(pattern);
    // mkostemp creates the file private to us; give it the old file's mode, or the usual mode of a
    // new file under the user's umask.
    mode_t mode;
    if (existing) {
        mode = mode_t(existing->permissions);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // With umask 022 this gives 0644.
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) return fail();
    return true;
}

bool FileReplacement::write(std::span<const std::uint8_t> bytes) {
    // WriteAllBytes is handed error_ to fill; fail() would replace its text with one from errno.
    if (WriteAllBytes(handle_, bytes, error_)) return true;
    discard();
    return false;
}

bool FileReplacement::commit() {
    // Done before the rename, or a crash could leave the target's name on incomplete data.
    if (::fsync(int(handle_)) != 0) return fail();
    const int fd = int(handle_);
    // Forgotten before the close, so that after a failed close discard() does not close a number
    // that may be in use again.
    handle_ = -1;
    if (::close(fd) != 0) return fail();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail();
    // The temporary name is gone after the rename; with it emptied, discard() only frees the
    // signal slot.
    temporary_.clear();
    discard();
    return true;
}

NewFile CreateNewFile(const std::filesystem::path& path, std::string& error) {
    // O_EXCL makes the check and the creation one step.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return NewFile::Created;
    }
    if (errno == EEXIST) return NewFile::Exists;
    error = std::strerror(errno);
    return NewFile::Failed;
}

}  // namespace velquor
