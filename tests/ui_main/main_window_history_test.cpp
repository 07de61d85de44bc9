// SPDX-License-Identifier: GPL-3.0-or-later
// The history: undo and redo of a band change and under the lock, and the title's mark as the
// document's modified state.

#include "tests/ui_main/main_window_fixture.h"

// Makes edits through the grid and the settings panel, then steps back and forth with the undo and
// redo keys. After each stage the cells, the image bytes, the menu actions and the window title
// must agree on one state of the document. The modified mark depends on where the history stands
// relative to the last save, so undoing back to that point clears it and redoing past it sets it
// again.
class HistoryTest : public QObject, protected MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startCase(); }
    void cleanup() { endCase(); }

    // Faults of one owner: each was possible while the window, the panel and the history each
    // held their own copy of the image.
    void aBandChangeCannotBeUndoneIntoTheOldBand() {
        start();
        click(1, 1);
        keys("446");
        key(Qt::Key_Return);
        click(2, 1);
        keys("450");
        key(Qt::Key_Return);
        auto* combo1 = w_->findChild<QComboBox*>("Combo1");
        // Queued before the change, because the band change asks for confirmation and takes its
        // answer from this list.
        prompts_.answers = {Answer::Ok};
        combo1->setCurrentIndex(1);
        // Setting the index from code does not emit activated(), which Qt keeps for a choice by
        // the user, so the test emits it itself.
        emit combo1->activated(1);
        grid()->setFocus();
        // Pressed twice because two channels were entered; a step that survived the band change
        // would bring a frequency back into a cell.
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cell(1, 1), QString());
        QCOMPARE(cell(2, 1), QString());
        QCOMPARE(image().at(130, 6), std::uint8_t(0x13));
        QCOMPARE(image().at(130, 8), std::uint8_t(0x17));
        QCOMPARE(combo1->currentIndex(), 1);
        QCOMPARE(w_->statusPanel(4)->text(), QString("Frequence Range:136 - 174M"));
        // The band change leaves nothing to undo, not even itself.
        QVERIFY(!act("mnuEdit_Undo")->isEnabled());
    }

    void undoAndRedoChangeNothingUnderTheLock() {
        start();
        click(1, 1);
        keys("446");
        key(Qt::Key_Return);
        click(2, 1);
        keys("447");
        key(Qt::Key_Return);
        // Leaves one step on each side, channel 1 to undo and channel 2 to redo, so both actions
        // would be enabled without the lock.
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);  // something to redo, too
        const MemoryImage before = image();
        act("mnuSet_Lock")->trigger();
        QVERIFY(!act("mnuEdit_Undo")->isEnabled());
        QVERIFY(!act("mnuEdit_Redo")->isEnabled());
        // The keys are tried on the window and on the grid, as a shortcut may be handled at either
        // place.
        for (QWidget* target : {static_cast<QWidget*>(w_.get()), static_cast<QWidget*>(grid())}) {
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
        }
        act("mnuEdit_Undo")->trigger();
        act("mnuEdit_Redo")->trigger();
        QVERIFY(image() == before);
        act("mnuSet_Lock")->trigger();
        QVERIFY(act("mnuEdit_Undo")->isEnabled());
        // The redo step outlives the lock, which blocks the history but does not clear it.
        QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(cell(2, 1), QString("447.00000"));
    }

    // The title's mark is the document's modified state, whatever happened last.
    void theTitleMarkFollowsTheDocument() {
        start();
        const auto marked = [&] { return w_->windowTitle().contains('*'); };
        click(1, 1);
        keys("446");
        key(Qt::Key_Return);
        QVERIFY(modified() && marked());
        // The document has no file yet, so a plain Save asks for a name and gets this one.
        prompts_.saveFiles = {path("mark.tw").toStdString()};
        act("mnuFileSave")->trigger();
        QVERIFY(!modified() && !marked());
        QCOMPARE(w_->windowTitle(), QString("mark.tw - Velquor Radio Software 1.03"));
        openModal("mnuProgram_Emb", "cmdClose");  // the window changed nothing
        QVERIFY(!modified() && !marked());
        // The dialog took the activation; the window needs it back before clicks and keys can rely
        // on focus.
        QApplication::setActiveWindow(w_.get());
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        click(1, 1);
        keys("447");
        key(Qt::Key_Return);
        // Cancel refuses the close, and the document must stay modified afterwards.
        prompts_.answers = {Answer::Cancel};
        QVERIFY(!w_->close());
        QVERIFY(modified() && marked());
        // A language change writes the window's texts anew, and the mark must survive that.
        act("mnuLan_CHS")->trigger();
        grid()->setFocus();
        QVERIFY(modified() && marked());
        // One step back from 447 gives 446, the state that was saved, so the mark goes although no
        // new save took place.
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!modified() && !marked());
    }

    void undoToTheSavedStateClearsTheMark() {
        start();
        const QString file = path("marked.tw");
        prompts_.saveFiles = {file.toStdString()};
        act("mnuFile_SaveAs")->trigger();
        QCOMPARE(w_->windowTitle(), QString("marked.tw - Velquor Radio Software 1.03"));
        click(1, 1);
        keys("446");
        key(Qt::Key_Return);
        // The save was at step 0, the frequency is step 1 and this choice step 2. The first undo
        // reaches step 1, still modified; the second reaches step 0 and clears the mark; the redo
        // returns to step 1 and sets it.
        combo2(2)->setCurrentIndex(7);  // a panel choice is a step of its own
        QCOMPARE(w_->windowTitle(), QString("marked.tw* - Velquor Radio Software 1.03"));
        QVERIFY(modified());
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        // Only the panel's byte has gone back to its default so far; the frequency is still in
        // place.
        QCOMPARE(image().at(128, 2), DefaultFunctionSettings()[2]);
        QVERIFY(modified());
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!modified());
        QCOMPARE(w_->windowTitle(), QString("marked.tw - Velquor Radio Software 1.03"));
        QCOMPARE(cell(1, 1), QString());
        QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(cell(1, 1), QString("446.00000"));
        QCOMPARE(w_->windowTitle(), QString("marked.tw* - Velquor Radio Software 1.03"));
    }
};

// Passes on the result of qExec, so a failed test gives a nonzero value.
int RunHistoryTest(int argc, char** argv) {
    HistoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_history_test.moc"
