// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/data_file.h"

#include <gtest/gtest.h>

#include <random>

#include "image/program_state.h"

namespace velquor {
namespace {

// The multiplier 7 is odd, so any 256 consecutive image bytes all differ and a shift of a few
// bytes would show. The size is 16 header bytes plus 512 rows of 16, which makes 8208.
TEST(DataFile, PlainFormLayout) {
    MemoryImage image;
    for (int i = 0; i < MemoryImage::Size; ++i) image.bytes()[i] = static_cast<std::uint8_t>(i * 7);
    const ByteBuffer plain = BuildPlainForm(image);
    ASSERT_EQ(plain.size(), 8208u);
    EXPECT_EQ(std::string(plain.begin(), plain.begin() + 6), "SLQFEO");
    for (int i = 6; i < 16; ++i) EXPECT_EQ(plain[i], 0xFF);
    // Image byte (r, c) sits at 16 + 16 * r + c. Row 511, column 15 gives 8207, the last byte of
    // the form.
    for (int r : {0, 1, 255, 511})
        for (int c = 0; c < 16; ++c) EXPECT_EQ(plain[16 + 16 * r + c], image.at(r, c));
}

TEST(DataFile, RoundTripOfDefaultAndRandomImages) {
    std::mt19937 random(3);
    std::vector<MemoryImage> images{FreshImage(), MemoryImage{}};
    for (int k = 0; k < 20; ++k) {
        MemoryImage image = FreshImage();
        // From 0 to 8191 writes. Positions may repeat, so fewer bytes than that can end up
        // changed.
        const int changed = static_cast<int>(random() % 8192);
        for (int i = 0; i < changed; ++i)
            image.bytes()[random() % 8192] = static_cast<std::uint8_t>(random());
        images.push_back(image);
    }
    for (const MemoryImage& image : images) {
        const ByteBuffer file = BuildDataFile(image);
        const ParsedDataFile parsed = ParseDataFile(file);
        ASSERT_EQ(parsed.error, OpenError::None);
        EXPECT_EQ(parsed.image, image);
        EXPECT_EQ(BuildDataFile(parsed.image), file);  // a second round trip changes nothing
    }
}

TEST(DataFile, UncompressedPlainFormWithZeroPassCountOpens) {
    const MemoryImage image = FreshImage();
    ByteBuffer file = BuildPlainForm(image);
    // With a pass count of zero the decoder only drops this last byte, so the plain form reaches
    // the length and magic checks as it is.
    file.push_back(0x00);
    const ParsedDataFile parsed = ParseDataFile(file);
    ASSERT_EQ(parsed.error, OpenError::None);
    EXPECT_EQ(parsed.image, image);
}

// A writer may leave control bytes the expansion never reaches; such a file is as good as any.
TEST(DataFile, OpensAOnePassFileWithAnUnreadControlByte) {
    const ByteBuffer plain = BuildPlainForm(FreshImage());
    ByteBuffer block = plain;
    ASSERT_TRUE(EliminatePass(block));
    // L counts the bytes after its own three: V, N and the control bytes. Literals therefore start
    // at 3 + L, and a byte inserted there becomes the last control byte. With L = 6 it lands at
    // offset 9 and the literals move to 10.
    const std::size_t l = (std::size_t{block[0]} << 16) | (std::size_t{block[1]} << 8) | block[2];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(3 + l), 0x7F);
    // L has to grow with the insertion, or 0x7F would be read as the first literal. N stays the
    // same, so the walk ends at the last V, before the new byte.
    block[0] = static_cast<std::uint8_t>((l + 1) >> 16);
    block[1] = static_cast<std::uint8_t>((l + 1) >> 8);
    block[2] = static_cast<std::uint8_t>(l + 1);
    block.push_back(0x01);  // one pass

    const ParsedDataFile parsed = ParseDataFile(block);
    ASSERT_EQ(parsed.error, OpenError::None);
    EXPECT_EQ(BuildPlainForm(parsed.image), plain);
}

TEST(DataFile, Refusals) {
    const MemoryImage image = FreshImage();
    ByteBuffer shorter = BuildPlainForm(image);
    shorter.pop_back();
    shorter.push_back(0x00);
    ByteBuffer longer = BuildPlainForm(image);
    // 0x42 is the surplus data byte and the 0x00 after it the pass count, so 8209 bytes come out.
    longer.push_back(0x42);
    longer.push_back(0x00);
    ByteBuffer wrongMagic = BuildPlainForm(image);
    wrongMagic[5] = 'X';
    wrongMagic.push_back(0x00);
    ByteBuffer otherHeaderBytes = BuildPlainForm(image);
    // Only the six magic bytes must match; other values in the ten after them still open.
    for (int i = 6; i < 16; ++i) otherHeaderBytes[i] = static_cast<std::uint8_t>(i);
    otherHeaderBytes.push_back(0x00);
    ByteBuffer truncated = BuildDataFile(image);
    // Keeps the first 20 bytes and the final pass count, so the decoder still tries to undo
    // passes, now on a cut block.
    truncated.erase(truncated.begin() + 20, truncated.end() - 1);

    EXPECT_EQ(ParseDataFile(shorter).error, OpenError::WrongLength);
    EXPECT_EQ(ParseDataFile(longer).error, OpenError::WrongLength);
    EXPECT_EQ(ParseDataFile(wrongMagic).error, OpenError::WrongMagic);
    EXPECT_EQ(ParseDataFile(otherHeaderBytes).error, OpenError::None);
    EXPECT_EQ(ParseDataFile(truncated).error, OpenError::Malformed);
    // One pass is asked for, but no bytes are left to hold its block.
    EXPECT_EQ(ParseDataFile(ByteBuffer{0x01}).error, OpenError::Malformed);
}

}  // namespace
}  // namespace velquor
