// SPDX-License-Identifier: GPL-3.0-or-later
// The document: edits as undo steps of their own bytes, new starting points, the modified state.

#include "document/document.h"

#include <gtest/gtest.h>

#include <QUndoStack>

#include "image/program_state.h"

namespace velquor {
namespace {

// Counts the document's announcements.
struct Signals {
    // The changed count covers edits, undos and redos alike, while replaced counts new starting
    // points.
    int changed = 0, replaced = 0;
    // The connected lambdas hold this object's address, so it counts in place and a copy of it
    // would stay still. Announcements made before it is built are not counted, so build it ahead
    // of the calls under test.
    explicit Signals(Document& doc) {
        QObject::connect(&doc, &Document::changed, [this] { ++changed; });
        QObject::connect(&doc, &Document::replaced, [this] { ++replaced; });
    }
};

// Writes one value over a whole row, so a check of column 5 or 15 shows that the full row came
// back and not just its first byte.
void Fill(MemoryImage& image, int row, std::uint8_t value) {
    for (int c = 0; c < MemoryImage::RowBytes; ++c) image.at(row, c) = value;
}

TEST(Document, AFreshStartHasNothingToSaveAndNoFile) {
    Document doc;
    EXPECT_EQ(doc.image(), FreshImage());
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.hasPath());
    // A document has a band in force before any file is loaded: 400 to 480, the limits that belong
    // to the fresh image.
    EXPECT_EQ(doc.band().BandLow, 400);
    EXPECT_EQ(doc.band().BandHigh, 480);
    EXPECT_EQ(doc.history().count(), 0);
}

TEST(Document, AnEditIsOneNamedStepAndNothingIsRecordedWithoutAChange) {
    Document doc;
    Signals seen(doc);
    // The result tells whether a byte came out different; here byte 0 goes from the erased 0xFF to
    // 0x25.
    EXPECT_TRUE(doc.edit("Rx Frequency", [](MemoryImage& image) { image.at(0, 0) = 0x25; }));
    EXPECT_EQ(doc.history().count(), 1);
    EXPECT_EQ(doc.history().undoText(), "Rx Frequency");
    EXPECT_EQ(seen.changed, 1);
    EXPECT_TRUE(doc.isModified());

    // Writing what is there already, or nothing at all, is no step.
    EXPECT_FALSE(doc.edit("same", [](MemoryImage& image) { image.at(0, 0) = 0x25; }));
    EXPECT_FALSE(doc.edit("none", [](MemoryImage&) {}));
    EXPECT_EQ(doc.history().count(), 1);
    EXPECT_EQ(seen.changed, 1);

    doc.history().undo();
    EXPECT_EQ(doc.image(), FreshImage());
    EXPECT_FALSE(doc.isModified());  // back where the file stood
    doc.history().redo();
    EXPECT_EQ(doc.image().at(0, 0), 0x25);
    // One announcement from the edit, one from the undo and one from the redo; the two edits
    // without effect added none.
    EXPECT_EQ(seen.changed, 3);
}

TEST(Document, AnySingleByteCountsAsAChange) {
    Document doc;
    // The first byte, one in the middle (address 2067, which is row 129, column 3) and the last of
    // the 512 rows of 16 bytes.
    for (int address : {0, 16 * 129 + 3, 8191}) {
        const auto flip = [address](MemoryImage& image) {
            // Flipping one bit twice gives the old value whatever it was, so the same function
            // serves as the change and as its reverse.
            image.bytes()[static_cast<std::size_t>(address)] ^= 1;
        };
        doc.edit("flip", flip);
        EXPECT_TRUE(doc.isModified()) << address;
        doc.edit("flip back", flip);
        // The way back is a second edit, not an undo, so the modified state has to follow the
        // bytes of the image and not the position in the history.
        EXPECT_FALSE(doc.isModified()) << address;
    }
}

TEST(Document, ALockedDocumentTakesNoEdit) {
    Document doc;
    doc.setLocked(true);
    EXPECT_FALSE(doc.edit("x", [](MemoryImage& image) { image.at(0, 0) = 0x25; }));
    EXPECT_EQ(doc.image(), FreshImage());
    EXPECT_EQ(doc.history().count(), 0);
    doc.setLocked(false);
    // The same edit goes through once unlocked, which shows that the lock refused it and not its
    // content.
    EXPECT_TRUE(doc.edit("x", [](MemoryImage& image) { image.at(0, 0) = 0x25; }));
}

// Bytes changed outside a step (a write's marker) or by a later step stay when an earlier step
// is undone and redone: a step puts back only the bytes it changed itself.
TEST(Document, UndoingAStepPutsBackOnlyItsOwnBytes) {
    Document doc;
    doc.edit("channel 1", [](MemoryImage& image) { Fill(image, 0, 0x11); });
    // The marker is written between the two steps, so neither holds it. A step that kept a whole
    // image would fail here: the picture from before channel 1 has no 0x55 in it, and undoing
    // would wipe the marker.
    doc.amend([](MemoryImage& image) { image.at(148, 8) = 0x55; });
    doc.edit("channel 50", [](MemoryImage& image) { Fill(image, 49, 0x22); });
    EXPECT_EQ(doc.history().count(), 2);  // the marker is no step

    doc.history().undo();
    doc.history().undo();
    EXPECT_EQ(doc.image().at(0, 0), 0xFF);
    EXPECT_EQ(doc.image().at(49, 0), 0xFF);
    EXPECT_EQ(doc.image().at(148, 8), 0x55);
    // Redoing the first step must bring back row 0 alone; row 49 waits for the second redo.
    doc.history().redo();
    EXPECT_EQ(doc.image().at(0, 5), 0x11);
    EXPECT_EQ(doc.image().at(49, 0), 0xFF);
    EXPECT_EQ(doc.image().at(148, 8), 0x55);
    doc.history().redo();
    EXPECT_EQ(doc.image().at(49, 15), 0x22);
}

TEST(Document, ChangedRunsHoldOnlyTheBytesThatDiffer) {
    // Images built this way hold 0xFF where nothing was written, which is why the expected old
    // bytes below are 0xFF.
    MemoryImage before, after;
    after.at(0, 3) = 1;
    after.at(0, 4) = 2;
    after.at(200, 0) = 3;
    // Bytes 3 and 4 are neighbours and share one run; the byte in row 200 starts another. Offsets
    // count from the start of the image, so row 200, column 0 is 200 * 16 = 3200.
    const auto runs = ChangedRuns(before, after);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].offset, 3);
    EXPECT_EQ(runs[0].before, (std::vector<std::uint8_t>{0xFF, 0xFF}));
    EXPECT_EQ(runs[0].after, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(runs[1].offset, 200 * 16);
    EXPECT_TRUE(ChangedRuns(before, before).empty());
}

// The tuning window's limits move the band and row 130 together; an undo puts both back.
TEST(Document, AStepThatMovesTheBandTakesTheBandBackWithTheBytes) {
    Document doc;
    const MemoryImage imageBefore = doc.image();
    const BandState bandBefore = doc.band();
    // Both the image and the band are handed to the function, so one step can record the two
    // together; undoing the bytes alone would leave the band at limits that row 130 no longer
    // holds.
    EXPECT_TRUE(doc.editWithBand("limits", [](MemoryImage& image, BandState& band) {
        SetBandLimits(band, image, 136, 174);
    }));
    EXPECT_EQ(doc.band().BandLow, 136);
    doc.history().undo();
    EXPECT_EQ(doc.image(), imageBefore);
    EXPECT_EQ(doc.band(), bandBefore);
    doc.history().redo();
    EXPECT_EQ(doc.band().BandHigh, 174);
    // 136 is stored as the digits 13 60, so the first of its two bytes reads 0x13.
    EXPECT_EQ(doc.image().at(130, 6), 0x13);
}

TEST(Document, ANewStartingPointClearsTheHistory) {
    const struct {
        const char* name;
        Document::Start start;
        bool modified;
    } cases[] = {{"opened, new or a band change", Document::Start::Saved, false},
                 {"read from a radio", Document::Start::Unsaved, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        Signals seen(doc);
        // Gives the new start something to clear: a step in the history and a modified state that
        // must not carry over.
        doc.edit("x", [](MemoryImage& image) { image.at(0, 0) = 0x25; });
        MemoryImage other;
        other.at(1, 1) = 7;
        doc.replace(other, BandOfLoadedImage(other), c.start);
        EXPECT_EQ(doc.image(), other);
        EXPECT_EQ(doc.history().count(), 0);
        EXPECT_FALSE(doc.history().canUndo());
        // The state comes from the start value alone: Saved takes the new image as the clean one,
        // and Unsaved counts as modified though the history is empty.
        EXPECT_EQ(doc.isModified(), c.modified);
        EXPECT_EQ(seen.replaced, 1);
    }
}

TEST(Document, PathAndModifiedStateFollowSavesAndReads) {
    Document doc;
    doc.edit("x", [](MemoryImage& image) { image.at(0, 0) = 0x25; });
    // Saving makes the present bytes the clean state but keeps the history, so the undo below
    // still has a step to take back.
    doc.markSaved("/tmp/a.tw");
    EXPECT_EQ(doc.path(), "/tmp/a.tw");
    EXPECT_FALSE(doc.isModified());
    doc.history().undo();  // away from what the file holds, and back
    EXPECT_TRUE(doc.isModified());
    doc.history().redo();
    EXPECT_FALSE(doc.isModified());

    // A read belongs to no file: nothing is saved until the user says where.
    doc.replace(FreshImage(), BandOfLoadedImage(FreshImage()), Document::Start::Unsaved);
    // Dropping the path must not make the unsaved image count as saved.
    doc.forgetPath();
    EXPECT_FALSE(doc.hasPath());
    EXPECT_TRUE(doc.isModified());
}

TEST(Document, TheBandOfALoadedImage) {
    const struct {
        // Two bytes for the lower limit, then two for the upper, with the decimal digits in the
        // hex digits: 0x35 0x00 reads 3500 in tenths, so 350.
        std::array<std::uint8_t, 4> bytes;
        int index;
        bool custom;
    } cases[] = {
        {{0x40, 0x00, 0x48, 0x00}, 0, false},
        {{0x13, 0x60, 0x17, 0x40}, 1, false},
        {{0x35, 0x00, 0x39, 0x00}, CustomBandIndex, true},
    };
    for (const auto& c : cases) {
        MemoryImage image = FreshImage();
        // The limits sit in row 130, columns 6 to 9.
        for (int k = 0; k < 4; ++k) image.at(130, 6 + k) = c.bytes[k];
        const LoadedBand loaded = BandOfLoadedImage(image);
        EXPECT_EQ(loaded.band.ConfirmedBandIndex, c.index);
        // 400 to 480 and 136 to 174 are found as bands 0 and 1. 350 to 390 matches neither and
        // gets the custom index, and then the limits are returned as well, since the index alone
        // would lose them.
        EXPECT_EQ(loaded.custom.has_value(), c.custom);
        if (c.custom) {
            EXPECT_EQ(*loaded.custom, (CustomBand{350, 390}));
        }
    }
}

}  // namespace
}  // namespace velquor
