// SPDX-License-Identifier: GPL-3.0-or-later
// The Eliminator codec's decoding of what no encoding gives: malformed, truncated and random
// buffers, and expansions past the limit.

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
        {"L = 0 with N = 0",
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x0B},
         {0x00, 0x00, 0x00, 0x00, 0x0A, 0x0B}},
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
}  // namespace velquor::testing
