// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run of channels at even steps of frequency ("Fill a series"), and finding a channel by the
// text of its frequencies.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/band.h"
#include "image/channel_edit_notes.h"
#include "image/channel_value.h"
#include "image/memory_image.h"

namespace velquor {

// What the user asks for, as typed.
struct SeriesRequest {
    std::string start;  // the first receive frequency, MHz
    std::string step;   // kHz, either sign ("12.5", "-25")
    int count = 0;
    std::string rxTone;  // tone texts as the tone editor takes them
    std::string txTone;
    Power power = Power::High;
    Bandwidth bandwidth = Bandwidth::Wide;
};

struct SeriesPlan {
    enum class Status : std::uint8_t {
        Ready,
        NoChannels,       // a count below 1
        DoesNotFit,       // fits: how many channels there are from the first to the last
        StartUnreadable,  // bad: the start text
        StepUnreadable,   // bad: the step text
        ToneUnreadable,   // bad: the tone text (a digit, then no number)
    };
    Status status = Status::Ready;
    int fits = 0;
    std::string bad;
    // Ready: the channels for first, first + 1, ...; each a new channel that transmits on its
    // receive frequency, with the tones, power and bandwidth asked for, busy lock off and in the
    // scan list.
    std::vector<Channel> channels;
    std::vector<ChannelEditNote> notes;  // every value not taken as asked

    bool ok() const { return status == Status::Ready; }
};

// The series from channel first (0-based) in a table of tableCount channels. Frequency k is start
// + k x step, entered through the frequency editor's rule (band clamp, raster); tones go through
// the tone editor's rule. A run that would pass the last channel is refused whole.
SeriesPlan PlanSeries(const SeriesRequest& request, int first, int tableCount,
                      const BandState& band, const DisplayLocale& locale);

// Stores a ready plan's channels from channel first on.
void StoreSeries(MemoryImage& image, int first, const SeriesPlan& plan);

// The next channel after `after` (0-based; -1 to start at the top), going round past the last of
// count channels and ending with `after` itself, whose receive or transmit frequency as the grid
// shows it ("446.00625") contains the query. The query may use '.' or ',' as the separator and
// may be any part of a frequency ("446.1", "0625", "446"). Nothing for a query without a digit,
// or when no channel matches.
std::optional<int> FindChannel(const MemoryImage& image, int count, std::string_view query,
                               int after);

}  // namespace velquor
