// SPDX-License-Identifier: GPL-3.0-or-later
// The backups of reads: their names, their order, a second backup in the same second, and the
// folder kept to the newest ones.

#include "files/read_backups.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <thread>

#include "files/data_file_io.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// 2026-12-16 05:44:09 UTC.
const Clock::time_point kWhen = Clock::from_time_t(1797399849);

class ReadBackupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names tell local time; the test fixes the zone so they are known.
#ifdef _WIN32
        _putenv_s("TZ", "UTC");
        _tzset();
#else
        setenv("TZ", "UTC", 1);
        tzset();
#endif
        folder = fs::temp_directory_path() /
                 ("velquor-backups-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        for (int i = 0; i < MemoryImage::Size; ++i)
            image.bytes()[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 13);
    }
    void TearDown() override {
        fs::remove_all(folder);
    }

    void touch(const std::string& name) {
        fs::create_directories(folder);
        std::ofstream(folder / name) << "x";
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& p : ListReadBackups(folder)) out.push_back(p.filename().string());
        return out;
    }

    fs::path folder;
    MemoryImage image;
};

TEST_F(ReadBackupsTest, NamesTellTheTimeThePortAndTheNumber) {
    struct Case {
        std::string port;
        int number;
        std::string name;
    };
    const Case cases[] = {
        {"", 1, "read-20261216-054409.tw"},
        {"/dev/ttyUSB0", 1, "read-20261216-054409-ttyUSB0.tw"},
        {"COM7", 3, "read-20261216-054409-COM7_3.tw"},
        {"/dev/pts/3", 1, "read-20261216-054409-pts-3.tw"},
        {"/tmp/my radio_1", 2, "read-20261216-054409-my-radio-1_2.tw"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupFileName(kWhen, c.port, c.number), c.name) << c.port;
}

TEST_F(ReadBackupsTest, ABackupHoldsTheImageAndASecondInTheSameSecondGetsANumber) {
    const ReadBackupResult first = KeepReadBackup(folder, image, kWhen);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.path, folder / "read-20261216-054409.tw");
    image.at(0, 0) ^= 0xFF;
    const ReadBackupResult second = KeepReadBackup(folder, image, kWhen);
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(second.path, folder / "read-20261216-054409_2.tw");

    const LoadedDataFile a = LoadDataFile(first.path), b = LoadDataFile(second.path);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(b.image, image);
    EXPECT_NE(a.image, b.image);  // the first backup was not overwritten
}

TEST_F(ReadBackupsTest, ListedOldestFirstByTimeThenNumberIgnoringOtherFiles) {
    for (const char* name :
         {"read-20261216-054409_10.tw", "read-20251231-235959-ttyUSB1.tw",
          "read-20261216-054409.tw", "read-20261216-054409_2.tw", "notes.txt", "read-2026.tw",
          "read-20261216-054409.tw.tmp", "read-20261216-05440x.tw", "read-20261216-054409_.tw"})
        touch(name);
    fs::create_directories(folder / "read-20200101-000000.tw");  // a folder is no backup
    EXPECT_EQ(names(), (std::vector<std::string>{
                           "read-20251231-235959-ttyUSB1.tw", "read-20261216-054409.tw",
                           "read-20261216-054409_2.tw", "read-20261216-054409_10.tw"}));
}

TEST_F(ReadBackupsTest, TheFolderKeepsTheNewestTwoHundred) {
    // 200 older backups, one a day, and a file of the user's own.
    for (int day = 0; day < KeptReadBackups; ++day)
        touch(BackupFileName(kWhen - std::chrono::hours(24) * (KeptReadBackups - day), ""));
    touch("keep-me.txt");
    const std::string oldest = names().front(), second = names()[1];

    const ReadBackupResult kept = KeepReadBackup(folder, image, kWhen);
    ASSERT_TRUE(kept.ok) << kept.error;
    const auto now = names();
    ASSERT_EQ(now.size(), std::size_t(KeptReadBackups));
    EXPECT_EQ(now.front(), second);  // only the oldest went
    EXPECT_EQ(now.back(), kept.path.filename().string());
    EXPECT_FALSE(fs::exists(folder / oldest));
    EXPECT_TRUE(fs::exists(folder / "keep-me.txt"));

    // A smaller limit prunes several at once, oldest first.
    EXPECT_EQ(PruneReadBackups(folder, 3), "");
    EXPECT_EQ(names(), (std::vector<std::string>(now.end() - 3, now.end())));
}

// Two programs that finish a read in the same second (two terminals, or the window and the
// command line) each keep their own backup: a name is taken by creating the file, never by
// looking first and writing later, which lets the second write replace the first radio's image.
TEST_F(ReadBackupsTest, BackupsKeptAtOnceInTheSameSecondNeverReplaceEachOther) {
    constexpr int kReaders = 12;
    std::vector<MemoryImage> images(kReaders, image);
    for (int i = 0; i < kReaders; ++i)
        images[static_cast<std::size_t>(i)].at(0, 0) = static_cast<std::uint8_t>(i);
    std::vector<ReadBackupResult> results(kReaders);
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i)
        readers.emplace_back([&, i] {
            const auto n = static_cast<std::size_t>(i);
            results[n] = KeepReadBackup(folder, images[n], kWhen);
        });
    for (std::thread& reader : readers) reader.join();
    std::set<fs::path> paths;
    for (int i = 0; i < kReaders; ++i) {
        const ReadBackupResult& r = results[static_cast<std::size_t>(i)];
        ASSERT_TRUE(r.ok) << r.error;
        paths.insert(r.path);
        const LoadedDataFile kept = LoadDataFile(r.path);
        ASSERT_TRUE(kept.ok()) << kept.error;
        EXPECT_EQ(kept.image, images[static_cast<std::size_t>(i)]) << r.path;
    }
    EXPECT_EQ(paths.size(), std::size_t(kReaders));
    EXPECT_EQ(names().size(), std::size_t(kReaders));
}

// A clock that was set ahead once leaves backups named in the future; the backup of the read just
// made is the newest all the same and is never the one pruned.
TEST_F(ReadBackupsTest, TheBackupJustKeptSurvivesBackupsNamedInTheFuture) {
    for (int day = 1; day <= KeptReadBackups; ++day)
        touch(BackupFileName(kWhen + std::chrono::hours(24) * day, ""));
    const std::string earliestFuture = names().front();

    const ReadBackupResult kept = KeepReadBackup(folder, image, kWhen);
    ASSERT_TRUE(kept.ok) << kept.error;
    EXPECT_TRUE(fs::exists(kept.path));
    const LoadedDataFile loaded = LoadDataFile(kept.path);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.image, image);
    EXPECT_EQ(names().size(), std::size_t(KeptReadBackups));
    EXPECT_FALSE(fs::exists(folder / earliestFuture));  // the oldest of the others went instead
}

// Whatever names and times the other files carry, a backup just kept outlives the next 199 reads
// and goes with the 200th: pruning follows the order the backups were kept in.
TEST_F(ReadBackupsTest, ABackupKeptSurvivesTheNext199ReadsWhateverTheFolderHolds) {
    const struct {
        const char* what;
        int days;  // where the other files' names are, from the reads' own time
    } cases[] = {{"older names", -400}, {"names in the future", 400}, {"the same second", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int k = 1; k <= KeptReadBackups; ++k)
            touch(BackupFileName(kWhen + std::chrono::hours(24) * c.days + std::chrono::minutes(k),
                                 "", k));
        const ReadBackupResult first = KeepReadBackup(folder, image, kWhen);
        ASSERT_TRUE(first.ok) << first.error;
        // Later reads whose clock went back: their names sort before the first one's.
        for (int read = 1; read < KeptReadBackups; ++read) {
            const ReadBackupResult later =
                KeepReadBackup(folder, image, kWhen - std::chrono::seconds(read));
            ASSERT_TRUE(later.ok) << later.error;
            ASSERT_TRUE(fs::exists(first.path)) << "gone after " << read << " more reads";
        }
        EXPECT_EQ(ListReadBackups(folder).size(), std::size_t(KeptReadBackups));
        ASSERT_TRUE(KeepReadBackup(folder, image, kWhen - std::chrono::hours(1)).ok);
        EXPECT_FALSE(fs::exists(first.path)) << "kept past 200 reads";
    }
}

TEST_F(ReadBackupsTest, AFolderThatCannotBeMadeKeepsNothing) {
    touch("blocker");
    const ReadBackupResult r = KeepReadBackup(folder / "blocker" / "backups", image, kWhen);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("blocker"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace velquor
