// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "image/band.h"

namespace velquor {
namespace {

const DisplayLocale kEnglish{Language::English, '.'};

// Only these four bytes matter to band detection here: 6 and 7 hold the low limit, 8 and 9 the
// high one. Each pair is packed BCD in tenths of a MHz, so 0x13, 0x65 is 136.5.
MemoryImage WithLimits(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    MemoryImage image;
    image.at(130, 6) = a;
    image.at(130, 7) = b;
    image.at(130, 8) = c;
    image.at(130, 9) = d;
    return image;
}

TEST(ApplyBand, StoresEachTableBandAsPackedBcd) {
    // One row for each table index, low limit first: 136 to 174 is 1360 and 1740 in tenths, stored
    // as 13 60 17 40.
    const std::uint8_t expected[4][4] = {
        {0x40, 0x00, 0x48, 0x00}, {0x13, 0x60, 0x17, 0x40}, {0x24, 0x00, 0x26, 0x00}, {0x40, 0x00, 0x52, 0x00}};
    for (std::uint8_t i = 0; i < 4; ++i) {
        BandState band;
        band.BandIndex = i;
        MemoryImage image;
        ApplyBand(band, image);
        // The index is cast because a std::uint8_t streams as a character, not as a number.
        for (int c = 0; c < 4; ++c) EXPECT_EQ(image.at(130, 6 + c), expected[i][c]) << int(i) << "," << c;
        EXPECT_EQ(band.BandLow, BandTable[i].low);
        EXPECT_EQ(band.BandHigh, BandTable[i].high);
    }
    // The custom item knows no limits of its own: the band in force stays and is stored again.
    BandState band;
    // 350 to 390 matches no table row, so finding 0x35 and 0x39 in the image proves that the
    // limits came from the band itself.
    band.setLimits(350, 390);
    band.BandIndex = CustomBandIndex;
    MemoryImage image;
    ApplyBand(band, image);
    EXPECT_EQ(band.BandLow, 350);
    EXPECT_EQ(image.at(130, 6), 0x35);
    EXPECT_EQ(image.at(130, 8), 0x39);
}

TEST(LimitBytes, DecimalTextOfTenTimesTheLimit) {
    // Digits are paired from the left and not padded in front: 99.5 gives the text 995, split into
    // 99 and 5, hence 0x99, 0x05 and not 0x09, 0x95.
    const struct {
        double limit;
        std::uint8_t first, second;
    } cases[] = {{136, 0x13, 0x60}, {136.5, 0x13, 0x65}, {550, 0x55, 0x00}, {99.5, 0x99, 0x05}, {0, 0x00, 0x00}};
    for (const auto& c : cases) {
        const auto bytes = LimitBytes(c.limit);
        EXPECT_EQ(bytes[0], c.first) << c.limit;
        EXPECT_EQ(bytes[1], c.second) << c.limit;
    }
}

// The byte is read as two hex digits, and the value stops at the first one that is not decimal:
// 0x1A gives 1, while 0xA1 gives 0 because nothing comes before the A.
TEST(DetectBand, DigitRuleOfABandByte) {
    const struct {
        std::uint8_t byte;
        int value;
    } cases[] = {{0x60, 60}, {0x05, 5}, {0x1A, 1}, {0xA1, 0}, {0xFF, 0}, {0x00, 0}, {0x0B, 0}, {0x99, 99}};
    for (const auto& c : cases) EXPECT_EQ(BandDigits(c.byte), c.value) << int(c.byte);
}

TEST(DetectBand, FindsTableAndCustomBands) {
    // A low limit that decodes to 0 (FF FF) or to 50 (05 00) comes out as 100, but a high limit of
    // 0 stays 0. Limits that match no table row give index 4 and a text.
    const struct {
        MemoryImage image;
        int index;
        const char* custom;
        double low, high;
        // Halves go to the even whole number: 136.5 becomes 136 and 137.5 becomes 138.
        int lowWhole, highWhole;
    } cases[] = {
        {WithLimits(0x40, 0x00, 0x52, 0x00), 3, "", 400, 520, 400, 520},
        {WithLimits(0x40, 0x00, 0x48, 0x00), 0, "", 400, 480, 400, 480},
        {WithLimits(0x13, 0x60, 0x17, 0x40), 1, "", 136, 174, 136, 174},
        {WithLimits(0x24, 0x00, 0x26, 0x00), 2, "", 240, 260, 240, 260},
        {WithLimits(0x40, 0x00, 0x50, 0x00), 4, "Custom:400-500MHz", 400, 500, 400, 500},
        {WithLimits(0x13, 0x65, 0x17, 0x40), 4, "Custom:136.5-174MHz", 136.5, 174, 136, 174},
        {WithLimits(0x13, 0x75, 0x17, 0x40), 4, "Custom:137.5-174MHz", 137.5, 174, 138, 174},
        {WithLimits(0xFF, 0xFF, 0xFF, 0xFF), 4, "Custom:100-0MHz", 100, 0, 100, 0},
        {WithLimits(0x05, 0x00, 0x60, 0x00), 4, "Custom:100-550MHz", 100, 550, 100, 550},
    };
    for (const auto& c : cases) {
        BandState band;
        // Starting from 2 makes every case but the 240 to 260 one show that detection overwrites
        // the index.
        band.BandIndex = 2;
        const DetectedBand found = DetectBand(band, c.image, kEnglish);
        EXPECT_EQ(found.index, c.index) << c.custom;
        EXPECT_EQ(found.customText, c.custom);
        EXPECT_EQ(band.ConfirmedBandIndex, c.index);
        EXPECT_EQ(band.BandIndex, c.index);
        EXPECT_DOUBLE_EQ(band.BandLow, c.low);
        EXPECT_DOUBLE_EQ(band.BandHigh, c.high);
        EXPECT_EQ(band.BandLowWhole, c.lowWhole) << c.custom;
        EXPECT_EQ(band.BandHighWhole, c.highWhole) << c.custom;
    }
}

TEST(DetectBand, CustomTextFollowsLanguageAndSeparator) {
    BandState band;
    // The separator appears only where there is a fraction, so 174 is written without one.
    EXPECT_EQ(DetectBand(band, WithLimits(0x13, 0x65, 0x17, 0x40), {Language::Chinese, ','}).customText,
              "自定义:136,5-174MHz");
}

TEST(BuildMainTitle, TitleAndRangeText) {
    BandState band;
    // A band nobody has set yet shows 400 to 480; no image is involved, as the range is taken from
    // the band's own limits.
    MainTitle english = BuildMainTitle(band, kEnglish);
    EXPECT_EQ(english.title, "Velquor Radio Software 1.03");
    EXPECT_EQ(english.rangeText, "Frequence Range:400 - 480M");
    band.setLimits(136.5, 174);
    MainTitle chinese = BuildMainTitle(band, {Language::Chinese, '.'});
    EXPECT_EQ(chinese.title, "Velquor 写频软件 1.03");
    EXPECT_EQ(chinese.rangeText, "频率范围：136.5 - 174M");
}

}  // namespace
}  // namespace velquor
