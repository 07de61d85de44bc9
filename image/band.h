// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four frequency bands of the band box, the band state of the program, the band limits the
// image keeps in row 130 bytes 6..9 (packed BCD of MHz x 10), the title and the range text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "image/display_locale.h"
#include "image/memory_image.h"

namespace velquor {

struct BandEntry {
    std::string_view text;  // item text of the band box, the same in both languages
    double low;
    double high;
};

inline constexpr std::array<BandEntry, 4> BandTable{{
    {"400-480MHz", 400, 480},
    {"136-174MHz", 136, 174},
    {"240-260MHz", 240, 260},
    {"400-520MHz", 400, 520},
}};

// Band box item 4: limits found in a loaded image that match no table entry.
inline constexpr std::uint8_t CustomBandIndex = 4;

struct BandState {
    std::uint8_t BandIndex = 0;           // the band box item last chosen (0..4)
    std::uint8_t ConfirmedBandIndex = 0;  // the band in force
    double BandLow = 400;
    double BandHigh = 480;
    std::int16_t BandLowWhole = 400;  // BandLow rounded to whole MHz, halves to even
    std::int16_t BandHighWhole = 480;

    void setLimits(double low, double high);
    bool operator==(const BandState&) const = default;
};

// Takes the limits of table row BandIndex (0..3; any other index keeps the limits) and stores
// them in the image with StoreBandLimits.
void ApplyBand(BandState& band, MemoryImage& image);

// Writes BandLow and BandHigh into row 130 bytes 6..9.
void StoreBandLimits(const BandState& band, MemoryImage& image);

// The radio's limits for a band read from an image or set in the tuning window: a lower limit
// below 100 MHz is raised to it, an upper limit above 550 MHz lowered to it.
inline constexpr int LowestBandLimit = 100;
inline constexpr int HighestBandLimit = 550;

// Limits set by hand (the tuning window's Apply): lower raised to 100, upper lowered to 550, taken
// into the band state and stored in row 130 bytes 6..9. The band box index and the confirmed band
// stay as they are.
void SetBandLimits(BandState& band, MemoryImage& image, double low, double high);

// The two bytes that hold one limit: the decimal text of limit x 10, characters 1-2 and 3-4 each
// read as a hexadecimal number (a missing piece gives 0). Plain packed BCD for 100..999.9 MHz.
std::array<std::uint8_t, 2> LimitBytes(double limit);

// The value of a band byte: the leading decimal digits of its hexadecimal text (0x60 -> 60,
// 0x05 -> 5, 0x1A -> 1, 0xA1 and 0xFF -> 0). For packed BCD this is the BCD value.
int BandDigits(std::uint8_t b);

// One limit from its two bytes: D(first) x 10 + D(second) / 10 MHz.
double LimitFromBytes(std::uint8_t first, std::uint8_t second);

struct DetectedBand {
    std::uint8_t index = 0;  // 0..3 for a table band, 4 for a custom one
    std::string customText;  // the band box's item 4 text when index is 4
};

// Reads the band limits of a loaded image into the band state (lower limit raised to 100, upper
// lowered to 550), finds the matching band and confirms it. The image is not written.
DetectedBand DetectBand(BandState& band, const MemoryImage& image, const DisplayLocale& locale);

// "Custom:350-390MHz" / "自定义:350-390MHz".
std::string CustomBandText(double low, double high, const DisplayLocale& locale);

struct MainTitle {
    std::string title;      // the main window caption
    std::string rangeText;  // status bar panel 4
};
MainTitle BuildMainTitle(const BandState& band, const DisplayLocale& locale);

}  // namespace velquor
