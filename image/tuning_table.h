// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The factory's adjustment values in the image, outside the rows a clone carries.
//
// TuningTable, rows 144..147: four levels for each of up to 16 tuning points (one per 10 MHz
// segment of the band), byte k of each row belonging to point k:
//   row 144 high power, 145 low power, 146 wide squelch, 147 narrow squelch.
// DeviationTable, row 148 bytes 0..7: four kinds of value, each for wide and narrow bandwidth side
// by side, wide first:
//   QT deviation 0/1, DQT deviation 2/3, voice deviation 4/5, noise 6/7.
// Byte 8 of row 148 is the write marker (image/radio_model.h), bytes 9..15 are unused.

#include <cstdint>

#include "image/memory_image.h"

namespace velquor {

inline constexpr int TuningPointSlots = 16;
inline constexpr int TuningItemCount = 4;
inline constexpr int DeviationKindCount = 4;

namespace tuning_item {
inline constexpr int PowerHigh = 0;
inline constexpr int PowerLow = 1;
inline constexpr int SquelchWide = 2;
inline constexpr int SquelchNarrow = 3;
}  // namespace tuning_item

namespace deviation_kind {
inline constexpr int Qt = 0;
inline constexpr int Dqt = 1;
inline constexpr int Voice = 2;
inline constexpr int Noise = 3;
}  // namespace deviation_kind

// side 0 is wide, 1 narrow.
inline constexpr int DeviationWide = 0;
inline constexpr int DeviationNarrow = 1;

// Item 0..3 of tuning point 0..15.
std::uint8_t TuningLevel(const MemoryImage& image, int item, int point);
void SetTuningLevel(MemoryImage& image, int item, int point, std::uint8_t value);

// The byte of row 148 that holds a kind (0..3) for a side (0 wide, 1 narrow).
constexpr int DeviationByte(int kind, int side) {
    return 2 * kind + side;
}

std::uint8_t DeviationValue(const MemoryImage& image, int kind, int side);
void SetDeviationValue(MemoryImage& image, int kind, int side, std::uint8_t value);

}  // namespace velquor
