#include <gtest/gtest.h>

#include <random>

#include "image/channel.h"
#include "tests/support/image_fixtures.h"

namespace velquor {
namespace {

using testing::kChinese;
using testing::kEnglish;

using testing::Band;
using testing::PutRow;

TEST(Frequency, PackedBcdMostSignificantByteLast) {
    MemoryImage image;
    ASSERT_TRUE(SetFreq(image, FreqKind::Rx, 0, "446.00625", '.'));
    EXPECT_EQ(image.at(0, 0), 0x25);
    EXPECT_EQ(image.at(0, 1), 0x06);
    EXPECT_EQ(image.at(0, 2), 0x60);
    EXPECT_EQ(image.at(0, 3), 0x44);
    EXPECT_EQ(GetFreq(image, FreqKind::Rx, 0, '.'), "446.00625");
    EXPECT_EQ(GetFreq(image, FreqKind::Rx, 0, ','), "446,00625");

    ASSERT_TRUE(SetFreq(image, FreqKind::Tx, 5, "136.5", '.'));
    EXPECT_EQ(image.at(5, 7), 0x13);
    EXPECT_EQ(image.at(5, 6), 0x65);
    EXPECT_EQ(GetFreq(image, FreqKind::Tx, 5, '.'), "136.50000");

    ASSERT_TRUE(SetFreq(image, FreqKind::Tx, 5, "", '.'));
    for (int c = 4; c < 8; ++c) EXPECT_EQ(image.at(5, c), 0xFF);
}

TEST(Frequency, EveryTextFromZeroTo999RoundTrips) {
    MemoryImage image;
    for (const char* text : {"0.00000", "9.99999", "44.60062", "100.00000", "999.99999", "123.45678"}) {
        ASSERT_TRUE(SetFreq(image, FreqKind::Rx, 1, text, '.')) << text;
        EXPECT_EQ(GetFreq(image, FreqKind::Rx, 1, '.'), text);
    }
    // A stored frequency below 100 MHz reads as eight characters and stores back as it was.
    PutRow(image, 2, {0x62, 0x00, 0x46, 0x04});
    EXPECT_EQ(GetFreq(image, FreqKind::Rx, 2, '.'), "44.60062");
}

TEST(Frequency, AnyErasedByteEmptiesTheField) {
    MemoryImage image;
    for (int erased = 0; erased < 4; ++erased) {
        PutRow(image, 3, {0x25, 0x06, 0x60, 0x44});
        image.at(3, erased) = 0xFF;
        EXPECT_EQ(GetFreq(image, FreqKind::Rx, 3, '.'), "") << erased;
        EXPECT_EQ(DecodeChannel(image, 3, kEnglish), ChannelTexts{}) << erased;
    }
}

TEST(Frequency, RefusesTextsThatAreNoFrequency) {
    MemoryImage image;
    PutRow(image, 0, {0x25, 0x06, 0x60, 0x44});
    for (const char* text : {"1000.00000", "abc", "4.4.6", "446.000001", ".5"}) {
        EXPECT_FALSE(SetFreq(image, FreqKind::Rx, 0, text, '.')) << text;
        EXPECT_EQ(GetFreq(image, FreqKind::Rx, 0, '.'), "446.00625") << text;
    }
}

TEST(NormalizeFreq, ClampsAndSnapsOntoTheRaster) {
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
        EXPECT_EQ(f.outOfRange, c.warning) << c.typed;
    }
}

TEST(NormalizeFreq, CommaLocale) {
    const BandState band = Band(400, 480);
    EXPECT_EQ(NormalizeFreq("446,1", band, ',').text, "446,10000");
    EXPECT_EQ(NormalizeFreq("446.1", band, ',').text, "446,10000");
    const NormalizedFreq bad = NormalizeFreq("4,4,6", band, ',');
    EXPECT_EQ(bad.text, "400,00000");
    EXPECT_FALSE(bad.outOfRange);
}

TEST(Tone, WordsAndTexts) {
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
        EXPECT_EQ(DecodeToneWord({c.low, c.high}, kEnglish), c.english);
        EXPECT_EQ(DecodeToneWord({c.low, c.high}, kChinese), c.chinese);
        ToneWord word{0, 0};
        ASSERT_TRUE(EncodeToneWord(c.english, kEnglish, word)) << c.english;
        EXPECT_EQ(word, (ToneWord{c.low, c.high})) << c.english;
        ASSERT_TRUE(EncodeToneWord(c.chinese, kChinese, word)) << c.chinese;
        EXPECT_EQ(word, (ToneWord{c.low, c.high})) << c.chinese;
    }
    EXPECT_EQ(DecodeToneWord({0x9E, 0x02}, {Language::English, ','}), "67,0");
}

TEST(Tone, UnlistedKindsAndOddDcsValuesDecodeEmpty) {
    for (int nibble : {0x1, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xB, 0xC, 0xD, 0xE})
        EXPECT_EQ(DecodeToneWord({0x13, static_cast<std::uint8_t>(nibble << 4)}, kEnglish), "") << nibble;
    // A DCS kind whose value is not 2048 + a three-digit octal code.
    EXPECT_EQ(DecodeToneWord({0x00, 0x20}, kEnglish), "");
    EXPECT_EQ(DecodeToneWord({0xFF, 0x2F}, kEnglish), "");
    EXPECT_EQ(DecodeToneWord({0x00, 0x2A}, kEnglish), "");
    EXPECT_EQ(DecodeToneWord({0xFF, 0x29}, kEnglish), "D777N");
}

TEST(Tone, MalformedTextsAreRefusedAndStoreNothing) {
    for (const char* text : {"D", "D12", "D128N", "D0123N", "D023X", "abc", "None无", "-1.0", "500.0"}) {
        ToneWord word{0x12, 0x34};
        EXPECT_FALSE(EncodeToneWord(text, kEnglish, word)) << text;
        EXPECT_EQ(word, (ToneWord{0x12, 0x34})) << text;
    }
    // The no-tone word of the other language is no tone text in this one.
    ToneWord word{0x12, 0x34};
    EXPECT_FALSE(EncodeToneWord("无", kEnglish, word));
}

TEST(Channel, NewChannelDefaultsEncodeToTheRadiosBytes) {
    MemoryImage image;
    ChannelTexts texts;
    EXPECT_FALSE(setChannelRx(texts, "446.0125", Band(400, 480), kEnglish));
    EXPECT_EQ(texts, (ChannelTexts{"446.01250", "None", "446.01250", "None", "Hight", "Off", "Wide", "Yes"}));

    image.at(129, 0) = 0xFF;
    EncodeChannel(image, 0, texts, kEnglish);
    const std::uint8_t expected[16] = {0x50, 0x12, 0x60, 0x44, 0x50, 0x12, 0x60, 0x44,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xE7, 0xFF, 0xFF, 0xFF};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(image.at(0, c), expected[c]) << c;
    EXPECT_EQ(image.at(129, 0), 0xFE);
}

TEST(Channel, DecodeOfAStoredChannel) {
    MemoryImage image;
    PutRow(image, 9, {0x25, 0x06, 0x60, 0x44, 0x00, 0x00, 0x60, 0x44, 0x13, 0xA8, 0x9E, 0x02, 0x08, 0x00, 0x12, 0x34});
    image.at(129, 1) = 0x02;  // channel 9 is bit 1 of byte 1: not in the scan list
    EXPECT_EQ(DecodeChannel(image, 9, kEnglish),
              (ChannelTexts{"446.00625", "67.0", "446.00000", "D023I", "Low", "Carrier", "Narrow", "No"}));
    EXPECT_EQ(DecodeChannel(image, 9, kChinese),
              (ChannelTexts{"446.00625", "67.0", "446.00000", "D023I", "低", "载波", "窄带", "无"}));

    // No transmit frequency: no transmit tone either.
    for (int c = 4; c < 8; ++c) image.at(9, c) = 0xFF;
    const ChannelTexts rxOnly = DecodeChannel(image, 9, kEnglish);
    EXPECT_EQ(rxOnly.txFreq, "");
    EXPECT_EQ(rxOnly.txTone, "");
}

TEST(Channel, DecodeThenEncodeChangesNoByte) {
    std::mt19937 random(7);
    auto bcd = [&] {
        const int v = static_cast<int>(random() % 100);
        return static_cast<std::uint8_t>((v / 10) << 4 | (v % 10));
    };
    auto tone = [&](std::uint8_t& low, std::uint8_t& high) {
        switch (random() % 4) {
            case 0: low = high = 0xFF; break;
            case 1: { const int v = static_cast<int>(random() % 4096); low = v & 0xFF; high = static_cast<std::uint8_t>(v >> 8); break; }
            default: { const int v = 2048 + static_cast<int>(random() % 512); low = v & 0xFF;
                       high = static_cast<std::uint8_t>((random() % 2 ? 0x20 : 0xA0) | (v >> 8)); }
        }
    };
    for (const DisplayLocale& locale : {kEnglish, kChinese, DisplayLocale{Language::English, ','}}) {
        for (int trial = 0; trial < 500; ++trial) {
            MemoryImage image;
            const int n = static_cast<int>(random() % 128);
            for (int c = 0; c < 4; ++c) image.at(n, c) = bcd();
            const bool hasTx = random() % 4 != 0;
            for (int c = 4; c < 8; ++c) image.at(n, c) = hasTx ? bcd() : 0xFF;
            tone(image.at(n, 10), image.at(n, 11));
            if (hasTx) tone(image.at(n, 8), image.at(n, 9));
            else image.at(n, 8) = image.at(n, 9) = 0xFF;
            image.at(n, 12) = static_cast<std::uint8_t>((random() & ~0x18u) | (random() % 2 ? 0x08 : 0));
            image.at(n, 13) = static_cast<std::uint8_t>(random());
            image.at(n, 14) = static_cast<std::uint8_t>(random());
            image.at(n, 15) = static_cast<std::uint8_t>(random());
            image.at(129, n / 8) = static_cast<std::uint8_t>(random());
            const MemoryImage before = image;

            EncodeChannel(image, n, DecodeChannel(image, n, locale), locale);
            ASSERT_EQ(image, before) << "row " << n << " trial " << trial;
        }
    }
}

// Whatever rows 0..129 hold, storing back the texts they show (what Save does with a grid nobody
// touched) changes no byte, however odd the bytes: digits above 9, busy-lock bits 10 and 11, tone
// words outside the lists, half-erased frequencies.
TEST(Channel, StoringUntouchedTextsKeepsEveryByteOfAnyImage) {
    std::mt19937 random(11);
    for (const DisplayLocale& locale : {kEnglish, kChinese, DisplayLocale{Language::English, ','}}) {
        for (int trial = 0; trial < 40; ++trial) {
            MemoryImage image;
            for (auto& byte : image.bytes()) byte = static_cast<std::uint8_t>(random());
            // Some rows keep an erased receive or transmit side, as real images do.
            for (int n = 0; n < 128; n += 1 + static_cast<int>(random() % 5))
                image.at(n, static_cast<int>(random() % 8)) = 0xFF;
            const MemoryImage before = image;
            for (int n = 0; n < 128; ++n) {
                const ChannelTexts shown = DecodeChannel(image, n, locale);
                EXPECT_FALSE(StoreChannelTexts(image, n, shown, locale)) << "channel " << n;
            }
            ASSERT_EQ(image, before) << "trial " << trial;
        }
    }
    // An edited channel is stored.
    MemoryImage image;
    PutRow(image, 3, {0x25, 0x06, 0x6A, 0x44});  // a digit above 9 in the receive frequency
    ChannelTexts texts = DecodeChannel(image, 3, kEnglish);
    texts.power = "Low";
    EXPECT_TRUE(StoreChannelTexts(image, 3, texts, kEnglish));
    EXPECT_EQ(image.at(3, 13) & 0x20, 0);
}

TEST(Channel, ClearedChannelKeepsItsScanBit) {
    MemoryImage image;
    PutRow(image, 0, {0x25, 0x06, 0x60, 0x44});
    image.at(129, 0) = 0xFE;  // in the scan list
    EncodeChannel(image, 0, ChannelTexts{}, kEnglish);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(image.at(0, c), 0xFF);
    EXPECT_EQ(image.at(129, 0), 0xFE);
}

TEST(Channel, ScanBitOfEachChannel) {
    MemoryImage image;
    image.row(129)[0] = 0xFF;
    for (int n : {0, 9, 63, 127}) {
        image.row(129)[n / 8] = 0xFF;
        SetScanBit(image, n, false);
        EXPECT_EQ(image.at(129, n / 8), static_cast<std::uint8_t>(~(1u << (n % 8)))) << n;
        EXPECT_FALSE(ScanBit(image, n));
        SetScanBit(image, n, true);
        EXPECT_TRUE(ScanBit(image, n));
    }
}

TEST(Channel, EncodeLeavesUnknownWordsAlone) {
    MemoryImage image;
    PutRow(image, 4, {0x25, 0x06, 0x60, 0x44});
    image.at(129, 0) = 0xEF;  // channel 4 in the scan list
    image.at(4, 12) = 0xFF;
    ChannelTexts texts{"446.00625", "None", "", "", "Hight", "Carrier", "Wide", "?"};
    EncodeChannel(image, 4, texts, kEnglish);
    EXPECT_EQ(image.at(4, 12), 0xEF);       // bits 3..4 become 01
    EXPECT_EQ(image.at(129, 0), 0xEF);      // scan bit left as it was
    texts.busyLock = "载波";                 // the other language's word is not carrier here
    EncodeChannel(image, 4, texts, kEnglish);
    EXPECT_EQ(image.at(4, 12), 0xE7);
}

TEST(SetChannel, RxOnAChannelWithATone) {
    const BandState band = Band(400, 480);
    ChannelTexts used{"446.00625", "67.0", "447.00000", "D023N", "Low", "Carrier", "Narrow", "No"};
    ChannelTexts edited = used;
    EXPECT_TRUE(setChannelRx(edited, "500", band, kEnglish));
    used.rxFreq = "480.00000";
    EXPECT_EQ(edited, used);

    // A receive tone that decoded empty makes the channel count as new.
    ChannelTexts odd{"446.00625", "", "447.00000", "D023N", "Low", "Carrier", "Narrow", "No"};
    setChannelRx(odd, "450", band, kChinese);
    EXPECT_EQ(odd, (ChannelTexts{"450.00000", "无", "450.00000", "无", "高", "关", "宽带", "有"}));

    setChannelRx(odd, "", band, kChinese);
    EXPECT_EQ(odd, ChannelTexts{});
}

TEST(SetChannel, TxKeepsAToneAndGivesNoneOtherwise) {
    const BandState band = Band(400, 480);
    ChannelTexts texts{"446.00625", "67.0", "", "", "Low", "Off", "Wide", "Yes"};
    setChannelTx(texts, "447", band, kEnglish);
    EXPECT_EQ(texts.txFreq, "447.00000");
    EXPECT_EQ(texts.txTone, "None");
    texts.txTone = "D023N";
    setChannelTx(texts, "448", band, kEnglish);
    EXPECT_EQ(texts.txTone, "D023N");
    setChannelTx(texts, "", band, kEnglish);
    EXPECT_EQ(texts.txFreq, "");
    EXPECT_EQ(texts.txTone, "");
    EXPECT_EQ(texts.rxTone, "67.0");
}

}  // namespace
}  // namespace velquor
