// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "image/channel_clipboard.h"
#include "image/channel_csv_message.h"
#include "image/channel_rows.h"

namespace velquor {
namespace {

const DisplayLocale kEnglish{Language::English, '.'};

std::string Joined(const ChannelTexts& texts) {
    std::string out;
    for (int c = 1; c <= ChannelTexts::Columns; ++c) out += texts.column(c) + "|";
    return out;
}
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
    EXPECT_FALSE(MoveChannels(image, top, -1, 128));     // already at the top
    EXPECT_FALSE(MoveChannels(image, bottom, +1, 128));  // already at the bottom
    EXPECT_FALSE(MoveChannels(image, sixteen, +1, 16));  // the 16-channel table ends at 15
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
        for (int k = 8; k < 128; ++k)
            EXPECT_TRUE(std::equal(image.row(k).begin(), image.row(k).end(), start.row(k).begin()))
                << k;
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
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(back.channels[static_cast<std::size_t>(n)], ReadChannel(image, n)) << n;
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
        {"clamped into the band",
         "500\tNone\t300\tNone\tLow\tOff\tWide\tYes",
         true,
         {"480.00000", "None", "400.00000", "None", "Low", "Off", "Wide", "Yes"}},
        {"snapped onto the raster",
         "446.0031\t\t446.0031\t",
         false,
         {"446.00000", "None", "446.00000", "None", "Hight", "Off", "Wide", "Yes"}},
        {"tones normalized",
         "446\t40\t446\tD999n",
         false,
         {"446.00000", "60.0", "446.00000", "D777N", "Hight", "Off", "Wide", "Yes"}},
        {"quoted cells, CRLF, a comma",
         "\"446,5\"\t\"67.0\"\t\t\t\"Low\"\r\n",
         false,
         {"446.50000", "67.0", "", "", "Low", "Off", "Wide", "Yes"}},
        {"with the header and the number column",
         "CH\tRx Frequency\tQT/DQT\tTx Frequency\tQT/DQT\tPower\tBusylock\tW\\N\tScan Add\n"
         "7\t446\tNone\t446\tNone\t高\t载波\t窄带\t无",
         false,
         {"446.00000", "None", "446.00000", "None", "Hight", "Carrier", "Narrow", "No"}},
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
        {"x\t446", 1, "x"},                          // nine cells need a number first... or eight
        {"1\t2\t3\t4\t5\t6\t7\t8\t9\t10", 1, "10"},  // too many cells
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

// A line shorter than a row takes a new channel's defaults for the cells it lacks; a Tx cell that
// is there but empty still makes the channel receive only.
TEST(ChannelClipboard, ShortLinesTakeANewChannelsDefaults) {
    const struct {
        const char* text;
        ChannelTexts first;
    } cases[] = {
        {"446.1", {"446.10000", "None", "446.10000", "None", "Hight", "Off", "Wide", "Yes"}},
        {"446.1\t67.0", {"446.10000", "67.0", "446.10000", "None", "Hight", "Off", "Wide", "Yes"}},
        {"446.1\t67.0\t", {"446.10000", "67.0", "", "", "Hight", "Off", "Wide", "Yes"}},
        {"446.1\t\t447\tD023N\tLow",
         {"446.10000", "None", "447.00000", "D023N", "Low", "Off", "Wide", "Yes"}},
        {"446.1\tNone\t\tNone\tLow\tOff\tWide\tYes",
         {"446.10000", "None", "", "", "Low", "Off", "Wide", "Yes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PastedChannels pasted = ParseChannelRows(c.text, Band400To480(), kEnglish);
        ASSERT_TRUE(pasted.ok()) << pasted.badLine << " " << pasted.badText;
        ASSERT_EQ(pasted.channels.size(), 1u);
        EXPECT_EQ(RenderChannel(pasted.channels[0], kEnglish), c.first);
    }
    // A pasted column of frequencies: every channel transmits on its own receive frequency.
    const PastedChannels column =
        ParseChannelRows("446.1\n446.2\r\n446.3\n", Band400To480(), kEnglish);
    ASSERT_EQ(column.channels.size(), 3u);
    for (const auto& channel : column.channels) EXPECT_EQ(channel->tx, channel->rx);
}

TEST(ChannelClipboard, TheGridsWordsReadInAnyCaseAndEitherLanguage) {
    const struct {
        const char* cells;  // Power, Busylock, W\N, Scan Add
        ChannelTexts first;
    } cases[] = {
        {"High\tcarrier\tNARROW\tno", {"", "", "", "", "Hight", "Carrier", "Narrow", "No"}},
        {"HIGHT\tOFF\twide\tYES", {"", "", "", "", "Hight", "Off", "Wide", "Yes"}},
        {"low\tCarrier\tNarrow\tyes", {"", "", "", "", "Low", "Carrier", "Narrow", "Yes"}},
        {"低\t载波\t宽带\t无", {"", "", "", "", "Low", "Carrier", "Wide", "No"}},
        {"高\t关\t窄带\t有", {"", "", "", "", "Hight", "Off", "Narrow", "Yes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells);
        const std::string line = std::string("446\tnone\t446\td023i\t") + c.cells;
        const PastedChannels pasted = ParseChannelRows(line, Band400To480(), kEnglish);
        ASSERT_TRUE(pasted.ok()) << pasted.badText;
        const ChannelTexts texts = RenderChannel(pasted.channels[0], kEnglish);
        EXPECT_EQ(texts.rxTone, "None");
        EXPECT_EQ(texts.txTone, "D023I");
        EXPECT_EQ(texts.power, c.first.power);
        EXPECT_EQ(texts.busyLock, c.first.busyLock);
        EXPECT_EQ(texts.bandwidth, c.first.bandwidth);
        EXPECT_EQ(texts.scanAdd, c.first.scanAdd);
    }
    // The Chinese no-tone word too, and a word no language has is still refused.
    EXPECT_TRUE(ParseChannelRows("446\t无", Band400To480(), kEnglish).ok());
    EXPECT_EQ(ParseChannelRows("446\tNone\t446\tNone\tHighest", Band400To480(), kEnglish).badText,
              "Highest");
}

// Lines past the last channel refuse the whole paste, saying how many; the header line and the
// CSV layout's header line are not channels.
TEST(ChannelClipboard, APasteThatRunsPastTheLastChannelIsRefused) {
    const std::string three = "446\n447\n448\n";
    const std::string withHeader =
        "CH\tRx Frequency\tQT/DQT\tTx Frequency\tQT/DQT\tPower\tBusylock\tW\\N\tScan Add\n" + three;
    const std::string csv = "Location\tFrequency\n1\t446\n2\t447\n3\t448\n";
    const struct {
        std::string text;
        int first, count, overflow;
    } cases[] = {
        {three, 125, 128, 0},      {three, 126, 128, 1},    {three, 127, 128, 2},
        {withHeader, 125, 128, 0}, {withHeader, 14, 16, 1}, {csv, 125, 128, 0},
        {csv, 15, 16, 2},          {three, 0, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.first));
        const PastedChannels pasted =
            ParseChannelRows(c.text, Band400To480(), kEnglish, {c.first, c.count});
        EXPECT_EQ(pasted.overflow, c.overflow);
        EXPECT_EQ(pasted.ok(), c.overflow == 0);
        EXPECT_EQ(pasted.channels.size(), c.overflow ? 0u : 3u);
    }
}

// A paste of any size is counted whole, though only the rows that fit are kept: blank lines
// inside count, blank lines at the end do not, and a line of too many cells names its last.
TEST(ChannelClipboard, AHugePasteIsCountedWholeAndKeptOnlyAsFarAsItFits) {
    std::string many;
    for (int k = 0; k < 100000; ++k) many += "446\n";
    std::string full;
    for (int k = 0; k < 128; ++k) full += "446\n";
    const struct {
        std::string text;
        int first, overflow;
        std::size_t channels;
    } cases[] = {
        // Two empty cells are an empty row; the line breaks after it carry nothing.
        {many + "\t\n\n\n", 0, 100001 - 128, 0},
        {"446\n\n447\n\n\n", 126, 1, 0},
        {"446\n\n447\n\n\n", 125, 0, 3},
        {full + std::string(1000, '\n'), 0, 0, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.text.size()) + " characters at " + std::to_string(c.first));
        const PastedChannels pasted =
            ParseChannelRows(c.text, Band400To480(), kEnglish, {c.first, 128});
        EXPECT_EQ(pasted.overflow, c.overflow);
        EXPECT_EQ(pasted.channels.size(), c.channels);
    }
    const PastedChannels wide = ParseChannelRows("446" + std::string(100000, '\t') + "last",
                                                 Band400To480(), kEnglish, {0, 128});
    EXPECT_EQ(wide.badLine, 1);
    EXPECT_EQ(wide.badText, "last");
}

// A clamped frequency is named with its line and the channel it lands on.
TEST(ChannelClipboard, TheRangeWarningNamesTheLinesAndTheirChannels) {
    const PastedChannels pasted =
        ParseChannelRows("446\n500\t\t300\n447", Band400To480(), kEnglish, {10, 128});
    ASSERT_TRUE(pasted.ok());
    EXPECT_TRUE(pasted.rangeWarning);
    ASSERT_EQ(pasted.adjustments.size(), 2u);
    EXPECT_EQ(ChannelCsvMessageText(pasted.adjustments[0], Language::English),
              "line 2, channel 12: Rx Frequency 500 MHz is outside the band, set to 480.00000 MHz");
    EXPECT_EQ(ChannelCsvMessageText(pasted.adjustments[1], Language::English),
              "line 2, channel 12: Tx Frequency 300 MHz is outside the band, set to 400.00000 MHz");
}

// Rows a spreadsheet copied in the CSV layout, its header first, are read by the import's rules
// and land from the chosen channel on, whatever their Location says.
TEST(ChannelClipboard, CsvLayoutRowsGoThroughTheImportsRules) {
    MemoryImage table;
    Channel locked = NewChannel(44620000);
    locked.busyLock = BusyLockout::Carrier;
    StoreChannel(table, 5, locked);
    const struct {
        const char* name;
        const char* text;
        std::vector<ChannelTexts> channels;
        std::vector<std::string> said;  // adjustments, or refusals when there are no channels
        bool rangeWarning = false;
    } cases[] = {
        {"tab-separated, any case, a reported Power",
         "location\tName\tFREQUENCY\tDuplex\tOffset\tTone\trToneFreq\tPower\tSkip\n"
         "90\tA\t446.100000\t\t0\tTone\t88.5\tMid\t\n"
         "91\tB\t446.200000\toff\t0\t\t88.5\tL\tS\n",
         {{"446.10000", "None", "446.10000", "88.5", "Hight", "Off", "Wide", "Yes"},
          {"446.20000", "None", "", "", "Low", "Carrier", "Wide", "No"}},
         {"Name: the radio keeps no channel names; 2 rows ignored",
          "line 2, channel 5: Power \"Mid\" is none of High, Low, H, L: set to High"}},
        {"a line without a frequency empties the channel it lands on",
         "Frequency\tMode\n\tNFM\n446.2\tNFM\n",
         {{"", "", "", "", "", "", "", ""},
          {"446.20000", "None", "446.20000", "None", "Hight", "Carrier", "Narrow", "Yes"}},
         {}},
        {"comma-separated, busy lock of the channel it replaces",
         "Location,Frequency,Mode\n1,446.000000,NFM\n2,446.200000,FM\n",
         {{"446.00000", "None", "446.00000", "None", "Hight", "Off", "Narrow", "Yes"},
          {"446.20000", "None", "446.20000", "None", "Hight", "Carrier", "Wide", "Yes"}},
         {}},
        {"a frequency out of band, named at the channel it lands on",
         "Frequency\n500\n",
         {{"480.00000", "None", "480.00000", "None", "Hight", "Off", "Wide", "Yes"}},
         {"line 2, channel 5: Frequency 500.000000 MHz is outside the band, set to 480.000000 "
          "MHz"},
         true},
        {"unreadable fields of every line refuse it all",
         "Location\tFrequency\tMode\n1\tabc\tFM\n2\t446\tAM\n",
         {},
         {"line 2: Frequency \"abc\" cannot be read", "line 3: Mode \"AM\" is neither FM nor NFM"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PastedChannels pasted =
            ParseChannelRows(c.text, Band400To480(), kChineseComma, {4, 128, &table});
        EXPECT_TRUE(pasted.csvLayout);
        EXPECT_EQ(pasted.ok(), !c.channels.empty());
        std::vector<std::string> channels, expected;
        for (const auto& channel : pasted.channels)
            channels.push_back(Joined(RenderChannel(channel, kEnglish)));
        for (const auto& texts : c.channels) expected.push_back(Joined(texts));
        EXPECT_EQ(channels, expected);
        std::vector<std::string> said;
        for (const auto& m : c.channels.empty() ? pasted.refusals : pasted.adjustments)
            said.push_back(ChannelCsvMessageText(m, Language::English));
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(pasted.rangeWarning, c.rangeWarning);
    }
}

}  // namespace
}  // namespace velquor
