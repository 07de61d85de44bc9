// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "image/channel_clipboard.h"
#include "image/channel_rows.h"

namespace velquor {
namespace {

const DisplayLocale kEnglish{Language::English, '.'};
const DisplayLocale kChineseComma{Language::Chinese, ','};

BandState Band400To480() {
    BandState band;
    band.setLimits(400, 480);
    return band;
}

// An image whose first channels hold odd records: every byte random, the receive field kept used.
MemoryImage OddChannels(unsigned seed, int used) {
    std::mt19937 random(seed);
    MemoryImage image;
    for (int n = 0; n < used; ++n) {
        for (int c = 0; c < 16; ++c) image.at(n, c) = static_cast<std::uint8_t>(random());
        for (int c = 0; c < 4; ++c) image.at(n, c) &= 0x99;  // never erased
    }
    for (int c = 0; c < 16; ++c) image.at(129, c) = static_cast<std::uint8_t>(random());
    return image;
}

TEST(ChannelRows, MovesCarryRecordsAndScanBitsByteForByte) {
    const MemoryImage start = OddChannels(3, 6);
    MemoryImage image = start;
    const int block[] = {1, 2, 3};
    ASSERT_TRUE(MoveChannels(image, block, +1, 128));
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(image.at(1, c), start.at(4, c));  // the passed channel takes the block's place
        EXPECT_EQ(image.at(2, c), start.at(1, c));
        EXPECT_EQ(image.at(4, c), start.at(3, c));
    }
    EXPECT_EQ(ScanBit(image, 2), ScanBit(start, 1));
    EXPECT_EQ(ScanBit(image, 1), ScanBit(start, 4));
    const int moved[] = {2, 3, 4};
    ASSERT_TRUE(MoveChannels(image, moved, -1, 128));
    EXPECT_EQ(image, start);  // and back

    const int top[] = {0, 1}, bottom[] = {126, 127}, sixteen[] = {14, 15};
    EXPECT_FALSE(MoveChannels(image, top, -1, 128));       // already at the top
    EXPECT_FALSE(MoveChannels(image, bottom, +1, 128));    // already at the bottom
    EXPECT_FALSE(MoveChannels(image, sixteen, +1, 16));    // the 16-channel table ends at 15
    EXPECT_EQ(image, start);
}

// Channels picked with gaps move one place each; the channels between them move only to fill the
// places the picked ones left, never further.
TEST(ChannelRows, PickedChannelsWithGapsMoveOnePlaceEach) {
    const MemoryImage start = OddChannels(3, 8);
    const struct {
        std::vector<int> picked;
        int delta;
        std::vector<int> after;  // channel k now holds what channel after[k] held, k = 0..7
    } cases[] = {
        {{2, 4}, -1, {0, 2, 1, 4, 3, 5, 6, 7}},
        {{2, 4}, +1, {0, 1, 3, 2, 5, 4, 6, 7}},
        {{1, 2, 5}, -1, {1, 2, 0, 3, 5, 4, 6, 7}},
        {{3, 4, 6}, +1, {0, 1, 2, 5, 3, 4, 7, 6}},
    };
    for (const auto& c : cases) {
        MemoryImage image = start;
        ASSERT_TRUE(MoveChannels(image, c.picked, c.delta, 128));
        for (int k = 0; k < 8; ++k)
            for (int b = 0; b < 16; ++b) EXPECT_EQ(image.at(k, b), start.at(c.after[k], b)) << k;
        for (int k = 8; k < 128; ++k) EXPECT_TRUE(std::ranges::equal(image.row(k), start.row(k))) << k;
    }
}

TEST(ChannelRows, InsertShiftsDownAndIsRefusedWhenTheLastChannelIsUsed) {
    MemoryImage image = OddChannels(5, 4);
    const MemoryImage start = image;
    ASSERT_TRUE(InsertEmptyChannel(image, 1, 128));
    EXPECT_FALSE(ChannelInUse(image, 1));
    EXPECT_FALSE(ScanBit(image, 1));  // an empty channel joins the scan list, as a typed one would
    for (int k = 1; k <= 3; ++k)
        for (int c = 0; c < 16; ++c) EXPECT_EQ(image.at(k + 1, c), start.at(k, c));

    MemoryImage full = OddChannels(7, 16);
    const MemoryImage before = full;
    EXPECT_FALSE(InsertEmptyChannel(full, 0, 16));
    EXPECT_EQ(full, before);
    EXPECT_TRUE(InsertEmptyChannel(full, 0, 128));  // the 128-channel table has room

    // Nothing to make room for: no channel from there on is in use, and no byte changes, even a
    // leftover byte of an empty record or its scan bit.
    MemoryImage sparse = OddChannels(5, 4);
    sparse.at(127, 9) = 0x12;
    SetScanBit(sparse, 127, true);
    const MemoryImage untouched = sparse;
    EXPECT_FALSE(InsertEmptyChannel(sparse, 127, 128));
    EXPECT_FALSE(InsertEmptyChannel(sparse, 20, 128));
    EXPECT_EQ(sparse, untouched);
}

TEST(ChannelClipboard, CopiedRowsPasteBackToTheSameChannels) {
    MemoryImage image;
    // Channels as a user makes them: on the raster, listed tones, both languages' words.
    const char* lines =
        "446.00625\t67.0\t446.00625\tD023N\tHight\tOff\tWide\tYes\n"
        "450.00000\tD754I\t\t\tLow\tCarrier\tNarrow\tNo\n"
        "\n"
        "470.00000\tNone\t471.00000\t254.1\tLow\tOff\tWide\tNo\n";
    const PastedChannels typed = ParseChannelRows(lines, Band400To480(), kEnglish);
    ASSERT_TRUE(typed.ok()) << typed.badLine;
    ASSERT_EQ(typed.channels.size(), 4u);
    EXPECT_FALSE(typed.channels[2]);  // the empty line is an empty channel
    for (int n = 0; n < 4; ++n) StoreChannel(image, n, typed.channels[static_cast<std::size_t>(n)]);

    for (const DisplayLocale& locale : {kEnglish, kChineseComma}) {
        const int all[] = {0, 1, 2, 3};
        const std::string text = FormatChannelRows(image, all, locale);
        const PastedChannels back = ParseChannelRows(text, Band400To480(), locale);
        ASSERT_TRUE(back.ok()) << text;
        EXPECT_FALSE(back.rangeWarning);
        ASSERT_EQ(back.channels.size(), 4u);
        for (int n = 0; n < 4; ++n) EXPECT_EQ(back.channels[static_cast<std::size_t>(n)], ReadChannel(image, n)) << n;
        // The other language's reader takes the same text.
        const PastedChannels across = ParseChannelRows(
            text, Band400To480(), locale.language == Language::English ? kChineseComma : kEnglish);
        ASSERT_TRUE(across.ok());
        EXPECT_EQ(across.channels, back.channels);
    }
}

TEST(ChannelClipboard, PastedTextGoesThroughTheTypingRules) {
    const struct {
        const char* name;
        const char* text;
        bool warning;
        ChannelTexts first;
    } cases[] = {
        {"clamped into the band", "500\tNone\t300\tNone\tLow\tOff\tWide\tYes", true,
         {"480.00000", "None", "400.00000", "None", "Low", "Off", "Wide", "Yes"}},
        {"snapped onto the raster", "446.0031\t\t446.0031\t", false,
         {"446.00000", "None", "446.00000", "None", "Hight", "Off", "Wide", "Yes"}},
        {"tones normalized", "446\t40\t446\tD999n", false,
         {"446.00000", "60.0", "446.00000", "D777N", "Hight", "Off", "Wide", "Yes"}},
        {"quoted cells, CRLF, a comma", "\"446,5\"\t\"67.0\"\t\t\t\"Low\"\r\n", false,
         {"446.50000", "67.0", "", "", "Low", "Off", "Wide", "Yes"}},
        {"with the header and the number column",
         "CH\tRx Frequency\tQT/DQT\tTx Frequency\tQT/DQT\tPower\tBusylock\tW\\N\tScan Add\n"
         "7\t446\tNone\t446\tNone\t高\t载波\t窄带\t无",
         false, {"446.00000", "None", "446.00000", "None", "Hight", "Carrier", "Narrow", "No"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PastedChannels pasted = ParseChannelRows(c.text, Band400To480(), kEnglish);
        ASSERT_TRUE(pasted.ok()) << pasted.badLine << " " << pasted.badText;
        EXPECT_EQ(pasted.rangeWarning, c.warning);
        ASSERT_FALSE(pasted.channels.empty());
        EXPECT_EQ(RenderChannel(pasted.channels[0], kEnglish), c.first);
    }
}

TEST(ChannelClipboard, AnUnreadableLineRefusesThePasteNamingIt) {
    const struct {
        const char* text;
        int line;
        const char* cell;
    } cases[] = {
        {"446\nabc", 2, "abc"},
        {"446\tNone\t446\tNone\tPotato", 1, "Potato"},
        {"446\t67.0\n446\tFoo", 2, "Foo"},
        {"x\t446", 1, "x"},                               // nine cells need a number first... or eight
        {"1\t2\t3\t4\t5\t6\t7\t8\t9\t10", 1, "10"},       // too many cells
        {"446\tNone\t4.4.6", 1, "4.4.6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PastedChannels pasted = ParseChannelRows(c.text, Band400To480(), kEnglish);
        EXPECT_EQ(pasted.badLine, c.line);
        EXPECT_EQ(pasted.badText, c.cell);
        EXPECT_TRUE(pasted.channels.empty());
    }
}

}  // namespace
}  // namespace velquor
