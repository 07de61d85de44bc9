// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every verb of velquor-cli shares: one line on stderr for a failure, the exit statuses,
// names shown in messages, where the verbs' text goes, and loading a data file with that line
// when it cannot be used.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/channel_csv_message.h"
#include "image/memory_image.h"

namespace velquor::cli {

// The exit statuses every verb shares (diff and verify use 1 and 2 as diff(1) does: different,
// and trouble). --help lists them for the manual page.
inline constexpr int kFailed = 1;            // an input could not be used, a radio failed
inline constexpr int kOutputNotWritten = 2;  // the output was refused or failed while written

// Prints "velquor-cli: message" on stderr and returns kFailed.
int Fail(const std::string& message);
// Prints why the output was not written and returns kOutputNotWritten.
int FailOutput(const std::string& message);

// A file or folder name as every message shows it: control characters escaped, a long path cut
// in the middle. A plan's name, or any other name, is escaped the same way, uncut.
std::string PathText(const std::filesystem::path& path);
std::string NameText(const std::string& name);

// Terminal columns a UTF-8 text takes: Han characters and full-width forms count two.
std::size_t DisplayWidth(std::string_view text);

// Where a verb's text goes: standard output, or standard error once DataGoesTo has been told that
// the verb's data goes to standard output, so that a data stream there is always a whole file.
std::ostream& TextOut();
void DataGoesTo(const std::filesystem::path& output);

// The image of a data file, or nothing after the reason has been printed.
std::optional<MemoryImage> LoadImage(const std::string& path);

// What reading a CSV file said, on stderr in English: each line "FILE line N: ..." or, for the
// file as a whole, "FILE: ...", after prefix; at most a thousand of them and then their count.
void ReportCsvMessages(const std::string& file, const std::vector<ChannelCsvMessage>& messages,
                       const char* prefix);

}  // namespace velquor::cli
