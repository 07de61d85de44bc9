// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/band.h"

#include <cmath>
#include <cstdio>

#include "image/catalogue.h"
#include "image/texts.h"

namespace velquor {

// Moves band limits between the program's band state, in MHz, and the four limit bytes of the
// model info row. ApplyBand and SetBandLimits go from state to image, both through
// StoreBandLimits; DetectBand goes the other way and leaves the image as it is. Every change of
// limits here passes through setLimits, so the rounded whole-MHz copies stay in step with BandLow
// and BandHigh.
void BandState::setLimits(double low, double high) {
    BandLow = low;
    BandHigh = high;
    BandLowWhole = static_cast<std::int16_t>(RoundHalfEven(low));
    BandHighWhole = static_cast<std::int16_t>(RoundHalfEven(high));
}

void ApplyBand(BandState& band, MemoryImage& image) {
    // The custom index 4 fails this test, so limits found in a loaded image survive and are stored
    // again unchanged.
    if (band.BandIndex < BandTable.size()) {
        const auto& entry = BandTable[band.BandIndex];
        band.setLimits(entry.low, entry.high);
    }
    StoreBandLimits(band, image);
}

namespace {
// Stops at the first character that is no hexadecimal digit, so a decimal point ends the piece:
// ".5" gives 0.
int HexPiece(std::string_view piece) {
    int value = 0;
    for (char ch : piece) {
        int digit;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else if (ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}
}  // namespace

std::array<std::uint8_t, 2> LimitBytes(double limit) {
    char buffer[64];
    // Fifteen significant digits hide the last-bit error of the product, and a whole number prints
    // without a point: 400 gives "4000", hence bytes 0x40 and 0x00.
    std::snprintf(buffer, sizeof buffer, "%.15g", limit * 10);
    const std::string_view s = buffer;
    auto piece = [&](std::size_t from) {
        // A limit of 0 prints as "0"; without the length test, substr(2) on that one-character
        // text would throw.
        return from < s.size() ? static_cast<std::uint8_t>(HexPiece(s.substr(from, 2)) & 0xFF)
                               : std::uint8_t{0};
    };
    return {piece(0), piece(2)};
}

void StoreBandLimits(const BandState& band, MemoryImage& image) {
    const auto low = LimitBytes(band.BandLow);
    const auto high = LimitBytes(band.BandHigh);
    image.at(rows::ModelInfo, model_info::BandLimits + 0) = low[0];
    image.at(rows::ModelInfo, model_info::BandLimits + 1) = low[1];
    image.at(rows::ModelInfo, model_info::BandLimits + 2) = high[0];
    image.at(rows::ModelInfo, model_info::BandLimits + 3) = high[1];
}

void SetBandLimits(BandState& band, MemoryImage& image, double low, double high) {
    if (low < LowestBandLimit) low = LowestBandLimit;
    if (high > HighestBandLimit) high = HighestBandLimit;
    // The state must take the limits first, because StoreBandLimits reads them from there.
    band.setLimits(low, high);
    StoreBandLimits(band, image);
}

int BandDigits(std::uint8_t b) {
    // Hexadecimal text without leading zeros: one digit below 0x10, otherwise two.
    const int high = b >> 4, low = b & 0x0F;
    if (high == 0) return low <= 9 ? low : 0;
    if (high > 9) return 0;
    // The digits end at the letter, so the high digit stands alone as units: 0x4B gives 4, not 40.
    if (low > 9) return high;
    return high * 10 + low;
}

// 0x44 0x65 gives 44 x 10 + 65 / 10.0 = 446.5; an integer division would lose the half.
double LimitFromBytes(std::uint8_t first, std::uint8_t second) {
    return BandDigits(first) * 10 + BandDigits(second) / 10.0;
}

std::string CustomBandText(double low, double high, const DisplayLocale& locale) {
    std::string text(Text(Word::CustomBand, locale.language));
    text += FormatShortest(low, locale.decimal);
    text += '-';
    text += FormatShortest(high, locale.decimal);
    text += "MHz";
    return text;
}

DetectedBand DetectBand(BandState& band, const MemoryImage& image, const DisplayLocale& locale) {
    const int at = model_info::BandLimits;
    double low = LimitFromBytes(image.at(rows::ModelInfo, at), image.at(rows::ModelInfo, at + 1));
    double high =
        LimitFromBytes(image.at(rows::ModelInfo, at + 2), image.at(rows::ModelInfo, at + 3));
    if (low < LowestBandLimit) low = LowestBandLimit;
    if (high > HighestBandLimit) high = HighestBandLimit;

    // The order of the tests is the radio family's own: the widest band first.
    DetectedBand found;
    // Exact comparison works because whole limits come out of LimitFromBytes exactly: 0x13 0x60
    // gives 130 + 6.0 = 136. A limit of 400.5 matches no pair and makes the band custom. The
    // indexes are rows of BandTable, so a change there needs the same change here.
    if (low == 400 && high == 520)
        found.index = 3;
    else if (low == 136 && high == 174)
        found.index = 1;
    else if (low == 240 && high == 260)
        found.index = 2;
    else if (low == 400 && high == 480)
        found.index = 0;
    else {
        found.index = CustomBandIndex;
        found.customText = CustomBandText(low, high, locale);
    }
    // The state gets the limits after raising and lowering, while the image may still hold other
    // bytes until StoreBandLimits runs.
    band.setLimits(low, high);
    band.ConfirmedBandIndex = found.index;
    band.BandIndex = found.index;
    return found;
}

MainTitle BuildMainTitle(const BandState& band, const DisplayLocale& locale) {
    MainTitle t;
    // The middle word brings its own spaces on both sides, so none are added here.
    t.title = std::string(ProductName) +
              std::string(Text(Word::ProgramTitleMiddle, locale.language)) +
              std::string(VersionText);
    t.rangeText = std::string(Text(Word::FrequencyRange, locale.language)) +
                  FormatShortest(band.BandLow, locale.decimal) + " - " +
                  FormatShortest(band.BandHigh, locale.decimal) + "M";
    return t;
}

}  // namespace velquor
