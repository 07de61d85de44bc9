// SPDX-License-Identifier: GPL-3.0-or-later
// Changes to many channels at once: Set for selected channels (from the menus and from a list
// cell), Sort by frequency, Close gaps, Fill a series, Find and Find next; each one step of the
// history and refused under the lock.

#include <QSpinBox>

#include "tests/ui_main/main_window_fixture.h"

namespace {
Channel Simplex(std::uint32_t rx) {
    return NewChannel(rx);
}
}  // namespace

class PowerEditsTest : public QObject, protected MainWindowFixture {
    Q_OBJECT

    // Channels as a file brings them: nothing to save yet.
    void put(const std::vector<std::pair<int, std::optional<Channel>>>& channels) {
        setBytes([&](MemoryImage& image) {
            for (const auto& [n, c] : channels) StoreChannel(image, n, c);
        });
    }
    // Answers the dialog the next command opens: fill() types into it, then OK is clicked.
    static void answerNextDialog(std::function<void(QDialog*)> fill) {
        QTimer::singleShot(0, [fill] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            fill(dialog);
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
    }
    // The offscreen platform has no window manager to give the focus back once a dialog closes.
    void backToWindow() {
        QApplication::setActiveWindow(w_.get());
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    }
    // Types text into a dialog's control, replacing what it holds.
    static void typeInto(QDialog* dialog, const char* name, const QString& text) {
        QWidget* target = dialog->findChild<QWidget*>(name);
        if (auto* combo = qobject_cast<QComboBox*>(target)) target = combo->lineEdit();
        auto* line = qobject_cast<QLineEdit*>(target);
        QVERIFY2(line, name);
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
    }
    QString lastAsked() {
        return prompts_.asked.empty() ? QString()
                                      : QString::fromStdString(prompts_.asked.back().text);
    }
    QString undoText() { return act("mnuEdit_Undo")->text(); }
    void chooseNumbers(int from, int to) {
        clickNumber(from);
        clickNumber(to, Qt::ShiftModifier);
    }

private slots:
    void initTestCase() { startCase(); }
    void cleanup() { endCase(); }

    void setPowerForChosenChannelsLeavesEmptyOnesAlone() {
        start("0");
        fillChannels({0, 1, 2, 3});
        const MemoryImage before = image();
        // Nothing chosen: the user is told how to choose.
        act("mnuSetFor_Power_0")->trigger();
        QCOMPARE(lastAsked(), QString("Choose channels by their number first."));
        QVERIFY(image() == before);

        chooseNumbers(2, 5);  // channel 5 is empty
        act("mnuSetFor_Power_0")->trigger();
        for (int r = 2; r <= 4; ++r) QCOMPARE(cell(r, 5), QString("Low"));
        QCOMPARE(cell(1, 5), QString("Hight"));  // not chosen
        QCOMPARE(cell(5, 1), QString());
        QVERIFY(std::ranges::all_of(image().row(4), [](std::uint8_t b) { return b == 0xFF; }));
        QCOMPARE(undoText(), QString("&Undo Set Power"));

        // The grid's own menu offers the same commands.
        QVERIFY(w_->channels().contextMenu()->actions().contains(act("mnuEdit_SetFor")));
        act("mnuSetFor_ScanAdd_0")->trigger();
        for (int r = 2; r <= 4; ++r) QCOMPARE(cell(r, 8), QString("No"));

        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(image() == before);
    }

    void aListCellSetsItsItemForEveryChosenChannel() {
        start("0");
        fillChannels({0, 1, 2, 3});
        const MemoryImage before = image();
        chooseNumbers(1, 3);
        click(2, 7);  // channel 2's bandwidth, inside the choice
        QVERIFY(shown(list()));
        QCOMPARE(w_->channels().selectedChannels(), (std::vector<int>{0, 1, 2}));
        QCOMPARE(list()->currentText(), QString("Wide"));
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        for (int r = 1; r <= 3; ++r) QCOMPARE(cell(r, 7), QString("Narrow"));
        QCOMPARE(cell(4, 7), QString("Wide"));
        QCOMPARE(w_->document().history().count(), 1);
        // The choice stays and Enter goes on to the next list, which sets them all again.
        QCOMPARE(current(), std::make_pair(2, 8));
        QCOMPARE(w_->channels().selectedChannels(), (std::vector<int>{0, 1, 2}));
        key(Qt::Key_Return);
        QVERIFY(shown(list()));
        QCOMPARE(cell(4, 8), QString("No"));
        list()->setCurrentIndex(1);
        key(Qt::Key_Return);
        for (int r = 1; r <= 3; ++r) QCOMPARE(cell(r, 8), QString("Yes"));
        QCOMPARE(cell(4, 8), QString("No"));
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(image() == before);

        // Outside the choice a click changes its own cell only.
        chooseNumbers(1, 2);
        click(4, 5);
        QVERIFY(w_->channels().selectedChannels().empty());
        list()->setCurrentIndex(1);
        key(Qt::Key_Return);
        QCOMPARE(cell(4, 5), QString("Hight"));
        QCOMPARE(cell(2, 5), QString("Low"));  // as it was
    }

    void tonesAndTransmitFrequencyThroughTheirRules() {
        start("0");
        put({{0, Simplex(44600000)},
             {1, Simplex(47800000)},
             {2, std::nullopt},
             {3, Simplex(44700000)}});
        chooseNumbers(1, 4);
        // A tone typed with the tone editor's keys: the rules hold it to 254.1, and say so.
        answerNextDialog([&](QDialog* d) {
            QCOMPARE(d->objectName(), QString("frmRxTone"));
            typeInto(d, "cboTone", "300");
        });
        act("mnuSetFor_RxTone")->trigger();
        QCOMPARE(cell(1, 2), QString("254.1"));
        QCOMPARE(cell(4, 2), QString("254.1"));
        QCOMPARE(lastAsked(), QString("Done. These values were adjusted:\n"
                                      "Rx tone 300 becomes the tone 254.1"));

        // Tx = Rx + 5 MHz: 483 MHz leaves the 400-480 MHz band and is clamped, with a word.
        answerNextDialog([&](QDialog* d) {
            QCOMPARE(d->objectName(), QString("frmTxOffset"));
            typeInto(d, "txtValue", "+5x");  // the x is no key of an offset
        });
        act("mnuSetFor_TxOffset")->trigger();
        QCOMPARE(cell(1, 3), QString("451.00000"));
        QCOMPARE(cell(2, 3), QString("480.00000"));
        QCOMPARE(cell(4, 3), QString("452.00000"));
        QCOMPARE(lastAsked(), QString("Done. These values were adjusted:\n"
                                      "channel 2: Tx Frequency 483.00000 MHz is outside the "
                                      "band, set to 480.00000 MHz"));

        act("mnuSetFor_NoTx")->trigger();
        QCOMPARE(cell(1, 3), QString());
        QCOMPARE(cell(1, 4), QString());
        // A Tx tone on channels that only receive is left alone and reported.
        const std::size_t asked = prompts_.asked.size();
        answerNextDialog([&](QDialog* d) { typeInto(d, "cboTone", "D23"); });
        act("mnuSetFor_TxTone")->trigger();
        QCOMPARE(prompts_.asked.size(), asked + 1);
        QVERIFY2(lastAsked().contains("channel 1: the channel only receives"),
                 qPrintable(lastAsked()));
        act("mnuSetFor_TxAsRx")->trigger();
        QCOMPARE(cell(2, 3), cell(2, 1));
        QCOMPARE(cell(2, 4), QString("None"));
        QCOMPARE(undoText(), QString("&Undo Set Tx Frequency"));
        QCOMPARE(cell(3, 1), QString());  // the empty channel stayed empty throughout
    }

    void sortAndCloseGapsMoveWholeChannels() {
        start("0");
        put({{0, Simplex(44700000)},
             {2, Simplex(44600000)},
             {3, Simplex(44650000)},
             {5, Simplex(44500000)}});
        setBytes([](MemoryImage& image) { SetScanBit(image, 2, true); });  // 446.0 not scanned
        const MemoryImage before = image();

        // Nothing chosen: the whole table; empty channels go to the end.
        grid()->setFocus();
        act("mnuEdit_Sort")->trigger();
        const QStringList sorted{"445.00000", "446.00000", "446.50000", "447.00000", ""};
        for (int r = 1; r <= 5; ++r) QCOMPARE(cell(r, 1), sorted[r - 1]);
        QCOMPARE(cell(2, 8), QString("No"));  // the scan bit went with its channel
        QCOMPARE(undoText(), QString("&Undo Sort by frequency"));
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(image() == before);

        // Close gaps among channels 1..4 only: channel 6 stays where it is.
        chooseNumbers(1, 4);
        act("mnuEdit_CloseGaps")->trigger();
        const QStringList closed{"447.00000", "446.00000", "446.50000", "", "", "445.00000"};
        for (int r = 1; r <= 6; ++r) QCOMPARE(cell(r, 1), closed[r - 1]);
        QCOMPARE(cell(2, 8), QString("No"));
        QCOMPARE(w_->document().history().count(), 1);  // the sort was undone, this is one step
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(image() == before);
    }

    void fillASeriesFromTheChosenChannel() {
        start("0");
        clickNumber(5);
        answerNextDialog([&](QDialog* d) {
            QCOMPARE(d->objectName(), QString("frmFillSeries"));
            typeInto(d, "txtStart", "446.00625");
            typeInto(d, "txtStep", "12.5");
            d->findChild<QSpinBox*>("txtCount")->setValue(16);
            typeInto(d, "cboRxTone", "67");
            d->findChild<QComboBox*>("cboPower")->setCurrentIndex(0);
            d->findChild<QComboBox*>("cboBandwidth")->setCurrentIndex(1);
        });
        act("mnuEdit_FillSeries")->trigger();
        backToWindow();
        QVERIFY(prompts_.asked.empty());
        QCOMPARE(cell(4, 1), QString());
        QCOMPARE(cell(5, 1), QString("446.00625"));
        QCOMPARE(cell(20, 1), QString("446.19375"));
        QCOMPARE(cell(21, 1), QString());
        const QStringList twenty{"446.19375", "67.0", "446.19375", "None",
                                 "Low",       "Off",  "Narrow",    "Yes"};
        for (int c = 1; c <= 8; ++c) QCOMPARE(cell(20, c), twenty[c - 1]);
        QCOMPARE(undoText(), QString("&Undo Fill a series"));
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cell(5, 1), QString());

        // Past the band's top: clamped and reported channel by channel.
        clickNumber(1);
        answerNextDialog([&](QDialog* d) {
            typeInto(d, "txtStart", "479.99");
            typeInto(d, "txtStep", "5");
            d->findChild<QSpinBox*>("txtCount")->setValue(4);
        });
        act("mnuEdit_FillSeries")->trigger();
        QCOMPARE(cell(4, 1), QString("480.00000"));
        QVERIFY2(lastAsked().contains("channel 4: Rx Frequency 480.00500 MHz is outside the band"),
                 qPrintable(lastAsked()));
    }

    void aSeriesThatDoesNotFitIsRefused() {
        start("0");
        const MemoryImage before = image();
        clickNumber(120);
        answerNextDialog([&](QDialog* d) {
            typeInto(d, "txtStart", "446");
            d->findChild<QSpinBox*>("txtCount")->setValue(16);
        });
        // The dialog comes back after the refusal; the user gives up there.
        QTimer cancel;
        connect(&cancel, &QTimer::timeout, this, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible())
                dialog->findChild<QPushButton*>("cmdCancel")->click();
        });
        cancel.start(50);
        act("mnuEdit_FillSeries")->trigger();
        QCOMPARE(lastAsked(),
                 QString("Only 9 channels fit from channel 120 to the last channel; nothing was "
                         "filled."));
        QVERIFY(image() == before);
        QVERIFY(!w_->document().history().canUndo());
    }

    void findByAnyPartOfAFrequencyThenF3() {
        start("0");
        put({{0, Simplex(44600625)}, {4, Simplex(14652000)}, {9, Simplex(44610000)}});
        setBytes([](MemoryImage& image) {
            Channel c = *ReadChannel(image, 4);
            c.tx = 44612500;  // found by its transmit side
            StoreChannel(image, 4, c);
        });
        click(1, 1);
        key(Qt::Key_Escape);
        answerNextDialog([&](QDialog* d) {
            QCOMPARE(d->objectName(), QString("frmFind"));
            typeInto(d, "txtValue", "446,1");
        });
        QTest::keyClick(grid(), Qt::Key_F, Qt::ControlModifier);
        backToWindow();
        QCOMPARE(w_->channels().selectedChannels(), std::vector<int>{4});
        QTest::keyClick(grid(), Qt::Key_F3);
        QCOMPARE(w_->channels().selectedChannels(), std::vector<int>{9});
        QTest::keyClick(grid(), Qt::Key_F3);  // round past the last channel
        QCOMPARE(w_->channels().selectedChannels(), std::vector<int>{4});
        QVERIFY(prompts_.asked.empty());

        answerNextDialog([&](QDialog* d) { typeInto(d, "txtValue", "447"); });
        QTest::keyClick(grid(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(lastAsked(), QString("No channel has a frequency with \"447\"."));
        QCOMPARE(w_->channels().selectedChannels(), std::vector<int>{4});
        QVERIFY(!w_->document().history().canUndo());  // finding changes nothing
    }

    void theLockRefusesEveryChange() {
        start("0");
        fillChannels({3, 1});
        chooseNumbers(1, 4);
        const MemoryImage before = image();
        act("mnuSet_Lock")->trigger();
        for (const char* name :
             {"mnuEdit_SetFor", "mnuEdit_Sort", "mnuEdit_CloseGaps", "mnuEdit_FillSeries"})
            QVERIFY2(!act(name)->isEnabled(), name);
        for (const char* name : {"mnuSetFor_Power_0", "mnuSetFor_TxAsRx", "mnuEdit_Sort"})
            act(name)->trigger();
        click(2, 5);  // no list opens on a locked grid
        QVERIFY(!shown(list()));
        QVERIFY(image() == before);
        QVERIFY(prompts_.asked.empty());
        act("mnuSet_Lock")->trigger();
        act("mnuEdit_Sort")->trigger();
        QCOMPARE(cell(1, 1), QString("441.02500"));
    }

    void wordsInChinese() {
        start("1");
        fillChannels({0, 1});
        chooseNumbers(1, 2);
        act("mnuSetFor_Bandwidth_1")->trigger();
        QCOMPARE(cell(1, 7), QString("窄带"));
        QCOMPARE(undoText(), QString("撤销(&U) 设置宽\\窄带"));
        QCOMPARE(act("mnuEdit_SetFor")->text(), QString("设置所选信道"));
        QCOMPARE(act("mnuSetFor_Power_1")->text(), QString("高"));
        QCOMPARE(act("mnuEdit_Find")->text(), QString("查找..."));
        act("mnuLan_Eng")->trigger();
        QCOMPARE(act("mnuEdit_SetFor")->text(), QString("Set for selected channels"));
        QCOMPARE(act("mnuSetFor_Power_1")->text(), QString("Hight"));
    }
};

int RunPowerEditsTest(int argc, char** argv) {
    PowerEditsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_power_edits_test.moc"
