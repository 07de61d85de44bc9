// SPDX-License-Identifier: GPL-3.0-or-later
// The document's operations that take a channel list from outside: a CSV import (replace or merge,
// from its text or from an import worked out elsewhere) and a channel plan placed, with what each
// reports and counts.

#include <gtest/gtest.h>

#include "document/image_document.h"
#include "image/radio_model.h"
#include "tests/document/document_test_support.h"

namespace velquor {
namespace {

using testing::kEnglishPoint;
using testing::StartWithChannels;

std::string RxOf(const ImageDocument& doc, int n) {
    return RenderChannel(ReadChannel(doc.image(), n), kEnglishPoint).rxFreq;
}

constexpr const char* kTwoChannels =
    "Location,Frequency,Power\n"
    "2,446.100000,Mid\n"
    "5,446.200000,Low\n";

TEST(CsvImport, ReplacesTheWholeTableOrOnlyTheListedChannels) {
    const struct {
        bool merge;
        const char* channel0;
        int emptied;
    } cases[] = {{false, "", 2}, {true, "440.00000", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.merge);
        ImageDocument doc;
        StartWithChannels(doc, {{0, "440"}, {1, "441"}, {2, "442"}});
        doc.markWrite();  // bytes beyond the channels stay as they are
        const MemoryImage before = doc.image();
        const CsvImportOutcome outcome = doc.importCsv(kTwoChannels, c.merge);
        ASSERT_TRUE(outcome.done());
        EXPECT_EQ(outcome.import.emptied, c.emptied);
        ASSERT_EQ(outcome.import.adjustments.size(), 1u);  // Power "Mid"
        EXPECT_EQ(outcome.import.adjustments[0].channel, 2);
        EXPECT_EQ(RxOf(doc, 0), c.channel0);
        EXPECT_EQ(RxOf(doc, 1), "446.10000");
        EXPECT_EQ(RxOf(doc, 4), "446.20000");
        for (int r = rows::FunctionSettings; r < MemoryImage::Rows; ++r) {
            if (r == rows::ScanBitmap) continue;
            for (int b = 0; b < MemoryImage::RowBytes; ++b) {
                ASSERT_EQ(doc.image().at(r, b), before.at(r, b)) << r << " " << b;
            }
        }
        EXPECT_EQ(doc.history().count(), 1);
        EXPECT_EQ(doc.history().undoName(Language::English), "Import CSV(&I)...");
        doc.undo();
        EXPECT_EQ(doc.image(), before);
    }
}

// The parse may run elsewhere (a worker thread of the window): the import it made, handed in,
// gives the same document as the text.
TEST(CsvImport, AnImportWorkedOutElsewhereGivesTheSameDocument) {
    ImageDocument fromText, fromImport;
    StartWithChannels(fromText, {{0, "440"}, {4, "444"}});
    StartWithChannels(fromImport, {{0, "440"}, {4, "444"}});
    const ChannelCsvImport imported =
        ImportChannelsCsv(kTwoChannels, fromImport.image(), fromImport.band(), false);
    EXPECT_TRUE(fromImport.importCsv(imported).done());
    EXPECT_TRUE(fromText.importCsv(kTwoChannels, false).done());
    EXPECT_EQ(fromImport.image(), fromText.image());
}

TEST(CsvImport, RefusedWholeWithEveryReason) {
    ImageDocument doc;
    StartWithChannels(doc, {{0, "440"}});
    const MemoryImage before = doc.image();
    CsvImportOutcome outcome = doc.importCsv("Location,Frequency\n1,abc\n200,446\n", false);
    EXPECT_EQ(outcome.status, EditStatus::Refused);
    EXPECT_EQ(outcome.import.refusals.size(), 2u);
    // With strict, a value that would be adjusted refuses it too.
    outcome = doc.importCsv(kTwoChannels, true, true);
    EXPECT_EQ(outcome.status, EditStatus::Refused);
    ASSERT_FALSE(outcome.import.refusals.empty());
    EXPECT_TRUE(IsAdjustment(outcome.import.refusals.front().kind));
    EXPECT_EQ(doc.image(), before);
    EXPECT_EQ(doc.history().count(), 0);
}

constexpr const char* kClub =
    "Location,Frequency,Mode\n"
    "1,446.100000,NFM\n"
    "2,446.112500,NFM\n"
    "4,446.137500,NFM\n";

// Of the channels in use in the plan's run, those it gives a channel are replaced and those it
// leaves out emptied; a channel the plan gives exactly as it was is neither.
TEST(ChannelPlan, PlacedAsOneStepWithWhatItReplacedAndEmptied) {
    ImageDocument doc;
    StartWithChannels(doc, {{0, "440"}, {1, "441"}, {3, "443"}, {5, "445"}});
    const MemoryImage before = doc.image();
    const PlanOutcome placed = doc.placePlan(kClub, "Club", 1, 128);
    ASSERT_TRUE(placed.done());
    EXPECT_EQ(placed.replaced, 1);  // channel 2 (index 1); index 2 was empty
    EXPECT_EQ(placed.emptied, 1);   // channel 4 (index 3): Location 3 is not listed
    EXPECT_EQ(RxOf(doc, 0), "440.00000");
    EXPECT_EQ(RxOf(doc, 1), "446.10000");
    EXPECT_EQ(RxOf(doc, 3), "");
    EXPECT_EQ(RxOf(doc, 4), "446.13750");
    EXPECT_EQ(RxOf(doc, 5), "445.00000");
    EXPECT_EQ(doc.history().undoName(Language::Chinese), "信道方案 Club");
    doc.undo();
    EXPECT_EQ(doc.image(), before);
    doc.redo();

    // The same plan again in the same place changes nothing and counts nothing.
    const PlanOutcome again = doc.placePlan(kClub, "Club", 1, 128);
    EXPECT_EQ(again.status, EditStatus::Unchanged);
    EXPECT_EQ(again.replaced + again.emptied, 0);
}

TEST(ChannelPlan, RefusedWhereItCannotGo) {
    ImageDocument doc;
    StartWithChannels(doc, {{127, "440"}});
    const MemoryImage before = doc.image();
    const struct {
        const char* csv;
        int first;
        ChannelPlanPlacement::Outcome outcome;
        const char* said;
    } cases[] = {
        {kClub, 126, ChannelPlanPlacement::Outcome::DoesNotFit,
         "The channel plan Club has 4 channels: from channel 127 only 2 fit before the last "
         "channel."},
        {"Location,Frequency\n1,151.820000\n", 0, ChannelPlanPlacement::Outcome::OutsideBand,
         "The channel plan Club needs the band 136-174MHz; the band in force is 400-480MHz."},
        {"Frequency\n", 0, ChannelPlanPlacement::Outcome::Unreadable, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const PlanOutcome placed = doc.placePlan(c.csv, "Club", c.first, 128);
        EXPECT_EQ(placed.status, EditStatus::Refused);
        EXPECT_EQ(placed.placement.outcome, c.outcome);
        if (c.said) {
            EXPECT_EQ(
                PlanRefusalText("Club", placed.placement, doc.band(), c.first, Language::English),
                c.said);
        }
        EXPECT_EQ(doc.image(), before);
        EXPECT_EQ(doc.history().count(), 0);
    }
    // In the 16-channel layout the table ends at channel 16.
    EXPECT_EQ(doc.placePlan(kClub, "Club", 13, 16).placement.fit, 3);
}

}  // namespace
}  // namespace velquor
