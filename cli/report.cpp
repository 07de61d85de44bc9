// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report.h"

#include <iostream>

#include "files/data_file_io.h"

namespace velquor::cli {

int Fail(const std::string& message) {
    std::cerr << "velquor-cli: " << message << '\n';
    return 1;
}

std::optional<MemoryImage> LoadImage(const std::string& path) {
    LoadedDataFile loaded = LoadDataFile(path);
    if (!loaded.ok()) {
        Fail(loaded.error);
        return std::nullopt;
    }
    return loaded.image;
}

void ReportCsvMessages(const std::string& file, const std::vector<ChannelCsvMessage>& messages,
                       const char* prefix) {
    const auto texts =
        ChannelCsvMessageTexts(messages, Language::English, ShownMessagesOnCommandLine);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const bool placed = i < ShownMessagesOnCommandLine && i < messages.size() &&
                            (messages[i].line > 0 || messages[i].channel > 0);
        std::cerr << prefix << file << (placed ? " " : ": ") << texts[i] << '\n';
    }
}

}  // namespace velquor::cli
