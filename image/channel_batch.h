// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changes to many channels at once: one field set for every chosen channel, the chosen channels
// sorted by frequency, and the gaps between used channels closed. Empty channels take no field;
// sorting and closing gaps move whole records with their scan bit, byte for byte, as the row
// operations of channel_rows.h do.

#include <cstdint>
#include <span>
#include <vector>

#include "image/band.h"
#include "image/channel_edit_notes.h"
#include "image/memory_image.h"
#include "image/tones.h"

namespace velquor {

// A value "Set for selected channels" gives each chosen channel.
struct ChannelFieldChoice {
    enum class Field : std::uint8_t {
        Power,      // item: 0 Low, 1 High, as the grid's list offers them (ChannelListItems)
        BusyLock,   // item: 0 Off, 1 Carrier
        Bandwidth,  // item: 0 Wide, 1 Narrow
        ScanAdd,    // item: 0 No, 1 Yes
        RxTone,     // tone
        TxTone,     // tone; a channel without a transmit frequency keeps its own (noted)
        TxAsRx,     // the channel transmits on its receive frequency
        TxOffset,   // the receive frequency plus offset (10 Hz units, either sign), as typed
        NoTx,       // the channel only receives
    };
    Field field = Field::Power;
    int item = 0;
    Tone tone{};
    std::int64_t offset = 0;
};

// Sets the field for each listed channel (0-based) that is in use. A transmit frequency goes
// through the frequency editor's rule (band clamp, raster); each one not taken exactly is noted,
// as is a transmit tone left alone because the channel only receives. A channel whose field
// already holds the value is not written at all.
std::vector<ChannelEditNote> SetForChannels(MemoryImage& image, std::span<const int> channels,
                                            const ChannelFieldChoice& choice, const BandState& band,
                                            char decimal);

// A transmit offset typed in MHz ("+5", "-0.6", "7,6"), in 10 Hz units. Nothing for a text that
// is no number.
std::optional<std::int64_t> ParseOffsetMHz(std::string_view text);

// Sorts the listed channels (0-based, any order) among their own places: used channels by receive
// frequency, then transmit frequency (a channel that only receives after one that transmits), then
// receive and transmit tone (no tone, CTCSS by frequency, DCS by code, normal before inverted);
// equal channels keep their order. Empty channels go to the last of the places.
void SortChannels(MemoryImage& image, std::span<const int> channels);

// Moves the used channels among the listed places (0-based) up in their order, so that no empty
// channel is left between them; the empty ones go to the last of the places.
void CloseGaps(MemoryImage& image, std::span<const int> channels);

}  // namespace velquor
