// SPDX-License-Identifier: GPL-3.0-or-later
// The channel grid's cells: typing, the editors and their key rules, and edits through the model.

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
