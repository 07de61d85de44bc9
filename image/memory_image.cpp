// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/memory_image.h"

#include <algorithm>

#include "image/function_settings.h"

namespace velquor {

void InitImage(MemoryImage& image) {
    // Must come first, since it overwrites the whole image. Whatever the steps below don't set
    // stays 0xFF, the channels and the scan bitmap among them.
    image.fill(Erased);

    static constexpr char kModelId[] = "RUXK37";
    // Stopping at 6 leaves out the literal's terminating zero.
    for (int c = 0; c < 6; ++c) image.at(rows::ModelInfo, model_info::ModelId + c) = kModelId[c];
    // 400.0 to 470.0 MHz; the start-up applies band 0 (400 to 480) right after.
    static constexpr std::uint8_t kInitialLimits[] = {0x40, 0x00, 0x47, 0x00};
    for (int c = 0; c < 4; ++c)
        image.at(rows::ModelInfo, model_info::BandLimits + c) = kInitialLimits[c];

    const auto defaults = DefaultFunctionSettings();
    for (int k = 0; k < FunctionSettingCount; ++k)
        image.at(rows::FunctionSettings, k) = defaults[k];

    image.at(rows::ModelInfo, model_info::ChannelCount) = 0x80;

    static constexpr std::uint8_t kTuning[] = {250, 30, 25, 25};
    // Each of the four rows is filled with a single value, row 144 with 250 and row 147 with 25.
    for (int t = 0; t < 4; ++t) {
        auto row = image.row(rows::TuningTable + t);
        std::fill(row.begin(), row.end(), kTuning[t]);
    }
    static constexpr std::uint8_t kDeviation[] = {14, 14, 14, 14, 45, 45, 62, 62};
    for (int c = 0; c < 8; ++c) image.at(rows::DeviationTable, c) = kDeviation[c];

}

// The embedded messages in rows 48..51 lie inside this range, so they are erased too.
void ClearChannels(MemoryImage& image) {
    for (int r = rows::FirstChannel; r < rows::FirstChannel + rows::ChannelCount; ++r) {
        auto row = image.row(r);
        std::fill(row.begin(), row.end(), Erased);
    }
}

// last is included: 48 to 51 copies 64 bytes. A last below first gives no bytes.
ImageRows CopyRows(const MemoryImage& image, int first, int last) {
    ImageRows rows{first, {}};
    for (int r = first; r <= last; ++r)
        rows.bytes.insert(rows.bytes.end(), image.row(r).begin(), image.row(r).end());
    return rows;
}

// The length comes from the saved bytes, which must fit in the image from rows.first on.
void RestoreRows(MemoryImage& image, const ImageRows& rows) {
    std::copy(rows.bytes.begin(), rows.bytes.end(),
              image.bytes().begin() + rows.first * MemoryImage::RowBytes);
}

}  // namespace velquor
