// SPDX-License-Identifier: GPL-3.0-or-later
// The document's operations on the channel table: a cell entered by its text or list item, set
// for selected channels, sort, close gaps, fill a series, delete, insert, move, paste. Each is one
// step that undoes and redoes whole, says what it adjusted or why it refused, and is refused under
// the lock.

#include <gtest/gtest.h>

#include <functional>

#include "document/image_document.h"
#include "tests/document/document_test_support.h"

namespace velquor {
namespace {

using testing::kEnglishPoint;
using testing::StartWithChannels;
using Field = ChannelFieldChoice::Field;

// Runs edits on small channel tables and compares the channels' texts, the whole memory image and
// the length of the undo history. Most tests save the image, call one operation, check the texts,
// then let a shared helper undo and redo the step. That helper leaves the step applied, so a test
// that needs the earlier table undoes once more. Refused and unchanged edits are checked against
// the saved image instead. Channel arguments count from 0, while notes and messages count from 1.
std::string Texts(const ImageDocument& doc, int n) {
    const ChannelTexts t = RenderChannel(ReadChannel(doc.image(), n), kEnglishPoint);
    // An empty channel comes out as seven bars with nothing between them. The receive frequency
    // fills the first nine characters, as in 446.00000, which is why tests that care only for it
    // compare substr(0, 9).
    return t.rxFreq + "|" + t.rxTone + "|" + t.txFreq + "|" + t.txTone + "|" + t.power + "|" +
           t.busyLock + "|" + t.bandwidth + "|" + t.scanAdd;
}

// After a step: undo gives the image before, redo the image after, each as one step.
void ExpectOneStep(ImageDocument& doc, const MemoryImage& before, const std::string& name) {
    // The result must be saved before the undo, or there would be nothing to compare the redo
    // with.
    const MemoryImage after = doc.image();
    EXPECT_EQ(doc.history().undoName(Language::English), name);
    // A failed ASSERT returns from this helper only; the test that called it goes on.
    ASSERT_TRUE(doc.undo().done());
    EXPECT_EQ(doc.image(), before);
    ASSERT_TRUE(doc.redo().done());
    EXPECT_EQ(doc.image(), after);
}

// Channel 0 as the cell test sets it up. Cases that must leave that channel alone expect this text
// back.
constexpr const char* kUsed = "446.00000|None|446.00000|None|Hight|Off|Wide|Yes";
struct CellCase {
    const char* name;
    int channel;  // channel 0 is in use (446 MHz), channel 1 only receives, 2 is empty
    ChannelColumn column;
    // For list columns this must be a whole number, since the test passes it through std::stoi.
    const char* text;  // the typed text, or the item for a list column
    EditStatus status;
    const char* after;  // the channel's texts afterwards
    // Set for a frequency moved into the band, as 700.5 to 480. A tone clamped from 300 to 254.1
    // and a frequency put on the raster leave it false.
    bool outOfRange;
};
// Each row runs on a fresh document, so their order does not matter. Entering a receive frequency
// acts differently by channel: an empty one also gets the same transmit frequency and the
// defaults, while one in use keeps its transmit side, so 446.0087 on channel 0 gives 446.00625 to
// receive and leaves 446.00000 to transmit.
const CellCase kCellCases[] = {
    {"a new channel's defaults", 2, ChannelColumn::RxFrequency, "446.0125", EditStatus::Done,
     "446.01250|None|446.01250|None|Hight|Off|Wide|Yes", false},
    {"clamped into the band", 2, ChannelColumn::RxFrequency, "700.5", EditStatus::Done,
     "480.00000|None|480.00000|None|Hight|Off|Wide|Yes", true},
    {"put on the raster, the rest kept", 0, ChannelColumn::RxFrequency, "446.0087",
     EditStatus::Done, "446.00625|None|446.00000|None|Hight|Off|Wide|Yes", false},
    {"emptied", 0, ChannelColumn::RxFrequency, "", EditStatus::Done, "|||||||", false},
    {"receive only", 0, ChannelColumn::TxFrequency, "", EditStatus::Done,
     "446.00000|None|||Hight|Off|Wide|Yes", false},
    {"an empty channel has no Tx cell", 2, ChannelColumn::TxFrequency, "446", EditStatus::Refused,
     "|||||||", false},
    {"a tone clamped", 0, ChannelColumn::RxTone, "300", EditStatus::Done,
     "446.00000|254.1|446.00000|None|Hight|Off|Wide|Yes", false},
    {"a DCS code", 0, ChannelColumn::TxTone, "D23", EditStatus::Done,
     "446.00000|None|446.00000|D023N|Hight|Off|Wide|Yes", false},
    {"a tone that is no number", 0, ChannelColumn::RxTone, "6x", EditStatus::Refused, kUsed, false},
    {"the tone shown already", 0, ChannelColumn::RxTone, "None", EditStatus::Unchanged, kUsed,
     false},
    {"no Tx tone without Tx", 1, ChannelColumn::TxTone, "67", EditStatus::Refused,
     "447.00000|None|||Hight|Off|Wide|Yes", false},
    {"a list item", 0, ChannelColumn::Power, "0", EditStatus::Done,
     "446.00000|None|446.00000|None|Low|Off|Wide|Yes", false},
    {"the item shown already", 0, ChannelColumn::ScanAdd, "1", EditStatus::Unchanged, kUsed, false},
    {"no such item", 0, ChannelColumn::Bandwidth, "2", EditStatus::Refused, kUsed, false},
    {"no list on an empty channel", 2, ChannelColumn::BusyLock, "1", EditStatus::Refused, "|||||||",
     false},
    {"the number takes nothing", 0, ChannelColumn::Number, "5", EditStatus::Refused, kUsed, false},
};

TEST(CellEntry, ByTheGridsTextAndListItems) {
    for (const CellCase& c : kCellCases) {
        SCOPED_TRACE(c.name);
        ImageDocument doc;
        StartWithChannels(doc, {{0, "446"}, {1, "447"}});
        // Clearing the transmit frequency makes channel 1 receive only. This is a step of its own,
        // so the image and the step count are taken after it.
        doc.enterCell(1, ChannelColumn::TxFrequency, "", kEnglishPoint);
        const MemoryImage before = doc.image();
        const int steps = doc.history().count();
        // Relies on the order of the enum: Power and the columns after it are lists, those before
        // it take text. The Number column therefore goes through enterCell, which refuses it.
        const bool list = c.column >= ChannelColumn::Power;
        const CellEntry entry =
            list ? doc.chooseListItem(c.channel, c.column, std::stoi(c.text), Language::English)
                 : doc.enterCell(c.channel, c.column, c.text, kEnglishPoint);
        EXPECT_EQ(entry.status, c.status);
        EXPECT_EQ(entry.outOfRange, c.outOfRange);
        // Checked for refused entries too, so a case that fails must still state what the channel
        // holds.
        EXPECT_EQ(Texts(doc, c.channel), c.after);
        if (c.status == EditStatus::Done) {
            // The undo name is the header of the edited column, so it is looked up rather than
            // written into each case.
            ExpectOneStep(
                doc, before,
                std::string(ChannelColumnHeader(ColumnIndex(c.column), Language::English)));
        } else {
            EXPECT_EQ(doc.image(), before);
            // An entry that is refused or changes nothing must not add a step, or the user would
            // have an undo that does nothing.
            EXPECT_EQ(doc.history().count(), steps);
        }
    }
}

TEST(CellEntry, TheCellsThatTakeAnEntryAndWhereOneStarts) {
    ImageDocument doc;
    StartWithChannels(doc, {{0, "446"}, {1, "447"}});
    doc.enterCell(1, ChannelColumn::TxFrequency, "", kEnglishPoint);
    // One string for each channel, one digit for each column from Number on. Channel 0 takes all
    // but the number, channel 1 also lacks the Tx tone because it has no transmit frequency, and
    // empty channel 2 takes only a receive frequency.
    const std::string expected[] = {"011111111", "011101111", "010000000"};
    for (int n = 0; n < 3; ++n) {
        std::string takes;
        for (int c = 0; c <= 8; ++c)
            takes += CellTakesEntry(doc.image(), n, static_cast<ChannelColumn>(c)) ? '1' : '0';
        EXPECT_EQ(takes, expected[n]) << n;
    }
    // Positions run from 0 to 127, so 128 is the first one past the table and gets a plain no.
    EXPECT_FALSE(CellTakesEntry(doc.image(), 128, ChannelColumn::RxFrequency));
    // Where an entry asked for a cell starts.
    EXPECT_EQ(EntryColumn(doc.image(), 0, ChannelColumn::TxTone), ChannelColumn::TxTone);
    // A tone needs a transmit frequency first, so the entry starts there. On the empty channel
    // below, it starts at the receive frequency for the same reason.
    EXPECT_EQ(EntryColumn(doc.image(), 1, ChannelColumn::TxTone), ChannelColumn::TxFrequency);
    EXPECT_EQ(EntryColumn(doc.image(), 1, ChannelColumn::Power), ChannelColumn::Power);
    EXPECT_EQ(EntryColumn(doc.image(), 2, ChannelColumn::ScanAdd), ChannelColumn::RxFrequency);
}

TEST(SetForSelected, SetsUsedChannelsAndNotesWhatItAdjusted) {
    ImageDocument doc;
    StartWithChannels(doc, {{0, "446"}, {1, "478"}, {3, "450"}});
    doc.enterCell(3, ChannelColumn::TxFrequency, "", kEnglishPoint);
    // The choice mixes two normal channels, an empty one (2) and one that only receives (3), so a
    // single call meets all three kinds.
    const std::vector<int> chosen{0, 1, 2, 3};
    MemoryImage before = doc.image();

    // The number is the item's position in the list: item 0 of Power is Low.
    ChannelEdit edit = doc.setFor(chosen, {Field::Power, 0}, '.');
    EXPECT_TRUE(edit.done());
    EXPECT_TRUE(edit.notes.empty());
    EXPECT_EQ(Texts(doc, 1), "478.00000|None|478.00000|None|Low|Off|Wide|Yes");
    EXPECT_FALSE(ReadChannel(doc.image(), 2));  // empty channels take no field
    ExpectOneStep(doc, before, "Set Power");

    // A transmit offset that leaves the band is clamped, and said for its channel.
    before = doc.image();
    // The offset is in MHz and counts from the receive frequency: 446 + 5 gives 451, while 478 + 5
    // gives 483 and stops at the band's end, 480. The edit still counts as done, with one note for
    // the clamped channel.
    edit = doc.setTxOffsetFor(std::vector<int>{0, 1}, "+5", '.');
    ASSERT_TRUE(edit.done());
    ASSERT_EQ(edit.notes.size(), 1u);
    EXPECT_EQ(ChannelEditNoteText(edit.notes[0], Language::English),
              "channel 2: Tx Frequency 483.00000 MHz is outside the band, set to 480.00000 MHz");
    EXPECT_EQ(Texts(doc, 0).substr(0, 24), "446.00000|None|451.00000");
    ExpectOneStep(doc, before, "Set Tx Frequency");

    // A tone typed once is adjusted once; a channel that only receives keeps its Tx tone.
    before = doc.image();
    // Neither channel can take a Tx tone: 2 is empty and 3 has no transmit frequency.
    const int receiveOnly[] = {2, 3};
    // The false selects the transmit tone; true would select the receive tone.
    edit = doc.setToneFor(receiveOnly, false, "300", kEnglishPoint);
    ASSERT_TRUE(edit.done() || edit.status == EditStatus::Unchanged);
    std::vector<std::string> said;
    for (const auto& line : ChannelEditNoteTexts(edit.notes, Language::English))
        said.push_back(line);
    // The note on the typed tone names no channel, since it holds for the whole choice. The empty
    // channel gets no note.
    EXPECT_EQ(said, (std::vector<std::string>{
                        "Tx tone 300 becomes the tone 254.1",
                        "channel 4: the channel only receives: its Tx tone stays as it was"}));
    EXPECT_EQ(doc.image(), before);
}

TEST(SetForSelected, Refusals) {
    ImageDocument doc;
    StartWithChannels(doc, {{0, "446"}});
    const MemoryImage before = doc.image();
    const std::vector<int> none, one{0};
    const struct {
        const char* name;
        // Held as a function so that the edit runs inside the loop, after the image to compare
        // with has been saved.
        std::function<ChannelEdit()> run;
        ChannelEdit::Refusal refusal;
        const char* said;
    } cases[] = {
        {"nothing chosen",
         [&] {
             return doc.setFor(none, {Field::Power, 0}, '.');
         },
         ChannelEdit::Refusal::NoChannelsChosen, "Choose channels by their number first."},
        {"a tone that cannot be read",
         [&] { return doc.setToneFor(one, true, "6x", kEnglishPoint); },
         ChannelEdit::Refusal::Unreadable, "\"6x\" cannot be read; nothing was changed."},
        {"an offset that cannot be read", [&] { return doc.setTxOffsetFor(one, "5 MHz", '.'); },
         ChannelEdit::Refusal::Unreadable, "\"5 MHz\" cannot be read; nothing was changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelEdit edit = c.run();
        EXPECT_EQ(edit.status, EditStatus::Refused);
        EXPECT_EQ(edit.refusal, c.refusal);
        // The message is made from the edit alone, so the edit has to carry the text that could
        // not be read.
        EXPECT_EQ(ChannelEditRefusalText(edit, Language::English), c.said);
        EXPECT_EQ(doc.image(), before);
        EXPECT_EQ(doc.history().count(), 0);
    }
}

TEST(ArrangeChannels, SortAndCloseGapsOfTheChosenOrOfAll) {
    ImageDocument doc;
    StartWithChannels(doc, {{0, "447"}, {2, "446"}, {5, "445"}});
    MemoryImage before = doc.image();
    // Sorting works within the chosen places: 447, empty, 446 becomes 446, 447, empty. Empty
    // channels go to the end of those places, and channel 5 keeps its own although 445 is lower.
    EXPECT_TRUE(doc.sortChannels(std::vector<int>{0, 1, 2}, 128).done());
    EXPECT_EQ(Texts(doc, 0).substr(0, 9), "446.00000");
    EXPECT_EQ(Texts(doc, 1).substr(0, 9), "447.00000");
    EXPECT_EQ(Texts(doc, 2), "|||||||");
    EXPECT_EQ(Texts(doc, 5).substr(0, 9), "445.00000");  // not chosen
    ExpectOneStep(doc, before, "Sort by frequency");

    before = doc.image();
    // An empty choice means the whole table here, unlike setFor and deleteChannels, which refuse
    // it. The 445 moves from place 5 to place 2, the first free one.
    EXPECT_TRUE(doc.closeGaps({}, 128).done());  // none chosen: the whole table
    EXPECT_EQ(Texts(doc, 2).substr(0, 9), "445.00000");
    EXPECT_EQ(Texts(doc, 5), "|||||||");
    ExpectOneStep(doc, before, "Close gaps");
    EXPECT_EQ(doc.closeGaps({}, 128).status, EditStatus::Unchanged);
}

TEST(FillSeries, FillsFromTheFirstChannelOrRefusesWhole) {
    ImageDocument doc;
    StartWithChannels(doc, {{10, "446.5"}});
    EXPECT_EQ(doc.seriesStart(10, ','), "446,50000");
    EXPECT_EQ(doc.seriesStart(11, '.'), "400.00000");  // an empty channel: the band's low end

    // The start is in MHz, the step in kHz, and three channels are wanted. The two empty texts are
    // the tones, which come out as None.
    SeriesRequest request{"446.00625", "12.5", 3, "", "", Power::Low, Bandwidth::Narrow};
    // From place 126 in a table of 128 only places 126 and 127 are left, so a series of three is
    // refused rather than cut short.
    ChannelEdit edit = doc.fillSeries(request, 126, 128, kEnglishPoint);
    EXPECT_EQ(edit.status, EditStatus::Refused);
    EXPECT_EQ(ChannelEditRefusalText(edit, Language::English),
              "Only 2 channels fit from channel 127 to the last channel; nothing was filled.");
    request.step = "abc";
    EXPECT_EQ(
        ChannelEditRefusalText(doc.fillSeries(request, 0, 128, kEnglishPoint), Language::English),
        "\"abc\" cannot be read; nothing was changed.");
    EXPECT_EQ(doc.history().count(), 0);

    const MemoryImage before = doc.image();
    request.start = "446";
    // The values are 446.00000, 446.00750 and 446.01500. The second becomes 446.00625, but the
    // third is still counted from the start: adding the step to the adjusted value would give
    // 446.01375.
    request.step = "7.5";  // the second channel falls off the raster: put on it, and said
    edit = doc.fillSeries(request, 10, 128, kEnglishPoint);
    ASSERT_TRUE(edit.done());
    // Place 10 was in use with 446.5 and is overwritten without a refusal.
    EXPECT_EQ(Texts(doc, 10), "446.00000|None|446.00000|None|Low|Off|Narrow|Yes");
    EXPECT_EQ(Texts(doc, 11).substr(0, 9), "446.00625");
    EXPECT_EQ(Texts(doc, 12).substr(0, 9), "446.01500");
    ASSERT_EQ(edit.notes.size(), 1u);
    EXPECT_EQ(edit.notes[0].kind, ChannelEditNote::Kind::PutOnRaster);
    // The note counts from 1, so this is place 11, the second channel of the series.
    EXPECT_EQ(edit.notes[0].channel, 12);
    ExpectOneStep(doc, before, "Fill a series");
}

TEST(RowOperations, DeleteInsertAndMoveWholeChannels) {
    ImageDocument doc;
    StartWithChannels(doc, {{0, "446"}, {1, "447"}, {2, "448"}});
    MemoryImage before = doc.image();
    // Deleting empties the channels where they stand; 447 stays at place 1 and does not move up.
    EXPECT_TRUE(doc.deleteChannels(std::vector<int>{0, 2}).done());
    EXPECT_EQ(Texts(doc, 0), "|||||||");
    EXPECT_EQ(Texts(doc, 1).substr(0, 9), "447.00000");
    ExpectOneStep(doc, before, "Delete");
    // The helper ended with a redo, so the deletion is taken back to give the next operation the
    // full table again.
    doc.undo();

    before = doc.image();
    // The new empty row takes place 1, which pushes 447 to place 2 and 448 to place 3.
    EXPECT_TRUE(doc.insertEmptyChannel(std::vector<int>{1}, 128).done());
    EXPECT_EQ(Texts(doc, 1), "|||||||");
    EXPECT_EQ(Texts(doc, 3).substr(0, 9), "448.00000");
    ExpectOneStep(doc, before, "Insert empty row");
    doc.undo();
    // Nothing below to make room for is no change; a used last channel would fall off the end.
    EXPECT_EQ(doc.insertEmptyChannel(std::vector<int>{5}, 128).status, EditStatus::Unchanged);
    // With a table length of 3, the last place is 2, which holds 448 and has nowhere to go.
    const ChannelEdit full = doc.insertEmptyChannel(std::vector<int>{1}, 3);
    EXPECT_EQ(ChannelEditRefusalText(full, Language::English),
              "The last channel is in use: empty it before inserting a row.");

    before = doc.image();
    // The two chosen channels go down by one and the channel they pass takes the place they free:
    // 446, 447, 448 becomes 448, 446, 447.
    EXPECT_TRUE(doc.moveChannels(std::vector<int>{0, 1}, 1, 128).done());
    EXPECT_EQ(Texts(doc, 0).substr(0, 9), "448.00000");
    EXPECT_EQ(Texts(doc, 2).substr(0, 9), "447.00000");
    ExpectOneStep(doc, before, "Move down");
    const ChannelEdit edge = doc.moveChannels(std::vector<int>{0}, -1, 128);
    // The first channel cannot go up. The refusal has its own reason, but its text is empty, so a
    // caller must not expect a message for every refusal.
    EXPECT_EQ(edge.refusal, ChannelEdit::Refusal::LeavesTable);
    EXPECT_TRUE(ChannelEditRefusalText(edge, Language::English).empty());  // passed over silently
    EXPECT_EQ(doc.deleteChannels({}).refusal, ChannelEdit::Refusal::NoChannelsChosen);
}

TEST(RowOperations, PasteIsWholeOrNothingAndCopyGivesItsText) {
    ImageDocument doc;
    StartWithChannels(doc, {{0, "446"}, {1, "447"}});
    const std::string copied = doc.copyChannels(std::vector<int>{0, 1}, kEnglishPoint);
    // Finding the text at position 0 means that the copy starts with a header line.
    EXPECT_EQ(copied.rfind("CH\tRx Frequency\t", 0), 0u);

    MemoryImage before = doc.image();
    // The copied header is not pasted as a channel, and the numbers 1 and 2 in the CH column do
    // not decide the target: the rows land from place 9 on.
    PasteOutcome pasted = doc.paste(copied, 9, 128, kEnglishPoint);
    ASSERT_TRUE(pasted.done());
    EXPECT_EQ(Texts(doc, 9), Texts(doc, 0));
    EXPECT_EQ(Texts(doc, 10), Texts(doc, 1));
    ExpectOneStep(doc, before, "Paste");

    before = doc.image();
    pasted = doc.paste("446\n447\n", 127, 128, kEnglishPoint);
    EXPECT_EQ(pasted.status, EditStatus::Refused);
    // Only the first of the two lines fits at place 127. The count says how many are left over,
    // and the line that would fit is not pasted either.
    EXPECT_EQ(pasted.pasted.overflow, 1);
    pasted = doc.paste("446\tNone\t446\tNone\tPotato\tOff\tWide\tYes\n", 20, 128, kEnglishPoint);
    EXPECT_EQ(pasted.status, EditStatus::Refused);
    // Lines count from 1. One unreadable cell, here the power, is enough to refuse the paste.
    EXPECT_EQ(pasted.pasted.badLine, 1);
    EXPECT_EQ(doc.image(), before);

    // A frequency clamped into the band is pasted and named by its line and channel.
    pasted = doc.paste("700.5\n", 40, 128, kEnglishPoint);
    ASSERT_TRUE(pasted.done());
    EXPECT_TRUE(pasted.pasted.rangeWarning);
    ASSERT_FALSE(pasted.pasted.adjustments.empty());
    // Place 40 is channel 41 in the report.
    EXPECT_EQ(pasted.pasted.adjustments[0].channel, 41);
}

// Under the lock every operation on the channel table says so and changes nothing.
TEST(ChannelOperations, EveryOneIsRefusedUnderTheLock) {
    ImageDocument doc;
    StartWithChannels(doc, {{0, "446"}, {1, "447"}});
    // The lock goes on after the channels are in place, because it would refuse the entries that
    // put them there.
    doc.setLocked(true);
    const MemoryImage before = doc.image();
    const std::vector<int> chosen{0, 1};
    const SeriesRequest series{"446", "12.5", 2, "", ""};
    // A new operation that changes the table or the settings belongs in this list. The lock has to
    // be checked before an operation's own reasons: insertEmptyChannel with a length of 2 finds
    // the last channel in use, yet must answer Locked and not Refused.
    const std::function<EditStatus()> operations[] = {
        [&] { return doc.enterCell(5, ChannelColumn::RxFrequency, "446", kEnglishPoint).status; },
        [&] { return doc.chooseListItem(0, ChannelColumn::Power, 0, Language::English).status; },
        [&] {
            return doc.setFor(chosen, {Field::Power, 0}, '.').status;
        },
        [&] { return doc.setToneFor(chosen, true, "67", kEnglishPoint).status; },
        [&] { return doc.setTxOffsetFor(chosen, "+5", '.').status; },
        [&] { return doc.sortChannels({}, 128).status; },
        [&] { return doc.closeGaps({}, 128).status; },
        [&] { return doc.fillSeries(series, 5, 128, kEnglishPoint).status; },
        [&] { return doc.deleteChannels(chosen).status; },
        [&] { return doc.insertEmptyChannel(chosen, 2).status; },
        [&] { return doc.moveChannels(chosen, 1, 128).status; },
        [&] { return doc.paste("446\n", 5, 128, kEnglishPoint).status; },
        [&] { return doc.importCsv("Location,Frequency\n1,446\n", false).status; },
        [&] { return doc.placePlan("Location,Frequency\n1,446\n", "P", 5, 128).status; },
        [&] { return doc.chooseSetting(0, 0).status; },
        [&] { return doc.chooseModel(1).status; },
    };
    for (std::size_t k = 0; k < std::size(operations); ++k) {
        EXPECT_EQ(operations[k](), EditStatus::Locked) << k;
        // The operations share one document, so the image is compared after each call and the
        // index names the one that changed it.
        EXPECT_EQ(doc.image(), before) << k;
    }
    EXPECT_EQ(doc.history().count(), 0);
}

}  // namespace
}  // namespace velquor
