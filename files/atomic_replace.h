// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Putting a new file in an old one's place at once, so that at every moment the place holds either
// the old file or the complete new one, and taking a file name nobody else holds. Each system
// answers through its own small file (atomic_replace_posix.cpp, atomic_replace_windows.cpp).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "files/special_files.h"

namespace velquor {

// A new file beside the one it will replace, seen by nobody under the target's name until commit()
// puts it there. A replacement that is not committed is deleted with its object, and also when
// INT, TERM, HUP or QUIT (Ctrl+C or a closed console on Windows) end the program meanwhile, once
// RemoveTemporaryFilesOnSignals() (files/file_io.h) has been called.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the new file in the target's folder, under a short name of its own (the target's
    // name may already take all the bytes a name can have). It gets the permissions of the file
    // it replaces (`existing`) or, for a new file, those the system gives new files.
    bool create(const std::filesystem::path& target, const std::optional<FileFacts>& existing);
    bool write(std::span<const std::uint8_t> bytes);
    // Flushes the file to disk, closes it and puts it in the target's place in one step.
    bool commit();
    // The system's words for the last failure.
    const std::string& error() const { return error_; }

private:
    bool fail();
    void discard();
    std::filesystem::path target_, temporary_;
    std::intptr_t handle_ = -1;  // a descriptor, or a Windows HANDLE
    bool pending_ = false;       // the temporary file is the one a signal removes
    std::string error_;
};

// Creates an empty file under a name only when no file has it yet, so two programs never take the
// same name.
enum class NewFile { Created, Exists, Failed };
NewFile CreateNewFile(const std::filesystem::path& path, std::string& error);

}  // namespace velquor
