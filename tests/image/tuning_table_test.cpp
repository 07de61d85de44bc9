// SPDX-License-Identifier: GPL-3.0-or-later
// The tuning and deviation tables in rows 144..148, and the band limits the tuning window sets.

#include "image/tuning_table.h"

#include <gtest/gtest.h>

#include "image/band.h"

namespace velquor {
namespace {

// Each case writes one level, reads it back both raw and through the getter, then undoes that
// byte. Point n lands in byte n of the item's row: point 9 of SquelchWide is row 146, byte 9.
TEST(TuningTable, EachLevelIsOneByteOfItsRow) {
    MemoryImage image;
    const struct {
        int item, point, row, byte;
    } cases[] = {
        {tuning_item::PowerHigh, 0, 144, 0},
        {tuning_item::PowerLow, 4, 145, 4},
        {tuning_item::SquelchWide, 9, 146, 9},
        {tuning_item::SquelchNarrow, 15, 147, 15},
    };
    for (const auto& c : cases) {
        const MemoryImage before = image;
        SetTuningLevel(image, c.item, c.point, 0x5A);
        EXPECT_EQ(image.at(c.row, c.byte), 0x5A);
        EXPECT_EQ(TuningLevel(image, c.item, c.point), 0x5A);
        // With the one expected byte put back, comparing whole images catches a stray write
        // anywhere, not just in this row.
        image.at(c.row, c.byte) = before.at(c.row, c.byte);
        EXPECT_EQ(image, before) << "a second byte changed for row " << c.row;
    }
}

// Each kind owns two neighbouring bytes, wide at the even one and narrow right after it, so Voice
// sits at 4 and 5 and narrow Noise at 7.
TEST(DeviationTable, KindsSitWideThenNarrow) {
    const struct {
        int kind, side, byte;
    } cases[] = {
        {deviation_kind::Qt, DeviationWide, 0},      {deviation_kind::Qt, DeviationNarrow, 1},
        {deviation_kind::Dqt, DeviationWide, 2},     {deviation_kind::Voice, DeviationWide, 4},
        {deviation_kind::Voice, DeviationNarrow, 5}, {deviation_kind::Noise, DeviationNarrow, 7},
    };
    for (const auto& c : cases) {
        MemoryImage image;
        SetDeviationValue(image, c.kind, c.side, 45);
        EXPECT_EQ(image.at(rows::DeviationTable, c.byte), 45) << c.kind << "/" << c.side;
        EXPECT_EQ(DeviationValue(image, c.kind, c.side), 45);
        // A default MemoryImage must hold Erased in this byte for the comparison below to pass.
        image.at(rows::DeviationTable, c.byte) = Erased;
        EXPECT_EQ(image, MemoryImage{}) << c.kind << "/" << c.side;
    }

    // The defaults of a new image: 14 for both deviations, 45 voice, 62 noise.
    MemoryImage image;
    InitImage(image);
    EXPECT_EQ(DeviationValue(image, deviation_kind::Dqt, DeviationNarrow), 14);
    EXPECT_EQ(DeviationValue(image, deviation_kind::Voice, DeviationWide), 45);
    EXPECT_EQ(DeviationValue(image, deviation_kind::Noise, DeviationNarrow), 62);
    EXPECT_EQ(TuningLevel(image, tuning_item::PowerHigh, 15), 250);
    EXPECT_EQ(TuningLevel(image, tuning_item::SquelchNarrow, 0), 25);
}

TEST(BandLimits, SetByHandAreHeldToTheRadiosRange) {
    const struct {
        double low, high;
        double bandLow, bandHigh;
        std::uint8_t bytes[4];
    } cases[] = {
        {136, 174, 136, 174, {0x13, 0x60, 0x17, 0x40}},
        {136.5, 174, 136.5, 174, {0x13, 0x65, 0x17, 0x40}},
        {90, 600, 100, 550, {0x10, 0x00, 0x55, 0x00}},
        {480, 400, 480, 400, {0x48, 0x00, 0x40, 0x00}},  // order is the caller's check
    };
    for (const auto& c : cases) {
        BandState band;
        // A known nonzero index lets the last check show that setting limits leaves the confirmed
        // one alone.
        band.BandIndex = band.ConfirmedBandIndex = 1;
        MemoryImage image;
        SetBandLimits(band, image, c.low, c.high);
        // Exact comparison of doubles works here because whole numbers and halves have exact
        // binary forms.
        EXPECT_EQ(band.BandLow, c.bandLow);
        EXPECT_EQ(band.BandHigh, c.bandHigh);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(image.at(rows::ModelInfo, model_info::BandLimits + k), c.bytes[k]) << c.low;
        EXPECT_EQ(band.ConfirmedBandIndex, 1);
    }
}

}  // namespace
}  // namespace velquor
