// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "image/memory_image.h"
#include "image/program_state.h"

namespace velquor {
namespace {

// One image starts as 0x12 and the second as 0xFF. Both must end up equal, so InitImage has to
// write every byte, including those it leaves looking erased.
TEST(InitImage, FillsExactlyTheDefaultBytes) {
    MemoryImage image;
    image.fill(0x12);
    InitImage(image);

    MemoryImage expected;  // all 0xFF
    const char* model = "RUXK37";
    for (int c = 0; c < 6; ++c) expected.at(130, c) = static_cast<std::uint8_t>(model[c]);
    const std::uint8_t limits[] = {0x40, 0x00, 0x47, 0x00};
    for (int c = 0; c < 4; ++c) expected.at(130, 6 + c) = limits[c];
    expected.at(130, 10) = 0x80;
    const std::uint8_t settings[] = {1, 4, 4, 1, 1, 0, 0, 4, 0, 5, 5, 4, 0};
    for (int c = 0; c < 13; ++c) expected.at(128, c) = settings[c];
    // Each of the rows 144..147 repeats a single value in all 16 columns.
    const std::uint8_t tuning[] = {250, 30, 25, 25};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 16; ++c) expected.at(144 + r, c) = tuning[r];
    const std::uint8_t deviation[] = {14, 14, 14, 14, 45, 45, 62, 62};
    for (int c = 0; c < 8; ++c) expected.at(148, c) = deviation[c];

    EXPECT_EQ(image, expected);

    MemoryImage second;
    InitImage(second);
    EXPECT_EQ(second, image);
}

TEST(ClearChannels, ErasesOnlyChannelRows) {
    MemoryImage image;
    InitImage(image);
    // In the channel rows r + c reaches at most 127 + 15 = 142, so none of those bytes is 0xFF
    // before the clearing. From row 241 on the sum can pass 255 and wraps to eight bits.
    for (int r = 0; r < 512; ++r)
        for (int c = 0; c < 16; ++c) image.at(r, c) = static_cast<std::uint8_t>(r + c);
    const MemoryImage before = image;

    ClearChannels(image);
    for (int r = 0; r < 512; ++r)
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(image.at(r, c), r < 128 ? 0xFF : before.at(r, c)) << r << "," << c;
}

// Byte 8 tells the two apart: InitImage writes 0x47 there, and a fresh image must hold 0x48.
TEST(StartUp, FreshImageHasBandZeroAfterTheDefaultImage) {
    // The default image says 400..470; band 0 (400..480) is stored over it.
    const MemoryImage image = FreshImage();
    EXPECT_EQ(image.at(130, 6), 0x40);
    EXPECT_EQ(image.at(130, 8), 0x48);
    for (int r = 0; r < 128; ++r) EXPECT_EQ(image.at(r, 0), 0xFF) << r;
}

TEST(StartUp, StoredLanguageText) {
    // Only the leading number counts, after blanks: " 1" and "1x" give 1, while "2" and "abc" give
    // 0.
    const struct {
        const char* stored;
        int flag;
    } cases[] = {{"", 1}, {"1", 1}, {" 1", 1}, {"0", 0}, {"abc", 0}, {"1x", 1}, {"2", 0}};
    for (const auto& c : cases) EXPECT_EQ(LanguageFlagFromStored(c.stored), c.flag) << c.stored;

    const ProgramState prefs = StartingPreferences("0", ',');
    EXPECT_EQ(prefs.LanguageFlag, 0);
    EXPECT_EQ(prefs.decimal, ',');
    EXPECT_EQ(prefs.PortNumber, 1);
}

}  // namespace
}  // namespace velquor
