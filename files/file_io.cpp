#include "files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velquor {

namespace {
std::string SystemError(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

// A folder gets the system's "Is a directory"; a FIFO, a socket or a device is named for what it
// is, since reading one could wait forever or never end.
std::string NotRegularFileError(const std::filesystem::path& path, mode_t mode) {
    if (S_ISDIR(mode)) return SystemError(path, EISDIR);
    const char* kind = S_ISFIFO(mode)   ? "a FIFO"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                                        : "not a regular file";
    return path.string() + ": " + kind + ", not a data file";
}

// The file a path finally names: symbolic links are followed, so that a save through a link
// replaces the file it points to and the link stays a link. A dangling link names its target;
// a loop of links gives the path back unchanged and the caller's own checks report it.
std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(current, error)) return current;
        std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error) return current;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return path;
}

struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

FileReadResult ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxSize) {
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
        result.error = NotRegularFileError(path, info.st_mode);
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

FileWriteResult WriteFileAtomically(const std::filesystem::path& requested,
                                    std::span<const std::uint8_t> bytes) {
    FileWriteResult result;
    const std::filesystem::path path = FollowLinks(requested);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();

    // A target that is a folder or otherwise no regular file is refused before anything is made.
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        result.error = NotRegularFileError(path, existing.st_mode);
        return result;
    }

    FileDescriptor file;
    file.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (file.fd < 0) {
        result.error = SystemError(path, errno);
        return result;
    }
    const std::string temporary = pattern;
    auto fail = [&](int error) {
        result.error = SystemError(path, error);
        ::unlink(temporary.c_str());
        return result;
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

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(file.fd) != 0) return fail(errno);
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
    result.ok = true;
    return result;
}

}  // namespace velquor
