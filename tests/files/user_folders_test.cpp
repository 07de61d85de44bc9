// SPDX-License-Identifier: GPL-3.0-or-later
// The programmer's data folder, where the backups of reads are kept, on each system.

#include "files/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "files/read_backups.h"

namespace velquor {
namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
// The roaming application data folder is the one %APPDATA% names for the user, as Qt's
// AppDataLocation is on Windows.
TEST(UserDataFolder, IsInTheRoamingApplicationData) {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    ASSERT_NE(appData, nullptr);
    EXPECT_EQ(UserDataFolder(), fs::path(appData) / "Velquor" / "Velquor");
    EXPECT_EQ(ReadBackupsFolder(), fs::path(appData) / "Velquor" / "Velquor" / "backups");
}
#elif !defined(__APPLE__)
// The window and the command line keep backups in one folder, found by the XDG rule.
TEST(UserDataFolder, FollowsTheDataHomeRule) {
    const struct {
        const char* xdgDataHome;
        const char* home;
        const char* folder;
    } cases[] = {
        {nullptr, "/home/ann", "/home/ann/.local/share/Velquor/Velquor"},
        {"", "/home/ann", "/home/ann/.local/share/Velquor/Velquor"},
        {"/data/ann", "/home/ann", "/data/ann/Velquor/Velquor"},
        {"/data/ann", nullptr, "/data/ann/Velquor/Velquor"},
        {"data", "/home/ann", "/home/ann/.local/share/Velquor/Velquor"},  // relative
        {"./data", "/home/ann", "/home/ann/.local/share/Velquor/Velquor"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserDataFolderFor(c.xdgDataHome, c.home), fs::path(c.folder))
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
}

TEST(UserDataFolder, HoldsTheBackupsAndReadsTheEnvironment) {
    EXPECT_EQ(UserDataFolder(),
              UserDataFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    EXPECT_EQ(ReadBackupsFolder(), UserDataFolder() / "backups");
}
#endif

}  // namespace
}  // namespace velquor
