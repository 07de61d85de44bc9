// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the programmer keeps the user's data: the folder the system gives each user's programs for
// their data, under the maker's and the program's name (Velquor/Velquor), the folder Qt's
// QStandardPaths::AppDataLocation names for the window. The system is asked through one small file
// per system (user_folders_posix.cpp, user_folders_windows.cpp).

#include <filesystem>

namespace velquor {

// The programmer's data folder:
//   Linux    $XDG_DATA_HOME/Velquor/Velquor when XDG_DATA_HOME is an absolute path (a relative one
//            is ignored, as the XDG rules say), otherwise $HOME/.local/share/Velquor/Velquor;
//            without a HOME, the home folder the password database gives
//   macOS    ~/Library/Application Support/Velquor/Velquor
//   Windows  the roaming application data folder (%APPDATA%)\Velquor\Velquor
std::filesystem::path UserDataFolder();

#if !defined(_WIN32) && !defined(__APPLE__)
// The Linux rule from the two values given (null or empty for unset), for a test to check it.
std::filesystem::path UserDataFolderFor(const char* xdgDataHome, const char* home);
#endif

}  // namespace velquor
