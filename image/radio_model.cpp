// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/radio_model.h"

namespace velquor {

// Turns a model index into its channel count and stamps the image with it; any index other than
// ModelK37 counts as 16 channels.
int ChannelsOfModel(std::uint8_t modelIndex) {
    return modelIndex == ModelK37 ? 128 : 16;
}

// 128 and 16 both fit a byte, so the cast loses nothing.
std::uint8_t ChannelCountByte(std::uint8_t modelIndex) {
    return static_cast<std::uint8_t>(ChannelsOfModel(modelIndex));
}

void StoreChannelCount(MemoryImage& image, std::uint8_t modelIndex) {
    image.at(rows::ModelInfo, model_info::ChannelCount) = ChannelCountByte(modelIndex);
}

void PrepareImageForWrite(MemoryImage& image) {
    StoreChannelCount(image, ModelK37);
    image.at(rows::DeviationTable, WriteMarkerByte) = WriteMarker;
}

}  // namespace velquor
