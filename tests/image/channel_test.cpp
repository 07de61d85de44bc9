// SPDX-License-Identifier: GPL-3.0-or-later
// The channel record's pieces: frequency fields, tone words, the band clamp and raster of a typed
// frequency, the scan bitmap, and the texts the grid shows for a record.

#include <gtest/gtest.h>

#include "image/channel.h"
#include "image/channel_value.h"
#include "tests/support/image_fixtures.h"

namespace velquor {
namespace {

using testing::kChinese;
using testing::kEnglish;

using testing::Band;
using testing::PutRow;

// Bytes go in the order listed, lowest address first, and any not listed stay zero. Nothing checks
// the count, so a list longer than the field would write past its end.
FreqBytes Field(std::initializer_list<int> bytes) {
    FreqBytes field{};
    int k = 0;
    for (int b : bytes) field[static_cast<std::size_t>(k++)] = static_cast<std::uint8_t>(b);
    return field;
}

TEST(Frequency, PackedBcdMostSignificantByteLast) {
    // One unit is 10 Hz, so 446.00625 MHz is 44600625. Its digit pairs 44 60 06 25 are stored last
    // pair first, each pair as one byte.
    EXPECT_EQ(FreqFieldBytes(44600625), Field({0x25, 0x06, 0x60, 0x44}));
    EXPECT_EQ(FreqFieldValue(Field({0x25, 0x06, 0x60, 0x44})), 44600625u);
    EXPECT_EQ(FreqText(44600625, '.'), "446.00625");
    EXPECT_EQ(FreqText(44600625, ','), "446,00625");
    EXPECT_EQ(FreqFieldBytes(13650000), Field({0x00, 0x00, 0x65, 0x13}));
    // A value past the limit is held at the limit, not wrapped or cut to its low digits.
    EXPECT_EQ(FreqFieldBytes(MaxFreqUnits + 1), FreqFieldBytes(MaxFreqUnits));  // eight digits at most
}

TEST(Frequency, EveryTextFromZeroTo999RoundTrips) {
    // Each text has exactly five decimals because FreqText writes five; a shorter one such as
    // 446.1 would parse but come back as 446.10000.
    for (const char* text : {"0.00000", "9.99999", "44.60062", "100.00000", "999.99999", "123.45678"}) {
        const std::optional<std::uint32_t> units = ParseFreqText(text, '.');
        ASSERT_TRUE(units) << text;
        EXPECT_EQ(FreqText(*FreqFieldValue(FreqFieldBytes(*units)), '.'), text);
    }
    // A stored frequency below 100 MHz reads as eight characters.
    EXPECT_EQ(FreqText(*FreqFieldValue(Field({0x62, 0x00, 0x46, 0x04})), '.'), "44.60062");
}

TEST(Frequency, AnyErasedByteEmptiesTheField) {
    MemoryImage image;
    for (int erased = 0; erased < 4; ++erased) {
        FreqBytes field = Field({0x25, 0x06, 0x60, 0x44});
        // 0xFF is no pair of decimal digits, so one such byte is enough to make the whole field
        // unreadable.
        field[static_cast<std::size_t>(erased)] = 0xFF;
        EXPECT_EQ(FreqFieldValue(field), std::nullopt) << erased;
        // The row is written afresh each round, so just one byte of the frequency is erased at a
        // time.
        PutRow(image, 3, {0x25, 0x06, 0x60, 0x44});
        image.at(3, erased) = 0xFF;
        // The receive frequency decides whether a channel exists: without it the whole record
        // reads as empty, and so all its texts are empty too.
        EXPECT_EQ(ReadChannel(image, 3), std::nullopt) << erased;
        EXPECT_EQ(RenderChannel(ReadChannel(image, 3), kEnglish), ChannelTexts{}) << erased;
    }
}

TEST(Frequency, RefusesTextsThatAreNoFrequency) {
    // In order: four digits before the point, no digits, two points, six decimals, nothing before
    // the point, and nothing at all.
    for (const char* text : {"1000.00000", "abc", "4.4.6", "446.000001", ".5", ""})
        EXPECT_EQ(ParseFreqText(text, '.'), std::nullopt) << text;
    // Missing decimals count as zeros: 446,1 becomes 446.10000 MHz.
    EXPECT_EQ(ParseFreqText("446,1", ','), 44610000u);
}

TEST(NormalizeFreq, ClampsAndSnapsOntoTheRaster) {
    // The in-band results match rounding down to 5 kHz and to 6.25 kHz and keeping the higher one.
    // 446.00624 gives 446.00500 and 446.00000, so 446.00500 stays; 145.0137 gives 145.01000 and
    // 145.01250, so 145.01250 stays.
    const struct {
        double low, high;
        const char* typed;
        const char* expected;
        bool warning;
    } cases[] = {
        {400, 480, "446.00625", "446.00625", false},
        {400, 480, "446.1", "446.10000", false},
        {400, 480, "446.00624", "446.00500", false},
        {400, 480, "462.5625", "462.56250", false},
        {400, 480, "500", "480.00000", true},
        {400, 480, "12", "400.00000", true},
        {136, 174, "145.0137", "145.01250", false},
        {136, 174, "136.00312", "136.00000", false},
        {400, 480, "446.0125", "446.01250", false},
        {400, 480, "446.00125", "446.00000", false},    // both rasters agree
        {400, 480, "abc", "400.00000", true},           // no number reads as 0
        {400, 480, "  450.5xyz", "450.50000", false},   // leading number only
        {400, 480, "446,1", "480.00000", true},         // ',' groups digits here: 4461
        {400, 480, "1,000", "480.00000", true},
        {400, 480, "4.4,6", "400.00000", false},        // no number in this format: silent
        {136.5, 174, "12", "136.50000", true},          // clamped to the limit itself
        {136.5, 174, "136.2", "136.20000", false},     // tested against whole MHz (136)
    };
    for (const auto& c : cases) {
        const NormalizedFreq f = NormalizeFreq(c.typed, Band(c.low, c.high), '.');
        EXPECT_EQ(f.text, c.expected) << c.typed;
        // The warning is about the band limits, not the raster: 446.00624 moves to 446.00500
        // silently, while 500 is pulled down to 480 with a warning.
        EXPECT_EQ(f.outOfRange, c.warning) << c.typed;
    }
}

TEST(NormalizeFreq, CommaLocale) {
    const BandState band = Band(400, 480);
    EXPECT_EQ(NormalizeFreq("446,1", band, ',').text, "446,10000");
    // The two separators are not symmetrical. A point still marks decimals in the comma locale,
    // whereas a comma in the point locale groups digits and turns 446,1 into 4461.
    EXPECT_EQ(NormalizeFreq("446.1", band, ',').text, "446,10000");
    // Two decimal separators make no number, which gives the low limit without a warning.
    const NormalizedFreq bad = NormalizeFreq("4,4,6", band, ',');
    EXPECT_EQ(bad.text, "400,00000");
    EXPECT_FALSE(bad.outOfRange);
}

TEST(Tone, WordsAndTexts) {
    // The word is low byte first, with the kind in its top four bits. 0x029E is 670, or 67.0 Hz.
    // 0x2813 is kind 2 with value 0x813, which is 2048 + 19, and 19 is octal 023; kind A is the
    // inverted form. The same 0x813 under kind 0 is plain 2067, so 206.7.
    const struct {
        std::uint8_t low, high;
        const char* english;
        const char* chinese;
    } cases[] = {
        {0x9E, 0x02, "67.0", "67.0"},     {0xED, 0x09, "254.1", "254.1"},
        {0xE8, 0x03, "100.0", "100.0"},   {0x13, 0x28, "D023N", "D023N"},
        {0x13, 0xA8, "D023I", "D023I"},   {0xEC, 0xA9, "D754I", "D754I"},
        {0x13, 0x08, "206.7", "206.7"},   {0xFF, 0xFF, "None", "无"},
    };
    for (const auto& c : cases) {
        const ToneWord word{c.low, c.high};
        EXPECT_EQ(DecodeToneWord(word, kEnglish), c.english);
        EXPECT_EQ(DecodeToneWord(word, kChinese), c.chinese);
        // Each text must lead back to the same word and the same text in its own locale, so
        // reading a channel and storing it again does not alter its tones.
        for (const auto& [text, locale] : {std::pair{c.english, kEnglish}, std::pair{c.chinese, kChinese}}) {
            const std::optional<Tone> tone = ParseToneText(text, locale);
            ASSERT_TRUE(tone) << text;
            EXPECT_EQ(WordOfTone(*tone), word) << text;
            EXPECT_EQ(ToneText(*tone, locale), text);
        }
    }
    // The decimal separator comes from the locale's own field, not from its language.
    EXPECT_EQ(DecodeToneWord({0x9E, 0x02}, {Language::English, ','}), "67,0");
}

TEST(Tone, UnlistedKindsAndOddDcsValuesDecodeEmpty) {
    // The nibbles left out, 0, 2, A and F, are the kinds that do have a text.
    for (int nibble : {0x1, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xB, 0xC, 0xD, 0xE})
        EXPECT_EQ(DecodeToneWord({0x13, static_cast<std::uint8_t>(nibble << 4)}, kEnglish), "") << nibble;
    // A DCS kind whose value is not 2048 + a three-digit octal code.
    EXPECT_EQ(DecodeToneWord({0x00, 0x20}, kEnglish), "");
    // 0xFFF is 2048 + 2047, far above octal 777, which is 511.
    EXPECT_EQ(DecodeToneWord({0xFF, 0x2F}, kEnglish), "");
    // These two words sit on either side of the upper limit: 0xA00 is 2048 + 512, one too many,
    // and 0x9FF below is 2048 + 511, the last valid code.
    EXPECT_EQ(DecodeToneWord({0x00, 0x2A}, kEnglish), "");
    EXPECT_EQ(DecodeToneWord({0xFF, 0x29}, kEnglish), "D777N");
}

TEST(Tone, MalformedTextsAreNoTone) {
    // D128N fails because 8 is no octal digit, D12 and D0123N because a code has exactly three
    // digits, and D023X because the polarity must be N or I.
    for (const char* text : {"D", "D12", "D128N", "D0123N", "D023X", "abc", "None无", "-1.0", "500.0"})
        EXPECT_EQ(ParseToneText(text, kEnglish), std::nullopt) << text;
    // The no-tone word of the other language is no tone text in this one.
    EXPECT_EQ(ParseToneText("无", kEnglish), std::nullopt);
    // A text therefore has to be parsed in the language it was rendered in.
    EXPECT_EQ(ParseToneText("None", kChinese), std::nullopt);
}

TEST(Channel, ANewChannelStoresTheRadiosBytes) {
    MemoryImage image;
    std::optional<Channel> slot;
    // Entering a frequency into an empty slot creates the channel, with the transmit frequency
    // equal to the receive frequency and defaults elsewhere.
    EXPECT_FALSE(EnterRxText(slot, "446.0125", Band(400, 480), '.'));
    EXPECT_EQ(RenderChannel(slot, kEnglish),
              (ChannelTexts{"446.01250", "None", "446.01250", "None", "Hight", "Off", "Wide", "Yes"}));
    // The scan byte starts with all bits set, so the 0xFE below shows that storing cleared bit 0
    // and left its neighbours alone.
    image.at(129, 0) = 0xFF;
    StoreChannel(image, 0, slot);
    // Both frequencies, then both tone words as FF FF for none, then the flag byte 0xE7, which has
    // bits 3 and 4 clear.
    const std::uint8_t expected[16] = {0x50, 0x12, 0x60, 0x44, 0x50, 0x12, 0x60, 0x44,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xE7, 0xFF, 0xFF, 0xFF};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(image.at(0, c), expected[c]) << c;
    EXPECT_EQ(image.at(129, 0), 0xFE);
}

TEST(Channel, TheTextsOfAStoredChannel) {
    MemoryImage image;
    // The record holds the transmit tone before the receive tone: bytes 8 and 9 are D023I, bytes
    // 10 and 11 are 67.0. The texts list the receive side first, so the order swaps.
    PutRow(image, 9, {0x25, 0x06, 0x60, 0x44, 0x00, 0x00, 0x60, 0x44, 0x13, 0xA8, 0x9E, 0x02, 0x08, 0x00, 0x12, 0x34});
    image.at(129, 1) = 0x02;  // channel 9 is bit 1 of byte 1: not in the scan list
    EXPECT_EQ(RenderChannel(ReadChannel(image, 9), kEnglish),
              (ChannelTexts{"446.00625", "67.0", "446.00000", "D023I", "Low", "Carrier", "Narrow", "No"}));
    EXPECT_EQ(RenderChannel(ReadChannel(image, 9), kChinese),
              (ChannelTexts{"446.00625", "67.0", "446.00000", "D023I", "低", "载波", "窄带", "无"}));

    // No transmit frequency: no transmit tone either.
    for (int c = 4; c < 8; ++c) image.at(9, c) = 0xFF;
    // Bytes 8 and 9 still hold D023I here; the tone text is empty only because the transmit
    // frequency is erased.
    const ChannelTexts rxOnly = RenderChannel(ReadChannel(image, 9), kEnglish);
    EXPECT_EQ(rxOnly.txFreq, "");
    EXPECT_EQ(rxOnly.txTone, "");
}

TEST(Channel, ScanBitOfEachChannel) {
    MemoryImage image;
    image.row(129)[0] = 0xFF;
    for (int n : {0, 9, 63, 127}) {
        // Filling the byte first lets the exact comparison catch a change to any other bit.
        // Channel 9 is bit 1 of byte 1, so 0xFD is expected.
        image.row(129)[n / 8] = 0xFF;
        // The flag is the raw bit, the reverse of list membership: a channel whose scan text is
        // Yes is stored with its bit clear.
        SetScanBit(image, n, false);
        EXPECT_EQ(image.at(129, n / 8), static_cast<std::uint8_t>(~(1u << (n % 8)))) << n;
        EXPECT_FALSE(ScanBit(image, n));
        SetScanBit(image, n, true);
        EXPECT_TRUE(ScanBit(image, n));
    }
}

TEST(Channel, ListItemsOfTheTwoValuedColumns) {
    const struct {
        ChannelColumn column;
        const char* first;
        const char* second;
    } cases[] = {{ChannelColumn::Power, "Low", "Hight"},
                 {ChannelColumn::BusyLock, "Off", "Carrier"},
                 {ChannelColumn::Bandwidth, "Wide", "Narrow"},
                 {ChannelColumn::ScanAdd, "No", "Yes"}};
    for (const auto& c : cases) {
        // The position in this pair is the index that ChooseListItem takes.
        const auto [first, second] = ChannelListItems(c.column, Language::English);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        // Item 1 chosen for a new channel shows as the second word.
        Channel channel = NewChannel(44600000);
        ChooseListItem(channel, c.column, 1);
        EXPECT_EQ(RenderChannel(channel, kEnglish).column(ColumnIndex(c.column)), c.second);
        // A new channel already shows the second word for Power and ScanAdd, so for those two
        // columns only this choice proves that the call changes something.
        ChooseListItem(channel, c.column, 0);
        EXPECT_EQ(RenderChannel(channel, kEnglish).column(ColumnIndex(c.column)), c.first);
    }
}

}  // namespace
}  // namespace velquor
