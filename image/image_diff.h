// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What differs between two memory images, in the words a user knows: channel fields as the grid
// shows them, function settings by their panel labels, the band limits, and for every other byte
// the row and the byte range in hex. The command line's diff prints this; a check after a write
// compares the rows the radio carries with it.

#include <string>
#include <vector>

#include "image/memory_image.h"

namespace velquor {

struct ImageDifference {
    enum class Kind {
        Channel,  // index: channel row 0..127 (shown as channel index + 1)
        Setting,  // index: setting 0..12 of row 128
        BandLimits,
        Bytes,  // index: the row; bytes that no word above describes
    };
    Kind kind;
    int index = 0;
    std::string text;  // one line, English: "channel 3 Rx Frequency: 446.00625 → 446.10000"

    bool operator==(const ImageDifference&) const = default;
};

// Every difference from before to after, in row order. Only rows 0 .. rowCount - 1 are compared
// (the whole image by default); rows from rowCount on count as equal.
std::vector<ImageDifference> DiffImages(const MemoryImage& before, const MemoryImage& after,
                                        int rowCount = MemoryImage::Rows);

}  // namespace velquor
