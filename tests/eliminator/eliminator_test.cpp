// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/eliminator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "files/data_file.h"
#include "image/band.h"
#include "image/channel.h"
#include "image/memory_image.h"
#include "tests/eliminator/plain_pass.h"
#include "tests/support/filled_image.h"

namespace velquor {
namespace {

ByteBuffer Repeat(std::uint8_t value, std::size_t count) {
    return ByteBuffer(count, value);
}

ByteBuffer Concat(std::initializer_list<ByteBuffer> parts) {
    ByteBuffer all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// first, first + 1, ... (count bytes)
ByteBuffer Ascending(std::uint8_t first, std::size_t count) {
    ByteBuffer b(count);
    for (std::size_t i = 0; i < count; ++i) b[i] = static_cast<std::uint8_t>(first + i);
    return b;
}

// A pass block written out field by field: L, V, N, control bytes, literals.
ByteBuffer Block(std::uint8_t v, std::size_t n, const ByteBuffer& control,
                 const ByteBuffer& literals) {
    const std::size_t l = 4 + control.size();
    ByteBuffer b{static_cast<std::uint8_t>(l >> 16), static_cast<std::uint8_t>(l >> 8),
                 static_cast<std::uint8_t>(l),       v,
                 static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
                 static_cast<std::uint8_t>(n)};
    b.insert(b.end(), control.begin(), control.end());
    b.insert(b.end(), literals.begin(), literals.end());
    return b;
}

std::string Hex(const ByteBuffer& b) {
    std::string s;
    const std::size_t shown = std::min<std::size_t>(b.size(), 48);
    for (std::size_t i = 0; i < shown; ++i) {
        char h[4];
        std::snprintf(h, sizeof h, "%02X ", b[i]);
        s += h;
    }
    if (shown < b.size()) s += "... (" + std::to_string(b.size()) + " bytes)";
    return s;
}

std::optional<ByteBuffer> Decoded(ByteBuffer b) {
    if (!EliminatorDecode(b)) return std::nullopt;
    return b;
}

ByteBuffer Encoded(ByteBuffer b) {
    EXPECT_TRUE(EliminatorEncode(b));
    return b;
}

// The plain form of a data file as Save builds it: magic, ten 0xFF, then the default image with
// `channels` channels entered the way the grid enters them.
ByteBuffer DataFilePlainForm(int channels) { return BuildPlainForm(testing::FilledImage(channels)); }

// --- AppendByte ------------------------------------------------------------------------------

TEST(AppendByte, GrowsTo500BytesPastTheWritePositionAndKeepsContent) {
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

TEST(EliminatePass, BuildsTheExactBlockOrRejects) {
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
        ByteBuffer buffer = c.input;
        const bool accepted = EliminatePass(buffer);
        if (c.block) {
            EXPECT_TRUE(accepted);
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

// Groups of seven with V in front: one flag byte 0x40 per V, so the block is 7 bytes longer than
// its input, and only the frequency of V gets it accepted.
ByteBuffer VEverySeventh(std::size_t groups) {
    ByteBuffer b;
    for (std::size_t g = 0; g < groups; ++g) {
        b.push_back(0x00);
        for (int i = 0; i < 6; ++i) b.push_back(static_cast<std::uint8_t>((g * 6 + i) % 255 + 1));
    }
    return b;
}

TEST(EliminatePass, TakesALongerBlockOnlyWhenVOccurs1100TimesOrMore) {
    const ByteBuffer input = VEverySeventh(1100);
    ByteBuffer literals;
    for (std::size_t i = 0; i < input.size(); ++i)
        if (input[i] != 0x00) literals.push_back(input[i]);

    ByteBuffer buffer = input;
    ASSERT_TRUE(EliminatePass(buffer));
    EXPECT_EQ(buffer.size(), input.size() + 7);
    EXPECT_TRUE(buffer == Block(0x00, 1100, Repeat(0x40, 1100), literals));

    ByteBuffer encoded = Encoded(input);
    EXPECT_GE(encoded.back(), 1);
    EXPECT_EQ(Decoded(encoded), input);

    const ByteBuffer below = VEverySeventh(1099);
    buffer = below;
    EXPECT_FALSE(EliminatePass(buffer));
    EXPECT_EQ(buffer, below);
}

// --- Whole encodings -------------------------------------------------------------------------

TEST(EliminatorEncode, KnownEncodingsAndTheirExpansion) {
    const struct {
        const char* name;
        ByteBuffer plain, encoded;
    } cases[] = {
        {"ten 0x00: one pass",
         Repeat(0x00, 10),
         {0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x0A, 0x7F, 0x70, 0x01}},
        {"no pass pays off: the input and a zero", Concat({Ascending(0x01, 8), Repeat(0x00, 2)}),
         Concat({Ascending(0x01, 8), Repeat(0x00, 2), {0x00}})},
        {"a single byte", {0x07}, {0x07, 0x00}},
        {"an empty buffer", {}, {0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(Encoded(c.plain)), Hex(c.encoded));
        EXPECT_EQ(Decoded(c.encoded), c.plain);
    }
}

TEST(EliminatorEncode, DataFilePlainFormShrinksAndComesBack) {
    for (int channels : {0, 1, 100, 128}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        const ByteBuffer plain = DataFilePlainForm(channels);
        ASSERT_EQ(plain.size(), 8208u);
        const ByteBuffer encoded = Encoded(plain);
        // Mostly erased memory: several passes, and far smaller than the plain form.
        EXPECT_GE(encoded.back(), 2);
        EXPECT_LT(encoded.size(), plain.size() / 4);
        EXPECT_EQ(Decoded(encoded), plain);
        // A file saved without compression (plain form plus 0x00) opens too.
        EXPECT_EQ(Decoded(Concat({plain, {0x00}})), plain);
    }
}

// Seeded generators for buffers of the kinds the codec meets and some it should survive.
enum class Shape { Uniform, Dominant, FewValues, Runs, Erased, Periodic };

ByteBuffer RandomBuffer(std::mt19937& rng, Shape shape, std::size_t size) {
    ByteBuffer b(size);
    const auto byte = [&] { return static_cast<std::uint8_t>(rng()); };
    switch (shape) {
        case Shape::Uniform:
            for (auto& x : b) x = byte();
            break;
        case Shape::Dominant: {
            const std::uint8_t common = byte();
            const unsigned percent = 50 + rng() % 50;
            for (auto& x : b) x = rng() % 100 < percent ? common : byte();
            break;
        }
        case Shape::FewValues: {
            const std::uint8_t values[3] = {byte(), byte(), byte()};
            for (auto& x : b) x = values[rng() % 3];
            break;
        }
        case Shape::Runs:
            for (std::size_t i = 0; i < size;) {
                const std::size_t run = std::min<std::size_t>(1 + rng() % 300, size - i);
                std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(i), run, byte());
                i += run;
            }
            break;
        case Shape::Erased:
            for (std::size_t i = 0; i < size; ++i) b[i] = rng() % 16 == 0 ? byte() : 0xFF;
            break;
        case Shape::Periodic: {
            const std::size_t period = 2 + rng() % 150;
            for (std::size_t i = 0; i < size; ++i) b[i] = i % period == 0 ? 0x55 : byte();
            break;
        }
    }
    return b;
}

TEST(EliminatorRoundTrip, RandomBuffersOfManyShapesAndSizes) {
    std::mt19937 rng(20240611);
    const Shape shapes[] = {Shape::Uniform, Shape::Dominant, Shape::FewValues,
                            Shape::Runs,    Shape::Erased,   Shape::Periodic};
    // Sizes around the codec's boundaries, then random ones, then past the 16-bit counts.
    std::vector<std::size_t> sizes = {1, 2, 6, 7, 8, 9, 133, 134, 135, 141, 268, 1100, 8208};
    for (int i = 0; i < 60; ++i) sizes.push_back(1 + rng() % 5000);
    sizes.push_back(70000);

    int compressed = 0;
    for (Shape shape : shapes) {
        for (std::size_t size : sizes) {
            const ByteBuffer plain = RandomBuffer(rng, shape, size);
            ByteBuffer buffer = plain;
            ASSERT_TRUE(EliminatorEncode(buffer));
            if (buffer.back() > 0) ++compressed;
            ASSERT_TRUE(EliminatorDecode(buffer))
                << "shape " << static_cast<int>(shape) << ", size " << size;
            ASSERT_TRUE(buffer == plain)
                << "shape " << static_cast<int>(shape) << ", size " << size;
        }
    }
    // The skewed shapes really went through passes, so the round trip covered RestorePass.
    EXPECT_GT(compressed, static_cast<int>(sizes.size()) * 3);
}

TEST(EliminatorEncode, MatchesThePlainPassByteForByte) {
    std::mt19937 rng(31337);
    const Shape shapes[] = {Shape::Uniform, Shape::Dominant, Shape::FewValues,
                            Shape::Runs,    Shape::Erased,   Shape::Periodic};
    std::vector<ByteBuffer> inputs = {DataFilePlainForm(0), DataFilePlainForm(100),
                                      VEverySeventh(1100)};
    for (int i = 0; i < 300; ++i)
        inputs.push_back(RandomBuffer(rng, shapes[i % 6], 1 + rng() % (i % 10 == 0 ? 20000 : 900)));

    for (const ByteBuffer& input : inputs) {
        const std::optional<ByteBuffer> expected = PlainEncode(input);
        ASSERT_TRUE(expected);

        ByteBuffer single = input;
        const auto plainBlock = PlainPass(input);
        ASSERT_EQ(EliminatePass(single), plainBlock.has_value());
        ASSERT_TRUE(single == (plainBlock ? *plainBlock : input));

        ByteBuffer encoded = input;
        ASSERT_TRUE(EliminatorEncode(encoded));
        ASSERT_TRUE(encoded == *expected) << "input of " << input.size() << " bytes";
    }
}

TEST(EliminatorEncode, FailsAfterMoreThan255AcceptedPasses) {
    // 100000 bytes of 64 values: every value is frequent enough to force its pass, and the
    // control bytes each pass adds keep new values above the threshold, pass after pass.
    std::mt19937 rng(5);
    ByteBuffer buffer(100000);
    for (auto& b : buffer) b = static_cast<std::uint8_t>(rng() % 64);
    EXPECT_FALSE(EliminatorEncode(buffer));
}

// --- Malformed input -------------------------------------------------------------------------

TEST(EliminatorDecode, RefusesMalformedBuffers) {
    const struct {
        const char* name;
        ByteBuffer encoded;
    } cases[] = {
        {"empty buffer", {}},
        {"a pass count and nothing to restore", {0x01}},
        {"header cut short", {0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01}},
        {"control block past the end", {0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x01, 0x7F, 0x01}},
        {"N larger than the control bytes place",
         {0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x08, 0x7F, 0x01}},
        {"run code without its literals",
         {0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x80, 0xAA, 0xBB, 0xCC, 0x01}},
        {"0xFF run without its literals",
         Concat(
             {{0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0xFF, 0x40}, Repeat(0xAA, 133), {0x01}})},
        {"flag byte without its literals", {0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01}},
        {"a forged N of 16 million", {0x00, 0x00, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x01}},
        {"all 0xFF", Repeat(0xFF, 64)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteBuffer buffer = c.encoded;
        EXPECT_FALSE(EliminatorDecode(buffer));
    }
}

TEST(RestorePass, ReadsOnlyWhatTheBlockDescribes) {
    // What the walk never reads does not matter: the bits after the N-th V, and a block with no V.
    const struct {
        const char* name;
        ByteBuffer block, restored;
    } cases[] = {
        {"bits after the last V are not read",
         {0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x7F},
         {0x00}},
        {"N = 0: only literals",
         {0x00, 0x00, 0x04, 0xEE, 0x00, 0x00, 0x00, 0x05, 0x06},
         {0x05, 0x06}},
        // Nothing asks L to cover the 4-byte head: literals then start inside it.
        {"L below the 4-byte head", {0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00}, {0x00}},
        {"L = 0 with N = 0", {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x0B}, {0x00, 0x00, 0x00, 0x00, 0x0A, 0x0B}},
        {"control bytes left after the last V",
         {0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x40, 0x40},
         {0x00}},
        // A short L makes the control bytes run on into the literals; the walk reads them as
        // control bytes all the same. Here 0x40 at offset 7 places V = 0xAA, then literals
        // start at offset 3 + 4 = 7: 0x40 itself, then 0x99.
        {"control bytes overlapping the literals",
         {0x00, 0x00, 0x04, 0xAA, 0x00, 0x00, 0x01, 0x40, 0x99},
         {0xAA, 0x40, 0x99}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteBuffer buffer = c.block;
        ASSERT_TRUE(RestorePass(buffer));
        EXPECT_EQ(buffer, c.restored);
    }
    // A refused block is left as it was.
    const ByteBuffer bad{0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x40};
    ByteBuffer buffer = bad;
    EXPECT_FALSE(RestorePass(buffer));
    EXPECT_EQ(buffer, bad);
}

// Cutting bytes off the last pass block (the pass count kept) either breaks the expansion or, when
// only trailing literals are lost, yields a shorter prefix of the original: never a buffer of the
// original length, which is what Open's length check relies on.
TEST(EliminatorDecode, TruncatedBlocksFailOrGiveAShorterPrefix) {
    std::mt19937 rng(7);
    const ByteBuffer plains[] = {DataFilePlainForm(100), RandomBuffer(rng, Shape::Dominant, 3000),
                                 RandomBuffer(rng, Shape::Runs, 3000)};
    for (const ByteBuffer& plain : plains) {
        const ByteBuffer encoded = Encoded(plain);
        const std::uint8_t passes = encoded.back();
        ASSERT_GE(passes, 1);
        const std::size_t blockSize = encoded.size() - 1;
        const std::size_t controlEnd =
            3 + ((std::size_t{encoded[0]} << 16) | (std::size_t{encoded[1]} << 8) | encoded[2]);
        int refused = 0;
        for (std::size_t cut = 0; cut < blockSize; ++cut) {
            ByteBuffer damaged(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(cut));
            damaged.push_back(passes);
            const std::optional<ByteBuffer> out = Decoded(damaged);
            if (cut < controlEnd) {
                ASSERT_FALSE(out) << "cut at " << cut << " inside the header or control block";
            }
            if (!out) {
                ++refused;
                continue;
            }
            ASSERT_LT(out->size(), plain.size()) << "cut at " << cut;
            ASSERT_TRUE(std::equal(out->begin(), out->end(), plain.begin())) << "cut at " << cut;
        }
        EXPECT_GT(refused, 0);
    }
}

TEST(EliminatorDecode, RandomGarbageIsRefused) {
    // With a nonzero pass count, random bytes almost never make a consistent block: L is random
    // 24-bit and must fit the buffer, and the control must place exactly N values.
    std::mt19937 rng(99);
    for (int i = 0; i < 3000; ++i) {
        ByteBuffer garbage =
            RandomBuffer(rng, i % 2 ? Shape::Uniform : Shape::FewValues, 1 + rng() % 3000);
        garbage.back() = static_cast<std::uint8_t>(1 + rng() % 255);
        const ByteBuffer copy = garbage;
        EXPECT_FALSE(EliminatorDecode(garbage)) << Hex(copy);
    }
    // A zero pass count just drops itself, whatever comes before it.
    ByteBuffer garbage = RandomBuffer(rng, Shape::Uniform, 500);
    garbage.back() = 0x00;
    const auto out = Decoded(garbage);
    ASSERT_TRUE(out);
    EXPECT_TRUE(std::equal(out->begin(), out->end(), garbage.begin()));
    EXPECT_EQ(out->size(), garbage.size() - 1);
}

TEST(EliminatorDecode, RefusesToExpandPastOneMebibyte) {
    // Zeros compress to a small block that a forged or damaged file could equally hold.
    ByteBuffer atLimit = Repeat(0x00, MaxExpandedSize);
    ASSERT_TRUE(EliminatorEncode(atLimit));
    EXPECT_LT(atLimit.size(), MaxExpandedSize / 4);
    const auto restored = Decoded(atLimit);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->size(), MaxExpandedSize);
    EXPECT_TRUE(std::all_of(restored->begin(), restored->end(), [](auto b) { return b == 0; }));

    ByteBuffer over = Repeat(0x00, MaxExpandedSize + 1);
    ASSERT_TRUE(EliminatePass(over));  // the encoder itself has no limit
    const ByteBuffer block = over;
    EXPECT_FALSE(RestorePass(over));
    EXPECT_EQ(over, block);
    ByteBuffer overEncoded = Repeat(0x00, MaxExpandedSize + 1);
    ASSERT_TRUE(EliminatorEncode(overEncoded));
    EXPECT_FALSE(EliminatorDecode(overEncoded));
}

}  // namespace
}  // namespace velquor
