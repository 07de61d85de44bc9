// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report.h"

#include <iostream>

#include "files/data_file_io.h"
#include "files/file_io.h"
#include "image/shown_text.h"

namespace velquor::cli {

namespace {
// Holds the reporting helpers of the command line: failures go to stderr and come back as an exit
// status, names are made fit to show, and data files are loaded with their error printed. This
// flag is the one piece of shared state. DataGoesTo() sets it and TextOut() reads it on each call,
// so DataGoesTo() must run before a verb writes its first text.
bool g_dataOnStandardOutput = false;
}  // namespace

int Fail(const std::string& message) {
    std::cerr << "velquor-cli: " << message << '\n';
    return kFailed;
}

int FailOutput(const std::string& message) {
    Fail(message);
    return kOutputNotWritten;
}

std::string PathText(const std::filesystem::path& path) {
    return ShownPath(path.string());
}

std::string NameText(const std::string& name) {
    return ShownName(name);
}

// The lead byte alone gives the length of a character, and those of three or four bytes count two
// columns: one ASCII letter and one Han character take 4 bytes and 3 columns.
std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        width += length >= 3 ? 2 : 1;
        i += static_cast<std::size_t>(length);
    }
    return width;
}

std::ostream& TextOut() {
    return g_dataOnStandardOutput ? std::cerr : std::cout;
}

void DataGoesTo(const std::filesystem::path& output) {
    g_dataOnStandardOutput = IsStandardOutput(output);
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
    const std::string shown = PathText(file);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The text after the last shown message is the count and has no message of its own, hence
        // the first test. A text that starts with its line or channel follows the file name after
        // a space, the others after a colon.
        const bool placed = i < ShownMessagesOnCommandLine && i < messages.size() &&
                            (messages[i].line > 0 || messages[i].channel > 0);
        std::cerr << prefix << shown << (placed ? " " : ": ") << texts[i] << '\n';
    }
}

}  // namespace velquor::cli
