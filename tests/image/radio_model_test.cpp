// SPDX-License-Identifier: GPL-3.0-or-later
// The model options and the preparation of an image for a write to the radio.

#include "image/radio_model.h"

#include <gtest/gtest.h>

namespace velquor {
namespace {

TEST(RadioModel, ChannelsAndCountByteOfEachModel) {
    EXPECT_EQ(ChannelsOfModel(ModelK37), 128);
    EXPECT_EQ(ChannelsOfModel(ModelT54), 16);
    EXPECT_EQ(ChannelCountByte(ModelK37), 0x80);
    EXPECT_EQ(ChannelCountByte(ModelT54), 0x10);
}

TEST(RadioModel, PreparingAWriteSetsTheCountAndTheMarkerOnly) {
    MemoryImage image;
    InitImage(image);
    image.at(130, 10) = 0x10;  // a file saved with the 16-channel layout
    image.at(0, 0) = 0x25;
    const MemoryImage before = image;

    PrepareImageForWrite(image);
    EXPECT_EQ(image.at(130, 10), 0x80);
    EXPECT_EQ(image.at(148, 8), 0x55);
    // The deviation table beside the marker stays.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(image.at(148, c), before.at(148, c));
    image.at(130, 10) = before.at(130, 10);
    image.at(148, 8) = before.at(148, 8);
    EXPECT_EQ(image, before);
}

}  // namespace
}  // namespace velquor
