// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/file_verbs.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>

#include "cli/report.h"
#include "files/data_file.h"
#include "files/file_io.h"
#include "image/band.h"
#include "image/catalogue.h"
#include "image/channel.h"
#include "image/channel_value.h"
#include "image/function_settings.h"
#include "image/program_state.h"
#include "image/texts.h"

namespace velquor::cli {

namespace {
// The verb's exit status: 0 once the output is written whole.
int Write(const std::string& path, std::span<const std::uint8_t> bytes,
          const std::string& input = {}) {
    const std::filesystem::path inputs[] = {input};
    // The array has one element even without an input, so the span is cut to length 0 then;
    // otherwise an empty path would be handed on as an input.
    const FileWriteResult written =
        WriteFileAtomically(path, bytes, std::span(inputs, input.empty() ? 0 : 1));
    return written.ok ? 0 : FailOutput(written.error);
}

// Width is counted in display columns, not bytes, so that Chinese texts line up too. A text 5
// columns wide padded to 8 gets 3 blanks; one already 8 or wider comes back unchanged, with no gap
// after it.
std::string Pad(std::string_view text, std::size_t width) {
    std::string padded(text);
    const std::size_t used = DisplayWidth(text);
    if (used < width) padded.append(width - used, ' ');
    return padded;
}
}  // namespace

int RunNew(const std::string& output) {
    return Write(output, BuildDataFile(FreshImage()));
}

int RunUnpack(const std::string& input, const std::string& output) {
    const auto image = LoadImage(input);
    if (!image) return 1;
    return Write(output, image->bytes(), input);
}

int RunPack(const std::string& input, const std::string& output) {
    const FileReadResult file = ReadWholeFile(input, MaxDataFileSize);
    if (file.status == FileReadResult::Status::Failed) return Fail(file.error);
    // The size must match exactly before the copy below, which checks no bounds itself: a longer
    // file would run past the end of the image, a shorter one would leave part of it unfilled.
    if (file.bytes.size() != MemoryImage::Size)
        return Fail(PathText(input) + ": an image has exactly 8192 bytes, this file has " +
                    (file.status == FileReadResult::Status::TooLarge
                         ? std::string("more than 1 MiB")
                         : std::to_string(file.bytes.size())));
    MemoryImage image;
    std::copy(file.bytes.begin(), file.bytes.end(), image.bytes().begin());
    return Write(output, BuildDataFile(image), input);
}

int RunShow(const std::string& input, Language language) {
    const auto image = LoadImage(input);
    if (!image) return 1;
    const DisplayLocale locale{language, '.'};

    // The listing is collected here and sent to standard output in one go at the end, so a single
    // check there covers all of it.
    std::ostringstream out;
    BandState band;
    // An index inside BandTable names a listed band; any other index means the range is described
    // by customText.
    const DetectedBand detected = DetectBand(band, *image, locale);
    out << Text(Word::Range, language) << ": "
        << (detected.index < BandTable.size() ? std::string(BandTable[detected.index].text)
                                              : detected.customText)
        << '\n';

    // Channels, as the grid shows them; only used ones.
    constexpr std::array<std::size_t, 9> widths{5, 14, 8, 14, 8, 7, 10, 8, 9};
    std::string header;
    // Column 0 is the channel number, so the header has nine columns, one for each entry of
    // widths.
    for (int c = 0; c <= 8; ++c) header += Pad(ChannelColumnHeader(c, language), widths[c]);
    // Trailing blanks are cut. For a line of blanks only, find_last_not_of gives npos, and npos +
    // 1 wraps to 0, which leaves an empty line.
    out << '\n' << header.substr(0, header.find_last_not_of(' ') + 1) << '\n';
    for (int n = 0; n < rows::ChannelCount; ++n) {
        const ChannelTexts texts = RenderChannel(ReadChannel(*image, n), locale);
        // An empty receive frequency text is what marks a channel as unused here.
        if (texts.rxFreq.empty()) continue;
        // Channels count from 0 inside and from 1 on the screen: n = 0 is printed as 1.
        std::string line = Pad(std::to_string(n + 1), widths[0]);
        for (int c = 1; c <= ChannelTexts::Columns; ++c) line += Pad(texts.column(c), widths[c]);
        out << line.substr(0, line.find_last_not_of(' ') + 1) << '\n';
    }

    // The thirteen settings, as the panel shows them after opening this file.
    const auto shown = ShownFunctionItems(*image, locale);
    out << '\n' << Text(Word::FunctionSettings, language) << '\n';
    for (int i = 0; i < FunctionSettingCount; ++i)
        out << Pad(FunctionSettingLabel(i, language), 16) << shown[i] << '\n';
    std::cout << out.str() << std::flush;
    if (!std::cout) return FailOutput(std::string("standard output: ") + std::strerror(errno));
    return 0;
}

}  // namespace velquor::cli
