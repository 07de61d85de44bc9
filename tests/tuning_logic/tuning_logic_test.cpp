// SPDX-License-Identifier: GPL-3.0-or-later
// The window-free rules of the factory tuning window: tuning points per band, the editors'
// clamps, where Enter moves, and Apply's check and store of the band limits.

#include "ui/tuning/tuning_logic.h"

#include <gtest/gtest.h>

#include <vector>

namespace velquor::tuning {
namespace {

struct BandCase {
    const char* name;
    double low, high;
    int pointCount;           // what the radio's table holds for the band
    int shown;                // point columns on screen
    int width;                // twips of each shown point column
    std::string first, last;  // captions of the first and last shown column
};

// Test listings name a case by its band, not by its bytes.
void PrintTo(const BandCase& c, std::ostream* out) { *out << c.name; }

class TuningPointsTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(TuningPointsTest, CountsCaptionsAndWidths) {
    const BandCase& b = GetParam();
    const TuningPoints p = ComputeTuningPoints(b.low, b.high);
    EXPECT_EQ(p.pointCount, b.pointCount);
    EXPECT_EQ(p.shownPoints, b.shown);
    EXPECT_EQ(TunColumnWidth(p, 0), 1200);
    for (int c = 1; c <= MaxPoints; ++c)
        EXPECT_EQ(TunColumnWidth(p, c), c <= b.shown ? b.width : 0) << "column " << c;
    if (b.shown > 0) {
        EXPECT_EQ(PointCaption(p, 0), b.first);
        EXPECT_EQ(PointCaption(p, b.shown - 1), b.last);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bands, TuningPointsTest,
    ::testing::Values(
        BandCase{"band0_400_480", 400, 480, 9, 9, 1200, "405M", "485M"},
        BandCase{"band1_136_174", 136, 174, 5, 5, 2160, "135M", "175M"},
        BandCase{"band2_240_260", 240, 260, 3, 3, 3600, "245M", "265M"},
        BandCase{"band3_400_520", 400, 520, 13, 13, 831, "405M", "525M"},  // 10800/13 = 830.8
        // 46 decades: only the first 16 segments get a point.
        BandCase{"widest_100_550", 100, 550, 16, 16, 675, "105M", "255M"},
        BandCase{"one_decade_400_409", 400, 409, 1, 1, 10800, "405M", "405M"},
        // An erased image reads as 100 to 0 MHz: no points at all.
        BandCase{"erased_100_0", 100, 0, -9, 0, 0, "", ""},
        // Upside down inside one decade: the table holds a point, the band shows none.
        BandCase{"upside_down_105_101", 105, 101, 1, 0, 0, "", ""},
        // 139.5 rounds to 140 (halves to even): the points start at the 140 MHz decade and the
        // first column shows it, so the caption above byte 0 names its segment.
        BandCase{"fractional_139_5_174", 139.5, 174, 4, 4, 2700, "145M", "175M"},
        BandCase{"fractional_136_5_174", 136.5, 174, 5, 5, 2160, "135M", "175M"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TuningEditors, TuningCommitClampsAndFlagsZero) {
    struct Case {
        const char* typed;
        const char* text;
        bool zero;
    };
    for (const Case& c : std::vector<Case>{{"300", "255", false},
                                           {"256", "255", false},
                                           {"255", "255", false},
                                           {"007", "7", false},
                                           {"1", "1", false},
                                           {"0", "0", true},
                                           {"000", "0", true},
                                           {"", "0", true}}) {
        const TuningCommit r = CommitTuningText(c.typed);
        EXPECT_EQ(r.text, c.text) << c.typed;
        EXPECT_EQ(r.zero, c.zero) << c.typed;
    }
}

TEST(TuningEditors, DeviationCommitClampsWithoutFlag) {
    EXPECT_EQ(CommitDeviationText("300"), "255");
    EXPECT_EQ(CommitDeviationText("045"), "45");
    EXPECT_EQ(CommitDeviationText("0"), "0");
    EXPECT_EQ(CommitDeviationText(""), "0");
}

TEST(TuningEditors, FourthDigitOnlyOverASelection) {
    const struct {
        int length, selected;
        bool accepted;
    } cases[] = {
        {0, 0, true}, {2, 0, true}, {3, 0, false}, {3, 3, true}, {3, 1, true},
        {5, 0, false},  // "136.5" as a limit opened: it does not grow
        {5, 5, true},   // ... but typing over it whole starts anew
        {5, 2, false},  // a partial selection of it would leave four characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(AcceptsDigit(c.length, c.selected), c.accepted) << c.length << "/" << c.selected;
}

TEST(TuningEditors, CellBytes) {
    EXPECT_EQ(CellByte("0"), 0);
    EXPECT_EQ(CellByte("255"), 255);
    EXPECT_EQ(CellByte("45"), 45);
    EXPECT_EQ(CellByte("99999999999"), 255);
}

TEST(TuningEditors, EnterMovesInTheTuningGrid) {
    struct Case {
        Cell from;
        int shown;
        Cell to;
    };
    for (const Case& c :
         std::vector<Case>{{{1, 1}, 5, {1, 2}},
                           {{1, 5}, 5, {2, 1}},  // last point of a row: first point of the next row
                           {{3, 9}, 9, {4, 1}},
                           {{4, 5}, 5, {4, 5}},  // last point of the last row: stays
                           {{4, 16}, 16, {4, 16}},
                           {{2, 15}, 16, {2, 16}}}) {
        EXPECT_EQ(NextTuningCell(c.from, c.shown), c.to)
            << c.from.row << "," << c.from.column << " of " << c.shown;
    }
}

TEST(TuningEditors, EnterMovesInTheDeviationGrid) {
    EXPECT_EQ(NextDeviationCell({1, 1}), (Cell{1, 2}));
    EXPECT_EQ(NextDeviationCell({1, 4}), (Cell{2, 1}));  // end of Wide: start of Narrow
    EXPECT_EQ(NextDeviationCell({2, 3}), (Cell{2, 4}));
    EXPECT_EQ(NextDeviationCell({2, 4}), (Cell{2, 4}));
}

TEST(BandLimitEditor, CommitRoundsAndClamps) {
    struct Case {
        const char* typed;
        const char* before;
        std::optional<std::string> result;
    };
    for (const Case& c : std::vector<Case>{{"136", "400", "136"},
                                           {"90", "400", "100"},
                                           {"0", "400", "100"},
                                           {"600", "480", "550"},
                                           {"550", "480", "550"},
                                           {"400", "400", std::nullopt},  // retyped: unchanged
                                           {"", "400", std::nullopt},     // cleared: unchanged
                                           // From an image a cell may hold 5; retyping it keeps it.
                                           {"5", "5", std::nullopt},
                                           {"5", "480", "100"}}) {
        EXPECT_EQ(CommitBandText(c.typed, c.before), c.result) << c.typed << " over " << c.before;
    }
    EXPECT_EQ(OtherLimitColumn(1), 2);
    EXPECT_EQ(OtherLimitColumn(2), 1);
}

TEST(BandLimitEditor, ApplyCheck) {
    struct Case {
        const char* low;
        const char* high;
        char decimal;
        bool accepted;
    };
    for (const Case& c : std::vector<Case>{
             {"136", "174", '.', true},
             {"100", "550", '.', true},
             {"400", "400", '.', false},
             {"480", "400", '.', false},
             // Texts in order, numbers not: a band upside down, refused.
             {"100", "5", '.', false},
             {"100", "0", '.', false},
             {"136.5", "174", '.', true},
             {"400", "400.5", '.', true},  // a text that is a prefix of the other sorts first
             {"136,5", "174", ',', true},
             {"136,5", "136", ',', false}}) {
        EXPECT_EQ(LimitsInOrder(c.low, c.high, c.decimal), c.accepted) << c.low << " / " << c.high;
    }
}

TEST(BandLimitEditor, StoreWritesBandStateAndBytes) {
    struct Case {
        const char* low;
        const char* high;
        char decimal;
        double bandLow, bandHigh;
        int lowWhole, highWhole;
        std::array<std::uint8_t, 4> bytes;
    };
    for (const Case& c :
         std::vector<Case>{{"136", "174", '.', 136, 174, 136, 174, {0x13, 0x60, 0x17, 0x40}},
                           {"100", "550", '.', 100, 550, 100, 550, {0x10, 0x00, 0x55, 0x00}},
                           {"136,5", "174", ',', 136.5, 174, 136, 174, {0x13, 0x65, 0x17, 0x40}},
                           // Lower limit raised to 100, upper lowered to 550.
                           {"90", "600", '.', 100, 550, 100, 550, {0x10, 0x00, 0x55, 0x00}}}) {
        BandState band;
        band.BandIndex = 2;
        band.ConfirmedBandIndex = 2;
        MemoryImage image;
        StoreLimitTexts(c.low, c.high, c.decimal, band, image);
        EXPECT_EQ(band.BandLow, c.bandLow);
        EXPECT_EQ(band.BandHigh, c.bandHigh);
        EXPECT_EQ(band.BandLowWhole, c.lowWhole);
        EXPECT_EQ(band.BandHighWhole, c.highWhole);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(image.at(rows::ModelInfo, model_info::BandLimits + k), c.bytes[k])
                << c.low << "-" << c.high << " byte " << k;
        // Apply picks no band of the band box.
        EXPECT_EQ(band.BandIndex, 2);
        EXPECT_EQ(band.ConfirmedBandIndex, 2);
        // Nothing else of row 130 is written.
        EXPECT_EQ(image.at(rows::ModelInfo, 5), Erased);
        EXPECT_EQ(image.at(rows::ModelInfo, 10), Erased);
    }
}

}  // namespace
}  // namespace velquor::tuning
