// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The images a fuzzed channel list is imported onto, shared by fuzz_channel_csv and the program
// that writes its seeds. Every channel in them is one the file layout can carry and one the entry
// rules would enter as it is, so that exporting and importing them again changes nothing.

#include <array>

#include "image/band.h"
#include "image/channel_value.h"
#include "image/memory_image.h"
#include "tests/support/filled_image.h"

namespace velquor::fuzz_csv {

inline MemoryImage DefaultImage() {
    MemoryImage image;
    InitImage(image);
    return image;
}

// Channels 1..24 with every kind of tone pair, receive-only channels, the options of each column,
// a busy lock (kept from the base by an import) and bits of the record no channel field owns.
inline MemoryImage VariedImage() {
    MemoryImage image = DefaultImage();
    using P = Tone::Polarity;
    const std::array<std::pair<Tone, Tone>, 12> tones{{
        {Tone::none(), Tone::none()},
        {Tone::ctcss(670), Tone::none()},
        {Tone::ctcss(1000), Tone::ctcss(1000)},
        {Tone::dcs(023, P::Normal), Tone::dcs(023, P::Inverted)},
        {Tone::ctcss(670), Tone::ctcss(2541)},
        {Tone::dcs(0754, P::Inverted), Tone::dcs(025, P::Normal)},
        {Tone::ctcss(885), Tone::dcs(047, P::Inverted)},
        {Tone::dcs(065, P::Normal), Tone::ctcss(1109)},
        {Tone::dcs(0411, P::Inverted), Tone::none()},
        {Tone::none(), Tone::ctcss(600)},
        {Tone::none(), Tone::dcs(0754, P::Inverted)},
        {Tone::dcs(0, P::Normal), Tone::dcs(0777, P::Normal)},
    }};
    for (int n = 0; n < 24; ++n) {
        Channel c = NewChannel(43000000 + static_cast<std::uint32_t>(n) * 125625);
        const auto& [t, r] = tones[static_cast<std::size_t>(n) % tones.size()];
        c.txTone = t;
        c.rxTone = r;
        if (n % 3 == 1) c.tx = c.rx + 500000;
        if (n % 5 == 2) c.tx = c.rx - 760000;
        if (n % 7 == 3) {
            c.tx.reset();  // a receive-only channel keeps no transmit tone the file could not show
            c.txTone = Tone::none();
        }
        if (n % 2) c.bandwidth = Bandwidth::Narrow;
        if (n % 4 == 1) c.power = Power::Low;
        if (n % 3 == 2) c.scan = false;
        if (n % 4 == 3) c.busyLock = BusyLockout::Carrier;
        StoreChannel(image, n * 5 % 128, c);
        image.at(n * 5 % 128, 14) = static_cast<std::uint8_t>(0x30 + n);
    }
    return image;
}

// A band with limits between whole megahertz, as a radio set in the tuning window may hold:
// 137.5 to 173.5 MHz, a few channels in it.
inline MemoryImage HalfMegahertzBandImage() {
    MemoryImage image = DefaultImage();
    BandState band;
    band.setLimits(137.5, 173.5);
    StoreBandLimits(band, image);
    for (int n = 0; n < 6; ++n) StoreChannel(image, n, NewChannel(13750000 + n * 720000));
    return image;
}

inline const std::array<MemoryImage, 4>& Bases() {
    static const std::array<MemoryImage, 4> bases{DefaultImage(), testing::FilledImage(16),
                                                  VariedImage(), HalfMegahertzBandImage()};
    return bases;
}

}  // namespace velquor::fuzz_csv
