// SPDX-License-Identifier: GPL-3.0-or-later
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "files/user_folders.h"

namespace velquor {

namespace {

// $HOME, or the home folder the password database gives when it is unset or empty.
std::filesystem::path HomeFolder(const char* home) {
    if (home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

}  // namespace

#ifdef __APPLE__
std::filesystem::path UserDataFolder() {
    return HomeFolder(std::getenv("HOME")) / "Library" / "Application Support" / "Velquor" /
           "Velquor";
}
#else
std::filesystem::path UserDataFolderFor(const char* xdgDataHome, const char* home) {
    std::filesystem::path dataHome;
    if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        dataHome = xdgDataHome;
    else
        dataHome = HomeFolder(home) / ".local" / "share";
    // The organization and application names the window gives Qt, whose data folder this is.
    return dataHome / "Velquor" / "Velquor";
}

std::filesystem::path UserDataFolder() {
    return UserDataFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}
#endif

}  // namespace velquor
