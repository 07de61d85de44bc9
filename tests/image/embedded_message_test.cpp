// SPDX-License-Identifier: GPL-3.0-or-later
// The code page 936 form of the two embedded messages: characters, the 32-byte field, the 0xFF
// filling, the cut at the last whole character, and the place of the messages in the image.

#include "image/embedded_message.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace velquor {
namespace {

using Bytes = std::array<std::uint8_t, MessageCapacity>;

Bytes Field(std::initializer_list<std::uint8_t> head) {
    Bytes b;
    b.fill(0xFF);
    int i = 0;
    for (auto v : head) b[i++] = v;
    return b;
}

std::u32string Repeat(char32_t c, int n) {
    return std::u32string(std::size_t(n), c);
}

TEST(Cp936, Characters) {
    struct Case {
        char32_t c;
        std::vector<std::uint8_t> bytes;  // empty: cannot be stored
    };
    for (const Case& k : std::vector<Case>{
             {U'A', {0x41}},
             {U' ', {0x20}},
             {U'~', {0x7E}},
             {U'中', {0xD6, 0xD0}},
             {U'\u3000', {0xA1, 0xA1}},  // ideographic space
             {U'\u4E02', {0x81, 0x40}},  // from the GBK extension, lead 0x81
             {U'\u20AC', {0x80}},        // the code page's one single-byte character above ASCII
             {U'\U0001F600', {}},        // emoji
             {U'\u0E01', {}},            // Thai
             {U'\t', {}},                // control characters cannot be shown by the radio
             {U'\u007F', {}},
             {U'\uE000', {}},  // private use: the code page's user area is not mapped
             {ByteEscapeBase + 0x01, {0x01}},  // an escaped control byte goes back as itself
             {ByteEscapeBase + 0xD6, {0xD6}},  // an escaped lone lead byte likewise
             {ByteEscapeBase + 0x41, {}},      // 'A' is never escaped, so this is no escape
             {ByteEscapeBase + 0xFF, {}}}) {
        const Cp936Char e = EncodeCp936(k.c);
        ASSERT_EQ(e.size, int(k.bytes.size())) << std::hex << std::uint32_t(k.c);
        for (int i = 0; i < e.size; ++i) EXPECT_EQ(e.bytes[i], k.bytes[i]);
    }
}

TEST(Cp936, EveryDoubleByteCharacterRoundTrips) {
    // The whole double-byte table of the converter: every pair it reads as one character writes
    // back as the same pair, so decoding and encoding never move a character.
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            Bytes b = Field({std::uint8_t(lead), std::uint8_t(trail)});
            const std::u32string text = DecodeMessage(b);
            if (text.size() != 1) continue;  // not a character: two escaped bytes
            ++characters;
            ASSERT_EQ(EncodeMessage(text), b) << std::hex << lead << " " << trail;
        }
    }
    EXPECT_GT(characters, 21000);  // GBK holds 21886 double-byte codes
}

// Where code page tables are known to differ between systems, every system reads the same: the
// middle dot and the dashes as Windows' code page 936 has them, the user-defined areas as nothing
// (escaped bytes), so a message reads the same wherever the programmer runs.
TEST(Cp936, TablesAgreeWhereSystemsDiffer) {
    constexpr char32_t kEscaped = 0;
    const struct {
        std::uint8_t lead, trail;
        char32_t c;
    } cases[] = {
        {0xA1, 0xA4, U'\u00B7'},  // middle dot
        {0xA1, 0xAA, U'\u2014'},  // em dash
        {0xA8, 0x44, U'\u2015'},  // horizontal bar
        {0xA1, 0xAB, U'\uFF5E'},  // fullwidth tilde
        {0xAA, 0xA1, kEscaped},   // user-defined areas
        {0xF8, 0xA1, kEscaped},  {0xA1, 0x40, kEscaped},
        {0xFE, 0x50, kEscaped},  {0xA2, 0xE3, kEscaped},  // the euro sign of later code pages
    };
    for (const auto& k : cases) {
        // A pair that is no character leaves its lead byte escaped.
        const std::u32string text = DecodeMessage(Field({k.lead, k.trail}));
        EXPECT_EQ(text[0], k.c == kEscaped ? ByteEscapeBase + k.lead : k.c)
            << std::hex << int(k.lead) << " " << int(k.trail);
    }
}

// The whole double-byte table as one fingerprint, on every system the core runs on (WebAssembly
// too, which has no converter to compare with): a table generated anew from another converter,
// or a build that reads it wrongly, changes it.
TEST(Cp936, TheWholeTableIsTheSameOnEverySystem) {
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a over (pair, character)
    int characters = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::u32string text =
                DecodeMessage(Field({std::uint8_t(lead), std::uint8_t(trail)}));
            if (text.size() != 1) continue;
            ++characters;
            for (std::uint32_t v : {std::uint32_t(lead << 8 | trail), std::uint32_t(text[0])})
                for (int i = 0; i < 4; ++i)
                    hash = (hash ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211u;
        }
    }
    EXPECT_EQ(characters, 21791);
    EXPECT_EQ(hash, 1870626177039762773u);
}

TEST(MessageDecode, Cases) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::u32string text;
    };
    Bytes across = Field({});
    for (int i = 0; i < 15; ++i) across[i] = 'a';
    across[15] = 0xD6;  // lead byte in the last byte of the first row
    across[16] = 0xD0;  // trail byte in the first byte of the second row
    across[17] = 'b';
    Bytes full;
    full.fill('x');
    Bytes pairAtEnd;
    pairAtEnd.fill('x');
    pairAtEnd[30] = 0xD6;
    pairAtEnd[31] = 0xD0;
    Bytes leadAtEnd;
    leadAtEnd.fill('x');
    leadAtEnd[31] = 0xD6;

    for (const Case& c : std::vector<Case>{
             {"erased", Field({}), U""},
             {"ascii", Field({0x41, 0x42, 0x43}), U"ABC"},
             {"gap_skipped", Field({0x41, 0xFF, 0x42}), U"AB"},
             {"leading_gap", Field({0xFF, 0xFF, 0xD6, 0xD0}), U"中"},
             {"pair_across_rows", across, Repeat(U'a', 15) + U"中b"},
             {"full_ascii", full, Repeat(U'x', 32)},
             {"pair_in_bytes_30_31", pairAtEnd, Repeat(U'x', 30) + U"中"},
             {"lead_in_byte_31", leadAtEnd, Repeat(U'x', 31) + char32_t(ByteEscapeBase + 0xD6)},
             {"lead_without_trail", Field({0xD6, 0x20}),
              std::u32string{ByteEscapeBase + 0xD6, U' '}},
             {"user_area_unmapped", Field({0xAA, 0xA1}),
              std::u32string{ByteEscapeBase + 0xAA, ByteEscapeBase + 0xA1}},
             {"lead_before_gap", Field({0xD6, 0xFF, 0x41}),
              std::u32string{ByteEscapeBase + 0xD6, U'A'}},
             {"control_byte", Field({0x01, 0x41}), std::u32string{ByteEscapeBase + 0x01, U'A'}},
             {"euro", Field({0x80}), U"\u20AC"}}) {
        EXPECT_EQ(DecodeMessage(c.bytes), c.text) << c.name;
    }
}

TEST(MessageEncode, Cases) {
    struct Case {
        const char* name;
        std::u32string text;
        std::vector<std::uint8_t> head;  // the bytes before the 0xFF filling
    };
    std::vector<std::uint8_t> twenty(20, 'q');
    std::vector<std::uint8_t> thirtyTwo(32, 'q');
    std::vector<std::uint8_t> sixteenChinese;
    for (int i = 0; i < 16; ++i) sixteenChinese.insert(sixteenChinese.end(), {0xD6, 0xD0});
    std::vector<std::uint8_t> thirtyOne(31, 'q');

    for (const Case& c : std::vector<Case>{
             {"empty", U"", {}},
             {"abc", U"ABC", {0x41, 0x42, 0x43}},
             {"twenty", Repeat(U'q', 20), twenty},
             {"thirty_two", Repeat(U'q', 32), thirtyTwo},
             {"thirty_three_cut", Repeat(U'q', 33), thirtyTwo},
             {"sixteen_chinese", Repeat(U'中', 16), sixteenChinese},
             {"seventeen_chinese_cut", Repeat(U'中', 17), sixteenChinese},
             // 31 bytes used: the double-byte character no longer fits, nor anything after it.
             {"pair_does_not_fit", Repeat(U'q', 31) + U"中q", thirtyOne},
             {"unrepresentable_left_out", U"a\U0001F600b\u0E01c", {'a', 'b', 'c'}},
             {"escapes_written_back", std::u32string{ByteEscapeBase + 0x01, U'A'}, {0x01, 0x41}}}) {
        Bytes expected;
        expected.fill(0xFF);
        std::copy(c.head.begin(), c.head.end(), expected.begin());
        EXPECT_EQ(EncodeMessage(c.text), expected) << c.name;
        // What FitMessage keeps is exactly what EncodeMessage stores.
        EXPECT_EQ(EncodeMessage(FitMessage(c.text)), expected) << c.name;
        EXPECT_EQ(DecodeMessage(expected), FitMessage(c.text)) << c.name;
    }
}

TEST(MessageEncode, ByteLength) {
    EXPECT_EQ(ByteLength(U""), 0);
    EXPECT_EQ(ByteLength(U"AB中"), 4);
    EXPECT_EQ(ByteLength(U"A\U0001F600"), 1);  // what cannot be stored takes no room
}

TEST(MessageRoundTrip, AnyFieldSurvivesDecodeAndEncode) {
    // Any 32 bytes come back as they were, except that 0xFF bytes inside the text close up: the
    // radio's format has no other meaning for them than "nothing here".
    std::mt19937 random(936);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        Bytes b;
        for (auto& v : b) v = std::uint8_t(byte(random));
        if (round % 2) {  // half the rounds without gaps, where the field must return unchanged
            for (auto& v : b)
                if (v == 0xFF) v = 0x41;
        }
        Bytes closed;
        closed.fill(0xFF);
        int n = 0;
        for (auto v : b)
            if (v != 0xFF) closed[n++] = v;
        ASSERT_EQ(EncodeMessage(DecodeMessage(b)), closed) << "round " << round;
    }
}

TEST(MessageImage, RowsOfEachMessage) {
    MemoryImage image;
    image.fill(0x00);
    StoreMessage(image, 1, Repeat(U'z', 15) + U"中");
    // Message 1 is rows 50 and 51; its double-byte character straddles them.
    EXPECT_EQ(image.at(50, 14), 'z');
    EXPECT_EQ(image.at(50, 15), 0xD6);
    EXPECT_EQ(image.at(51, 0), 0xD0);
    for (int c = 1; c < 16; ++c) EXPECT_EQ(image.at(51, c), 0xFF);
    // Nothing else is written: message 0 and the rows around them keep their bytes.
    for (int r : {47, 48, 49, 52})
        for (int c = 0; c < 16; ++c) EXPECT_EQ(image.at(r, c), 0x00) << r << "," << c;
    EXPECT_EQ(ReadMessage(image, 1), Repeat(U'z', 15) + U"中");

    StoreMessage(image, 0, U"Hi");
    EXPECT_EQ(image.at(48, 0), 'H');
    EXPECT_EQ(image.at(48, 2), 0xFF);
    EXPECT_EQ(ReadMessage(image, 0), U"Hi");
    EXPECT_EQ(ReadMessage(image, 1), Repeat(U'z', 15) + U"中");
}

}  // namespace
}  // namespace velquor
