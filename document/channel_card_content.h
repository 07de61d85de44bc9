// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a channel card says, in plain C++: its title, the facts of the file (model, band, file,
// date), the channels in use with the grid's texts, and the thirteen settings as the panel shows
// them, all in the user's language. Every front end lays the same content out: the window and
// velquor-cli print it onto paper or a PDF, the web page as a printable page.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "image/band.h"
#include "image/display_locale.h"
#include "image/memory_image.h"

namespace velquor {

struct ChannelCardContent {
    std::string title;                                        // "Channel card"
    std::vector<std::pair<std::string, std::string>> facts;  // Model, Range, File, Date
    std::string channelsInUse;                                // "Channels in use: 12"
    std::array<std::string, 9> headers;                       // the grid's column captions
    std::vector<std::array<std::string, 9>> channels;         // number, then the eight texts
    std::string settingsTitle;
    std::vector<std::pair<std::string, std::string>> settings;  // label, item shown
};

// The channels a card lists: the used ones among the K37's 128, the model the card names, for
// every front end alike and whatever row 130 says of the channel count.
std::vector<int> ChannelCardChannels(const MemoryImage& image);

// fileName: the data file's name, "" for a document without a file (the card says Untitled);
// isoDate: the day the card is made, as YYYY-MM-DD.
ChannelCardContent BuildChannelCard(const MemoryImage& image, const BandState& band,
                                    std::string_view fileName, std::string_view isoDate,
                                    const DisplayLocale& locale);

}  // namespace velquor
