// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/channel_plan.h"

#include <algorithm>
#include <cstdio>

#include "image/catalogue.h"
#include "image/channel_csv.h"
#include "image/channel_value.h"
#include "image/shown_text.h"

namespace velquor {

namespace {
constexpr int kTableChannels = 128;

// A band as wide as the radio goes: a plan's frequencies are read as written, whatever band is
// in force, so that a plan for another band can say which one it needs.
BandState WidestBand() {
    BandState band;
    band.setLimits(LowestBandLimit, HighestBandLimit);
    return band;
}

// The plan as a channel list of its own: Location 1 in channel 0. A blank table as the base, so
// nothing of the table it goes into colours the reading. A plan's names and comments label its
// channels for whoever reads the file; that the radio keeps none is no news at each placing.
ChannelCsvImport ImportPlan(std::string_view csv, const BandState& band) {
    ChannelCsvImport imported = ImportChannelsCsv(csv, MemoryImage{}, band, /*merge=*/true);
    auto& said = imported.adjustments;
    said.erase(std::remove_if(said.begin(), said.end(),
                              [](const ChannelCsvMessage& m) {
                                  return m.kind == ChannelCsvMessage::Kind::IgnoredColumn;
                              }),
               said.end());
    return imported;
}

std::string Mhz(double mhz) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", mhz);
    return text;
}
}  // namespace

namespace {
// How many of the image's channels lie wholly inside the band.
int ChannelsInside(const MemoryImage& image, int channels, const BandEntry& band) {
    int inside = 0;
    for (int n = 0; n < channels; ++n) {
        const auto channel = ReadChannel(image, n);
        if (!channel) continue;
        const double rx = channel->rx / 1e5, tx = channel->tx.value_or(channel->rx) / 1e5;
        inside += rx >= band.low && rx <= band.high && tx >= band.low && tx <= band.high;
    }
    return inside;
}

// For a plan no band holds: the band that holds most of its channels, and the lines of the file
// the import in that band finds outside it.
void FindNearestBand(std::string_view csv, const MemoryImage& plan, ChannelPlanInfo& info) {
    for (std::size_t b = 0; b < BandTable.size(); ++b) {
        const int inside = ChannelsInside(plan, info.channels, BandTable[b]);
        if (inside > info.channelsInBand || b == 0) {
            info.band = b;
            info.channelsInBand = inside;
        }
    }
    BandState band;
    band.setLimits(BandTable[info.band].low, BandTable[info.band].high);
    for (const ChannelCsvMessage& m : ImportPlan(csv, band).adjustments)
        if (m.kind == ChannelCsvMessage::Kind::OutsideBand && m.line > 0)
            info.linesOutside.push_back(m.line);
    std::sort(info.linesOutside.begin(), info.linesOutside.end());
    info.linesOutside.erase(std::unique(info.linesOutside.begin(), info.linesOutside.end()),
                            info.linesOutside.end());
}

// "line 4", "lines 4, 7, 9", at most ten numbers and then "…".
std::string LinesText(const std::vector<int>& lines, Language language) {
    constexpr std::size_t kMost = 10;
    std::string numbers;
    for (std::size_t i = 0; i < lines.size() && i <= kMost; ++i) {
        if (i > 0) numbers += Text(Word::ListSeparator, language);
        numbers += i < kMost ? std::to_string(lines[i]) : std::string("…");
    }
    return Fill(lines.size() == 1 ? Word::PlanLine : Word::PlanLines, language, numbers);
}
}  // namespace

ChannelPlanInfo ReadChannelPlanInfo(std::string_view csv) {
    ChannelPlanInfo info;
    const ChannelCsvImport imported = ImportPlan(csv, WidestBand());
    if (!imported.image) {
        info.refusals = imported.refusals;
        return info;
    }
    std::uint32_t low = UINT32_MAX, high = 0;
    for (int n = 0; n < kTableChannels; ++n) {
        const auto channel = ReadChannel(*imported.image, n);
        if (!channel) continue;
        info.channels = n + 1;
        for (const std::uint32_t f : {channel->rx, channel->tx.value_or(channel->rx)}) {
            low = std::min(low, f);
            high = std::max(high, f);
        }
    }
    if (info.channels == 0) return info;
    info.low = low / 1e5;  // 10 Hz units -> MHz
    info.high = high / 1e5;
    for (std::size_t b = 0; b < BandTable.size() && !info.fitsABand; ++b) {
        if (info.low >= BandTable[b].low && info.high <= BandTable[b].high) {
            info.band = b;
            info.fitsABand = true;
        }
    }
    if (!info.fitsABand) FindNearestBand(csv, *imported.image, info);
    return info;
}

bool PlanFitsBand(const ChannelPlanInfo& plan, const BandState& band) {
    return plan.readable() && plan.low >= band.BandLow && plan.high <= band.BandHigh;
}

std::string PlanBandText(const ChannelPlanInfo& plan, Language language) {
    const std::string band(BandTable[plan.band].text);
    if (plan.fitsABand) return band;
    const std::string lines = LinesText(plan.linesOutside, language);
    if (plan.channelsInBand == 0) return Fill(Word::PlanFitsNoBandAtAll, language, lines);
    return Fill(Word::PlanFitsNoBand, language, {lines, band});
}

std::string BandText(const BandState& band) {
    for (const BandEntry& entry : BandTable)
        if (entry.low == band.BandLow && entry.high == band.BandHigh)
            return std::string(entry.text);
    return Mhz(band.BandLow) + "-" + Mhz(band.BandHigh) + "MHz";
}

ChannelPlanPlacement PlaceChannelPlan(std::string_view csv, const MemoryImage& image,
                                      const BandState& band, int first, int lastChannel) {
    ChannelPlanPlacement out;
    out.info = ReadChannelPlanInfo(csv);
    if (!out.info.readable()) {
        out.refusals = out.info.refusals;
        return out;
    }
    if (!PlanFitsBand(out.info, band)) {
        out.outcome = ChannelPlanPlacement::Outcome::OutsideBand;
        return out;
    }
    out.fit = std::max(0, lastChannel - first);
    if (first < 0 || out.info.channels > out.fit) {
        out.outcome = ChannelPlanPlacement::Outcome::DoesNotFit;
        return out;
    }
    // Read again in the band in force: the entry rules there are the ones the channels obey.
    const ChannelCsvImport plan = ImportPlan(csv, band);
    MemoryImage placed = image;
    for (int i = 0; i < out.info.channels; ++i)
        StoreChannel(placed, first + i, ReadChannel(*plan.image, i));
    out.adjustments = plan.adjustments;
    for (ChannelCsvMessage& message : out.adjustments)
        if (message.channel > 0) message.channel += first;
    out.image = placed;
    out.outcome = ChannelPlanPlacement::Outcome::Placed;
    return out;
}

PlanMenuItem DescribePlanForMenu(const ChannelPlanInfo& plan, std::string_view shownName,
                                 const BandState& band, Language language) {
    const std::string count = std::to_string(plan.channels);
    if (PlanFitsBand(plan, band)) return {Fill(Word::PlanItem, language, {shownName, count}), true};
    const Word word = plan.fitsABand ? Word::PlanItemNeedsBand : Word::PlanItemNote;
    return {Fill(word, language, {shownName, count, PlanBandText(plan, language)}), false};
}

std::string PlanRefusalText(std::string_view name, const ChannelPlanPlacement& placement,
                            const BandState& band, int first, Language language) {
    using Outcome = ChannelPlanPlacement::Outcome;
    const std::string shown = ShownName(name);
    switch (placement.outcome) {
        case Outcome::OutsideBand:
            return Fill(
                placement.info.fitsABand ? Word::PlanOutsideBand : Word::PlanFitsNoBandRefused,
                language, {shown, PlanBandText(placement.info, language), BandText(band)});
        case Outcome::DoesNotFit:
            return Fill(Word::PlanDoesNotFit, language,
                        {shown, std::to_string(placement.info.channels), std::to_string(first + 1),
                         std::to_string(placement.fit)});
        case Outcome::Unreadable: {
            std::string text = Fill(Word::PlanUnreadable, language, shown);
            for (const std::string& line : ChannelCsvMessageTexts(placement.refusals, language))
                text += "\n" + line;
            return text;
        }
        case Outcome::Placed:
            break;
    }
    return {};
}

}  // namespace velquor
