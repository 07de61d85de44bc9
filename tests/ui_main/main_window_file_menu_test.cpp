// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu and the band box: New, Open, Save, data files given at start, CSV files.

#include "tests/ui_main/main_window_fixture.h"

// A channel list in the common layout: a channel with a tone, narrow and skipped, and one above
// the band.
constexpr const char* kTwoChannelList =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
    "3,,446.006250,,0.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone,NFM,6.25,S,Low,,,,,\r\n"
    "5,,500.000000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n";

class FileMenuTest : public QObject, protected MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startCase(); }
    void cleanup() { endCase(); }

    void bandChangeAsksAndCancelRestores() {
        start();
        storeChannel(0, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0x9E, 0x02,
                         0xE7, 0xFF});
        markUnmodified();
        const MemoryImage before = image();
        auto* combo1 = w_->findChild<QComboBox*>("Combo1");

        prompts_.answers = {Answer::Cancel};
        combo1->setCurrentIndex(1);
        emit combo1->activated(1);
        QCOMPARE(QString::fromStdString(prompts_.asked.back().text),
                 QString("Change frequency channel list will remove,sure?"));
        QCOMPARE(prompts_.asked.back().defaultButton, Answer::Cancel);
        QCOMPARE(prompts_.asked.back().icon, Icon::Information);
        QCOMPARE(combo1->currentIndex(), 0);
        QVERIFY(image() == before);
        QCOMPARE(cell(1, 1), QString("446.00625"));

        prompts_.answers = {Answer::Ok};
        combo1->setCurrentIndex(1);
        emit combo1->activated(1);
        QCOMPARE(cell(1, 1), QString());
        QCOMPARE(image().at(0, 0), std::uint8_t(0xFF));
        const std::uint8_t limits[] = {0x13, 0x60, 0x17, 0x40};
        for (int c = 0; c < 4; ++c) QCOMPARE(image().at(130, 6 + c), limits[c]);
        QCOMPARE(w_->statusPanel(4)->text(), QString("Frequence Range:136 - 174M"));
        QVERIFY(!modified());

        // Choosing the band in force asks nothing.
        const std::size_t asked = prompts_.asked.size();
        emit combo1->activated(1);
        QCOMPARE(prompts_.asked.size(), asked);
    }

    void fileCommandsAgainstFileBytes() {
        start();
        const std::string saved = path("one.tw").toStdString();
        click(1, 1);
        keys("446.00625");
        combo2(1)->setCurrentIndex(1);  // Time-out Timer 30S

        // Save asks for a name first and stores the pending edits of grid and panel.
        prompts_.saveFiles = {saved};
        act("mnuFileSave")->trigger();
        QCOMPARE(prompts_.saveRequests.back().fileName, std::string("Untitled.tw"));
        const auto file = ReadWholeFile(saved, 1 << 20);
        QCOMPARE(file.status, FileReadResult::Status::Ok);
        const ParsedDataFile parsed = ParseDataFile(file.bytes);
        QVERIFY(parsed.error == OpenError::None);
        QVERIFY(parsed.image == image());
        QCOMPARE(parsed.image.at(0, 3), std::uint8_t(0x44));
        QCOMPARE(parsed.image.at(128, 1), std::uint8_t(2));
        QVERIFY(file.bytes == BuildDataFile(image()));

        // New: Cancel keeps, OK clears the channels and reloads the panel from the image.
        prompts_.answers = {Answer::Cancel};
        act("mnuFileNew")->trigger();
        QCOMPARE(cell(1, 1), QString("446.00625"));
        prompts_.answers = {Answer::Ok};
        act("mnuFileNew")->trigger();
        QCOMPARE(cell(1, 1), QString());
        QCOMPARE(combo2(1)->currentIndex(), 1);

        // Open brings the saved channel back and selects its band.
        prompts_.openFiles = {saved};
        act("mnuFileOpen")->trigger();
        QCOMPARE(cell(1, 1), QString("446.00625"));
        QCOMPARE(QString::fromStdString(w_->document().path()), QString::fromStdString(saved));

        // An edit, then closing: Yes always shows Save As; cancelling it keeps the window open.
        click(1, 1);
        keys("447");
        prompts_.answers = {Answer::Yes};
        prompts_.saveFiles = {std::nullopt};
        QVERIFY(!w_->close());
        QVERIFY(w_->isVisible());
        QCOMPARE(prompts_.saveRequests.back().fileName, saved);
        const std::string other = path("two.tw").toStdString();
        prompts_.answers = {Answer::Yes};
        prompts_.saveFiles = {other};
        QVERIFY(w_->close());
        QCOMPARE(ParseDataFile(ReadWholeFile(other, 1 << 20).bytes).image.at(0, 2),
                 std::uint8_t(0x70));
        w_.reset();
    }

    void openRefusesAForeignFile() {
        start();
        const QString foreign = path("foreign.tw");
        QFile f(foreign);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is no data file");
        f.close();
        const MemoryImage before = image();
        prompts_.openFiles = {foreign.toStdString()};
        act("tlbActions_Open")->trigger();
        QCOMPARE(prompts_.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].text), QString("Incorrect File Type."));
        QVERIFY(image() == before);
    }

    void hiddenWindowsOpenThroughTheirActions() {
        start();
        click(1, 1);
        keys("450");  // still in the editor: opening the tuning window stores it first
        const QString shown = openModal("mnuAdvanded", "cmdOK");
        QCOMPARE(shown, QString("frmAdv"));
        QCOMPARE(cell(1, 1), QString("450.00000"));
        QCOMPARE(image().at(0, 3), std::uint8_t(0x45));
        // The edit still counts as a change; the window changed nothing itself, so it made no step.
        QVERIFY(modified());
        QCOMPARE(w_->windowTitle(), QString("Untitled* - Velquor Radio Software 1.03"));
        QCOMPARE(w_->document().history().count(), 1);

        QCOMPARE(openModal("mnuProgram_Emb", "cmdClose"), QString("FrmEmb"));
    }

    void aDataFileGivenAtStartOpens() {
        start();
        MemoryImage image = FreshImage();
        image.at(0, 0) = 0x25;
        image.at(0, 1) = 0x06;
        image.at(0, 2) = 0x60;
        image.at(0, 3) = 0x44;
        const QString file = path("given.tw");
        QVERIFY(SaveDataFile(file.toStdString(), image).ok);
        w_->openDataFile(file.toStdString());
        QCOMPARE(cell(1, 1), QString("446.00625"));
        QCOMPARE(QString::fromStdString(w_->document().path()), file);
        QVERIFY(!modified());
        // A file that is no data file is refused with Open's message, and nothing changes.
        const QString bad = path("bad.tw");
        QVERIFY(WriteFileAtomically(bad.toStdString(), std::vector<std::uint8_t>{1, 2, 3}).ok);
        w_->openDataFile(bad.toStdString());
        QCOMPARE(QString::fromStdString(prompts_.asked.back().text),
                 QString("Incorrect File Type."));
        QCOMPARE(cell(1, 1), QString("446.00625"));
        QCOMPARE(QString::fromStdString(w_->document().path()), file);
    }

    // A file that cannot be opened is told in the window's language; only the system's own text
    // for an error number stays as the system gives it.
    void openErrorsAreInTheWindowsLanguage() {
        QTemporaryDir folder;
        const QString pipe = folder.filePath("pipe.tw");
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        const struct {
            QString language;  // the stored language flag
            QString path;
            QString said;
        } cases[] = {
            {"1", pipe, pipe + "：命名管道，不是数据文件"},
            {"0", pipe, pipe + ": a FIFO, not a data file"},
            {"1", "/dev/null", "/dev/null：字符设备，不是数据文件"},
            {"0", "/dev/null", "/dev/null: a character device, not a data file"},
        };
        for (const auto& c : cases) {
            start(c.language);
            w_->openDataFile(c.path.toStdString());
            QVERIFY(!prompts_.asked.empty());
            QCOMPARE(QString::fromStdString(prompts_.asked.back().text), c.said);
            finish();
        }
    }

    // The file dialogs list special files without reading them, and keep answering.
    void fileDialogListsSpecialFilesAndAnswers() {
        start();
        QTemporaryDir folder;
        QVERIFY(::mkfifo(QFile::encodeName(folder.filePath("pipe.tw")).constData(), 0600) == 0);
        QVERIFY(SaveDataFile(folder.filePath("radio.tw").toStdString(), FreshImage()).ok);
        FileDialogRequest request;
        QFileDialog dialog(w_.get());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ConfigureFileDialog(dialog, request);
        dialog.setDirectory(folder.path());
        dialog.setNameFilter("All (*)");
        dialog.show();
        auto* model = dialog.findChild<QFileSystemModel*>();
        QVERIFY(model);
        QTRY_VERIFY(model->index(folder.filePath("pipe.tw")).isValid());
        QTRY_VERIFY(model->index(folder.filePath("radio.tw")).isValid());
        // Icons and type names of what is listed come without opening a file, even one whose read
        // never ends.
        const QAbstractFileIconProvider* icons = dialog.iconProvider();
        QVERIFY(icons);
        for (const QString& special :
             {folder.filePath("pipe.tw"), QString("/proc/kmsg"), QString("/dev/zero")}) {
            QElapsedTimer clock;
            clock.start();
            icons->icon(QFileInfo(special));
            icons->type(QFileInfo(special));
            QVERIFY2(clock.elapsed() < 5000, qPrintable(special));
        }
        bool answered = false;
        QTimer::singleShot(10, [&] { answered = true; });
        QTRY_VERIFY(answered);
        dialog.reject();
    }

    // A file opened and left alone never asks to be saved: a 16-channel file, settings no list
    // shows, and a language switch in between.
    void anOpenedFileLeftAloneAsksNothing() {
        const struct {
            const char* name;
            std::function<void(MemoryImage&)> bytes;
        } files[] = {
            {"t54.tw", [](MemoryImage& image) { image.at(130, 10) = 0x10; }},
            {"odd-settings.tw",
             [](MemoryImage& image) {
                 for (int k = 0; k < 13; ++k) image.at(128, k) = 0x77;
             }},
        };
        for (const auto& f : files) {
            start();
            MemoryImage image = FreshImage();
            f.bytes(image);
            const QString file = path(f.name);
            QVERIFY(WriteFileAtomically(file.toStdString(), BuildDataFile(image)).ok);
            w_->openDataFile(file.toStdString());
            act("mnuLan_CHS")->trigger();
            act("mnuLan_Eng")->trigger();
            QVERIFY2(!modified(), f.name);
            QVERIFY2(this->image() == image, f.name);
            QVERIFY2(!w_->windowTitle().contains('*'), f.name);
            prompts_.openFiles = {file.toStdString()};
            act("mnuFileOpen")->trigger();  // opened again without a question
            QVERIFY2(prompts_.asked.empty(), f.name);
            QVERIFY(w_->close());
            QVERIFY2(prompts_.asked.empty(), f.name);
            w_.reset();
        }
    }

    void csvImportIsOneUndoableStepAndExportWritesTheTable() {
        start("0");
        fillChannels({0, 4});
        const MemoryImage before = image();
        const QString csv = path("list.csv");
        QVERIFY(writeText(csv, kTwoChannelList));
        // Cancel at the question: nothing happens.
        prompts_.openFiles = {csv.toStdString()};
        prompts_.answers = {Answer::Cancel};
        act("mnuFile_ImportCsv")->trigger();
        QVERIFY(image() == before);
        QCOMPARE(QString::fromStdString(prompts_.asked[0].yesText),
                 QString("Replace the whole table"));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].noText),
                 QString("Only the listed channels"));
        prompts_.asked.clear();

        prompts_.openFiles = {csv.toStdString()};
        prompts_.answers = {Answer::Yes};  // the whole table
        act("mnuFile_ImportCsv")->trigger();
        QCOMPARE(act("mnuFile_ImportCsv")->text(), QString("Import CSV(&I)..."));
        QCOMPARE(cell(1, 1), QString());  // not listed: emptied
        QCOMPARE(cell(3, 1), QString("446.00625"));
        QCOMPARE(cell(3, 2), QString("None"));
        QCOMPARE(cell(3, 4), QString("67.0"));
        QCOMPARE(cell(3, 7), QString("Narrow"));
        QCOMPARE(cell(5, 1), QString("480.00000"));  // clamped into the band, and said so
        QCOMPARE(prompts_.asked.size(), std::size_t(2));
        // Channels 1 and 5 were in use; channel 1 is not listed and was emptied, and said so.
        QVERIFY2(prompts_.asked[1].text.find(
                     "1 channels in use that the file does not list were emptied\nImported.") == 0,
                 prompts_.asked[1].text.c_str());

        QCOMPARE(exportedCsv("out.csv"), ExportChannelsCsv(image()).csv);

        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(image() == before);

        // Only the listed channels: channel 1 stays.
        prompts_.openFiles = {csv.toStdString()};
        prompts_.answers = {Answer::No};
        act("mnuFile_ImportCsv")->trigger();
        QCOMPARE(cell(1, 1), QString("440.02500"));
        QCOMPARE(cell(3, 1), QString("446.00625"));
        QVERIFY2(prompts_.asked.back().text.find("Imported.") == 0,
                 prompts_.asked.back().text.c_str());
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(image() == before);

        // A file with a line that cannot be read changes nothing.
        QVERIFY(writeText(csv, "Location,Frequency\r\n3,abc\r\n"));
        prompts_.openFiles = {csv.toStdString()};
        prompts_.answers = {Answer::Yes};
        act("mnuFile_ImportCsv")->trigger();
        QVERIFY2(prompts_.asked.back().text.find("Nothing was imported.") == 0,
                 prompts_.asked.back().text.c_str());
        QVERIFY(image() == before);
    }

    void csvMessagesSpeakTheWindowsLanguage() {
        start("1");  // Chinese
        const MemoryImage before = image();
        const QString csv = path("chinese.csv");
        const auto writeCsv = [&](const std::string& text) {
            QVERIFY(WriteFileAtomically(csv.toStdString(),
                                        std::vector<std::uint8_t>(text.begin(), text.end()))
                        .ok);
            prompts_.openFiles = {csv.toStdString()};
            prompts_.answers = {Answer::No};  // only the listed channels
        };
        const auto lastMessage = [&] { return QString::fromStdString(prompts_.asked.back().text); };

        // The heading and the line below it are Chinese; the column name and the values are the
        // file's own.
        writeCsv("Location,Frequency\r\n5,500.000000\r\n");
        act("mnuFile_ImportCsv")->trigger();
        QCOMPARE(prompts_.asked.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].yesText), QString("替换整个信道表"));
        QCOMPARE(
            lastMessage(),
            QString("已导入。以下数值已调整：\n"
                    "第 2 行，信道 5：Frequency 500.000000 MHz 超出频段，已设为 480.000000 MHz"));
        QCOMPARE(cell(5, 1), QString("480.00000"));
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(image() == before);

        writeCsv("Location,Frequency\r\n3,abc\r\n");
        act("mnuFile_ImportCsv")->trigger();
        QCOMPARE(lastMessage(),
                 QString("未导入。以下各行无法读取：\n第 2 行：Frequency “abc” 无法读取"));
        QVERIFY(image() == before);

        // A file larger than any channel list is named and not read.
        writeCsv(std::string(MaxChannelCsvSize + 1, ','));
        act("mnuFile_ImportCsv")->trigger();
        QCOMPARE(lastMessage(), csv + QString("：文件过大（超过 4 MiB），不可能是信道列表"));
        QVERIFY(image() == before);

        // An export warning names the channel in the same language.
        Channel unlisted = NewChannel(44600000);
        unlisted.rxTone = Tone::unlisted(0x1234);
        setBytes([&](MemoryImage& image) { StoreChannel(image, 0, unlisted); });
        prompts_.saveFiles = {path("chinese-out.csv").toStdString()};
        act("mnuFile_ExportCsv")->trigger();
        QCOMPARE(lastMessage(), QString("已导出。以下亚音在 CSV 文件中无法表示：\n"
                                        "信道 1：接收亚音无法写入文件，已按无亚音导出"));
    }

private:
    static bool writeText(const QString& file, const std::string& text) {
        return WriteFileAtomically(file.toStdString(),
                                   std::vector<std::uint8_t>(text.begin(), text.end()))
            .ok;
    }

    // Exports the table through the File menu into the test's folder: the file's text.
    std::string exportedCsv(const QString& name) {
        const QString out = path(name);
        prompts_.saveFiles = {out.toStdString()};
        act("mnuFile_ExportCsv")->trigger();
        const auto written = ReadWholeFile(out.toStdString(), 1 << 20);
        return std::string(written.bytes.begin(), written.bytes.end());
    }
};

int RunFileMenuTest(int argc, char** argv) {
    FileMenuTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_file_menu_test.moc"
