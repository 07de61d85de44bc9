// SPDX-License-Identifier: GPL-3.0-or-later
// New starting points of the document (New, Open, a read, a band change): the image and band
// replaced, the history cleared, the path and the modified state as each leaves them.

#include <gtest/gtest.h>

#include <array>

#include "document/image_document.h"
#include "image/program_state.h"
#include "tests/document/document_test_support.h"

namespace velquor {
namespace {

using testing::Heard;
using testing::kEnglishPoint;

TEST(DocumentStart, ANewStartingPointClearsTheHistory) {
    const struct {
        const char* name;
        ImageDocument::Start start;
        bool modified;
    } cases[] = {{"opened, new or a band change", ImageDocument::Start::Saved, false},
                 {"read from a radio", ImageDocument::Start::Unsaved, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageDocument doc;
        Heard heard(doc);
        doc.enterCell(0, ChannelColumn::RxFrequency, "446", kEnglishPoint);
        MemoryImage other;
        other.at(1, 1) = 7;
        doc.replace(other, BandOfLoadedImage(other), c.start);
        EXPECT_EQ(doc.image(), other);
        EXPECT_EQ(doc.history().count(), 0);
        EXPECT_FALSE(doc.history().canUndo());
        EXPECT_EQ(doc.isModified(), c.modified);
        EXPECT_EQ(heard.replaced, 1);
        EXPECT_EQ(heard.changed, 2);  // the edit, then the new start
    }
}

TEST(DocumentStart, PathAndModifiedStateFollowOpensSavesAndReads) {
    ImageDocument doc;
    MemoryImage file = FreshImage();
    file.at(3, 0) = 0x25;
    doc.loadFile(file, "/tmp/a.tw");
    EXPECT_EQ(doc.path(), "/tmp/a.tw");
    EXPECT_FALSE(doc.isModified());
    doc.enterCell(0, ChannelColumn::RxFrequency, "446", kEnglishPoint);
    doc.markSaved("/tmp/b.tw");
    EXPECT_EQ(doc.path(), "/tmp/b.tw");
    EXPECT_FALSE(doc.isModified());
    doc.undo();  // away from what the file holds, and back
    EXPECT_TRUE(doc.isModified());
    doc.redo();
    EXPECT_FALSE(doc.isModified());

    // A read belongs to no file: nothing is saved until the user says where.
    doc.loadRead(file);
    EXPECT_FALSE(doc.hasPath());
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.history().count(), 0);
    doc.forgetPath();
    EXPECT_TRUE(doc.isModified());
}

TEST(DocumentStart, NewErasesOnlyTheChannels) {
    ImageDocument doc;
    testing::StartWithChannels(doc, {{0, "446"}, {127, "447"}});
    doc.chooseSetting(2, 7);
    MemoryImage expected = doc.image();
    ClearChannels(expected);
    doc.newFile();
    EXPECT_EQ(doc.image(), expected);
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.history().count(), 0);
}

TEST(DocumentStart, TheBandOfALoadedImage) {
    const struct {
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
        for (int k = 0; k < 4; ++k) image.at(130, 6 + k) = c.bytes[k];
        const LoadedBand loaded = BandOfLoadedImage(image);
        EXPECT_EQ(loaded.band.ConfirmedBandIndex, c.index);
        EXPECT_EQ(loaded.custom.has_value(), c.custom);
        if (c.custom) {
            EXPECT_EQ(*loaded.custom, (CustomBand{350, 390}));
        }
        // Opening it puts that band in force, and a custom band stays on offer.
        ImageDocument doc;
        doc.loadFile(image, "x.tw");
        EXPECT_EQ(doc.band(), loaded.band);
        EXPECT_EQ(doc.customBand().has_value(), c.custom);
    }
}

// A band change is a new starting point: its limits go into row 130, the old band's channels go,
// and nothing before it can be undone into the new band.
TEST(DocumentStart, ABandChangeStartsAnewInTheNewBand) {
    ImageDocument doc;
    Heard heard(doc);
    doc.enterCell(0, ChannelColumn::RxFrequency, "446", kEnglishPoint);
    doc.chooseSetting(2, 7);
    EXPECT_EQ(doc.changeBand(0).status, EditStatus::Unchanged);  // the band in force
    EXPECT_TRUE(doc.changeBand(1).done());
    EXPECT_EQ(heard.replaced, 1);
    EXPECT_EQ(doc.band().ConfirmedBandIndex, 1);
    EXPECT_EQ(doc.band().BandLow, 136);
    EXPECT_EQ(doc.image().at(130, 6), 0x13);
    EXPECT_EQ(doc.image().at(130, 8), 0x17);
    EXPECT_FALSE(ReadChannel(doc.image(), 0).has_value());
    EXPECT_EQ(doc.image().at(128, 2), 7);  // the settings stay
    EXPECT_FALSE(doc.history().canUndo());
    EXPECT_EQ(doc.undo().status, EditStatus::Unchanged);
    EXPECT_EQ(doc.band().BandLow, 136);

    // The custom item brings back the limits a load found; under the lock no band changes.
    MemoryImage custom = FreshImage();
    custom.at(130, 6) = 0x35;
    custom.at(130, 8) = 0x39;
    doc.loadFile(custom, "c.tw");
    doc.changeBand(0);
    EXPECT_TRUE(doc.changeBand(CustomBandIndex).done());
    EXPECT_EQ(doc.band().BandLow, 350);
    EXPECT_EQ(doc.band().BandHigh, 390);
    doc.setLocked(true);
    EXPECT_EQ(doc.changeBand(2).status, EditStatus::Locked);
    EXPECT_EQ(doc.band().ConfirmedBandIndex, CustomBandIndex);
    EXPECT_EQ(doc.changeBand(9).status, EditStatus::Refused);
}

}  // namespace
}  // namespace velquor
