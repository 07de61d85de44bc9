// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channels as tab-separated text, the form spreadsheets read and write: a header line, then one
// line per channel in the grid's column order (number, receive frequency and tone, transmit
// frequency and tone, power, busy lock, bandwidth, scan add) with the grid's words. Pasted text
// goes through the rules of typing into the grid: band clamp (with the range warning), raster,
// tone normalization and a new channel's defaults. Rows a spreadsheet copied in the CSV layout
// (its header line first, see channel_csv.h) go through the CSV import's rules instead.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/band.h"
#include "image/channel_csv_message.h"
#include "image/channel_value.h"
#include "image/display_locale.h"
#include "image/memory_image.h"

namespace velquor {

// The header line and one line per channel listed, in the locale's words, lines ending in CRLF.
std::string FormatChannelRows(const MemoryImage& image, std::span<const int> channels,
                              const DisplayLocale& locale);

// Where a paste goes: the lines land on the channels from first (0-based) on, in line order, in a
// table of count channels. image is the table as it is (the CSV layout's busy lock rule reads
// the channel a line replaces); none reads as an empty table.
struct PasteTarget {
    int first = 0;
    int count = 128;
    const MemoryImage* image = nullptr;
};

struct PastedChannels {
    std::vector<std::optional<Channel>> channels;  // in line order; nothing = an empty channel
    // Values not taken as written, each naming its line and the channel it lands on: in the
    // grid's layout a frequency clamped into the band; in the CSV layout all the import reports.
    std::vector<ChannelCsvMessage> adjustments;
    bool rangeWarning = false;  // some frequency was clamped into the band
    bool csvLayout = false;     // the text had the CSV layout's header line
    int badLine = 0;            // the grid's layout: 1-based line of the text that cannot be read
    std::string badText;        // the cell of that line that cannot be read
    std::vector<ChannelCsvMessage> refusals;  // the CSV layout: every line that stops the paste
    int overflow = 0;  // lines that do not fit before the last channel; nothing is pasted
    bool ok() const { return badLine == 0 && refusals.empty() && overflow == 0; }
};

// Reads pasted text: lines of either language's words in any case ("High" too, beside the grid's
// "Hight"), CRLF or LF, cells quoted or not, with or without the header line and the channel
// number column. A line of fewer cells than a row takes a new channel's defaults for the cells
// it lacks (a frequency alone transmits on itself, as when typed into an empty channel); an empty
// Tx cell that is there means no transmit frequency. One unreadable line refuses it all, and so
// do lines past the last channel: a paste is whole or nothing.
PastedChannels ParseChannelRows(std::string_view text, const BandState& band,
                                const DisplayLocale& locale, const PasteTarget& target = {});

}  // namespace velquor
