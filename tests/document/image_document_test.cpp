// SPDX-License-Identifier: GPL-3.0-or-later
// The document: steps of the history made of their own bytes, undo and redo and their texts, new
// starting points, the clean point and the modified state, the lock.

#include "document/image_document.h"

#include <gtest/gtest.h>

#include "image/program_state.h"
#include "image/radio_model.h"
#include "tests/document/document_test_support.h"

namespace velquor {
namespace {

using testing::Heard;
using testing::kEnglishPoint;
using testing::WithByte;

void Fill(MemoryImage& image, int row, std::uint8_t value) {
    for (int c = 0; c < MemoryImage::RowBytes; ++c) image.at(row, c) = value;
}

TEST(ImageDocument, AFreshStartHasNothingToSaveAndNoFile) {
    ImageDocument doc;
    EXPECT_EQ(doc.image(), FreshImage());
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.hasPath());
    EXPECT_EQ(doc.band().BandLow, 400);
    EXPECT_EQ(doc.band().BandHigh, 480);
    EXPECT_EQ(doc.history().count(), 0);
    EXPECT_FALSE(doc.history().canUndo());
}

TEST(ImageDocument, AnEditIsOneNamedStepAndNothingIsRecordedWithoutAChange) {
    ImageDocument doc;
    Heard heard(doc);
    EXPECT_TRUE(doc.enterCell(0, ChannelColumn::RxFrequency, "446", kEnglishPoint).done());
    EXPECT_EQ(doc.history().count(), 1);
    EXPECT_EQ(doc.history().undoName(Language::English), "Rx Frequency");
    EXPECT_EQ(heard.changed, 1);
    EXPECT_TRUE(doc.isModified());

    // Entering what is there already is no step.
    EXPECT_EQ(doc.enterCell(0, ChannelColumn::RxFrequency, "446.00000", kEnglishPoint).status,
              EditStatus::Unchanged);
    EXPECT_EQ(doc.takeBack(doc.copy(kEnglishPoint), Word::TuningStep).status,
              EditStatus::Unchanged);
    EXPECT_EQ(doc.history().count(), 1);
    EXPECT_EQ(heard.changed, 1);

    EXPECT_TRUE(doc.undo().done());
    EXPECT_EQ(doc.image(), FreshImage());
    EXPECT_FALSE(doc.isModified());  // back where the file stood
    EXPECT_TRUE(doc.redo().done());
    EXPECT_EQ(doc.image().at(0, 3), 0x44);
    EXPECT_EQ(heard.changed, 3);
    EXPECT_EQ(doc.redo().status, EditStatus::Unchanged);  // nothing left to redo
}

// The clean point is the saved image itself: any byte away from it is a change, and coming back
// to it by any way is none.
TEST(ImageDocument, AnySingleByteCountsAsAChange) {
    ImageDocument doc;
    for (int address : {0, 16 * 129 + 3, 8191}) {
        const std::uint8_t was = doc.image().bytes()[static_cast<std::size_t>(address)];
        doc.takeBack(WithByte(doc, address, was ^ 1), Word::TuningStep);
        EXPECT_TRUE(doc.isModified()) << address;
        doc.takeBack(WithByte(doc, address, was), Word::TuningStep);
        EXPECT_FALSE(doc.isModified()) << address;
    }
    EXPECT_EQ(doc.history().count(), 6);
}

TEST(ImageDocument, ALockedDocumentTakesNoEditAndKeepsItsHistory) {
    ImageDocument doc;
    Heard heard(doc);
    doc.enterCell(0, ChannelColumn::RxFrequency, "446", kEnglishPoint);
    doc.enterCell(1, ChannelColumn::RxFrequency, "447", kEnglishPoint);
    doc.undo();
    const MemoryImage before = doc.image();
    doc.setLocked(true);
    EXPECT_EQ(heard.lock, 1);
    EXPECT_EQ(doc.enterCell(2, ChannelColumn::RxFrequency, "448", kEnglishPoint).status,
              EditStatus::Locked);
    EXPECT_EQ(doc.takeBack(WithByte(doc, 5, 1), Word::TuningStep).status, EditStatus::Locked);
    EXPECT_EQ(doc.chooseSetting(2, 7).status, EditStatus::Locked);
    EXPECT_EQ(doc.undo().status, EditStatus::Locked);
    EXPECT_EQ(doc.redo().status, EditStatus::Locked);
    EXPECT_EQ(doc.image(), before);
    EXPECT_EQ(doc.history().index(), 1);
    EXPECT_EQ(doc.history().count(), 2);
    doc.setLocked(false);
    EXPECT_TRUE(doc.redo().done());
    EXPECT_EQ(doc.image().at(1, 3), 0x44);
}

// Bytes changed outside a step (a write's marker) or by a later step stay when an earlier step
// is undone and redone: a step puts back only the bytes it changed itself.
TEST(ImageDocument, UndoingAStepPutsBackOnlyItsOwnBytes) {
    ImageDocument doc;
    ImageCopy first = doc.copy(kEnglishPoint);
    Fill(first.image, 0, 0x11);
    doc.takeBack(first, Word::TuningStep);
    EXPECT_TRUE(doc.markWrite());
    EXPECT_FALSE(doc.markWrite());  // marked already
    ImageCopy second = doc.copy(kEnglishPoint);
    Fill(second.image, 49, 0x22);
    doc.takeBack(second, Word::EmbeddedMessage);
    EXPECT_EQ(doc.history().count(), 2);  // the marker is no step

    doc.undo();
    doc.undo();
    EXPECT_EQ(doc.image().at(0, 0), 0xFF);
    EXPECT_EQ(doc.image().at(49, 0), 0xFF);
    EXPECT_EQ(doc.image().at(148, WriteMarkerByte), WriteMarker);
    doc.redo();
    EXPECT_EQ(doc.image().at(0, 5), 0x11);
    EXPECT_EQ(doc.image().at(49, 0), 0xFF);
    EXPECT_EQ(doc.image().at(148, WriteMarkerByte), WriteMarker);
    doc.redo();
    EXPECT_EQ(doc.image().at(49, 15), 0x22);
}

TEST(ImageDocument, TheWriteMarkerIsTakenUnderTheLockAndIsAChangeToSave) {
    ImageDocument doc;
    doc.setLocked(true);
    EXPECT_TRUE(doc.markWrite());
    EXPECT_EQ(doc.image().at(148, WriteMarkerByte), WriteMarker);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.history().count(), 0);
}

TEST(ImageDocument, ChangedRunsHoldOnlyTheBytesThatDiffer) {
    MemoryImage before, after;
    after.at(0, 3) = 1;
    after.at(0, 4) = 2;
    after.at(200, 0) = 3;
    const auto runs = ChangedRuns(before, after);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].offset, 3);
    EXPECT_EQ(runs[0].before, (std::vector<std::uint8_t>{0xFF, 0xFF}));
    EXPECT_EQ(runs[0].after, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(runs[1].offset, 200 * 16);
    EXPECT_TRUE(ChangedRuns(before, before).empty());
    MemoryImage back = after;
    PutRuns(back, runs, false);
    EXPECT_EQ(back, before);
}

// The tuning window's limits move the band and row 130 together; an undo puts both back.
TEST(ImageDocument, AStepThatMovesTheBandTakesTheBandBackWithTheBytes) {
    ImageDocument doc;
    const MemoryImage imageBefore = doc.image();
    const BandState bandBefore = doc.band();
    ImageCopy copy = doc.copy(kEnglishPoint);
    SetBandLimits(copy.band, copy.image, 136, 174);
    EXPECT_TRUE(doc.takeBack(copy, Word::TuningStep).done());
    EXPECT_EQ(doc.band().BandLow, 136);
    doc.undo();
    EXPECT_EQ(doc.image(), imageBefore);
    EXPECT_EQ(doc.band(), bandBefore);
    doc.redo();
    EXPECT_EQ(doc.band().BandHigh, 174);
    EXPECT_EQ(doc.image().at(130, 6), 0x13);
}

// The Edit menu's items name the step in the language asked for, whichever was in force when the
// step was made.
TEST(ImageDocument, UndoAndRedoTextsInBothLanguages) {
    ImageDocument doc;
    const struct {
        Language language;
        const char *undo, *redo, *bareUndo;
    } cases[] = {
        {Language::English, "&Undo Channel plan Club", "&Redo Set Power", "&Undo"},
        {Language::Chinese, "撤销(&U) 信道方案 Club", "重做(&R) 设置功率", "撤销(&U)"},
    };
    EXPECT_EQ(doc.history().undoText(Language::English), "&Undo");
    EXPECT_EQ(doc.history().redoText(Language::Chinese), "重做(&R)");
    doc.placePlan("Location,Frequency\n1,446.1\n", "Club", 0, 128);
    const int chosen[] = {0};
    doc.setFor(chosen, {ChannelFieldChoice::Field::Power, 0}, '.');
    doc.undo();
    for (const auto& c : cases) {
        EXPECT_EQ(doc.history().undoText(c.language), c.undo);
        EXPECT_EQ(doc.history().redoText(c.language), c.redo);
    }
    doc.undo();
    for (const auto& c : cases) EXPECT_EQ(doc.history().undoText(c.language), c.bareUndo);
}

// A function setting chosen in the panel and the model's channel count are steps like any other.
TEST(ImageDocument, SettingsAndTheModelAreStepsOfTheirOwn) {
    ImageDocument doc;
    const MemoryImage before = doc.image();
    EXPECT_TRUE(doc.chooseSetting(2, 7).done());
    EXPECT_EQ(doc.image().at(rows::FunctionSettings, 2), 7);
    EXPECT_EQ(doc.history().undoName(Language::English), "Squelch Level");
    EXPECT_EQ(doc.chooseSetting(2, 7).status, EditStatus::Unchanged);
    EXPECT_EQ(doc.chooseSetting(13, 0).status, EditStatus::Refused);
    EXPECT_TRUE(doc.chooseModel(ModelT54).done());
    EXPECT_EQ(doc.image().at(rows::ModelInfo, model_info::ChannelCount), 0x10);
    EXPECT_EQ(doc.history().undoName(Language::Chinese), "机型");
    EXPECT_EQ(doc.history().count(), 2);
    doc.undo();
    doc.undo();
    EXPECT_EQ(doc.image(), before);
}

TEST(ImageDocument, ANewStepDropsTheStepsUndone) {
    ImageDocument doc;
    doc.enterCell(0, ChannelColumn::RxFrequency, "446", kEnglishPoint);
    doc.enterCell(1, ChannelColumn::RxFrequency, "447", kEnglishPoint);
    doc.undo();
    EXPECT_TRUE(doc.history().canRedo());
    doc.enterCell(2, ChannelColumn::RxFrequency, "448", kEnglishPoint);
    EXPECT_FALSE(doc.history().canRedo());
    EXPECT_EQ(doc.history().count(), 2);
    doc.undo();
    doc.undo();
    EXPECT_EQ(doc.image(), FreshImage());
}

}  // namespace
}  // namespace velquor
