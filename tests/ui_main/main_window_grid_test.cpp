// SPDX-License-Identifier: GPL-3.0-or-later
// The channel grid's cells: typing, the editors and their key rules, the lock and the layouts.

#include "tests/ui_main/main_window_fixture.h"

class GridTest : public QObject, protected MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startCase(); }
    void cleanup() { endCase(); }

    void typingAFirstFrequencyFillsTheNewChannelDefaults() {
        start();
        click(1, 5);  // an empty channel opens only at its receive frequency
        QCOMPARE(current(), std::make_pair(1, 1));
        QVERIFY(shown(txt()));
        key(Qt::Key_Escape);
        QVERIFY(!shown(txt()));
        QCOMPARE(focus(), grid());

        key(Qt::Key_4);  // typing on the cell starts a new entry
        QVERIFY(shown(txt()));
        QCOMPARE(txt()->text(), QString("4"));
        keys("46.0125");
        key(Qt::Key_Return);
        QVERIFY(!shown(txt()));
        const QStringList expected{"446.01250", "None", "446.01250", "None",
                                   "Hight",     "Off",  "Wide",      "Yes"};
        for (int c = 1; c <= 8; ++c) QCOMPARE(cell(1, c), expected[c - 1]);
        QCOMPARE(current(), std::make_pair(1, 2));
        QVERIFY(prompts_.asked.empty());

        // A commit is an edit of the document at once.
        QCOMPARE(image().at(0, 3), std::uint8_t(0x44));
        QCOMPARE(w_->document().history().undoName(Language::English), std::string("Rx Frequency"));
        QCOMPARE(image().at(0, 12), std::uint8_t(0xE7));
    }

    void frequencyEditorKeysEscapeAndRangeWarning() {
        start();
        storeChannel(0, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0xFF, 0xFF,
                         0xFF, 0xFF});
        click(1, 1);
        QCOMPARE(txt()->selectedText(), QString("446.00625"));
        keys("4x5a0");  // letters are discarded
        QCOMPARE(txt()->text(), QString("450"));
        key(Qt::Key_Escape);
        QCOMPARE(cell(1, 1), QString("446.00625"));
        QVERIFY(prompts_.asked.empty());

        click(1, 3);
        keys("500");
        key(Qt::Key_Return);
        QCOMPARE(cell(1, 3), QString("480.00000"));
        QCOMPARE(cell(1, 4), QString("None"));  // keeps its tone, here "None" already
        QCOMPARE(prompts_.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].text),
                 QString("Frequency is out of range"));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].title), QString("Caution"));
        QCOMPARE(current(), std::make_pair(1, 4));

        // An empty receive frequency clears the channel; the scan bit stays in the image.
        setBytes([](MemoryImage& image) { image.at(129, 0) = 0xFE; });
        click(1, 1);
        key(Qt::Key_Backspace);
        key(Qt::Key_Return);
        for (int c = 1; c <= 8; ++c) QCOMPARE(cell(1, c), QString());
        for (int c = 0; c < 16; ++c) QCOMPARE(image().at(0, c), std::uint8_t(0xFF));
        QCOMPARE(image().at(129, 0), std::uint8_t(0xFE));
    }

    void aClickIsNotAnEdit() {
        start();
        // Off the raster, and a receive tone of a kind no text describes.
        storeChannel(0, {0x00, 0x01, 0x60, 0x44, 0x00, 0x01, 0x60, 0x44, 0xFF, 0xFF, 0x00, 0x10,
                         0xE7, 0xFF});
        storeChannel(1, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0x9E, 0x02,
                         0xE7, 0xCF});
        const MemoryImage before = image();
        const ChannelTexts first = w_->channels().rowTexts(0), second = w_->channels().rowTexts(1);
        QCOMPARE(QString::fromStdString(first.rxTone), QString());
        for (int c = 1; c <= 8; ++c) click(1, c);
        for (int c = 1; c <= 8; ++c) click(2, c);
        click(3, 1);
        key(Qt::Key_Escape);
        QVERIFY(w_->channels().rowTexts(0) == first);
        QVERIFY(w_->channels().rowTexts(1) == second);
        QVERIFY(prompts_.asked.empty());
        for (int c = 0; c < 8; ++c) QCOMPARE(image().at(0, c), before.at(0, c));  // not snapped
        for (int c = 0; c < 16; ++c) QCOMPARE(image().at(1, c), before.at(1, c));
    }

    void toneEditorCommits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const char* cases[][2] = {{"67", "67.0"},      {"12", "60.0"},    {"300", "254.1"},
                                  {"D23", "D023N"},    {"D99I", "D077I"}, {"D8", "D007N"},
                                  {"D", "D000N"},      {"abc", "None"},   {"", "None"},
                                  {"254.14", "254.1"}, {"D754I", "D754I"}};
        for (const auto& c : cases) QTest::newRow(c[0]) << c[0] << c[1];
    }

    void toneEditorCommits() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        start();
        storeChannel(0, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0x9E, 0x02,
                         0xE7, 0xFF});
        click(1, 2);
        QVERIFY(shown(tone()));
        QCOMPARE(tone()->currentText(), QString("67.0"));
        tone()->setEditText(typed);  // as pasted
        key(Qt::Key_Return);
        QVERIFY(!shown(tone()));
        QCOMPARE(cell(1, 2), stored);
        QCOMPARE(current(), std::make_pair(1, 3));
    }

    void toneEditorKeyRules_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("allSelected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("digit replaces all") << "None" << true << "6"
                                            << "6";
        QTest::newRow("point first refused") << "" << true << "."
                                             << "";
        QTest::newRow("point after 1..3 chars") << "12" << false << "."
                                                << "12.";
        QTest::newRow("point as fifth refused") << "1234" << false << "."
                                                << "1234";
        QTest::newRow("second point refused") << "1.2" << false << "."
                                              << "1.2";
        QTest::newRow("five digits max") << "123" << false << "456"
                                         << "12345";
        QTest::newRow("d becomes D when all selected") << "67.0" << true << "d"
                                                       << "D";
        QTest::newRow("D refused otherwise") << "12" << false << "d"
                                             << "12";
        QTest::newRow("three code digits max") << "D" << false << "12345"
                                               << "D123";
        QTest::newRow("N refused after D12") << "D12" << false << "N"
                                             << "D12";
        QTest::newRow("n accepted after D123") << "D123" << false << "n"
                                               << "D123N";
        QTest::newRow("i accepted after D123") << "D123" << false << "i"
                                               << "D123I";
        QTest::newRow("letters discarded") << "12" << false << "xyz"
                                           << "12";
    }

    void toneEditorKeyRules() {
        QFETCH(QString, start);
        QFETCH(bool, allSelected);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        this->start();
        storeChannel(0, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0x9E, 0x02,
                         0xE7, 0xFF});
        click(1, 2);
        QLineEdit* edit = tone()->lineEdit();
        tone()->setEditText(start);
        if (allSelected)
            edit->selectAll();
        else
            edit->setCursorPosition(static_cast<int>(start.size()));
        keys(typed);
        QCOMPARE(edit->text(), result);

        key(Qt::Key_Escape);  // back to the text it opened with, still open
        QVERIFY(shown(tone()));
        QCOMPARE(edit->text(), QString("67.0"));
        key(Qt::Key_Escape);
        key(Qt::Key_Return);
        QCOMPARE(cell(1, 2), QString("67.0"));
    }

    void listEditorAndEnterMoves() {
        start();
        // Channel 1 without a transmit frequency.
        storeChannel(0, {0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x9E, 0x02,
                         0xE7, 0xFF});
        click(1, 4);  // its transmit tone: opens the transmit frequency instead
        QCOMPARE(current(), std::make_pair(1, 3));
        QVERIFY(shown(txt()));
        key(Qt::Key_Escape);

        click(1, 2);
        key(Qt::Key_Return);  // no transmit side: skips to the power column
        QCOMPARE(current(), std::make_pair(1, 5));

        key(Qt::Key_Return);  // Enter on the grid opens the list editor
        QVERIFY(shown(list()));
        QCOMPARE(list()->count(), 2);
        QCOMPARE(list()->currentText(), QString("Hight"));
        list()->setCurrentIndex(0);
        key(Qt::Key_Return);
        QCOMPARE(cell(1, 5), QString("Low"));
        QCOMPARE(current(), std::make_pair(1, 6));

        storeChannel(127, {0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x9E, 0x02,
                           0xE7, 0xFF});
        click(128, 8);
        QCOMPARE(list()->currentText(), QString("No"));  // its scan bit is set in the erased bitmap
        key(Qt::Key_Return);  // from the last column of the last row to row 1
        QCOMPARE(current(), std::make_pair(1, 1));
        QCOMPARE(cell(128, 8), QString("No"));
    }

    void anOpenEditorIsCommittedByCommandsAndByScrolling() {
        start();
        storeChannel(0, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0x9E, 0x02,
                         0xE7, 0xFF});
        click(1, 1);
        keys("450");
        act("tlbActions_Tunning")->trigger();  // commits and does nothing else
        QVERIFY(!shown(txt()));
        QCOMPARE(cell(1, 1), QString("450.00000"));

        click(1, 3);
        keys("451");
        grid()->verticalScrollBar()->setValue(10);
        QVERIFY(!shown(txt()));
        QCOMPARE(cell(1, 3), QString("451.00000"));
    }

    void modelOptionsKeepEditsAndSetTheChannelCount() {
        start();
        click(1, 1);
        keys("446");
        auto* option2 = w_->findChild<QRadioButton*>("Option2");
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
        for (int n : {15, 16, 127}) {
            storeChannel(n, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0xFF, 0xFF,
                             0xE7, 0xFF});
        }
        setBytes([](MemoryImage& image) { image.at(129, 1) = 0x00; });
        const MemoryImage before = image();
        w_->channels().InitChGrid(16);
        QCOMPARE(grid()->model()->rowCount(), 16);
        QCOMPARE(cell(16, 1), QString("446.00625"));
        // Empty every shown channel; rows 16 and up must keep their bytes.
        for (int r = 1; r <= 16; ++r) {
            clickNumber(r, Qt::ControlModifier);
        }
        QTest::keyClick(grid(), Qt::Key_Delete);
        for (int n = 0; n < 16; ++n) QCOMPARE(image().at(n, 0), std::uint8_t(0xFF));
        for (int n = 16; n < 128; ++n)
            for (int c = 0; c < 16; ++c) QCOMPARE(image().at(n, c), before.at(n, c));
        QCOMPARE(image().at(129, 1), std::uint8_t(0x00));  // scan bits 8..15 kept, too
    }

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
        for (int i = 0; i < 13; ++i)
            captions << w_->findChild<QLabel*>(QString("Label2_%1").arg(i));
        captions << w_->findChild<QLabel*>("Label1");
        for (const char* frame : {"Frame1", "Frame3", "Frame4"})
            captions << w_->findChild<QWidget*>(frame);
        for (QWidget* caption : captions) {
            QVERIFY(caption && !caption->isEnabled());
            const QPalette p = caption->palette();
            QVERIFY2(contrast(p.color(QPalette::Disabled, QPalette::WindowText),
                              p.color(QPalette::Disabled, QPalette::Window)) >= 3,
                     qPrintable(caption->objectName()));
        }
        // The channel numbers: grey cells drawn with the grid's disabled text colour.
        QVERIFY(contrast(grid()->palette().color(QPalette::Disabled, QPalette::Text),
                         QColor(192, 192, 192)) >= 3);

        const MemoryImage before = image();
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
        click(2, 1);
        keys("44");
        QVERIFY(shown(txt()));
        act("mnuSet_Lock")->trigger();
        QVERIFY(shown(txt()));
        QCOMPARE(txt()->text(), QString("44"));
        QCOMPARE(cell(2, 1), QString());  // not committed
        act("mnuSet_Lock")->trigger();
        QCOMPARE(focus(), static_cast<QWidget*>(txt()));
        keys("6");
        key(Qt::Key_Return);
        QCOMPARE(cell(2, 1), QString("446.00000"));
    }

    void editorsOpenLongTextsWholeAndTakeOnlyAsciiDigits() {
        start("0");
        storeChannel(0, {0x00, 0x00, 0x50, 0xF4, 0x00, 0x00, 0x50, 0x14});  // a digit above 9
        const QString odd = cell(1, 1);
        QVERIFY2(odd.size() > 9, qPrintable(odd));
        const MemoryImage before = image();
        click(1, 1);
        QCOMPARE(txt()->text(), odd);
        key(Qt::Key_End);
        keys("5");  // the text cannot grow past nine characters
        QCOMPARE(txt()->text(), odd);
        key(Qt::Key_Backspace);
        keys("5");  // ... nor back to ten
        QCOMPARE(txt()->text(), odd.left(odd.size() - 1));
        txt()->setText(odd);
        QCOMPARE(txt()->text(), odd);
        click(1, 3);  // leave without an edit
        QCOMPARE(cell(1, 1), odd);
        key(Qt::Key_Escape);
        for (int c = 0; c < 16; ++c) QCOMPARE(image().at(0, c), before.at(0, c));

        // Full-width digits neither open an editor nor go into one.
        click(3, 1);
        key(Qt::Key_Escape);
        typeChars(grid(), QString::fromUtf8("４"));
        QVERIFY(!shown(txt()));
        click(3, 1);
        typeChars(txt(), QString::fromUtf8("４４６"));
        QCOMPARE(txt()->text(), QString());
        // Text from an input method does not slip past the key rules.
        QInputMethodEvent composed;
        composed.setCommitString("abc146");
        QApplication::sendEvent(txt(), &composed);
        QCOMPARE(txt()->text(), QString());
        key(Qt::Key_Escape);
        click(1, 2);
        QVERIFY(shown(tone()));
        QInputMethodEvent toneText;
        toneText.setCommitString("xyz");
        const QString toneBefore = tone()->currentText();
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
        QVERIFY2(now != grid() && !grid()->isAncestorOf(now) && now != txt() && now != tone() &&
                     now != list(),
                 qPrintable(now->objectName()));
        // From the grid itself as well, both ways.
        grid()->setFocus();
        key(Qt::Key_Tab);
        QVERIFY(focus() != grid());
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(focus() != grid());
    }

    void untouchedChannelsSaveByteIdentical() {
        start();
        std::mt19937 random(23);
        for (int trial = 0; trial < 4; ++trial) {
            MemoryImage image = FreshImage();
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
        QApplication::processEvents();
        const int lastColumnEnds = grid()->columnViewportPosition(8) + grid()->columnWidth(8);
        QVERIFY2(
            lastColumnEnds <= grid()->viewport()->width(),
            qPrintable(QString("%1 > %2").arg(lastColumnEnds).arg(grid()->viewport()->width())));
        QVERIFY(!grid()->verticalScrollBar()->isVisible());
        w_->channels().InitChGrid(128);
        QVERIFY(grid()->verticalScrollBar()->isVisible());
    }

    // Undo and redo keys inside an open cell editor act on its text, never on the history.
    void undoKeysInAnEditorActOnItsTextOnly() {
        start();
        for (int r : {1, 2}) {
            click(r, 1);
            keys("446");
            key(Qt::Key_Return);
        }
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);  // channel 2 can be done again
        QCOMPARE(cell(2, 1), QString());
        click(3, 1);
        keys("450");
        for (auto modifiers : {Qt::KeyboardModifiers(Qt::ControlModifier),
                               Qt::ControlModifier | Qt::ShiftModifier}) {
            QTest::keyClick(txt(), Qt::Key_Y, Qt::ControlModifier);
            QTest::keyClick(txt(), Qt::Key_Z, modifiers);
        }
        QVERIFY(shown(txt()));
        QCOMPARE(cell(1, 1), QString("446.00000"));
        QCOMPARE(cell(2, 1), QString());
        QCOMPARE(w_->document().history().index(), 1);
        key(Qt::Key_Escape);
        QTest::keyClick(grid(), Qt::Key_Y,
                        Qt::ControlModifier);  // outside the editor, the history's
        QCOMPARE(cell(2, 1), QString("446.00000"));
    }

    // A click on another cell commits the open editor; when that commit brings up the range
    // warning, the warning takes the button's release, and the clicked cell opens all the same.
    void aClickThatBringsTheRangeWarningStillOpensTheCellClicked() {
        start();
        click(1, 1);
        keys("446");
        key(Qt::Key_Return);
        click(1, 3);
        keys("500");
        const QPoint target = grid()->visualRect(grid()->model()->index(1, 1)).center();
        QTest::mousePress(grid()->viewport(), Qt::LeftButton, {},
                          target);  // the release never comes
        QApplication::processEvents();
        QCOMPARE(prompts_.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].text),
                 QString("Frequency is out of range"));
        QCOMPARE(cell(1, 3), QString("480.00000"));
        QCOMPARE(current(), std::make_pair(2, 1));
        QVERIFY(shown(txt()));
        QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, target);
        QVERIFY(shown(txt()));
    }

    // The model takes each column's edit through setData, by the rules of typing, and refuses
    // what a cell cannot take.
    void theModelTakesEditsThroughSetData() {
        start();
        QAbstractItemModel* model = grid()->model();
        const auto at = [&](int column) { return model->index(0, column); };
        QVERIFY(!model->setData(at(5), 0));  // an empty channel takes only a receive frequency
        QVERIFY(!(model->flags(at(5)) & Qt::ItemIsEditable));
        QVERIFY(!(model->flags(at(0)) & Qt::ItemIsEditable));
        QVERIFY(model->setData(at(1), "446.00625"));
        const struct {
            int column;
            QVariant value;
            bool taken;
            QString shown;
        } cases[] = {
            {2, "67", true, "67.0"},
            {2, "67.0", false, "67.0"},  // the tone the cell shows already
            {2, "6x", false, "67.0"},    // no number: the cell keeps its tone
            {4, "D23", true, "D023N"},
            {3, "446.1", true, "446.10000"},
            {5, 0, true, "Low"},
            {5, 0, false, "Low"},
            {6, 1, true, "Carrier"},
            {7, 1, true, "Narrow"},
            {8, 0, true, "No"},
            {8, 2, false, "No"},       // no such item
            {3, "", true, QString()},  // no transmit frequency: receive only
        };
        for (const auto& c : cases) {
            QCOMPARE(model->setData(at(c.column), c.value), c.taken);
            QCOMPARE(cell(1, c.column), c.shown);
        }
        QVERIFY(!(model->flags(at(4)) & Qt::ItemIsEditable));  // no transmit tone without Tx
        QVERIFY(prompts_.asked.empty());
        QVERIFY(model->setData(at(1), "500"));
        QCOMPARE(cell(1, 1), QString("480.00000"));
        QCOMPARE(prompts_.asked.size(), std::size_t(1));  // the range warning
    }
};

int RunGridTest(int argc, char** argv) {
    GridTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_grid_test.moc"
