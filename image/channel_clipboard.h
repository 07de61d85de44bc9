// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channels as tab-separated text, the form spreadsheets read and write: a header line, then one
// line per channel in the grid's column order (number, receive frequency and tone, transmit
// frequency and tone, power, busy lock, bandwidth, scan add) with the grid's words. Pasted text
// goes through the rules of typing into the grid: band clamp (with the range warning), raster,
// tone normalization and a new channel's defaults.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/band.h"
#include "image/channel_value.h"
#include "image/display_locale.h"
#include "image/memory_image.h"

namespace velquor {

// The header line and one line per channel listed, in the locale's words, lines ending in CRLF.
std::string FormatChannelRows(const MemoryImage& image, std::span<const int> channels,
                              const DisplayLocale& locale);

struct PastedChannels {
    std::vector<std::optional<Channel>> channels;  // in line order; nothing = an empty channel
    bool rangeWarning = false;                     // some frequency was clamped into the band
    int badLine = 0;                               // 1-based line of the text that cannot be read
    std::string badText;                           // the cell of that line that cannot be read
    bool ok() const { return badLine == 0; }
};

// Reads pasted text: lines of either language's words, CRLF or LF, cells quoted or not, with or
// without the header line and the channel number column. One unreadable line refuses it all.
PastedChannels ParseChannelRows(std::string_view text, const BandState& band,
                                const DisplayLocale& locale);

}  // namespace velquor
