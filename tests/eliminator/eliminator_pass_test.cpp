// SPDX-License-Identifier: GPL-3.0-or-later
// The Eliminator codec's pieces: the output buffer's growth and single passes, the block each
// builds or the reason it is rejected.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "files/data_file.h"
#include "files/eliminator.h"
#include "image/band.h"
#include "image/channel.h"
#include "image/memory_image.h"
#include "tests/eliminator/eliminator_fixture.h"
#include "tests/eliminator/plain_pass.h"

namespace velquor::testing {
namespace {

// --- AppendByte ------------------------------------------------------------------------------

TEST(AppendByte, GrowsTo500BytesPastTheWritePositionAndKeepsContent) {
    // room is the stream's size before the call. A write outside it makes the size writePos + 501,
    // the byte itself and 500 to spare: 2000 gives 2501.
    struct Case {
        std::size_t room, writePos, expectedSize;
    };
    const Case cases[] = {
        {0, 0, 501},        // a fresh stream gets the initial room
        {501, 500, 501},    // the last byte of the room: no growth
        {501, 501, 1002},   // one past the end
        {501, 2000, 2501},  // far past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room) + ", write at " + std::to_string(c.writePos));
        ByteBuffer stream(c.room);
        // 7 shares no factor with 256, so neighbouring bytes differ and content that moved during
        // growth would show.
        for (std::size_t i = 0; i < c.room; ++i) stream[i] = static_cast<std::uint8_t>(i * 7 + 1);
        const ByteBuffer before = stream;
        std::size_t pos = c.writePos;
        AppendByte(stream, pos, 0xAB);
        EXPECT_EQ(pos, c.writePos + 1);
        ASSERT_EQ(stream.size(), c.expectedSize);
        EXPECT_EQ(stream[c.writePos], 0xAB);
        for (std::size_t i = 0; i < c.room; ++i) {
            if (i != c.writePos) {
                ASSERT_EQ(stream[i], before[i]) << "byte " << i;
            }
        }
    }
}

// --- Single passes ---------------------------------------------------------------------------

struct PassCase {
    const char* name;
    ByteBuffer input;
    std::optional<ByteBuffer> block;  // nothing: the pass is rejected
};

// A block costs 7 bytes for L, V and N, plus its control bytes and literals. With V this rare, it
// may be at most one byte longer than the input: seven zeros and 0x01 give 7 + 1 + 1 = 9 from 8
// and pass, while six zeros, 0x01 and a zero give 7 + 2 + 1 = 10 from 8 and do not.
TEST(EliminatePass, BuildsTheExactBlockOrRejects) {
    // In a flag byte the bits from 0x40 down stand for up to seven positions, 1 for V and 0 for a
    // literal: 0x3F is one literal and six V. A code c from 0x80 to 0xFE stands for c - 0x80 + 7
    // literals and the V after them, so 0x81 covers eight literals.
    const PassCase cases[] = {
        {"ten 0x00: two flag bytes, the second covering only three positions", Repeat(0x00, 10),
         Block(0x00, 10, {0x7F, 0x70}, {})},
        {"the second pass over the ten-zero block would give 12 bytes from 9",
         {0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x0A, 0x7F, 0x70},
         std::nullopt},
        {"run code 0x81 then flag 0x40: 17 bytes from 10, rejected",
         Concat({Ascending(0x01, 8), Repeat(0x00, 2)}), std::nullopt},
        {"a single byte", {0x07}, std::nullopt},
        {"tie of 0x00 and 0x01: the higher value is eliminated",
         Concat({Repeat(0x00, 8), Repeat(0x01, 8)}), Block(0x01, 8, {0x81, 0x7F}, Repeat(0x00, 8))},
        {"tie, other order", Concat({Repeat(0x01, 8), Repeat(0x00, 8)}),
         Block(0x01, 8, {0x7F, 0x40}, Repeat(0x00, 8))},
        {"a lower value with the higher count wins", Concat({Repeat(0x00, 9), Repeat(0x01, 8)}),
         Block(0x00, 9, {0x7F, 0x60}, Repeat(0x01, 8))},
        {"the last V at a group's seventh position closes it; trailing literals follow",
         Concat({Repeat(0x00, 7), Ascending(0x01, 6), {0x00, 0x07, 0x08}}),
         Block(0x00, 8, {0x7F, 0x01}, Ascending(0x01, 8))},
        {"block one byte longer than the input is accepted", Concat({Repeat(0x00, 7), {0x01}}),
         Block(0x00, 7, {0x7F}, {0x01})},
        {"block two bytes longer than the input is rejected",
         Concat({Repeat(0x00, 6), {0x01, 0x00}}), std::nullopt},
        {"V after exactly seven literals: run code 0x80",
         Concat({Ascending(0x01, 7), Repeat(0x00, 20)}),
         Block(0x00, 20, {0x80, 0x7F, 0x7F, 0x7C}, Ascending(0x01, 7))},
        {"V after 133 literals: run code 0xFE", Concat({Ascending(0x01, 133), Repeat(0x00, 70)}),
         Concat({Block(0x00, 70, {0xFE, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7E},
                       Ascending(0x01, 133))})},
        {"134 literals: 0xFF and no V, the next group starts fresh",
         Concat({Ascending(0x01, 134), Repeat(0x00, 70)}),
         Block(0x00, 70, Concat({{0xFF}, Repeat(0x7F, 10)}), Ascending(0x01, 134))},
        {"135 literals then V: 0xFF, then a flag byte for one literal and V",
         Concat({Ascending(0x01, 135), Repeat(0x00, 69)}),
         Block(0x00, 69, Concat({{0xFF, 0x3F}, Repeat(0x7F, 9)}), Ascending(0x01, 135))},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted pass replaces the buffer's content, so it runs on a copy and c.input stays
        // for the comparisons.
        ByteBuffer buffer = c.input;
        const bool accepted = EliminatePass(buffer);
        if (c.block) {
            EXPECT_TRUE(accepted);
            // Hex shows the first 48 bytes and the total length; the restore below covers the rest
            // of a longer block.
            EXPECT_EQ(Hex(buffer), Hex(*c.block));
            // and the block reads back
            EXPECT_TRUE(RestorePass(buffer));
            EXPECT_EQ(buffer, c.input);
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(buffer, c.input);  // untouched
        }
    }
}

// Each flag byte costs the one byte its V saves, which leaves the 7-byte head as the excess: 7 +
// 1100 + 6600 = 7707 bytes from 7700. That is past the one-byte allowance, so the count of V alone
// decides.
TEST(EliminatePass, TakesALongerBlockOnlyWhenVOccurs1100TimesOrMore) {
    const ByteBuffer input = VEverySeventh(1100);
    ByteBuffer literals;
    // The other bytes of the groups run from 1 to 255, so dropping the zeros leaves exactly the
    // literals, in order.
    for (std::size_t i = 0; i < input.size(); ++i)
        if (input[i] != 0x00) literals.push_back(input[i]);

    ByteBuffer buffer = input;
    ASSERT_TRUE(EliminatePass(buffer));
    EXPECT_EQ(buffer.size(), input.size() + 7);
    EXPECT_TRUE(buffer == Block(0x00, 1100, Repeat(0x40, 1100), literals));

    ByteBuffer encoded = Encoded(input);
    // The first pass is known to be accepted; more may follow, so the count has only a lower
    // bound.
    EXPECT_GE(encoded.back(), 1);
    EXPECT_EQ(Decoded(encoded), input);

    // The excess is still 7 bytes, 7700 from 7693, so the refusal comes from the count alone.
    const ByteBuffer below = VEverySeventh(1099);
    buffer = below;
    EXPECT_FALSE(EliminatePass(buffer));
    EXPECT_EQ(buffer, below);
}

}  // namespace
}  // namespace velquor::testing
