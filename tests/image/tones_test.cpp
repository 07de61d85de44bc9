// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "image/tones.h"

namespace velquor {
namespace {

TEST(ToneList, OrderAndForms) {
    const auto list = BuildToneList({Language::English, '.'});
    ASSERT_EQ(list.size(), 261u);
    EXPECT_EQ(list[0], "None");
    EXPECT_EQ(list[1], "67.0");
    EXPECT_EQ(list[13], "100.0");
    EXPECT_EQ(list[50], "254.1");
    EXPECT_EQ(list[51], "D023N");
    EXPECT_EQ(list[155], "D754N");
    EXPECT_EQ(list[156], "D023I");
    EXPECT_EQ(list[260], "D754I");
    EXPECT_EQ(BuildToneList({Language::Chinese, ','})[0], "无");
    EXPECT_EQ(BuildToneList({Language::Chinese, ','})[2], "69,3");
}

TEST(ToneList, EveryEntryIsWhatItsStoredWordDecodesTo) {
    // A decoded standard tone must equal its list entry, or the tone editor could not show it.
    for (const DisplayLocale& locale : {DisplayLocale{Language::English, '.'}, DisplayLocale{Language::Chinese, ','}}) {
        const auto list = BuildToneList(locale);
        for (const auto& text : list) {
            const std::optional<Tone> tone = ParseToneText(text, locale);
            ASSERT_TRUE(tone) << text;
            EXPECT_EQ(DecodeToneWord(WordOfTone(*tone), locale), text);
        }
    }
}

TEST(ToneValue, EveryWordReadsAsOneToneAndBack) {
    // All 65536 words: a channel read and stored again must keep its tone words bit for bit.
    for (int w = 0; w <= 0xFFFF; ++w) {
        const ToneWord word{static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w >> 8)};
        const Tone tone = ToneFromWord(word);
        ASSERT_EQ(WordOfTone(tone), word) << std::hex << w;
        const DisplayLocale english{Language::English, '.'};
        ASSERT_EQ(ToneText(tone, english), DecodeToneWord(word, english)) << std::hex << w;
    }
}

TEST(ToneValue, KindsOfWords) {
    using K = Tone::Kind;
    using P = Tone::Polarity;
    const struct {
        std::uint8_t low, high;
        Tone tone;
        const char* english;
        bool hasText;
    } cases[] = {
        {0xFF, 0xFF, Tone::none(), "None", true},
        {0x9E, 0x02, Tone::ctcss(670), "67.0", true},
        {0xFF, 0x0F, Tone::ctcss(4095), "409.5", true},
        {0x13, 0x28, Tone::dcs(023, P::Normal), "D023N", true},
        {0xEC, 0xA9, Tone::dcs(0754, P::Inverted), "D754I", true},
        {0xFF, 0x29, Tone::dcs(0777, P::Normal), "D777N", true},
        // Kind 0xF with another value shows as no tone but is not FF FF.
        {0x12, 0xF0, Tone::unlisted(0xF012), "None", true},
        {0xFF, 0xFE, Tone::unlisted(0xFEFF), "None", true},
        // A DCS kind without a three-digit octal code, and unlisted kinds.
        {0x13, 0x20, Tone::unlisted(0x2013), "", false},
        {0x00, 0xAA, Tone::unlisted(0xAA00), "", false},
        {0x13, 0x10, Tone::unlisted(0x1013), "", false},
        {0x13, 0x80, Tone::unlisted(0x8013), "", false},
    };
    for (const auto& c : cases) {
        const Tone tone = ToneFromWord({c.low, c.high});
        EXPECT_EQ(tone, c.tone) << c.english;
        EXPECT_EQ(ToneText(tone, {Language::English, '.'}), c.english);
        EXPECT_EQ(ToneHasText(tone), c.hasText) << c.english;
    }
    EXPECT_EQ(ToneFromWord({0x13, 0xA8}).kind, K::Dcs);
    EXPECT_EQ(ToneText(Tone::ctcss(1000), {Language::Chinese, ','}), "100,0");
    EXPECT_EQ(ToneText(Tone::none(), {Language::Chinese, ','}), "无");
}

TEST(ToneValue, ParsesTheTextsTheCodecStores) {
    const DisplayLocale english{Language::English, '.'};
    EXPECT_EQ(ParseToneText("", english), Tone::none());
    EXPECT_EQ(ParseToneText("None", english), Tone::none());
    EXPECT_EQ(ParseToneText("254.1", english), Tone::ctcss(2541));
    EXPECT_EQ(ParseToneText("D023I", english), Tone::dcs(023, Tone::Polarity::Inverted));
    EXPECT_EQ(ParseToneText("67,0", {Language::Chinese, ','}), Tone::ctcss(670));
    for (const char* text : {"无", "D128N", "D23", "abc", "500.0"})
        EXPECT_EQ(ParseToneText(text, english), std::nullopt) << text;
}

TEST(NormalizeToneText, WhatTheToneEditorCommits) {
    const struct {
        const char* typed;
        char decimal;
        std::optional<std::string> english;  // nothing: the cell keeps its text
    } cases[] = {
        {"67", '.', "67.0"},
        {"12", '.', "60.0"},
        {"300", '.', "254.1"},
        {"254.15", '.', "254.1"},
        {"59.99", '.', "60.0"},
        {"88.5", '.', "88.5"},
        {"100.05", '.', "100.1"},  // single precision: 100.05 is a little above, so it rounds up
        {"100.04", '.', "100.0"},
        {"67,5", ',', "67,5"},
        {"67.5", ',', "67,5"},      // the editor's keys type a point whatever the locale
        {"1,000", '.', "254.1"},    // ',' groups digits in a '.' locale
        {"6x", '.', std::nullopt},  // pasted: a digit first but no number
        {"6.7.", '.', std::nullopt},
        {"D23", '.', "D023N"},
        {"D99I", '.', "D077I"},
        {"D8", '.', "D007N"},
        {"D", '.', "D000N"},
        {"D754I", '.', "D754I"},
        {"D1000", '.', "D777N"},
        {"D780", '.', "D777N"},
        {"D12.5", '.', "D012N"},  // halves to even
        {"D13.5I", '.', "D014I"},
        {"D-5", '.', "D000N"},
        {"Dx", '.', "D000N"},
        {"D23i", '.', "D023N"},  // only a capital I, which the keys always type
        {"", '.', "None"},
        {"None", '.', "None"},
        {"无", '.', "None"},
        {"abc", '.', "None"},
        {".5", '.', "None"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeToneText(c.typed, {Language::English, c.decimal}), c.english) << c.typed;
        // Only the no-tone word depends on the language.
        std::optional<std::string> chinese = c.english;
        if (chinese == "None") chinese = "无";
        EXPECT_EQ(NormalizeToneText(c.typed, {Language::Chinese, c.decimal}), chinese) << c.typed;
    }
}

TEST(NormalizeToneText, EveryResultIsAToneTheCodecStores) {
    for (const DisplayLocale& locale :
         {DisplayLocale{Language::English, '.'}, DisplayLocale{Language::Chinese, ','}}) {
        for (const char* typed :
             {"0", "67", "254", "99999", "D", "D7", "D77", "D777", "D999I", "x"}) {
            const auto text = NormalizeToneText(typed, locale);
            ASSERT_TRUE(text) << typed;
            EXPECT_TRUE(ParseToneText(*text, locale)) << typed << " -> " << *text;
        }
    }
}

// The one entry of a tone from text, and what it tells a paste or an import to report.
TEST(EnterToneText, TellsATakenToneFromAnAdjustedOneAndFromNoTone) {
    using How = EnteredTone::How;
    constexpr auto I = Tone::Polarity::Inverted;
    constexpr auto N = Tone::Polarity::Normal;
    const struct {
        const char* typed;
        char decimal;
        std::optional<Tone> tone;  // nothing: no tone can be made of it, the cell keeps its text
        How how;
    } cases[] = {
        {"67", '.', Tone::ctcss(670), How::Exact},
        {"67.0", '.', Tone::ctcss(670), How::Exact},
        {"67.000", '.', Tone::ctcss(670), How::Exact},
        {"67,0", ',', Tone::ctcss(670), How::Exact},
        {"67.0", ',', Tone::ctcss(670), How::Exact},  // the keys type a point in any locale
        {"100.05", '.', Tone::ctcss(1001), How::Adjusted},
        {"300", '.', Tone::ctcss(2541), How::Adjusted},
        {"12", '.', Tone::ctcss(600), How::Adjusted},
        {"D023N", '.', Tone::dcs(023, N), How::Exact},
        {"D23", '.', Tone::dcs(023, N), How::Exact},
        {"D754I", '.', Tone::dcs(0754, I), How::Exact},
        {"D99I", '.', Tone::dcs(077, I), How::Adjusted},
        {"D023X", '.', Tone::dcs(023, N), How::Adjusted},
        {"D", '.', Tone::dcs(0, N), How::Adjusted},
        {"", '.', Tone::none(), How::Exact},
        {"None", '.', Tone::none(), How::Exact},
        {"无", '.', Tone::none(), How::Exact},
        {"Mid", '.', Tone::none(), How::NotATone},
        {"6x", '.', std::nullopt, How::Exact},
    };
    for (const auto& c : cases) {
        const DisplayLocale locale{Language::English, c.decimal};
        EXPECT_EQ(EnterToneText(c.typed, locale), c.tone) << c.typed;
        const auto told = EnterToneTextTold(c.typed, locale);
        ASSERT_EQ(told.has_value(), c.tone.has_value()) << c.typed;
        if (!told) continue;
        EXPECT_EQ(told->tone, *c.tone) << c.typed;
        EXPECT_EQ(told->how, c.how) << c.typed;
        EXPECT_EQ(told->text, ToneText(*c.tone, locale)) << c.typed;
    }
}

}  // namespace
}  // namespace velquor
