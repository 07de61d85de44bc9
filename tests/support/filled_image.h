// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A memory image as a user leaves it: the default image with `channels` channels entered through
// the grid's receive-frequency rule, every other setting at its default.

#include <cstdio>
#include <optional>

#include "image/band.h"
#include "image/channel_value.h"
#include "image/memory_image.h"

namespace velquor::testing {

inline MemoryImage FilledImage(int channels) {
    MemoryImage image;
    InitImage(image);
    const BandState band;
    for (int n = 0; n < channels; ++n) {
        char rx[16];
        std::snprintf(rx, sizeof rx, "%.5f", 400.0 + n * 0.7125);
        std::optional<Channel> channel;
        EnterRxText(channel, rx, band, '.');
        StoreChannel(image, n, channel);
    }
    return image;
}

}  // namespace velquor::testing
