// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/channel.h"

#include <cmath>
#include <cstdlib>

#include "image/catalogue.h"
#include "image/channel_value.h"

namespace velquor {

// Maps a channel's grid columns to their texts, headers and list words, turns a typed frequency
// into one the record can hold, and reads and writes the scan bitmap. The word and header
// functions depend only on column and language, while NormalizeFreq takes the band and decimal
// sign from its caller. Only the two scan functions touch the memory image, and they work on one
// bit of a byte shared by eight channels.
std::string& ChannelTexts::column(int c) {
    return const_cast<std::string&>(static_cast<const ChannelTexts&>(*this).column(c));
}

const std::string& ChannelTexts::column(int c) const {
    switch (c) {
        case 1:
            return rxFreq;
        case 2:
            return rxTone;
        case 3:
            return txFreq;
        case 4:
            return txTone;
        case 5:
            return power;
        case 6:
            return busyLock;
        case 7:
            return bandwidth;
        // Catches every number outside 1..7, so column 0 also gives the scan text; callers keep to
        // 1..8.
        default:
            return scanAdd;
    }
}

// The table is built on the first call and lives until the program ends, so callers may hold the
// returned reference.
const ChannelWords& ChannelWordsOf(Language language) {
    static const auto wordsOf = [](Language l) {
        return ChannelWords{Text(Word::PowerLow, l), Text(Word::PowerHigh, l), Text(Word::Off, l),
                            Text(Word::Carrier, l),  Text(Word::Narrow, l),    Text(Word::Wide, l),
                            Text(Word::No, l),       Text(Word::Yes, l)};
    };
    // Indexed by the language flag: 0 English, 1 Chinese.
    static const std::array<ChannelWords, 2> words{wordsOf(Language::English),
                                                   wordsOf(Language::Chinese)};
    return words[LanguageFlagOf(language)];
}

std::pair<std::string_view, std::string_view> ChannelListItems(ChannelColumn column, Language language) {
    const ChannelWords& w = ChannelWordsOf(language);
    switch (column) {
        case ChannelColumn::Power: return {w.low, w.high};
        case ChannelColumn::BusyLock: return {w.off, w.carrier};
        // Wide is item 0 here, the reverse of the narrow, wide order in ChannelWords.
        case ChannelColumn::Bandwidth: return {w.wide, w.narrow};
        default: return {w.no, w.yes};
    }
}

std::string_view ChannelColumnHeader(int column, Language language) {
    if (column < 0 || column >= static_cast<int>(ChannelColumnWords.size())) return {};
    return Text(ChannelColumnWords[column], language);
}

namespace {
constexpr std::int64_t kUnitsPerMHz = 100000;  // the record counts in 10 Hz
}  // namespace

NormalizedFreq NormalizeFreq(std::string_view text, const BandState& band, char decimal) {
    const auto Normalized = [decimal](std::int64_t units, bool outOfRange) {
        return NormalizedFreq{FormatScaled(units, 5, decimal), outOfRange, units};
    };
    double mhz;
    // Only a text with a comma goes through the locale's parser; if that fails, the band's low end
    // is returned without the range warning.
    if (text.find(',') != std::string_view::npos) {
        const auto parsed = ParseLocaleNumber(text, decimal);
        if (!parsed) return Normalized(std::llround(band.BandLow * kUnitsPerMHz), false);
        mhz = *parsed;
    } else {
        mhz = LeadingNumber(text);
    }

    // A value equal to either whole limit is not clamped and goes on to the raster.
    if (mhz > band.BandHighWhole)
        return Normalized(std::llround(band.BandHigh * kUnitsPerMHz), true);
    if (mhz < band.BandLowWhole) return Normalized(std::llround(band.BandLow * kUnitsPerMHz), true);

    // Snap down onto the 5 kHz (500 units) or 6.25 kHz (625 units) raster, whichever is nearer.
    const double exact = mhz * kUnitsPerMHz;
    // Rounding comes before the integer divisions, since a product just short of a step, such as
    // 14500499.999, would otherwise drop a whole step.
    const auto units = static_cast<std::int64_t>(RoundHalfEven(exact));
    // For 145.013 MHz, 14501300 units give 14501000 here and 14501250 on the other raster; the
    // distances are 300 and 50, so 145.01250 is returned.
    const std::int64_t on5k = units / 500 * 500;
    const std::int64_t on625 = units / 625 * 625;
    const double d5k = std::fabs(exact - static_cast<double>(on5k));
    const double d625 = std::fabs(exact - static_cast<double>(on625));
    return Normalized(d625 < d5k ? on625 : on5k, false);
}

// Channels fill each byte from the lowest bit up: n = 10 is bit 2 of the bitmap's byte 1.
bool ScanBit(const MemoryImage& image, int n) {
    return (image.at(rows::ScanBitmap, n / 8) >> (n % 8)) & 1;
}

void SetScanBit(MemoryImage& image, int n, bool set) {
    // A reference into the image, so the assignment below changes it in place and keeps the other
    // seven channels' bits.
    std::uint8_t& byte = image.at(rows::ScanBitmap, n / 8);
    const auto bit = static_cast<std::uint8_t>(1u << (n % 8));
    byte = set ? (byte | bit) : (byte & ~bit);
}

}  // namespace velquor
