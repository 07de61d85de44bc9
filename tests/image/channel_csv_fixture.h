// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel list tests' common pieces: the common layout's header, an empty table on the
// 400-480 MHz band, messages as the command line prints them, and the export's lines.

#include <string>
#include <vector>

#include "image/channel_csv.h"
#include "image/channel_value.h"

namespace velquor::testing {

inline constexpr const char* kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

inline constexpr auto N = Tone::Polarity::Normal;
inline constexpr auto I = Tone::Polarity::Inverted;

inline MemoryImage EmptyImage() {
    MemoryImage image;
    InitImage(image);
    BandState band;  // 400-480 MHz
    StoreBandLimits(band, image);
    for (int n = 0; n < 128; ++n) EraseChannel(image, n);
    return image;
}

// Messages in English, all of them.
inline std::vector<std::string> English(const std::vector<ChannelCsvMessage>& messages) {
    return ChannelCsvMessageTexts(messages, Language::English);
}

// Messages as the command line prints them: at most ShownMessagesOnCommandLine, then a count.
inline std::vector<std::string> EnglishOnCommandLine(
    const std::vector<ChannelCsvMessage>& messages) {
    return ChannelCsvMessageTexts(messages, Language::English, ShownMessagesOnCommandLine);
}

inline Channel Simplex(std::uint32_t rx) {
    Channel c = NewChannel(rx);
    return c;
}

inline Channel With(Channel c, auto&& change) {
    change(c);
    return c;
}

// The export's header: the common layout's 21 columns, then BusyLock.
inline const std::string kExportHeader = std::string(kHeader) + ",BusyLock";

inline std::string Line(int location, const char* middle, const char* busyLock = "Off") {
    return std::to_string(location) + ",," + middle + ",,,,,," + busyLock + "\r\n";
}

}  // namespace velquor::testing
