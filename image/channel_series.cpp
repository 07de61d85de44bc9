// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/channel_series.h"

#include <algorithm>

namespace velquor {

namespace {
// In units of 10 Hz, the unit both the start and the step are parsed into.
constexpr std::int64_t kMaxStep = 100'000'000;  // 1000 MHz

using Subject = ChannelEditNote::Subject;

// Starts from a fresh plan, so a refusal carries no channels and drops notes already gathered,
// such as those of the first tone when the second is refused.
SeriesPlan Refused(SeriesPlan::Status status, std::string bad = {}) {
    SeriesPlan plan;
    plan.status = status;
    plan.bad = std::move(bad);
    return plan;
}
}  // namespace

SeriesPlan PlanSeries(const SeriesRequest& request, int first, int tableCount,
                      const BandState& band, const DisplayLocale& locale) {
    using Status = SeriesPlan::Status;
    if (request.count < 1) return Refused(Status::NoChannels);
    // With first at 120 in a table of 128, 8 channels fit; a first past the end gives 0 rather
    // than a negative number.
    const int fits = std::max(0, tableCount - first);
    if (request.count > fits) {
        SeriesPlan plan = Refused(Status::DoesNotFit);
        plan.fits = fits;
        return plan;
    }
    const auto start = ParseScaledNumber(request.start, 5);  // MHz in 10 Hz
    if (!start || *start < 0 || *start > MaxFreqUnits)
        return Refused(Status::StartUnreadable, request.start);
    // Two decimals of a kHz are also 10 Hz, so "12.5" becomes 1250 and adds directly to the start
    // ("446.00625" gives 44600625).
    const auto step = ParseScaledNumber(request.step, 2);  // kHz in 10 Hz
    if (!step || *step > kMaxStep || *step < -kMaxStep)
        return Refused(Status::StepUnreadable, request.step);

    SeriesPlan plan;
    const auto rxTone = EnterToneNoted(request.rxTone, Subject::RxTone, locale, plan.notes);
    if (!rxTone) return Refused(Status::ToneUnreadable, request.rxTone);
    const auto txTone = EnterToneNoted(request.txTone, Subject::TxTone, locale, plan.notes);
    if (!txTone) return Refused(Status::ToneUnreadable, request.txTone);

    const std::int64_t startUnits = *start;
    const std::int64_t stepUnits = *step;
    for (int k = 0; k < request.count; ++k) {
        // Each frequency is worked out from the exact start, not from the previous channel's
        // entered value, so clamping or raster rounding never carries over into later channels.
        // The product is 64-bit because 127 steps of 1000 MHz would overflow 32 bits. The channel
        // number passed for notes is 1-based.
        const std::uint32_t rx = EnterFreqUnits(startUnits + k * stepUnits, Subject::RxFrequency,
                                                first + k + 1, band, locale.decimal, plan.notes);
        Channel c = NewChannel(rx);
        c.rxTone = *rxTone;
        c.txTone = *txTone;
        c.power = request.power;
        c.bandwidth = request.bandwidth;
        plan.channels.push_back(c);
    }
    return plan;
}

void StoreSeries(MemoryImage& image, int first, const SeriesPlan& plan) {
    // A refused plan has no channels, so nothing is stored for it.
    for (std::size_t k = 0; k < plan.channels.size(); ++k)
        StoreChannel(image, first + static_cast<int>(k), plan.channels[k]);
}

std::optional<int> FindChannel(const MemoryImage& image, int count, std::string_view query,
                               int after) {
    // The frequencies are searched in one form, with a point; the query is read in the same.
    std::string wanted;
    for (char ch : query) {
        if (ch == ' ') continue;
        wanted += ch == ',' ? '.' : ch;
    }
    // Without the digit test an empty query or a lone "." would match the first channel in use.
    if (count < 1 ||
        std::none_of(wanted.begin(), wanted.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    after = std::clamp(after, -1, count - 1);
    for (int k = 1; k <= count; ++k) {
        // With 128 channels, after = 127 wraps to 0 at k = 1 and comes back to 127 at k = 128;
        // after = -1 begins at 0.
        const int n = (after + k) % count;
        const std::optional<Channel> c = ReadChannel(image, n);
        if (!c) continue;
        if (FreqText(c->rx, '.').find(wanted) != std::string::npos ||
            (c->tx && FreqText(*c->tx, '.').find(wanted) != std::string::npos))
            return n;
    }
    return std::nullopt;
}

}  // namespace velquor
