// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channel plans: ready-made runs of channels (PMR446, FRS, LPD433, ...) kept as CSV files in the
// channel list layout, placed into the table from a chosen channel on. A plan is read through the
// same rules as a CSV import, so a value the entry rules change is reported as there. The plan's
// Location numbers count from its first channel: Location 1 lands on the chosen channel, Location
// 5 four channels further; the plan's run is as long as its highest Location, and a Location it
// leaves out empties that channel of the run.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/band.h"
#include "image/channel_csv_message.h"
#include "image/display_locale.h"
#include "image/memory_image.h"

namespace velquor {

// What a plan needs: the channels its run takes and the frequencies it uses.
struct ChannelPlanInfo {
    int channels = 0;  // the highest Location the plan lists; 0 when it cannot be read
    double low = 0;    // lowest receive or transmit frequency, MHz
    double high = 0;   // highest
    std::vector<ChannelCsvMessage> refusals;  // why the file cannot be read as a channel list
    // The first band of the table that holds all its frequencies; for a plan that no band holds,
    // the band that holds most of its channels (the first when none holds any) and the lines of
    // the file whose frequencies lie outside that band, to be told instead of a band.
    std::size_t band = 0;
    bool fitsABand = false;
    int channelsInBand = 0;
    std::vector<int> linesOutside;

    bool readable() const { return channels > 0; }
};

// Reads a plan file's text, its frequencies taken as written (the widest band the radio knows).
ChannelPlanInfo ReadChannelPlanInfo(std::string_view csv);

// True when every frequency of the plan lies inside the band's limits.
bool PlanFitsBand(const ChannelPlanInfo& plan, const BandState& band);

// The band a plan needs, as the band box names it ("400-480MHz"), or for a plan that no band
// holds, which lines lie outside the band nearest to holding it ("fits no band: lines 4, 7
// outside 136-174MHz").
std::string PlanBandText(const ChannelPlanInfo& plan, Language language = Language::English);

// The band in force as the band box names it, or its limits for a custom band.
std::string BandText(const BandState& band);

// What a plans menu shows for a plan that could be read: its name and channel count, and when it
// does not fit the band in force, the band it needs or why no band holds it. Only a plan that
// fits can be chosen.
struct PlanMenuItem {
    std::string text;
    bool fits = false;
};
PlanMenuItem DescribePlanForMenu(const ChannelPlanInfo& plan, std::string_view shownName,
                                 const BandState& band, Language language);

struct ChannelPlanPlacement {
    enum class Outcome { Placed, Unreadable, OutsideBand, DoesNotFit };
    Outcome outcome = Outcome::Unreadable;
    std::optional<MemoryImage> image;            // the table with the plan in place
    std::vector<ChannelCsvMessage> adjustments;  // values entered otherwise, at their channels
    std::vector<ChannelCsvMessage> refusals;     // for Unreadable
    ChannelPlanInfo info;
    int fit = 0;  // for DoesNotFit: the channels there are from the first to the last channel
};

// Places the plan into a copy of image from channel first (0-based) on, with lastChannel the
// number of channels the table has (128, or 16 for the T54 layout). Refused, with nothing placed:
// a plan that cannot be read, one with a frequency outside the band, one whose run goes past the
// last channel. Everything beyond the run's channels (their scan bits included) stays.
ChannelPlanPlacement PlaceChannelPlan(std::string_view csv, const MemoryImage& image,
                                      const BandState& band, int first, int lastChannel);

// What a refused placement tells the user, one line naming the plan.
std::string PlanRefusalText(std::string_view name, const ChannelPlanPlacement& placement,
                            const BandState& band, int first, Language language);

}  // namespace velquor
