#pragma once
// A memory image as a user leaves it: the default image with `channels` channels entered through
// the grid's receive-frequency path, every other setting at its default.

#include <cstdio>

#include "image/band.h"
#include "image/channel.h"
#include "image/memory_image.h"

namespace velquor::testing {

inline MemoryImage FilledImage(int channels) {
    MemoryImage image;
    ImageSnapshot snapshot;
    InitImage(image, snapshot);
    const BandState band;
    const DisplayLocale locale{Language::English, '.'};
    for (int n = 0; n < channels; ++n) {
        char rx[16];
        std::snprintf(rx, sizeof rx, "%.5f", 400.0 + n * 0.7125);
        ChannelTexts texts;
        setChannelRx(texts, rx, band, locale);
        EncodeChannel(image, n, texts, locale);
    }
    return image;
}

}  // namespace velquor::testing
