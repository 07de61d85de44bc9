// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two models of the family and what they mean for the image: the K37 holds 128 channels, the
// T54 16. The model the window shows (ModelIndex) decides how many channels the grid shows; the image
// records the channel count in row 130 byte 10, which nothing reads back and the radio link never
// sends (a write carries rows 0..129). Also the marks an image receives before it goes to a radio.

#include <cstdint>

#include "image/memory_image.h"

namespace velquor {

inline constexpr std::uint8_t ModelK37 = 0;  // ModelIndex 0: 128 channels
inline constexpr std::uint8_t ModelT54 = 1;  // ModelIndex 1: 16 channels

// The channels a model shows: image rows 0..count-1. Any index but 0 is the 16-channel layout.
int ChannelsOfModel(std::uint8_t modelIndex);

// Row 130 byte 10 for a model: 0x80 or 0x10.
std::uint8_t ChannelCountByte(std::uint8_t modelIndex);
void StoreChannelCount(MemoryImage& image, std::uint8_t modelIndex);

// Row 148 byte 8 is set to 0x55 each time a write to the radio starts.
inline constexpr int WriteMarkerByte = 8;
inline constexpr std::uint8_t WriteMarker = 0x55;

// What a write to the radio does to the image before it starts, in the window and on the command
// line alike: the channel count of the 128-channel layout (which every commit of the window stores
// too) and the write marker.
void PrepareImageForWrite(MemoryImage& image);

}  // namespace velquor
