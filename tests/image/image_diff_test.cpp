// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/image_diff.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image/program_state.h"

namespace velquor {
namespace {

// The column moves on with each byte, so the bytes must fit between col and the end of the row.
void Put(MemoryImage& image, int row, int col, std::initializer_list<int> bytes) {
    for (int b : bytes) image.at(row, col++) = static_cast<std::uint8_t>(b);
}

// A fresh image with two channels in use, both in the scan list:
//   1: 446.00625 MHz both ways, receive tone 67.0, transmit tone D023N, high power, wide;
//   3: receives 145.00000 MHz, no transmit frequency, no tones, high power, wide.
MemoryImage Base() {
    MemoryImage image = FreshImage();
    // Frequencies are BCD with the low byte first: 25 06 60 44 reads backwards as 44600625, which
    // is 446.00625 MHz. Bytes 0..3 receive and 4..7 transmit. Bytes 8..9 hold the transmit tone
    // and 10..11 the receive tone, where 9E 02 is 0x029E = 670, shown as 67.0.
    Put(image, 0, 0,
        {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0x13, 0x28, 0x9E, 0x02, 0xE7, 0xFF, 0xFF,
         0xFF});
    // Row 2 is channel 3, as rows count from 0. Bytes 13..15 are not given here and keep the 0xFF
    // of the fresh image.
    Put(image, 2, 0,
        {0x00, 0x00, 0x50, 0x14, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xE7});
    // A clear bit puts the channel in the scan list: 0xFA is 11111010, so bits 0 and 2 select
    // channels 1 and 3.
    image.at(rows::ScanBitmap, 0) = 0xFA;
    return image;
}

// Keeps the order of the differences, so comparing the result with a list also checks their
// sequence and number.
std::vector<std::string> Lines(const std::vector<ImageDifference>& differences) {
    std::vector<std::string> lines;
    for (const auto& d : differences) lines.push_back(d.text);
    return lines;
}

// The edit is applied to a copy of Base(), and expected holds the complete list of lines in order.
// The name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores.
struct DiffCase {
    const char* name;
    std::function<void(MemoryImage&)> edit;
    std::vector<std::string> expected;
};

const std::vector<DiffCase> kCases{
    {"identical", [](MemoryImage&) {}, {}},
    {"receive_frequency",
     [](MemoryImage& m) {
         Put(m, 0, 0, {0x00, 0x00, 0x61, 0x44});
     },
     {"channel 1 Rx Frequency: 446.00625 → 446.10000"}},
    {"receive_tone",
     [](MemoryImage& m) {
         // Base() has 13 28 for D023N in the transmit tone; the top bit of the second byte, 0x28
         // to 0xA8, turns the N into I.
         Put(m, 0, 10, {0x13, 0xA8});
     },
     {"channel 1 Rx QT/DQT: 67.0 → D023I"}},
    {"transmit_removed",
     [](MemoryImage& m) {
         // One edit gives two lines: the tone bytes 8..9 are untouched, but their word is shown as
         // empty once the transmit frequency is gone.
         Put(m, 0, 4, {0xFF, 0xFF, 0xFF, 0xFF});
     },
     {"channel 1 Tx Frequency: 446.00625 → (empty)", "channel 1 Tx QT/DQT: D023N → (empty)"}},
    {"busy_lock_carrier",
     [](MemoryImage& m) { m.at(0, 12) = 0xEF; },
     {"channel 1 Busylock: Off → Carrier"}},
    // Busy-lock bits 10 read as off like 00: no word changes, the byte does.
    {"busy_lock_bits_without_a_word",
     [](MemoryImage& m) { m.at(0, 12) = 0xF7; },
     {"row 0 byte 12: E7 → F7"}},
    // Power low, and bit 0 of the same byte, which no word shows.
    {"power_and_an_untold_bit",
     [](MemoryImage& m) { m.at(0, 13) = 0xDE; },
     {"channel 1 Power: Hight → Low", "row 0 byte 13: FF → DE"}},
    {"bytes_14_15_of_a_channel",
     [](MemoryImage& m) {
         Put(m, 0, 14, {0x00, 0x01});
     },
     {"row 0 bytes 14..15: FF FF → 00 01"}},
    // Without a transmit frequency the transmit tone shows nothing; its bytes still count.
    {"tone_of_an_absent_transmit_frequency",
     [](MemoryImage& m) {
         Put(m, 2, 8, {0x9E, 0x02});
     },
     {"row 2 bytes 8..9: FF FF → 9E 02"}},
    // Nibbles above 9 count with their value: 0x1F reads as 25 like 0x25.
    {"frequency_bytes_that_read_the_same",
     [](MemoryImage& m) { m.at(0, 0) = 0x1F; },
     {"row 0 byte 0: 25 → 1F"}},
    {"channel_added",
     [](MemoryImage& m) {
         // Byte 13 is 0xCF, with bit 5 clear for low power and bit 4 clear for narrow. The scan
         // bitmap is not edited, so the channel's bit is still set and reads as No.
         Put(m, 5, 0,
             {0x00, 0x00, 0x50, 0x14, 0x00, 0x00, 0x50, 0x14, 0xFF, 0xFF, 0xFF, 0xFF, 0xE7, 0xCF});
     },
     {"channel 6: empty → Rx Frequency 145.00000, Rx QT/DQT None, Tx Frequency 145.00000, "
      "Tx QT/DQT None, Power Low, Busylock Off, Bandwidth Narrow, Scan Add No"}},
    // An emptied channel shows no scan word, so its scan bit gets a byte line.
    {"channel_emptied_with_its_scan_bit",
     [](MemoryImage& m) {
         for (auto& b : m.row(0)) b = 0xFF;
         m.at(rows::ScanBitmap, 0) = 0xFB;
     },
     {"channel 1: Rx Frequency 446.00625, Rx QT/DQT 67.0, Tx Frequency 446.00625, Tx QT/DQT "
      "D023N, Power Hight, Busylock Off, Bandwidth Wide, Scan Add Yes → empty",
      "row 129 byte 0: FA → FB"}},
    // Bit 0 belongs to channel 1 (in use), bit 1 to the empty channel 2.
    {"scan_bits_of_a_used_and_an_empty_channel",
     [](MemoryImage& m) { m.at(rows::ScanBitmap, 0) = 0xF9; },
     {"channel 1 Scan Add: Yes → No", "row 129 byte 0: FA → F9"}},
    {"an_empty_channel_with_other_bytes",
     [](MemoryImage& m) {
         // The receive frequency stays erased, so channel 8 still counts as empty and its change
         // is told as bytes.
         Put(m, 7, 4, {0x00, 0x00});
     },
     {"row 7 bytes 4..5: FF FF → 00 00"}},
    {"settings",
     [](MemoryImage& m) {
         // A timer byte of 0 matches no list entry, so the line gives the raw value. Lines follow
         // the byte order 1, 2, 11.
         Put(m, rows::FunctionSettings, 1, {0, 6});
         m.at(rows::FunctionSettings, 11) = 6;
     },
     {"Time-out Timer: 60S → value 0", "Squelch Level: Level 4 → Level 6", "Screen Dis: On → Off"}},
    {"setting_out_of_every_list",
     [](MemoryImage& m) {
         // LoadFunctionItems would turn 25 into item 0, the same as the stored 5; the line shows
         // the raw value so that the change stays visible.
         m.at(rows::FunctionSettings, 0) = 2;
         m.at(rows::FunctionSettings, 10) = 25;
     },
     {"Voice Notice: Chinese → English", "Screen Dis Time: 5 → value 25"}},
    {"bytes_after_the_settings",
     [](MemoryImage& m) { m.at(rows::FunctionSettings, 14) = 0; },
     {"row 128 byte 14: FF → 00"}},
    {"band_limits",
     [](MemoryImage& m) {
         // Each limit is two BCD bytes in tenths of a MHz, high byte first: 13 60 is 136.0 and 17
         // 40 is 174.0.
         Put(m, rows::ModelInfo, 6, {0x13, 0x60, 0x17, 0x40});
     },
     {"band limits: 400 to 480 MHz (40 00 48 00) → 136 to 174 MHz (13 60 17 40)"}},
    {"custom_band_limits",
     [](MemoryImage& m) {
         Put(m, rows::ModelInfo, 6, {0x13, 0x65, 0x17, 0x40});
     },
     {"band limits: 400 to 480 MHz (40 00 48 00) → 136.5 to 174 MHz (13 65 17 40)"}},
    // 0x0A is no BCD digit pair and reads as 0, the same limit as 0x00.
    {"band_bytes_that_read_as_the_same_limits",
     [](MemoryImage& m) { m.at(rows::ModelInfo, 7) = 0x0A; },
     {"row 130 byte 7: 00 → 0A"}},
    {"model_id",
     [](MemoryImage& m) {
         Put(m, rows::ModelInfo, 4, {'5', '4'});
     },
     {"row 130 bytes 4..5: 33 37 → 35 34"}},
    {"tuning_row_range",
     [](MemoryImage& m) {
         Put(m, rows::TuningTable, 3, {0x0A, 0x0B, 0x0C});
     },
     {"row 144 bytes 3..5: FA FA FA → 0A 0B 0C"}},
    {"two_runs_in_one_row",
     [](MemoryImage& m) {
         // Equal bytes between two changes split them into separate lines.
         m.at(147, 0) = 0;
         m.at(147, 15) = 0;
     },
     {"row 147 byte 0: 19 → 00", "row 147 byte 15: 19 → 00"}},
    {"write_mark",
     [](MemoryImage& m) { m.at(rows::DeviationTable, 8) = 0x55; },
     {"row 148 byte 8: FF → 55"}},
    {"rows_in_order",
     [](MemoryImage& m) {
         // The edits run from the last row to the first, so the expected order can only come from
         // the comparison itself.
         m.at(511, 15) = 0;
         m.at(rows::FunctionSettings, 2) = 6;
         m.at(0, 12) = 0xEF;
     },
     {"channel 1 Busylock: Off → Carrier", "Squelch Level: Level 4 → Level 6",
      "row 511 byte 15: FF → 00"}},
};

class ImageDiffCases : public ::testing::TestWithParam<DiffCase> {};

// Comparing whole lists makes a missing, repeated or additional line fail.
TEST_P(ImageDiffCases, DescribesEveryDifferenceOnce) {
    const MemoryImage before = Base();
    MemoryImage after = before;
    GetParam().edit(after);
    EXPECT_EQ(Lines(DiffImages(before, after)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ImageDiffCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The index depends on the kind: a channel counts from 0 although its text says 1, a setting gives
// its byte in the settings row, and a run of bytes gives its row.
TEST(ImageDiff, KindsAndIndexesNameWhatDiffers) {
    const MemoryImage before = Base();
    MemoryImage after = before;
    after.at(0, 0) = 0x00;
    after.at(rows::FunctionSettings, 9) = 7;
    after.at(rows::ModelInfo, 8) = 0x52;
    after.at(200, 3) = 1;
    const auto d = DiffImages(before, after);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].kind, ImageDifference::Kind::Channel);
    EXPECT_EQ(d[0].index, 0);
    EXPECT_EQ(d[1].kind, ImageDifference::Kind::Setting);
    EXPECT_EQ(d[1].index, 9);
    EXPECT_EQ(d[1].text, "Current Volume: 5 → 7");
    EXPECT_EQ(d[2].kind, ImageDifference::Kind::BandLimits);
    EXPECT_EQ(d[3].kind, ImageDifference::Kind::Bytes);
    EXPECT_EQ(d[3].index, 200);
}

// The third argument is a number of rows counted from row 0, not the last row: ScanBitmap + 1
// still includes row 129, ScanBitmap stops before it, and 0 compares nothing.
TEST(ImageDiff, RowCountLimitsTheComparison) {
    const MemoryImage before = Base();
    MemoryImage after = before;
    after.at(0, 12) = 0xEF;                // channel 1
    // Bit 1 of the second byte belongs to channel 10, which is empty, so the change appears as a
    // byte line.
    after.at(rows::ScanBitmap, 1) = 0xFD;  // row 129
    after.at(rows::ModelInfo, 6) = 0x13;   // row 130, not carried by a write
    after.at(rows::TuningTable, 0) = 0;    // row 144
    EXPECT_EQ(
        Lines(DiffImages(before, after, rows::ScanBitmap + 1)),
        (std::vector<std::string>{"channel 1 Busylock: Off → Carrier", "row 129 byte 1: FF → FD"}));
    EXPECT_EQ(Lines(DiffImages(before, after, rows::ScanBitmap)),
              (std::vector<std::string>{"channel 1 Busylock: Off → Carrier"}));
    EXPECT_EQ(DiffImages(before, after).size(), 4u);
    EXPECT_TRUE(DiffImages(before, after, 0).empty());
}

TEST(ImageDiff, EveryDifferingByteIsReportedSomewhere) {
    // Flip bits in every byte of the image: whatever the words describe, no row stays silent.
    const MemoryImage before = Base();
    MemoryImage after = before;
    // XOR with a nonzero value changes every byte, whatever it held.
    for (auto& b : after.bytes()) b = static_cast<std::uint8_t>(b ^ 0x5A);
    const auto differences = DiffImages(before, after);
    std::vector<bool> told(MemoryImage::Rows, false);
    std::vector<std::string> lines;
    for (const auto& d : differences) {
        // Only these two kinds have an index that is also an image row; a setting's index would
        // mark a channel row by mistake.
        if (d.kind == ImageDifference::Kind::Bytes || d.kind == ImageDifference::Kind::Channel)
            told[static_cast<std::size_t>(d.index)] = true;
        // Cuts the line after its first colon, leaving the label without the values.
        lines.push_back(d.text.substr(0, d.text.find(':') + 1));
    }
    for (int r = 0; r < MemoryImage::Rows; ++r) {
        // Every channel now reads as used, so the channel lines tell the scan bits of row 129.
        if (r >= rows::FunctionSettings && r <= rows::ModelInfo) continue;
        EXPECT_TRUE(told[static_cast<std::size_t>(r)]) << "row " << r;
    }
    // The rows skipped above are checked by label. In row 130 the band limits take bytes 6..9,
    // which leaves the runs 0..5 and 10..15.
    for (const char* line : {"Voice Notice:", "End of TX Tone:", "row 128 bytes 13..15:",
                             "band limits:", "row 130 bytes 0..5:", "row 130 bytes 10..15:"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

}  // namespace
}  // namespace velquor
