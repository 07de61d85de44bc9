// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/tuning_table.h"

namespace velquor {

// Reads and writes the factory adjustment bytes in place: an item picks a row from
// rows::TuningTable on and a point the byte in it, while deviation values share one row.
std::uint8_t TuningLevel(const MemoryImage& image, int item, int point) {
    return image.at(rows::TuningTable + item, point);
}

void SetTuningLevel(MemoryImage& image, int item, int point, std::uint8_t value) {
    image.at(rows::TuningTable + item, point) = value;
}

// Voice narrow, kind 2 and side 1, is byte 5.
std::uint8_t DeviationValue(const MemoryImage& image, int kind, int side) {
    return image.at(rows::DeviationTable, DeviationByte(kind, side));
}

void SetDeviationValue(MemoryImage& image, int kind, int side, std::uint8_t value) {
    image.at(rows::DeviationTable, DeviationByte(kind, side)) = value;
}

}  // namespace velquor
