// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>
// (shlobj.h needs windows.h first)
#include <shlobj.h>

#include "files/user_folders.h"

namespace velquor {

std::filesystem::path UserDataFolder() {
    // The roaming application data folder follows the user from machine to machine in a domain,
    // as the settings beside it do.
    PWSTR folder = nullptr;
    std::filesystem::path data;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK)
        data = std::filesystem::path(folder) / L"Velquor" / L"Velquor";
    CoTaskMemFree(folder);
    return data;
}

}  // namespace velquor
