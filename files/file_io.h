// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and crash-safe writes of data files.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "image/display_locale.h"

namespace velquor {

struct FileReadResult {
    enum class Status { Ok, Empty, TooLarge, Failed } status = Status::Failed;
    std::vector<std::uint8_t> bytes;
    std::string error;  // the system's text for a failure ("Permission denied"), with the path
};

// Reads a whole file, refusing one larger than maxSize before reading it. A failure's text is in
// language, except the system's own text for an error number.
FileReadResult ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxSize,
                             Language language = Language::English);

struct FileWriteResult {
    bool ok = false;
    std::string error;
    // The output itself failed while it was written as a stream (a closed pipe, a full disk, a
    // closed standard output), as opposed to an output refused before anything was written.
    bool streamFailed = false;
};

// Writes the bytes to the output a path names.
//
// A regular file (or a name not yet taken) is written through a new file beside it, flushed to
// disk and renamed over the target, so at every moment the target is either the old file or the
// complete new one; an existing file keeps its permissions, and a symbolic link stays a link to
// the file it names. Anything else is written as a stream, in place: "-" and the program's own
// standard output or error (/dev/stdout, /dev/fd/N, /proc/self/fd/N, whatever they were
// redirected to, so that ">> log" appends), a terminal, a FIFO, a device.
//
// Refused before anything is written: an output that is the same file as one of the inputs (by
// device and inode, through any path or link), a folder, and an existing file whose permission
// bits give the user no write permission (as editors refuse one, also for root).
FileWriteResult WriteFileAtomically(const std::filesystem::path& path,
                                    std::span<const std::uint8_t> bytes,
                                    std::span<const std::filesystem::path> inputs = {});

// Whether WriteFileAtomically could write to the path, asked before any work is spent on what it
// will hold (a radio read): the refusals it would give (a folder, an input, a write-protected
// file), and for a file written through a new file beside it, whether its folder takes one (a
// folder that is missing or gives no write permission). Nothing is left behind. A stream is not
// opened, only named: whether it takes the bytes is found when they are written.
FileWriteResult CheckOutput(const std::filesystem::path& path,
                            std::span<const std::filesystem::path> inputs = {});

// True when the path names this program's standard output: "-", /dev/stdout, /dev/fd/1,
// /proc/self/fd/1, a link to one of them, or any path to the file standard output was opened on.
bool IsStandardOutput(const std::filesystem::path& path);

// While a file is written through a temporary file, INT, TERM, HUP and QUIT remove the temporary
// file before they end the program as they would have. For programs that are ended by these
// signals (the command line); called once at start.
void RemoveTemporaryFilesOnSignals();

}  // namespace velquor
