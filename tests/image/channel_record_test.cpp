// SPDX-License-Identifier: GPL-3.0-or-later
// Channels as values, the records: reading and storing them exactly, whatever a radio, a data file
// or a stray write left in them, and the grid's texts as a rendering of a channel.

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

#include "image/channel_value.h"
#include "tests/support/image_fixtures.h"

namespace velquor {

void PrintTo(const ChannelTexts& t, std::ostream* out) {
    *out << '{';
    for (int c = 1; c <= ChannelTexts::Columns; ++c)
        *out << (c > 1 ? ", \"" : "\"") << t.column(c) << '"';
    *out << '}';
}

namespace {

using testing::kChinese;
using testing::kEnglish;
const std::vector<DisplayLocale> kLocales{
    kEnglish, kChinese, {Language::English, ','}, {Language::Chinese, ','}};

using testing::Band;
using testing::PutRow;

// Records as a radio, a data file or a stray write may leave them: clean packed BCD mostly, but
// also nibbles above 9, fields erased in part, every kind of tone word, busy-lock patterns 10 and
// 11, and random bits wherever the record has bits nobody interprets.
class RecordMaker {
public:
    explicit RecordMaker(unsigned seed) : random_(seed) {}

    void fill(MemoryImage& image, int n) {
        freqField(image, n, 0, pick(8) == 0 ? Erasing::OneByte : Erasing::None);
        const int txMode = pick(10);
        freqField(image, n, 4,
                  txMode < 2    ? Erasing::All
                  : txMode == 2 ? Erasing::OneByte
                                : Erasing::None);
        toneWord(image.at(n, 8), image.at(n, 9));
        toneWord(image.at(n, 10), image.at(n, 11));
        for (int c = 12; c < 16; ++c) image.at(n, c) = byte();
        image.at(rows::ScanBitmap, n / 8) = byte();
    }

    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    std::uint8_t byte() { return static_cast<std::uint8_t>(random_()); }

private:
    enum class Erasing { None, OneByte, All };

    void freqField(MemoryImage& image, int n, int at, Erasing erasing) {
        for (int b = 0; b < 4; ++b) {
            const int d = pick(100);
            std::uint8_t v = static_cast<std::uint8_t>((d / 10) << 4 | (d % 10));
            if (pick(6) == 0)
                v = static_cast<std::uint8_t>(pick(2) ? (0xA0 + pick(0x50)) : (v | 0x0A));
            image.at(n, at + b) = erasing == Erasing::All ? 0xFF : v;
        }
        if (erasing == Erasing::OneByte) image.at(n, at + pick(4)) = 0xFF;
    }

    void toneWord(std::uint8_t& low, std::uint8_t& high) {
        int word = 0;
        switch (pick(6)) {
            case 0:
                word = 0xFFFF;
                break;
            case 1:
                word = pick(0x1000);
                break;  // CTCSS
            case 2:
                word = (pick(2) ? 0x2000 : 0xA000) | (0x800 + pick(0x200));
                break;  // DCS
            case 3:
                word = 0xF000 | pick(0x1000);
                break;  // no-tone kind, other values
            default:
                word = pick(0x10000);
                break;
        }
        low = static_cast<std::uint8_t>(word & 0xFF);
        high = static_cast<std::uint8_t>(word >> 8);
    }

    std::mt19937 random_;
};

// More than three whole digits: a frequency the texts show but no field can store.
bool IsOversizedFreqText(const std::string& text) {
    const auto point = text.find_first_of(".,");
    return point != std::string::npos && point > 3;
}

TEST(ChannelRecord, ReadThenStoreChangesNoByteOfAnyRecord) {
    RecordMaker maker(11);
    int channels = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        MemoryImage image;
        const int n = maker.pick(128);
        maker.fill(image, n);
        const MemoryImage before = image;
        const std::optional<Channel> channel = ReadChannel(image, n);
        if (!channel) {
            // Only an erased receive byte empties a record.
            bool erased = false;
            for (int c = 0; c < 4; ++c) erased |= image.at(n, c) == 0xFF;
            ASSERT_TRUE(erased) << "trial " << trial;
            continue;
        }
        ++channels;
        StoreChannel(image, n, *channel);
        ASSERT_EQ(image, before) << "row " << n << " trial " << trial;
        // Stored into any other record, the channel reads back as itself.
        MemoryImage other;
        maker.fill(other, n);
        StoreChannel(other, n, *channel);
        ASSERT_EQ(ReadChannel(other, n), channel) << "trial " << trial;
    }
    EXPECT_GT(channels, 10000);  // the maker must not empty most records
}

TEST(ChannelRecord, TheTextsOfAnyRecordParseBackToItsChannel) {
    // The grid's texts of any record, parsed, give a channel whose fields are the record's
    // wherever its texts say them exactly (an unlisted tone word shows no text and parses as no
    // tone), and whose texts parse back to it.
    RecordMaker maker(13);
    int parsed = 0;
    for (int trial = 0; trial < 5000; ++trial) {
        const DisplayLocale& locale = kLocales[maker.pick(4)];
        MemoryImage source;
        const int n = maker.pick(128);
        maker.fill(source, n);
        const std::optional<Channel> channel = ReadChannel(source, n);
        const ChannelTexts texts = RenderChannel(channel, locale);
        const ChannelParse parse = ParseChannelTexts(texts, locale);
        if (!parse.ok()) {
            // Only a frequency above 999.99999 MHz (from nibbles above 9) has no stored form.
            ASSERT_TRUE(parse.badColumn == 1 || parse.badColumn == 3) << parse.badColumn;
            ASSERT_TRUE(IsOversizedFreqText(texts.column(parse.badColumn)))
                << texts.column(parse.badColumn);
            continue;
        }
        ++parsed;
        ASSERT_EQ(parse.channel.has_value(), channel.has_value())
            << "row " << n << " trial " << trial;
        if (channel && parse.channel) {
            ASSERT_EQ(parse.channel->rx, channel->rx);
            ASSERT_EQ(parse.channel->power, channel->power);
            ASSERT_EQ(parse.channel->bandwidth, channel->bandwidth);
            ASSERT_EQ(parse.channel->scan, channel->scan);
        }
        // A second round through the texts changes nothing.
        ASSERT_EQ(ParseChannelTexts(RenderChannel(parse.channel, locale), locale).channel,
                  parse.channel);
    }
    EXPECT_GT(parsed, 4000);
}

TEST(ChannelRecord, FieldsOfAStoredChannel) {
    MemoryImage image;
    PutRow(image, 9,
           {0x25, 0x06, 0x60, 0x44, 0x00, 0x00, 0x60, 0x44, 0x13, 0xA8, 0x9E, 0x02, 0x08, 0x00,
            0x12, 0x34});
    image.at(129, 1) = 0x02;  // channel 9 is bit 1 of byte 1: not in the scan list
    Channel expected;
    expected.rx = 44600625;
    expected.tx = 44600000;
    expected.rxTone = Tone::ctcss(670);
    expected.txTone = Tone::dcs(023, Tone::Polarity::Inverted);
    expected.power = Power::Low;
    expected.busyLock = BusyLockout::Carrier;
    expected.bandwidth = Bandwidth::Narrow;
    expected.scan = false;
    EXPECT_EQ(ReadChannel(image, 9), expected);
    EXPECT_EQ(
        RenderChannel(expected, kChinese),
        (ChannelTexts{"446.00625", "67.0", "446.00000", "D023I", "低", "载波", "窄带", "无"}));
    EXPECT_EQ(ReadChannel(image, 8), std::nullopt);
}

TEST(ChannelRecord, NewChannelIntoAnErasedRowGivesTheRadiosBytes) {
    MemoryImage image;
    StoreChannel(image, 0, NewChannel(44601250));
    const std::uint8_t expected[16] = {0x50, 0x12, 0x60, 0x44, 0x50, 0x12, 0x60, 0x44,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xE7, 0xFF, 0xFF, 0xFF};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(image.at(0, c), expected[c]) << c;
    EXPECT_EQ(image.at(129, 0), 0xFE);
    EXPECT_EQ(
        RenderChannel(NewChannel(44601250), kEnglish),
        (ChannelTexts{"446.01250", "None", "446.01250", "None", "Hight", "Off", "Wide", "Yes"}));
}

TEST(ChannelRecord, StoringLeavesTheBitsNoFieldOwns) {
    MemoryImage image;
    PutRow(image, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xA5, 0x5A, 0x12, 0x34});
    Channel c = NewChannel(44600000);
    const struct {
        BusyLockout busy;
        Power power;
        Bandwidth bandwidth;
        std::uint8_t byte12, byte13;
    } cases[] = {
        {BusyLockout::Off, Power::High, Bandwidth::Wide, 0xA5, 0x7A},
        {BusyLockout::Carrier, Power::Low, Bandwidth::Wide, 0xAD, 0x5A},
        {static_cast<BusyLockout>(2), Power::High, Bandwidth::Narrow, 0xB5, 0x6A},
        {static_cast<BusyLockout>(3), Power::Low, Bandwidth::Narrow, 0xBD, 0x4A},
    };
    for (const auto& k : cases) {
        c.busyLock = k.busy;
        c.power = k.power;
        c.bandwidth = k.bandwidth;
        StoreChannel(image, 3, c);
        EXPECT_EQ(image.at(3, 12), k.byte12);
        EXPECT_EQ(image.at(3, 13), k.byte13);
        EXPECT_EQ(image.at(3, 14), 0x12);
        EXPECT_EQ(image.at(3, 15), 0x34);
        EXPECT_EQ(ReadChannel(image, 3), c);
    }
}

// Records no clean write leaves, with the values and texts they show as.
struct OddRecord {
    const char* what;
    std::initializer_list<int> row;
    std::uint32_t rx;
    std::optional<std::uint32_t> tx;
    const char* rxText;
    const char* txText;
    const char* busyText;
};

const OddRecord kOddRecords[] = {
    {"nibble above 9 carries",
     {0x00, 0x00, 0x6A, 0x44, 0x00, 0x00, 0x60, 0x44, 0xFF, 0xFF, 0xFF, 0xFF, 0xE7},
     44700000,
     44600000,
     "447.00000",
     "446.00000",
     "Off"},
    {"beyond 999 MHz",
     {0x99, 0x99, 0x99, 0xF9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xE7},
     159999999,
     std::nullopt,
     "1599.99999",
     "",
     "Off"},
    {"transmit erased in part",
     {0x00, 0x00, 0x60, 0x44, 0x00, 0xFF, 0x60, 0x44, 0x9E, 0x02, 0xFF, 0xFF, 0xE7},
     44600000,
     std::nullopt,
     "446.00000",
     "",
     "Off"},
    {"busy lock 10",
     {0x00, 0x00, 0x60, 0x44, 0x00, 0x00, 0x60, 0x44, 0xFF, 0xFF, 0xFF, 0xFF, 0xF7},
     44600000,
     44600000,
     "446.00000",
     "446.00000",
     "Off"},
    {"busy lock 11",
     {0x00, 0x00, 0x60, 0x44, 0x00, 0x00, 0x60, 0x44, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     44600000,
     44600000,
     "446.00000",
     "446.00000",
     "Off"},
};

TEST(ChannelRecord, OddRecordsKeepTheirBytesAndShowAsBefore) {
    for (const auto& k : kOddRecords) {
        MemoryImage image;
        PutRow(image, 5, k.row);
        const MemoryImage before = image;
        const auto channel = ReadChannel(image, 5);
        ASSERT_TRUE(channel) << k.what;
        EXPECT_EQ(channel->rx, k.rx) << k.what;
        EXPECT_EQ(channel->tx, k.tx) << k.what;
        const ChannelTexts texts = RenderChannel(*channel, kEnglish);
        EXPECT_EQ(texts.rxFreq, k.rxText) << k.what;
        EXPECT_EQ(texts.txFreq, k.txText) << k.what;
        EXPECT_EQ(texts.txTone, k.tx ? "None" : "") << k.what;
        EXPECT_EQ(texts.busyLock, k.busyText) << k.what;
        StoreChannel(image, 5, *channel);
        EXPECT_EQ(image, before) << k.what;
    }

    // A frequency entered anew is stored as packed BCD, also the value the odd bytes read as.
    MemoryImage image;
    PutRow(image, 5, {0x00, 0x00, 0x6A, 0x44, 0x00, 0xA0, 0x60, 0x44, 0xFF, 0xFF, 0x9E, 0x02});
    std::optional<Channel> slot = ReadChannel(image, 5);
    ApplyRxEntry(slot, 44700000);
    ApplyTxEntry(*slot, 44600000);
    StoreChannel(image, 5, slot);
    const std::uint8_t expected[8] = {0x00, 0x00, 0x70, 0x44, 0x00, 0x00, 0x60, 0x44};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(image.at(5, c), expected[c]) << c;
}

TEST(ChannelRecord, EraseEmptiesTheRowAndKeepsTheScanBit) {
    MemoryImage image;
    StoreChannel(image, 0, NewChannel(44600000));
    ASSERT_EQ(image.at(129, 0), 0xFE);
    StoreChannel(image, 0, std::nullopt);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(image.at(0, c), 0xFF) << c;
    EXPECT_EQ(image.at(129, 0), 0xFE);
    EXPECT_EQ(ReadChannel(image, 0), std::nullopt);
}

}  // namespace
}  // namespace velquor
