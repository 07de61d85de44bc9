#pragma once
// Whole-file reads and crash-safe writes of data files.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velquor {

struct FileReadResult {
    enum class Status { Ok, Empty, TooLarge, Failed } status = Status::Failed;
    std::vector<std::uint8_t> bytes;
    std::string error;  // the system's text for a failure ("Permission denied"), with the path
};

// Reads a whole file, refusing one larger than maxSize before reading it.
FileReadResult ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxSize);

struct FileWriteResult {
    bool ok = false;
    std::string error;
};

// Writes the bytes to a new file beside the target, flushes it to disk and renames it over the
// target, so at every moment the target is either the old file or the complete new one. An
// existing file keeps its permissions.
FileWriteResult WriteFileAtomically(const std::filesystem::path& path,
                                    std::span<const std::uint8_t> bytes);

}  // namespace velquor
