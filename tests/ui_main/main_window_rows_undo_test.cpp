// SPDX-License-Identifier: GPL-3.0-or-later
// Whole channels: copy, cut, paste, delete, insert and move, each undone byte for byte.

#include "tests/ui_main/main_window_fixture.h"

// Pastes refused whole: too many lines for the channels from the one clicked on, or a line that
// cannot be read, with what the window says.
const struct RefusedPaste {
    // Counted from 1, so 127 leaves room for two channels: the first case pastes three lines there
    // and one falls past the end. A heading is not counted as a channel: with a heading and three
    // rows at 128, the first row fits and two are reported.
    int number;  // the channel clicked, as the grid numbers it
    const char* text;
    const char* said;
} kRefusedPastes[] = {
    {127, "446\n447\n448\n", "Nothing was pasted: 1 of its lines fall past the last channel."},
    {128,
     "CH\tRx Frequency\tQT/DQT\tTx Frequency\tQT/DQT\tPower\tBusylock\tW\\N\tScan "
     "Add\n1\t446\n2\t447\n3\t448\n",
     "Nothing was pasted: 2 of its lines fall past the last channel."},
    {128, "Location\tFrequency\n1\t446\n2\t447\n",
     "Nothing was pasted: 1 of its lines fall past the last channel."},
    {5, "Location\tFrequency\n1\tabc\n",
     "Nothing was pasted. These lines cannot be read:\nline 2: Frequency \"abc\" cannot be "
     "read"},
};

class RowsAndUndoTest : public QObject, protected MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startCase(); }
    // Qt Test runs this after each test function, also after one that failed and returned early,
    // so endCase() is reached either way.
    void cleanup() { endCase(); }

    void copyRowsOneToThreeAndPasteAtTen() {
        start();
        // These are channel indexes from 0, while clickNumber() and cell() count rows from 1:
        // index 0 is the row numbered 1.
        fillChannels({0, 1, 2});
        // A copy, taken before the paste, to compare with after undo. From here on the name hides
        // the method start() in this function.
        const MemoryImage start = image();
        clickNumber(1);
        clickNumber(3, Qt::ShiftModifier);
        QCOMPARE(w_->channels().selectedChannels(), (std::vector<int>{0, 1, 2}));
        QVERIFY(!shown(txt()));  // the numbers open no editor
        QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY2(copied.startsWith("CH\tRx Frequency\t"), qPrintable(copied));
        QCOMPARE(copied.count("\r\n"), 4);  // the header and three channels

        clickNumber(10);
        QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(prompts_.asked.empty());
        for (int k = 0; k < 3; ++k)
            for (int c = 1; c <= 8; ++c) QCOMPARE(cell(10 + k, c), cell(1 + k, c));
        // The same channels: everything the grid shows is stored alike.
        for (int k = 0; k < 3; ++k) QVERIFY(ReadChannel(image(), 9 + k) == ReadChannel(start, k));

        // One undo has to take back all three pasted channels, as the paste is a single step.
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(channelsOf(image()) == channelsOf(start));
        QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(cell(11, 1), cell(2, 1));
        QTest::keyClick(grid(), Qt::Key_Z,
                        Qt::ControlModifier | Qt::ShiftModifier);  // redo again: nothing left
        QCOMPARE(cell(11, 1), cell(2, 1));
    }

    void pastingOutOfBandWarnsOnceAndClamps() {
        start("0");
        // The lines mix CRLF and LF endings, a quoted number, Chinese words in an English window,
        // and a row with a frequency alone. The leading 1, 2 and 3 do not choose the channel:
        // pasted at 5, the lines land on 5, 6 and 7.
        QApplication::clipboard()->setText(
            "1\t300\tNone\t300\tNone\tLow\tOff\tWide\tYes\r\n"
            "2\t\"700.5\"\t67.0\t446.1\tD023N\t低\t载波\t窄带\t无\n"
            "3\t446.00625\t\t\t\t\t\t\t\n");
        clickNumber(5);
        QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(prompts_.asked.size(), std::size_t(1));
        // The warning names each clamped value by its line and the channel it landed on.
        QCOMPARE(QString::fromStdString(prompts_.asked[0].text),
                 QString("Frequency is out of range\n"
                         "line 1, channel 5: Rx Frequency 300 MHz is outside the band, set to "
                         "400.00000 MHz\n"
                         "line 1, channel 5: Tx Frequency 300 MHz is outside the band, set to "
                         "400.00000 MHz\n"
                         "line 2, channel 6: Rx Frequency 700.5 MHz is outside the band, set to "
                         "480.00000 MHz"));
        QCOMPARE(cell(5, 1), QString("400.00000"));  // the band's limits, 400-480 MHz
        QCOMPARE(cell(6, 1), QString("480.00000"));
        // The Chinese words were read as the same choices the English window names, and 446.1 was
        // filled up to five decimals.
        const QStringList six{"480.00000", "67.0",    "446.10000", "D023N",
                              "Low",       "Carrier", "Narrow",    "No"};
        for (int c = 1; c <= 8; ++c) QCOMPARE(cell(6, c), six[c - 1]);
        // A bare frequency takes a new channel's defaults and no transmit side.
        const QStringList seven{"446.00625", "None", "", "", "Hight", "Off", "Wide", "Yes"};
        for (int c = 1; c <= 8; ++c) QCOMPARE(cell(7, c), seven[c - 1]);

        // A line that cannot be read refuses the paste; nothing changes.
        const MemoryImage before = image();
        // The first line is good and would fit; it must not be stored either, since the second has
        // a power no list knows.
        QApplication::clipboard()->setText(
            "446\tNone\t446\tNone\tLow\tOff\tWide\tYes\n"
            "446\tNone\t446\tNone\tPotato\tOff\tWide\tYes\n");
        clickNumber(20);
        QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
        // The count goes on from the range warning above, which is still in the list.
        QCOMPARE(prompts_.asked.size(), std::size_t(2));
        QVERIFY2(QString::fromStdString(prompts_.asked[1].text).contains("line 2"),
                 prompts_.asked[1].text.c_str());
        QVERIFY(image() == before);
    }

    // A paste is whole or nothing and one step of the history: lines past the last channel
    // refuse it, saying how many; rows in the CSV layout land from the chosen channel on.
    void aPasteIsWholeOrNothingAndOneStep() {
        start("0");
        fillChannels({0, 1, 2});
        const MemoryImage before = image();
        // Later counts are compared with this one, so the test does not depend on whether filling
        // the channels made steps.
        const int steps = w_->document().history().count();
        for (const auto& c : kRefusedPastes) {
            prompts_.asked.clear();
            QApplication::clipboard()->setText(c.text);
            clickNumber(c.number);
            QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(prompts_.asked.size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(prompts_.asked[0].text), QString(c.said));
            QVERIFY(image() == before);
            // An unchanged image alone would not show a step that did nothing, so the history is
            // counted as well.
            QCOMPARE(w_->document().history().count(), steps);
        }

        prompts_.asked.clear();
        // Locations 77 and 78 are ignored in favour of the channel clicked. The empty Duplex makes
        // the first row transmit on its receive frequency, and "off" leaves the second without a
        // transmit side.
        QApplication::clipboard()->setText(
            "Location\tName\tFrequency\tDuplex\tOffset\tPower\n"
            "77\tA\t446.100000\t\t0\tMid\n"
            "78\tB\t446.200000\toff\t0\tLow\n");
        // Two rows starting at 127 end exactly on 128, the last channel, so this paste is just
        // small enough to be taken.
        clickNumber(127);
        QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(prompts_.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].text),
                 QString("Pasted. These values were adjusted:\n"
                         "Name: the radio keeps no channel names; 2 rows ignored\n"
                         "line 2, channel 127: Power \"Mid\" is none of High, Low, H, L: set to "
                         "High"));
        QCOMPARE(cell(127, 1), QString("446.10000"));
        QCOMPARE(cell(127, 3), QString("446.10000"));
        QCOMPARE(cell(128, 3), QString(""));
        QCOMPARE(cell(128, 5), QString("Low"));
        // Two channels changed, but the history grew by one; the single undo below restores both.
        QCOMPARE(w_->document().history().count(), steps + 1);
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(image() == before);

        // Under the lock, no way of pasting changes anything.
        act("mnuSet_Lock")->trigger();
        // Called directly as well as through the menu and the key, so a disabled action alone
        // would not pass. The clipboard still holds the two rows accepted above, so a paste that
        // got through would have something to store.
        w_->channels().pasteChannels();
        act("mnuEdit_Paste")->trigger();
        QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(image() == before);
        act("mnuSet_Lock")->trigger();
    }

    // On an ordinary cell, the keys that erase or move whole channels do nothing: they act only
    // on channels chosen by their number.
    void channelKeysNeedChannelsChosenByNumber() {
        start();
        fillChannels({0, 1, 2, 3});
        const MemoryImage before = image();
        click(2, 5);
        // Closes an editor the click may have opened, so the keys that follow meet an ordinary
        // current cell and not the text of an editor.
        key(Qt::Key_Escape);
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {{Qt::Key_Delete, {}},
                    {Qt::Key_X, Qt::ControlModifier},
                    {Qt::Key_Insert, {}},
                    {Qt::Key_Up, Qt::ControlModifier},
                    {Qt::Key_Down, Qt::ControlModifier}};
        for (const auto& k : keys) {
            grid()->setFocus();
            QTest::keyClick(grid(), k.key, k.modifiers);
            QVERIFY(image() == before);
        }
        // The same commands again through their actions, which do not pass through the grid's key
        // handling.
        for (const char* name :
             {"mnuEdit_Delete", "mnuEdit_Cut", "mnuEdit_Insert", "mnuEdit_MoveUp"}) {
            act(name)->trigger();
            QVERIFY2(image() == before, name);
        }
        QVERIFY(!modified());
        QCOMPARE(w_->document().history().count(), 0);
    }

    void dragDownTheNumbersChoosesChannelsAndCopiesThemAll() {
        start();
        fillChannels({0, 1, 2, 3, 4});
        // The centre of the number cell in the row numbered r, in the coordinates of the viewport,
        // where the mouse events are sent.
        const auto numberAt = [&](int r) {
            return grid()->visualRect(grid()->model()->index(r - 1, 0)).center();
        };
        QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, numberAt(2));
        for (int r = 2; r <= 4; ++r) {
            // A move has no button of its own but lists the left one as held, which tells a drag
            // from a mere hover.
            QMouseEvent move(QEvent::MouseMove, numberAt(r),
                             grid()->viewport()->mapToGlobal(numberAt(r)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid()->viewport(), &move);
        }
        QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, numberAt(4));
        // The rows numbered 2 to 4 are the channel indexes 1 to 3.
        QCOMPARE(w_->channels().selectedChannels(), (std::vector<int>{1, 2, 3}));
        QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
        // The text ends in a line break, so the empty piece after it is skipped. What remains is
        // the heading at 0 and channels 2 to 4 at 1 to 3.
        const QStringList lines =
            QApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);  // the heading and three channels
        QVERIFY(lines[1].startsWith("2\t"));
        QVERIFY(lines[3].startsWith("4\t"));
    }

    void insertOnAnEmptyLastChannelChangesNothing() {
        start();
        fillChannels({0});
        // The click is aimed at the cell's place in the viewport, so row 128 has to be scrolled
        // into view first.
        grid()->scrollToBottom();
        clickNumber(128);
        // The channel pushed off the end is empty and so is the one put in, so the image stays the
        // same and no step may be recorded.
        QTest::keyClick(grid(), Qt::Key_Insert);
        QVERIFY(!modified());
        QCOMPARE(w_->document().history().count(), 0);
        QVERIFY(!w_->windowTitle().contains('*'));
    }

    void rowOperationsUndoByteForByte() {
        start();
        // Index 5 is the row numbered 6, which the Ctrl+click step deletes together with row 1.
        // Rows 4 and 5 stay empty between them.
        fillChannels({0, 1, 2, 5});
        const MemoryImage start = image();
        QVERIFY(!modified());

        // Read before the first operation; the checks compare what moved with these texts.
        const QString first = cell(1, 1), second = cell(2, 1), third = cell(3, 1);
        std::vector<Step> steps = editSteps(first, second, third);
        const std::vector<Step> moves = moveAndChooseSteps(first, second, third);
        steps.insert(steps.end(), moves.begin(), moves.end());
        // Each step ends with its own undo, so the next one starts from the same image and the
        // steps do not build on each other.
        for (const Step& step : steps) {
            const MemoryImage before = image();
            step.act();
            // Without this, an operation that did nothing would also pass the comparison after
            // undo.
            QVERIFY2(image() != before, step.name);
            step.check();
            QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(image() == before, step.name);
        }
        QVERIFY(image() == start);

        // Insert is refused while the last channel is in use.
        fillChannels({127});
        const MemoryImage full = image();
        // Inserting here would push every later channel down by one, and the used channel 128 has
        // nowhere to go.
        clickNumber(3);
        act("mnuGrid_Insert")->trigger();
        QCOMPARE(QString::fromStdString(prompts_.asked.back().text),
                 QString("The last channel is in use: empty it before inserting a row."));
        QVERIFY(image() == full);
    }

private:
    // One operation on whole channels, and what the table shows right after it.
    struct Step {
        const char* name;
        // Must leave exactly one step in the history, because the caller takes it back with a
        // single Ctrl+Z.
        std::function<void()> act;
        // Runs between the operation and its undo.
        std::function<void()> check;
    };

    // Delete, cut and insert, with the frequencies rows 1 to 3 showed before.
    std::vector<Step> editSteps(const QString& first, const QString& second, const QString& third) {
        // The functions run after this method has returned, so they hold copies of the three texts
        // and not references to the parameters.
        return {
            {"delete",
             [=, this] {
                 clickNumber(2);
                 QTest::keyClick(grid(), Qt::Key_Delete);
             },
             [=, this] {
                 // Deleting empties the channel where it stands: row 3 does not move up.
                 QCOMPARE(cell(2, 1), QString());
                 QCOMPARE(cell(3, 1), third);
             }},
            {"cut",
             [=, this] {
                 clickNumber(1);
                 QTest::keyClick(grid(), Qt::Key_X, Qt::ControlModifier);
             },
             [=, this] {
                 QCOMPARE(cell(1, 1), QString());
                 QVERIFY(QApplication::clipboard()->text().contains(first));
             }},
            {"insert",
             [=, this] {
                 clickNumber(2);
                 act("mnuGrid_Insert")->trigger();
             },
             [=, this] {
                 // Rows 2 and 3 have moved to 3 and 4, and the new row 2 is empty.
                 QCOMPARE(cell(2, 1), QString());
                 QCOMPARE(cell(3, 1), second);
                 QCOMPARE(cell(4, 1), third);
             }},
        };
    }

    // Moves down and up, and channels chosen by Ctrl+click then deleted.
    std::vector<Step> moveAndChooseSteps(const QString& first, const QString& second,
                                         const QString& third) {
        return {
            {"move down",
             [=, this] {
                 clickNumber(1);
                 clickNumber(2, Qt::ShiftModifier);
                 QTest::keyClick(grid(), Qt::Key_Down, Qt::ControlModifier);
             },
             [=, this] {
                 // Rows 1 and 2 moved as a block past row 3, giving third, first, second. The
                 // selection moved with them, to indexes 1 and 2.
                 QCOMPARE(cell(1, 1), third);
                 QCOMPARE(cell(2, 1), first);
                 QCOMPARE(cell(3, 1), second);
                 QCOMPARE(w_->channels().selectedChannels(), (std::vector<int>{1, 2}));
             }},
            {"move up",
             [=, this] {
                 clickNumber(3);
                 QTest::keyClick(grid(), Qt::Key_Up, Qt::ControlModifier);
             },
             [=, this] {
                 QCOMPARE(cell(2, 1), third);
                 QCOMPARE(cell(3, 1), second);
             }},
            {"ctrl-click",
             [=, this] {
                 clickNumber(1);
                 clickNumber(6, Qt::ControlModifier);
                 QTest::keyClick(grid(), Qt::Key_Delete);
             },
             [=, this] {
                 // Ctrl+click added row 6 without the rows between, so row 2 keeps its channel.
                 QCOMPARE(cell(1, 1), QString());
                 QCOMPARE(cell(6, 1), QString());
                 QCOMPARE(cell(2, 1), second);
             }},
        };
    }
};

int RunRowsAndUndoTest(int argc, char** argv) {
    RowsAndUndoTest test;
    // Gives 0 when no test failed.
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_rows_undo_test.moc"
