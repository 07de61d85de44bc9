// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every completed read from a radio is also kept as a data file in a backups folder, so the image
// that came out of a radio (with its factory tuning) is never lost to a later save or write.
//
// Names tell the local date and time of the read, then the port when several radios are read at
// once, then a number when another backup of the same second and port already exists:
//   read-20261216-054409.tw
//   read-20261216-054409-ttyUSB0.tw
//   read-20261216-054409-ttyUSB0_2.tw
// The folder keeps the last backups kept only; older ones are deleted after each new one, in the
// order they were kept, whatever times their names or files carry. Files in the folder that do
// not have this form are never touched.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "image/memory_image.h"

namespace velquor {

inline constexpr int KeptReadBackups = 200;

// The folder the window and the command line keep their backups in: "backups" in the programmer's
// data folder (UserDataFolder(), files/user_folders.h).
std::filesystem::path ReadBackupsFolder();

struct ReadBackupResult {
    bool ok = false;
    std::filesystem::path path;  // the backup written, when ok
    std::string error;           // one line with the reason, otherwise
};

// The part of a backup's name a port gives: the device path below /dev ("/dev/ttyUSB0" ->
// "ttyUSB0", "/dev/pts/3" -> "pts-3"), the last component of any other path ("COM7" -> "COM7"),
// with every character but letters, digits, '.' and '-' made '-'.
std::string BackupPortLabel(const std::string& port);

// The name of the first backup of a read at this time (portLabel may be empty).
std::string BackupFileName(std::chrono::system_clock::time_point when, const std::string& portLabel,
                           int number = 1);

// The backups in the folder, oldest first: in the order they were kept (the folder holds a list
// of their names), those the list does not name first, by the time in the name and the number.
std::vector<std::filesystem::path> ListReadBackups(const std::filesystem::path& folder);

// Deletes all but the newest `keep` backups; `newest`, when given, is one of those kept whatever
// its name. Returns the reason for a backup that could not be deleted, empty when all went well.
std::string PruneReadBackups(const std::filesystem::path& folder, int keep = KeptReadBackups,
                             const std::filesystem::path& newest = {});

// Writes the image as a new backup in the folder (created when missing), then prunes the folder.
ReadBackupResult KeepReadBackup(const std::filesystem::path& folder, const MemoryImage& image,
                                std::chrono::system_clock::time_point when,
                                const std::string& portLabel = {}, int keep = KeptReadBackups);

}  // namespace velquor
