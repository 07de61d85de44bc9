// SPDX-License-Identifier: GPL-3.0-or-later
// The channel grid's layouts and the lock: the model options and their channel counts, the
// 16-channel grid, what the lock disables and keeps, and untouched channels saved as they were.

#include "tests/ui_main/main_window_fixture.h"

// Drives a real main window through clicks and keystrokes, then compares the memory image, the
// grid's cells and the open editors with what is expected. Each test calls start() first and works
// on the window, image and scripted prompts that the fixture holds. Image rows count from 0 while
// the grid's rows count from 1, so cell(16, 1) shows image row 15. Most checks come in pairs: the
// visible text, and the bytes behind it, which must change only where an edit was made.
class GridLayoutAndLockTest : public QObject, protected MainWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test and cleanup() after each one, even a failed
    // one.
    void initTestCase() { startCase(); }
    void cleanup() { endCase(); }

    void modelOptionsKeepEditsAndSetTheChannelCount() {
        start();
        click(1, 1);
        keys("446");
        auto* option2 = w_->findChild<QRadioButton*>("Option2");
        // The click lands while "446" is still in the cell editor, so the option change has to
        // commit that text before it refreshes the grid, or the entry would be lost.
        option2->click();
        QCOMPARE(image().at(130, 10), std::uint8_t(0x10));
        QCOMPARE(image().at(0, 3), std::uint8_t(0x44));  // the open edit was stored
        QCOMPARE(cell(1, 1), QString("446.00000"));
        // Every full refresh lays the grid out for 128 channels.
        QCOMPARE(grid()->model()->rowCount(), 128);

        w_->findChild<QRadioButton*>("Option1")->click();
        QCOMPARE(image().at(130, 10), std::uint8_t(0x80));
    }

    void sixteenChannelGridStoresOnlyItsRows() {
        start();
        // The rows on both sides of the limit: 15 is the last one shown with 16 channels, 16 the
        // first one hidden, and 127 the last channel of the image.
        for (int n : {15, 16, 127}) {
            storeChannel(n, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xE7, 0xFF});
        }
        // Clear scan bits for channels 9 to 16, so that a delete which also reset the bitmap to
        // its erased state would show at the end.
        setBytes([](MemoryImage& image) { image.at(129, 1) = 0x00; });
        const MemoryImage before = image();
        w_->channels().InitChGrid(16);
        QCOMPARE(grid()->model()->rowCount(), 16);
        QCOMPARE(cell(16, 1), QString("446.00625"));
        // Empty every shown channel; rows 16 and up must keep their bytes.
        for (int r = 1; r <= 16; ++r) {
            // Control adds each row to the selection instead of replacing it, so the single Delete
            // below reaches all 16 rows.
            clickNumber(r, Qt::ControlModifier);
        }
        QTest::keyClick(grid(), Qt::Key_Delete);
        for (int n = 0; n < 16; ++n) QCOMPARE(image().at(n, 0), std::uint8_t(0xFF));
        for (int n = 16; n < 128; ++n)
            for (int c = 0; c < 16; ++c) QCOMPARE(image().at(n, c), before.at(n, c));
        QCOMPARE(image().at(129, 1), std::uint8_t(0x00));  // scan bits 8..15 kept, too
    }

    // The lock covers the editing frames and the grid; saving and the toolbar must stay usable.
    // The menu item is a toggle, so triggering it a second time unlocks.
    void lockDisablesTheEditorsOnly() {
        start();
        act("mnuSet_Lock")->trigger();
        QVERIFY(act("mnuSet_Lock")->isChecked());
        for (const char* frame : {"Frame1", "Frame3", "Frame4"})
            QVERIFY2(!w_->findChild<QWidget*>(frame)->isEnabled(), frame);
        QVERIFY(!grid()->isEnabled());
        QVERIFY(act("mnuFileSave")->isEnabled());
        QVERIFY(w_->findChild<QWidget*>("tlbActions")->isEnabled());
        act("mnuSet_Lock")->trigger();
        QVERIFY(grid()->isEnabled());
    }

    void lockedCaptionsStayReadableAndTheGridTakesNoClick() {
        start();
        storeChannel(0, {0x25, 0x06, 0x60, 0x44});
        act("mnuSet_Lock")->trigger();
        QList<QWidget*> captions;
        // A misspelt or missing label gives a null pointer here, which the loop below reports as a
        // failure before using it.
        for (int i = 0; i < 13; ++i)
            captions << w_->findChild<QLabel*>(QString("Label2_%1").arg(i));
        captions << w_->findChild<QLabel*>("Label1");
        for (const char* frame : {"Frame1", "Frame3", "Frame4"})
            captions << w_->findChild<QWidget*>(frame);
        for (QWidget* caption : captions) {
            QVERIFY(caption && !caption->isEnabled());
            const QPalette p = caption->palette();
            // The colours are read from the Disabled group because a locked caption is painted
            // with it. A ratio below 3 fails, and the message names the caption.
            QVERIFY2(contrast(p.color(QPalette::Disabled, QPalette::WindowText),
                              p.color(QPalette::Disabled, QPalette::Window)) >= 3,
                     qPrintable(caption->objectName()));
        }
        // The channel numbers: grey cells drawn with the grid's disabled text colour.
        QVERIFY(contrast(grid()->palette().color(QPalette::Disabled, QPalette::Text),
                         QColor(192, 192, 192)) >= 3);

        const MemoryImage before = image();
        // One click on a filled channel and one on an empty row, since the two take different
        // paths when unlocked.
        click(1, 1);
        click(3, 5);
        QVERIFY(!shown(txt()));
        QVERIFY(!shown(list()));
        act("mnuSet_Lock")->trigger();
        QVERIFY(!shown(txt()));  // nothing left over after unlocking
        for (int r = 0; r < 128; ++r)
            for (int c = 0; c < 16; ++c) QCOMPARE(image().at(r, c), before.at(r, c));
    }

    void lockingKeepsAnOpenEditorAsItIs() {
        start();
        // Locking must neither commit nor drop a half-typed entry. The text "44" stays in the
        // editor while the cell stays empty, and after unlocking the entry goes on where it
        // stopped.
        click(2, 1);
        keys("44");
        QVERIFY(shown(txt()));
        act("mnuSet_Lock")->trigger();
        QVERIFY(shown(txt()));
        QCOMPARE(txt()->text(), QString("44"));
        QCOMPARE(cell(2, 1), QString());  // not committed
        act("mnuSet_Lock")->trigger();
        // Qt takes the focus from a widget that gets disabled, so unlocking has to give it back.
        // The cast is there because QCOMPARE wants both sides of one type.
        QCOMPARE(focus(), static_cast<QWidget*>(txt()));
        // Added to the kept "44" this makes "446". Had the editor selected its text again on
        // unlocking, the 6 would have replaced it.
        keys("6");
        key(Qt::Key_Return);
        QCOMPARE(cell(2, 1), QString("446.00000"));
    }

    void editorsOpenLongTextsWholeAndTakeOnlyAsciiDigits() {
        start("0");
        // Frequencies are stored as decimal digits, two to a byte, lowest byte first: 25 06 60 44
        // reads 446.00625. The F in the fourth byte counts as 15, which makes the text longer than
        // the usual nine characters.
        storeChannel(0, {0x00, 0x00, 0x50, 0xF4, 0x00, 0x00, 0x50, 0x14});  // a digit above 9
        const QString odd = cell(1, 1);
        QVERIFY2(odd.size() > 9, qPrintable(odd));
        const MemoryImage before = image();
        click(1, 1);
        QCOMPARE(txt()->text(), odd);
        // Opening selects the whole text; End drops the selection, so the 5 would be appended and
        // not replace everything.
        key(Qt::Key_End);
        keys("5");  // the text cannot grow past nine characters
        QCOMPARE(txt()->text(), odd);
        key(Qt::Key_Backspace);
        keys("5");  // ... nor back to ten
        QCOMPARE(txt()->text(), odd.left(odd.size() - 1));
        // Text set by code must come through whole. A QLineEdit maximum length of nine would cut
        // it here, so the limit has to apply to typing alone.
        txt()->setText(odd);
        QCOMPARE(txt()->text(), odd);
        click(1, 3);  // leave without an edit
        QCOMPARE(cell(1, 1), odd);
        key(Qt::Key_Escape);
        for (int c = 0; c < 16; ++c) QCOMPARE(image().at(0, c), before.at(0, c));

        // Full-width digits neither open an editor nor go into one.
        click(3, 1);
        // Closes the editor first, so that the next character goes to the grid, where typing
        // normally starts a new entry.
        key(Qt::Key_Escape);
        typeChars(grid(), QString::fromUtf8("４"));
        QVERIFY(!shown(txt()));
        click(3, 1);
        typeChars(txt(), QString::fromUtf8("４４６"));
        QCOMPARE(txt()->text(), QString());
        // Text from an input method does not slip past the key rules.
        QInputMethodEvent composed;
        // An input method delivers its text in an event of its own and not as key presses, so a
        // filter on keys alone would miss it. The digits at the end are refused together with the
        // letters.
        composed.setCommitString("abc146");
        QApplication::sendEvent(txt(), &composed);
        QCOMPARE(txt()->text(), QString());
        key(Qt::Key_Escape);
        click(1, 2);
        QVERIFY(shown(tone()));
        QInputMethodEvent toneText;
        toneText.setCommitString("xyz");
        const QString toneBefore = tone()->currentText();
        // Sent to the line edit inside the combo box, as that is the widget which takes the text.
        QApplication::sendEvent(tone()->lineEdit(), &toneText);
        QCOMPARE(tone()->currentText(), toneBefore);
        key(Qt::Key_Escape);
    }

    void tabLeavesTheTableCommittingTheEditor() {
        start();
        click(1, 1);
        keys("446");
        key(Qt::Key_Tab);
        QCOMPARE(cell(1, 1), QString("446.00000"));
        QVERIFY(!shown(txt()));
        QWidget* now = focus();
        QVERIFY(now);
        // Item views can use Tab to step between cells. Here it must leave the grid and its
        // editors altogether, so each of them is ruled out.
        QVERIFY2(now != grid() && !grid()->isAncestorOf(now) && now != txt() && now != tone() &&
                     now != list(),
                 qPrintable(now->objectName()));
        // From the grid itself as well, both ways.
        grid()->setFocus();
        key(Qt::Key_Tab);
        QVERIFY(focus() != grid());
        grid()->setFocus();
        // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with a modifier.
        QTest::keyClick(grid(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(focus() != grid());
    }

    void untouchedChannelsSaveByteIdentical() {
        start();
        // A fixed seed, so a failing image comes up again on the next run.
        std::mt19937 random(23);
        for (int trial = 0; trial < 4; ++trial) {
            MemoryImage image = FreshImage();
            // Random bytes include digits above 9 and tones no text describes, so a save that
            // rebuilt channels from their displayed texts would alter them. Row 130, with the
            // model and band bytes, keeps its fresh values.
            for (int r = 0; r <= 129; ++r)
                for (int c = 0; c < 16; ++c) image.at(r, c) = static_cast<std::uint8_t>(random());
            const QString file = path(QString("odd%1.tw").arg(trial));
            const QString copy = path(QString("copy%1.tw").arg(trial));
            QVERIFY(SaveDataFile(file.toStdString(), image).ok);
            markUnmodified();
            w_->openDataFile(file.toStdString());
            prompts_.saveFiles = {copy.toStdString()};
            act("mnuFile_SaveAs")->trigger();
            const ParsedDataFile saved =
                ParseDataFile(ReadWholeFile(copy.toStdString(), 1 << 20).bytes);
            QCOMPARE(saved.error, OpenError::None);
            for (int r = 0; r <= 129; ++r) {
                if (r == 128) continue;  // the settings row loads and stores through its lists
                for (int c = 0; c < 16; ++c) QCOMPARE(saved.image.at(r, c), image.at(r, c));
            }
        }
    }

    // In the 16-channel layout every row fits, so no column hides under a scroll bar.
    void theSixteenChannelLayoutShowsEveryColumn() {
        start();
        w_->channels().InitChGrid(16);
        // Lets pending layout work finish before the geometry is measured.
        QApplication::processEvents();
        const int lastColumnEnds = grid()->columnViewportPosition(8) + grid()->columnWidth(8);
        QVERIFY2(
            lastColumnEnds <= grid()->viewport()->width(),
            qPrintable(QString("%1 > %2").arg(lastColumnEnds).arg(grid()->viewport()->width())));
        QVERIFY(!grid()->verticalScrollBar()->isVisible());
        // The scroll bar has to come back with 128 rows, which shows that the check above depends
        // on the row count.
        w_->channels().InitChGrid(128);
        QVERIFY(grid()->verticalScrollBar()->isVisible());
    }
};

// Returns the result of qExec, which is 0 when every test passed.
int RunGridLayoutAndLockTest(int argc, char** argv) {
    GridLayoutAndLockTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_grid_layout_test.moc"
