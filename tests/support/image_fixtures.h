// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small building blocks of the image-level tests: the display locales, a band with given limits,
// and a record written byte by byte.

#include <initializer_list>

#include "image/band.h"
#include "image/channel.h"
#include "image/memory_image.h"

namespace velquor::testing {

inline const DisplayLocale kEnglish{Language::English, '.'};
inline const DisplayLocale kChinese{Language::Chinese, '.'};

inline BandState Band(double low, double high) {
    BandState band;
    band.setLimits(low, high);
    return band;
}

// Writes bytes into row n from column 0 on; the rest of the row is left as it was.
inline void PutRow(MemoryImage& image, int n, std::initializer_list<int> bytes) {
    int c = 0;
    for (int b : bytes) image.at(n, c++) = static_cast<std::uint8_t>(b);
}

}  // namespace velquor::testing
