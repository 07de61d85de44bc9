// SPDX-License-Identifier: GPL-3.0-or-later
// The Eliminator codec's whole encodings: known results, a data file's plain form, random buffers
// of many shapes there and back, and the plain pass as the reference.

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

}  // namespace
}  // namespace velquor::testing
