// SPDX-License-Identifier: GPL-3.0-or-later
// CSV files and rows of the CSV layout in the window: a decimal comma or a column named twice
// refuses Import CSV and Ctrl+V, a line without a frequency empties its channel and is counted,
// and a large file is read while the window keeps running.

#include <QProgressDialog>

#include "tests/ui_main/main_window_fixture.h"

class CsvImportTest : public QObject, protected MainWindowFixture {
    Q_OBJECT

    void writeCsv(const QString& file, const std::string& text) {
        QVERIFY(WriteFileAtomically(file.toStdString(),
                                    std::vector<std::uint8_t>(text.begin(), text.end()))
                    .ok);
    }
    QString lastMessage() { return QString::fromStdString(prompts_.asked.back().text); }

private slots:
    void initTestCase() { startCase(); }
    void cleanup() { endCase(); }

    void aDecimalCommaOrAColumnNamedTwiceRefusesImportAndPaste() {
        start("0");
        fillChannels({0, 4});
        const MemoryImage before = image();
        const QString csv = path("comma.csv");
        const std::string hint =
            ": a decimal comma (446,1 for 446.1) may have cut a number in two; save the file with "
            "';' as the separator, or with a point as the decimal separator";
        const struct {
            std::string text;
            std::string said;
        } cases[] = {
            {"Location,Frequency\r\n1,446,1\r\n",
             "line 2: 3 fields, but the header line has 2" + hint},
            {"Frequency,Location\r\n446,5,3\r\n",
             "line 2: 3 fields, but the header line has 2" + hint},
            {"Location,Frequency,frequency\r\n1,446,447\r\n",
             "line 1: the header line names the column Frequency twice"},
        };
        for (const auto& c : cases) {
            writeCsv(csv, c.text);
            for (const Answer answer : {Answer::Yes, Answer::No}) {
                prompts_.openFiles = {csv.toStdString()};
                prompts_.answers = {answer};
                act("mnuFile_ImportCsv")->trigger();
                QCOMPARE(lastMessage(), QString::fromStdString(
                                            "Nothing was imported. These lines cannot be read:\n" +
                                            c.said));
                QVERIFY(image() == before);
            }
            // The same rows copied from a spreadsheet and pasted at channel 10.
            QApplication::clipboard()->setText(QString::fromStdString(c.text));
            clickNumber(10);
            QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(lastMessage(),
                     QString::fromStdString("Nothing was pasted. These lines cannot be read:\n" +
                                            c.said));
            QVERIFY(image() == before);
        }
    }

    void aLineWithoutAFrequencyEmptiesItsChannelAndIsCounted() {
        start("0");
        fillChannels({0, 1, 4});
        const QString csv = path("empty.csv");
        writeCsv(csv, "Location,Frequency\r\n2,\r\n3,\r\n5,446.1\r\n");
        prompts_.openFiles = {csv.toStdString()};
        prompts_.answers = {Answer::No};  // only the listed channels
        act("mnuFile_ImportCsv")->trigger();
        QCOMPARE(cell(1, 1), QString("440.02500"));
        QCOMPARE(cell(2, 1), QString());
        QCOMPARE(cell(5, 1), QString("446.10000"));
        QCOMPARE(lastMessage(),
                 QString("1 channels in use were emptied by lines that give them no Frequency"));
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cell(2, 1), QString("441.02500"));

        // Nothing emptied: no line about it, not even with a count of 0.
        prompts_.asked.clear();
        writeCsv(csv, "Location,Frequency\r\n3,446.1\r\n");
        prompts_.openFiles = {csv.toStdString()};
        prompts_.answers = {Answer::No};
        act("mnuFile_ImportCsv")->trigger();
        QCOMPARE(prompts_.asked.size(), std::size_t(1));  // the question alone
        QCOMPARE(cell(3, 1), QString("446.10000"));
    }

    // A 4 MiB file of a million lines: the window's event loop runs while it is read (a timer
    // fires, the progress dialog is up), and the table takes the result after.
    void aLargeFileIsReadWhileTheWindowKeepsRunning() {
        start("0");
        fillChannels({0, 4});
        std::string text = "Location,Frequency\r\n1,446.1\r\n";
        while (text.size() + 3 <= MaxChannelCsvSize) text += ",\r\n";
        const QString csv = path("large.csv");
        writeCsv(csv, text);

        bool reading = false;
        int ticks = 0, ticksWithDialog = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!reading) return;
            ++ticks;
            const auto* dialog = w_->findChild<QProgressDialog*>();
            if (dialog && dialog->isVisible()) ++ticksWithDialog;
        });
        timer.start(1);
        // The reading runs from the answer to the question until the next message or the end.
        prompts_.onAsk = [&](const Message&) { reading = !reading && prompts_.asked.size() == 1; };
        prompts_.openFiles = {csv.toStdString()};
        prompts_.answers = {Answer::Yes};
        act("mnuFile_ImportCsv")->trigger();
        reading = false;
        QVERIFY2(ticks > 0, "the event loop stood still while the file was read");
        QVERIFY(ticksWithDialog > 0);
        QVERIFY(w_->findChild<QProgressDialog*>() == nullptr);
        QCOMPARE(cell(1, 1), QString("446.10000"));
        QCOMPARE(cell(5, 1), QString());
        QCOMPARE(lastMessage(),
                 QString("1 channels in use that the file does not list were emptied"));
    }
};

int RunCsvImportTest(int argc, char** argv) {
    CsvImportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_csv_test.moc"
