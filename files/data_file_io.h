// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Data files on disk: reading one whole and checking it, and saving an image crash-safely. The
// window, the command line and the virtual radio all load and save through these two.

#include <filesystem>
#include <string>

#include "files/file_io.h"
#include "image/memory_image.h"

namespace velquor {

struct LoadedDataFile {
    enum class Status {
        Ok,
        Empty,        // a file of 0 bytes
        Unreadable,   // missing, a folder, no permission: error holds the system's words
        TooLarge,     // larger than any data file, refused before it is read
        Malformed,    // does not expand
        WrongLength,  // expands, but not to the 8208-byte plain form
        WrongMagic,   // the plain form does not begin with "SLQFEO"
    } status = Status::Unreadable;
    MemoryImage image;  // valid when status is Ok
    std::string error;  // one line with the path and the reason, for every other status

    bool ok() const { return status == Status::Ok; }
};

LoadedDataFile LoadDataFile(const std::filesystem::path& path,
                            Language language = Language::English);

// Writes the image as a data file; an existing file stays whole until the new one is complete.
FileWriteResult SaveDataFile(const std::filesystem::path& path, const MemoryImage& image);

}  // namespace velquor
