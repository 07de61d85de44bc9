// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every verb of velquor-cli shares: one line on stderr for a failure, and loading a data
// file with that line when it cannot be used.

#include <optional>
#include <string>
#include <vector>

#include "image/channel_csv_message.h"
#include "image/memory_image.h"

namespace velquor::cli {

// Prints "velquor-cli: message" on stderr and returns the failure exit status, 1.
int Fail(const std::string& message);

// The image of a data file, or nothing after the reason has been printed.
std::optional<MemoryImage> LoadImage(const std::string& path);

// What reading a CSV file said, on stderr in English: each line "FILE line N: ..." or, for the
// file as a whole, "FILE: ...", after prefix; at most a thousand of them and then their count.
void ReportCsvMessages(const std::string& file, const std::vector<ChannelCsvMessage>& messages,
                       const char* prefix);

}  // namespace velquor::cli
