#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "files/file_io.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("velquor-io-" + std::to_string(::getpid()) + "-" +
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
        for (const auto& e : fs::directory_iterator(folder_)) entries.push_back(e.path().filename());
        return entries;
    }
    fs::path folder_;
};

TEST_F(FileIo, WritesReplacesAndKeepsMode) {
    const fs::path target = folder_ / "a.tw";
    const std::vector<std::uint8_t> first{1, 2, 3}, second{9, 8};
    ASSERT_TRUE(WriteFileAtomically(target, first).ok);
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(target, second).ok);

    const FileReadResult read = ReadWholeFile(target, 100);
    EXPECT_EQ(read.status, FileReadResult::Status::Ok);
    EXPECT_EQ(read.bytes, second);
    struct stat info {};
    ::stat(target.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(), std::vector<fs::path>{"a.tw"});  // no temporary file left behind
}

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

TEST_F(FileIo, RefusesToReplaceAFolderOrWriteIntoAMissingOne) {
    fs::create_directories(folder_ / "dir.tw");
    const FileWriteResult onFolder = WriteFileAtomically(folder_ / "dir.tw", std::vector<std::uint8_t>{1});
    EXPECT_FALSE(onFolder.ok);
    EXPECT_NE(onFolder.error.find("Is a directory"), std::string::npos) << onFolder.error;
    EXPECT_TRUE(fs::is_directory(folder_ / "dir.tw"));
    EXPECT_FALSE(WriteFileAtomically(folder_ / "missing" / "x.tw", std::vector<std::uint8_t>{1}).ok);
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
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;
}

}  // namespace
}  // namespace velquor
