// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and saving data files: atomic replacement, outputs that are streams, and what is refused
// (special files, folders, an output that is an input, a write-protected file). The cases every
// system shares come first, then those of POSIX systems, then those of Windows.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// (process.h after windows.h)
#include <process.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "files/atomic_replace.h"
#include "files/file_io.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
const fs::path kNullDevice = "NUL";
#else
const fs::path kNullDevice = "/dev/null";
#endif

class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("velquor-io-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
    }
    std::vector<fs::path> Entries() const {
        std::vector<fs::path> entries;
        for (const auto& e : fs::directory_iterator(folder_))
            entries.push_back(e.path().filename());
        return entries;
    }
    fs::path folder_;
};

TEST_F(FileIo, WritesReplacesAndKeepsMode) {
    const fs::path target = folder_ / "a.tw";
    const std::vector<std::uint8_t> first{1, 2, 3}, second{9, 8};
    ASSERT_TRUE(WriteFileAtomically(target, first).ok);
#ifndef _WIN32
    ::chmod(target.c_str(), 0640);
#endif
    ASSERT_TRUE(WriteFileAtomically(target, second).ok);

    const FileReadResult read = ReadWholeFile(target, 100);
    EXPECT_EQ(read.status, FileReadResult::Status::Ok);
    EXPECT_EQ(read.bytes, second);
#ifndef _WIN32
    struct stat info {};
    ::stat(target.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
#endif
    EXPECT_EQ(Entries(), std::vector<fs::path>{"a.tw"});  // no temporary file left behind
}

TEST_F(FileIo, RefusesToReplaceAFolderOrWriteIntoAMissingOne) {
    fs::create_directories(folder_ / "dir.tw");
    const FileWriteResult onFolder =
        WriteFileAtomically(folder_ / "dir.tw", std::vector<std::uint8_t>{1});
    EXPECT_FALSE(onFolder.ok);
    EXPECT_NE(onFolder.error.find("Is a directory"), std::string::npos) << onFolder.error;
    EXPECT_TRUE(fs::is_directory(folder_ / "dir.tw"));
    EXPECT_FALSE(
        WriteFileAtomically(folder_ / "missing" / "x.tw", std::vector<std::uint8_t>{1}).ok);
    EXPECT_EQ(Entries(), std::vector<fs::path>{"dir.tw"});
}

TEST_F(FileIo, ReadStatuses) {
    std::ofstream(folder_ / "empty.tw").close();
    std::ofstream(folder_ / "big.tw") << std::string(101, 'x');
    fs::create_directories(folder_ / "folder.tw");
    EXPECT_EQ(ReadWholeFile(folder_ / "empty.tw", 100).status, FileReadResult::Status::Empty);
    EXPECT_EQ(ReadWholeFile(folder_ / "big.tw", 100).status, FileReadResult::Status::TooLarge);
    EXPECT_EQ(ReadWholeFile(folder_ / "big.tw", 101).status, FileReadResult::Status::Ok);
    const FileReadResult folder = ReadWholeFile(folder_ / "folder.tw", 100);
    EXPECT_EQ(folder.status, FileReadResult::Status::Failed);
    EXPECT_NE(folder.error.find("Is a directory"), std::string::npos) << folder.error;
    const FileReadResult missing = ReadWholeFile(folder_ / "none.tw", 100);
    EXPECT_EQ(missing.status, FileReadResult::Status::Failed);
    EXPECT_NE(missing.error.find("none.tw: "), std::string::npos) << missing.error;
#ifndef _WIN32
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;
#endif
}

// None of these may block or read forever; each is refused before a byte is read.
TEST_F(FileIo, RefusesWhatIsNoRegularFileAtOnce) {
    fs::create_directories(folder_ / "folder.tw");
    struct Case {
        fs::path path;
        const char* words;
    };
    std::vector<Case> cases = {
        {folder_ / "folder.tw", "Is a directory"},
        {kNullDevice, "character device"},
    };
#ifdef _WIN32
    // A named pipe that a server is waiting on.
    const std::wstring pipeName = L"\\\\.\\pipe\\velquor-io-" + std::to_wstring(getpid());
    const HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 4,
                                         512, 512, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    cases.push_back({fs::path(pipeName), "FIFO"});
#else
    ASSERT_EQ(::mkfifo((folder_ / "fifo.tw").c_str(), 0600), 0);
    cases.push_back({folder_ / "fifo.tw", "FIFO"});
    cases.push_back({"/dev/zero", "character device"});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        const FileReadResult read = ReadWholeFile(c.path, 1u << 20);
        EXPECT_EQ(read.status, FileReadResult::Status::Failed);
        EXPECT_NE(read.error.find(c.words), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.path.string()), std::string::npos) << read.error;
    }
#ifdef _WIN32
    CloseHandle(pipe);
#endif
}

// An output that is one of the inputs, under its own name or another (a hard link), is refused
// before anything is written; another input is no obstacle.
TEST_F(FileIo, RefusesAnOutputThatIsOneOfItsInputs) {
    const fs::path a = folder_ / "a.tw", b = folder_ / "b.tw", hard = folder_ / "hard.tw";
    ASSERT_TRUE(WriteFileAtomically(a, std::vector<std::uint8_t>{1, 2}).ok);
    ASSERT_TRUE(WriteFileAtomically(b, std::vector<std::uint8_t>{3}).ok);
    fs::create_hard_link(a, hard);
    const fs::path inputs[] = {b, a};
    for (const fs::path& output : {a, hard}) {
        SCOPED_TRACE(output.string());
        const FileWriteResult r = WriteFileAtomically(output, std::vector<std::uint8_t>{9}, inputs);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("the same file as " + a.string()), std::string::npos) << r.error;
    }
    EXPECT_EQ(ReadWholeFile(a, 100).bytes, (std::vector<std::uint8_t>{1, 2}));
    const fs::path otherInputs[] = {b};
    EXPECT_TRUE(WriteFileAtomically(a, std::vector<std::uint8_t>{9}, otherInputs).ok);
    EXPECT_EQ(ReadWholeFile(hard, 100).bytes, (std::vector<std::uint8_t>{1, 2}));  // a new file
}

// A file without write permission (the read-only attribute on Windows) stays as it is, also for
// root.
TEST_F(FileIo, RefusesAWriteProtectedFile) {
    const fs::path target = folder_ / "ro.tw";
    ASSERT_TRUE(WriteFileAtomically(target, std::vector<std::uint8_t>{5}).ok);
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(target, write, fs::perm_options::remove);
    const FileWriteResult r = WriteFileAtomically(target, std::vector<std::uint8_t>{6});
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("write-protected"), std::string::npos) << r.error;
    EXPECT_EQ(ReadWholeFile(target, 100).bytes, std::vector<std::uint8_t>{5});
    EXPECT_EQ(Entries(), std::vector<fs::path>{"ro.tw"});
}

// A device is written in place as a stream, never replaced by a file.
TEST_F(FileIo, WritesToADeviceInPlace) {
    const FileWriteResult r = WriteFileAtomically(kNullDevice, std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_TRUE(r.ok) << r.error;
    const FileReadResult read = ReadWholeFile(kNullDevice, 100);
    EXPECT_NE(read.error.find("character device"), std::string::npos) << read.error;
}

// Asked before a radio is read: every output a write would refuse is refused the same way, an
// output that can be written is not touched, and no file is left behind either way.
TEST_F(FileIo, CheckOutputRefusesWhatAWriteWouldAndLeavesNothing) {
    const fs::path input = folder_ / "in.tw", ro = folder_ / "ro.tw", kept = folder_ / "kept.tw";
    ASSERT_TRUE(WriteFileAtomically(input, std::vector<std::uint8_t>{1}).ok);
    ASSERT_TRUE(WriteFileAtomically(ro, std::vector<std::uint8_t>{2}).ok);
    ASSERT_TRUE(WriteFileAtomically(kept, std::vector<std::uint8_t>{3}).ok);
    fs::permissions(ro, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::create_directories(folder_ / "dir.tw");
    const fs::path inputs[] = {input};
    const struct {
        fs::path output;
        const char* refusal;  // nullptr: can be written
    } cases[] = {
        {folder_ / "new.tw", nullptr},
        {kept, nullptr},
        {"-", nullptr},
        {kNullDevice, nullptr},
        {folder_ / "dir.tw", "Is a directory"},
        {folder_ / "missing" / "x.tw", "missing"},
        {ro, "write-protected"},
        {input, "the same file as"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output.string());
        const FileWriteResult checked = CheckOutput(c.output, inputs);
        EXPECT_EQ(checked.ok, c.refusal == nullptr) << checked.error;
        if (c.refusal) {
            EXPECT_NE(checked.error.find(c.refusal), std::string::npos) << checked.error;
        }
        // Checking an output and writing it agree.
        if (c.output != "-" && c.output != kNullDevice) {
            EXPECT_EQ(WriteFileAtomically(c.output, std::vector<std::uint8_t>{4}, inputs).ok,
                      checked.ok);
        }
    }
    fs::permissions(ro, fs::perms::owner_write, fs::perm_options::add);
    std::vector<fs::path> entries = Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<fs::path>{"dir.tw", "in.tw", "kept.tw", "new.tw", "ro.tw"}));
    EXPECT_EQ(ReadWholeFile(ro, 100).bytes, std::vector<std::uint8_t>{2});
}

#ifdef _WIN32
// Another program holds the file open without letting others replace it: the save fails, and the
// old file and the folder stay as they were.
TEST_F(FileIo, AFileHeldOpenElsewhereIsLeftAsItWas) {
    const fs::path target = folder_ / "held.tw";
    ASSERT_TRUE(WriteFileAtomically(target, std::vector<std::uint8_t>{7, 7}).ok);
    const HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const FileWriteResult r = WriteFileAtomically(target, std::vector<std::uint8_t>{8});
    const FileReadResult read = ReadWholeFile(target, 100);
    CloseHandle(held);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("held.tw: "), std::string::npos) << r.error;
    EXPECT_EQ(read.bytes, (std::vector<std::uint8_t>{7, 7}));
    EXPECT_EQ(Entries(), std::vector<fs::path>{"held.tw"});  // no temporary file left behind
}
#else

TEST_F(FileIo, FailedWriteLeavesTheOldFileIntact) {
    const fs::path target = folder_ / "keep.tw";
    ASSERT_TRUE(WriteFileAtomically(target, std::vector<std::uint8_t>{7, 7, 7}).ok);

    // A disk that fills up in the middle of the write, even for root: a file size limit.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const FileWriteResult failed = WriteFileAtomically(target, std::vector<std::uint8_t>(100, 1));
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("File too large"), std::string::npos) << failed.error;
    EXPECT_EQ(ReadWholeFile(target, 100).bytes, (std::vector<std::uint8_t>{7, 7, 7}));
    EXPECT_EQ(Entries(), std::vector<fs::path>{"keep.tw"});  // the half-written file is gone
}

TEST_F(FileIo, SavingThroughASymbolicLinkReplacesItsTarget) {
    fs::create_directories(folder_ / "real");
    const fs::path real = folder_ / "real" / "a.tw";
    ASSERT_TRUE(WriteFileAtomically(real, std::vector<std::uint8_t>{1}).ok);
    ::chmod(real.c_str(), 0600);
    fs::create_symlink("real/a.tw", folder_ / "link.tw");           // relative
    fs::create_symlink(folder_ / "link.tw", folder_ / "chain.tw");  // a link to a link
    fs::create_symlink("real/new.tw", folder_ / "dangling.tw");

    ASSERT_TRUE(WriteFileAtomically(folder_ / "chain.tw", std::vector<std::uint8_t>{2, 2}).ok);
    EXPECT_TRUE(fs::is_symlink(folder_ / "chain.tw"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.tw"));
    EXPECT_EQ(ReadWholeFile(real, 100).bytes, (std::vector<std::uint8_t>{2, 2}));
    struct stat info {};
    ::stat(real.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_TRUE(WriteFileAtomically(folder_ / "dangling.tw", std::vector<std::uint8_t>{3}).ok);
    EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.tw"));
    EXPECT_EQ(ReadWholeFile(folder_ / "real" / "new.tw", 100).bytes, std::vector<std::uint8_t>{3});
    // The temporary files were made beside the real files and are gone.
    std::vector<fs::path> realEntries;
    for (const auto& e : fs::directory_iterator(folder_ / "real"))
        realEntries.push_back(e.path().filename());
    std::sort(realEntries.begin(), realEntries.end());
    EXPECT_EQ(realEntries, (std::vector<fs::path>{"a.tw", "new.tw"}));
    EXPECT_EQ(Entries().size(), 4u);  // real, link.tw, chain.tw, dangling.tw
}

// Standard output by any of its names, and by the path of the file the shell opened for it.
TEST_F(FileIo, TellsStandardOutputByAnyName) {
    const fs::path log = folder_ / "log", other = folder_ / "other";
    std::ofstream(log).close();
    std::ofstream(other).close();
    fs::create_symlink("/dev/stdout", folder_ / "out-link");
    const int saved = ::dup(1);
    ASSERT_GE(saved, 0);
    const int file = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(file, 0);
    ::dup2(file, 1);  // as "> log"
    const struct {
        fs::path path;
        bool standardOutput;
    } cases[] = {
        {"-", true},
        {"/dev/stdout", true},
        {"/dev/fd/1", true},
        {"/proc/self/fd/1", true},
        {folder_ / "out-link", true},
        {log, true},
        {"/dev/stderr", false},
        {other, false},
        {folder_ / "missing", false},
    };
    std::vector<bool> found;
    for (const auto& c : cases) found.push_back(IsStandardOutput(c.path));
    ::dup2(saved, 1);
    ::close(saved);
    ::close(file);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(found[i], cases[i].standardOutput) << cases[i].path;
}

// A program stopped by INT, TERM, HUP or QUIT halfway through writing a file leaves the old file as
// it was and no temporary file beside it: the signal removes the temporary file, then ends the
// program as it would have.
TEST_F(FileIo, AStoppingSignalRemovesTheTemporaryFile) {
    const fs::path target = folder_ / "keep.tw";
    ASSERT_TRUE(WriteFileAtomically(target, std::vector<std::uint8_t>{7, 7, 7}).ok);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit noCore{0, 0};  // QUIT would leave a core file
            ::setrlimit(RLIMIT_CORE, &noCore);
            RemoveTemporaryFilesOnSignals();
            FileReplacement replacement;
            const std::vector<std::uint8_t> bytes(100, 1);
            if (!replacement.create(target, FactsOfPath(target)) || !replacement.write(bytes))
                ::_exit(3);
            ::raise(signal);
            ::_exit(4);  // the signal ends the program before this
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(Entries(), std::vector<fs::path>{"keep.tw"});
        EXPECT_EQ(ReadWholeFile(target, 100).bytes, (std::vector<std::uint8_t>{7, 7, 7}));
    }
}
#endif

}  // namespace
}  // namespace velquor
