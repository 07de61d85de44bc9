// SPDX-License-Identifier: GPL-3.0-or-later
// Channels as values, from texts: the grid's texts parsed back, and the rules for entering
// frequencies.

#include <gtest/gtest.h>

#include <optional>

#include "image/channel_value.h"
#include "tests/support/image_fixtures.h"

namespace velquor {
namespace {

using testing::Band;
using testing::kEnglish;

TEST(ParseChannelTexts, RefusesATextOfNoFormAndNamesItsColumn) {
    const ChannelTexts good{"446.00625", "67.0",    "446.00000", "D023I",
                            "Low",       "Carrier", "Narrow",    "No"};
    const ChannelParse fine = ParseChannelTexts(good, kEnglish);
    ASSERT_TRUE(fine.ok());
    ASSERT_TRUE(fine.channel);
    EXPECT_EQ(fine.channel->tx, 44600000u);
    EXPECT_EQ(fine.channel->txTone, Tone::dcs(023, Tone::Polarity::Inverted));

    const struct {
        int column;
        const char* text;
    } cases[] = {
        {1, "446.000001"}, {1, "1000.00000"}, {1, "446,00625"}, {1, "abc"},  {2, "D12"},
        {2, "无"},         {2, "500.0"},      {3, "4460.0000"}, {3, "x"},    {4, "D0123N"},
        {5, "低"},         {5, "High"},       {5, ""},          {6, "载波"}, {6, "On"},
        {7, "宽带"},       {7, "wide"},       {8, "有"},        {8, ""},
    };
    for (const auto& c : cases) {
        ChannelTexts texts = good;
        texts.column(c.column) = c.text;
        const ChannelParse parse = ParseChannelTexts(texts, kEnglish);
        EXPECT_EQ(parse.badColumn, c.column) << c.text;
        EXPECT_FALSE(parse.channel) << c.text;
    }

    // A whole number of MHz is a frequency text too.
    ChannelTexts whole = good;
    whole.rxFreq = "446";
    EXPECT_EQ(ParseChannelTexts(whole, kEnglish).channel->rx, 44600000u);

    // An empty receive frequency is an empty channel, whatever else the row holds.
    const ChannelParse empty = ParseChannelTexts({"", "x", "y", "z", "", "", "", ""}, kEnglish);
    EXPECT_TRUE(empty.ok());
    EXPECT_FALSE(empty.channel);

    // The same texts in Chinese with a comma.
    const ChannelParse chinese = ParseChannelTexts(
        {"446,00625", "67,0", "", "", "高", "关", "宽带", "有"}, {Language::Chinese, ','});
    ASSERT_TRUE(chinese.ok());
    EXPECT_EQ(chinese.channel->rx, 44600625u);
    EXPECT_EQ(chinese.channel->rxTone, Tone::ctcss(670));
    EXPECT_EQ(chinese.channel->tx, std::nullopt);
    EXPECT_EQ(chinese.channel->txTone, Tone::none());
}

TEST(EnterFrequency, TypedRules) {
    Channel used = NewChannel(44600000);
    used.rxTone = Tone::ctcss(670);
    used.txTone = Tone::dcs(023, Tone::Polarity::Normal);
    used.power = Power::Low;
    used.scan = false;

    // Empty slot: the defaults.
    std::optional<Channel> slot;
    ApplyRxEntry(slot, 44612500);
    EXPECT_EQ(slot, NewChannel(44612500));

    // A used channel keeps everything but the receive frequency.
    slot = used;
    ApplyRxEntry(slot, 45000000);
    Channel expected = used;
    expected.rx = 45000000;
    EXPECT_EQ(slot, expected);

    // A receive tone without text makes the channel count as new.
    slot = used;
    slot->rxTone = Tone::unlisted(0x1013);
    ApplyRxEntry(slot, 45000000);
    EXPECT_EQ(slot, NewChannel(45000000));
    // ... a kind-F word shows as no tone and does not.
    slot = used;
    slot->rxTone = Tone::unlisted(0xF012);
    ApplyRxEntry(slot, 45000000);
    EXPECT_EQ(slot->power, Power::Low);

    ApplyRxEntry(slot, std::nullopt);
    EXPECT_EQ(slot, std::nullopt);

    // Transmit side.
    Channel c = used;
    ApplyTxEntry(c, 44700000);
    EXPECT_EQ(c.tx, 44700000u);
    EXPECT_EQ(c.txTone, Tone::dcs(023, Tone::Polarity::Normal));
    ApplyTxEntry(c, std::nullopt);
    EXPECT_EQ(c.tx, std::nullopt);
    EXPECT_EQ(c.txTone, Tone::none());
    c.txTone = Tone::ctcss(670);  // stored bytes of a receive-only channel may hold a tone
    ApplyTxEntry(c, 44700000);
    EXPECT_EQ(c.txTone, Tone::none());
    c.txTone = Tone::unlisted(0x5000);
    ApplyTxEntry(c, 44800000);
    EXPECT_EQ(c.txTone, Tone::none());
    EXPECT_EQ(c.rxTone, Tone::ctcss(670));
}

TEST(EnterFrequency, TypedTextsNormalizeAndWarn) {
    const BandState band = Band(400, 480);
    std::optional<Channel> slot;
    EXPECT_TRUE(EnterRxText(slot, "500", band, '.'));
    EXPECT_EQ(slot, NewChannel(48000000));
    EXPECT_FALSE(EnterRxText(slot, "446.00624", band, '.'));
    EXPECT_EQ(slot->rx, 44600500u);
    EXPECT_EQ(slot->tx, 48000000u);
    EXPECT_TRUE(EnterTxText(*slot, "12", band, '.'));
    EXPECT_EQ(slot->tx, 40000000u);
    EXPECT_FALSE(EnterTxText(*slot, "462,5625", band, ','));
    EXPECT_EQ(slot->tx, 46256250u);
    EXPECT_FALSE(EnterTxText(*slot, "", band, '.'));
    EXPECT_EQ(slot->tx, std::nullopt);
    EXPECT_FALSE(EnterRxText(slot, "", band, '.'));
    EXPECT_EQ(slot, std::nullopt);
}

}  // namespace
}  // namespace velquor
