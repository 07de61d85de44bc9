// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the virtual radio from the window, the backups of reads, the port dialog.

#include "tests/ui_main/main_window_fixture.h"

class RadioTest : public QObject, protected MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { startCase(); }
    void cleanup() { endCase(); }

    void readFromTheVirtualRadio() {
        start();
        // A file is open before the read; the read must never be saved over it unasked.
        const QString opened = path("before-read.tw");
        QVERIFY(WriteFileAtomically(opened.toStdString(), BuildDataFile(image())).ok);
        w_->openDataFile(opened.toStdString());
        const std::vector<std::uint8_t> openedBytes =
            ReadWholeFile(opened.toStdString(), 1 << 20).bytes;
        const MemoryImage memory = radioMemory(image());
        auto radio = radioOnCom200(memory);
        const MemoryImage before = image();

        // The bar stands full beside the completion message.
        int barValue = -1, barMaximum = 0;
        prompts_.onAsk = [&](const Message&) {
            if (auto* bar = w_->findChild<QProgressBar*>("prgPercent")) {
                barValue = bar->value();
                barMaximum = bar->maximum();
            }
        };
        runCloneWindow("mnuProgram_Read");
        prompts_.onAsk = nullptr;
        QVERIFY(barMaximum > 0);
        QCOMPARE(barValue, barMaximum);
        QCOMPARE(prompts_.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].text), QString("Reading completed!"));
        for (int r = 0; r < 512; ++r)
            for (int c = 0; c < 16; ++c)
                QCOMPARE(image().at(r, c), r <= 131 ? memory.at(r, c) : before.at(r, c));
        QCOMPARE(cell(1, 1), QString("145.00000"));
        QCOMPARE(cell(1, 2), QString("67.0"));
        QCOMPARE(cell(1, 5), QString("Low"));
        QCOMPARE(combo2(1)->currentText(), QString("30S"));
        QCOMPARE(w_->findChild<QComboBox*>("Combo1")->currentIndex(), 1);
        QCOMPARE(w_->statusPanel(4)->text(), QString("Frequence Range:136 - 174M"));
        QVERIFY(modified());  // a read counts as a change
        // The read belongs to no file: the title says so, and Save asks where to keep it.
        QVERIFY(!w_->document().hasPath());
        QCOMPARE(w_->windowTitle(), QString("Untitled* - Velquor Radio Software 1.03"));
        QCOMPARE(w_->document().history().count(), 0);
        const QString readFile = path("the-read.tw");
        prompts_.saveFiles = {readFile.toStdString()};
        act("mnuFileSave")->trigger();
        QCOMPARE(prompts_.saveRequests.size(), std::size_t(1));
        QVERIFY(ReadWholeFile(opened.toStdString(), 1 << 20).bytes == openedBytes);
        QVERIFY(LoadDataFile(readFile.toStdString()).image == image());
        QCOMPARE(w_->windowTitle(), QString("the-read.tw - Velquor Radio Software 1.03"));

        checkBackupOfTheRead();
    }

    // A click on Cancel that comes after the read has ended, before the window has reported
    // it, changes nothing: the read is reported, refreshed and kept as it ended.
    void cancelJustAfterAReadEndsStillReportsTheRead() {
        start();
        MemoryImage memory = image();
        const std::uint8_t channel[8] = {0x00, 0x00, 0x50, 0x14, 0x00, 0x00, 0x50, 0x14};
        for (int c = 0; c < 8; ++c) memory.at(0, c) = channel[c];
        auto radio = radioOnCom200(memory);
        const auto backupsBefore = ListReadBackups(ReadBackupsFolder());
        w_->statusBar()->clearMessage();
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<frmClone*>(QApplication::activeModalWidget());
            if (!dialog) return;
            connect(&dialog->run(), &CloneRun::finished, dialog,
                    [dialog] { dialog->findChild<QPushButton*>("cmdCancel")->click(); });
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        act("mnuProgram_Read")->trigger();
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(prompts_.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].text), QString("Reading completed!"));
        QCOMPARE(cell(1, 1), QString("145.00000"));
        QTRY_VERIFY(!w_->statusPanel(6)->text().isEmpty());
        QCOMPARE(ListReadBackups(ReadBackupsFolder()).size(), backupsBefore.size() + 1);
    }

    // A backup path longer than its panel is cut in the middle: the words in front and the
    // file's name stay, and the tool tip holds the whole path.
    void aLongBackupPathIsCutInTheMiddle() {
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
        const QString deep =
            path("a-data-folder-named-at-length/as-some-desktops-make-them/for-every-user");
        qputenv("XDG_DATA_HOME", deep.toLocal8Bit());
        start();
        auto radio = radioOnCom200(image());
        runCloneWindow("mnuProgram_Read");
        QLabel* panel = w_->statusPanel(6);
        QTRY_VERIFY(!panel->toolTip().isEmpty());
        const QString whole = panel->toolTip();
        QVERIFY2(whole.startsWith("Backup of the read: " + deep + "/"), qPrintable(whole));
        QVERIFY2(whole.endsWith(".tw"), qPrintable(whole));
        const QString shown = panel->text();
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(shown.startsWith("Backup of the"), qPrintable(shown));
        QVERIFY2(shown.endsWith(whole.right(6)), qPrintable(shown));
        QVERIFY(panel->fontMetrics().horizontalAdvance(shown) <= panel->contentsRect().width());
        for (int n = 1; n <= 5; ++n) QVERIFY(w_->statusPanel(n)->isVisible());
    }

    void aBackupThatCannotBeKeptIsSaidSoAndTheReadStands() {
        start("1");  // Chinese
        // A file where the backups folder belongs: no backup can be made there.
        const std::filesystem::path folder = ReadBackupsFolder();
        const std::filesystem::path aside = folder.string() + ".aside";
        std::error_code ec;
        std::filesystem::remove_all(aside, ec);
        if (std::filesystem::exists(folder)) std::filesystem::rename(folder, aside);
        std::filesystem::create_directories(folder.parent_path());
        QVERIFY(WriteFileAtomically(folder, std::vector<std::uint8_t>{'x'}).ok);
        const auto restore = qScopeGuard([&] {
            std::filesystem::remove(folder, ec);
            if (std::filesystem::exists(aside)) std::filesystem::rename(aside, folder);
        });

        MemoryImage memory = image();
        memory.at(1, 0) = 0x00;  // something to tell the radio's image from the window's
        auto radio = radioOnCom200(memory);
        w_->statusBar()->clearMessage();
        runCloneWindow("mnuProgram_Read");
        QCOMPARE(image().at(1, 0), std::uint8_t(0x00));
        QTRY_VERIFY(!w_->statusPanel(6)->text().isEmpty());
        const QString said = w_->statusPanel(6)->toolTip();
        QVERIFY2(said.startsWith(QString("未能保存读取的备份：")), qPrintable(said));
        QVERIFY2(said.contains(QString::fromStdString(folder.string())), qPrintable(said));
    }

    void aFailedReadKeepsNoBackup() {
        start();
        auto radio = radioOnCom200(image(), {"--silent", "1:100"});
        const auto before = ListReadBackups(ReadBackupsFolder());
        w_->statusBar()->clearMessage();
        prompts_.answers = {Answer::Cancel};
        runCloneWindow("mnuProgram_Read");
        // The question, then why the read failed.
        QTRY_COMPARE(QString::fromStdString(prompts_.asked.back().text),
                     QString("The radio did not answer. Nothing was read."));
        QCOMPARE(QString::fromStdString(prompts_.asked[prompts_.asked.size() - 2].text),
                 QString("Check Connection. Retry or Cancel?"));
        QTest::qWait(200);  // time enough for a backup that should not be there
        QCOMPARE(ListReadBackups(ReadBackupsFolder()), before);
        QVERIFY(w_->statusPanel(6)->text().isEmpty());
    }

    void writeToTheVirtualRadio() {
        start();
        auto radio = radioOnCom200(image());
        click(1, 1);
        keys("446.00625");  // still open in the editor: the write commits it first
        combo2(2)->setCurrentIndex(9);

        runCloneWindow("mnuProgram_Write");
        QCOMPARE(QString::fromStdString(prompts_.asked.back().text), QString("Writing completed!"));
        QCOMPARE(image().at(148, 8), std::uint8_t(0x55));
        QCOMPARE(image().at(0, 3), std::uint8_t(0x44));
        QCOMPARE(image().at(128, 2), std::uint8_t(9));
        const MemoryImage inRadio = radio->stopAndLoad();
        for (int r = 0; r <= 129; ++r)
            for (int c = 0; c < 16; ++c) QCOMPARE(inRadio.at(r, c), image().at(r, c));

        // A saved file written to the radio: the write marker is a change to save, and the title
        // says so; written again, nothing changes and the mark goes with a save.
        prompts_.saveFiles = {path("written.tw").toStdString()};
        act("mnuFileSave")->trigger();
        QVERIFY(!modified() && !w_->windowTitle().contains('*'));
        auto again = radioOnCom200(image());
        runCloneWindow("mnuProgram_Write");
        QCOMPARE(w_->windowTitle().contains('*'), modified());
        QVERIFY(!modified());  // the marker was set already: no byte changed
        QCOMPARE(w_->document().history().count(), 2);  // the write made no step of its own
    }

    void portDialogChoosesAndFallsBack() {
        start();
        std::vector<SerialPortEntry> ports{{3, "COM3", "/dev/ttyS2", ""},
                                           {4, "COM4", "/dev/ttyS3", ""}};
        w_->prefs().PortNumber = 4;
        {
            frmComPort dialog(w_->prefs(), prompts_, ports, w_.get());
            QCOMPARE(dialog.windowTitle(), QString("Communication Port"));
            QCOMPARE(dialog.portBox()->currentIndex(), 1);
            QCOMPARE(w_->prefs().PortNumber, std::uint8_t(4));
        }
        w_->prefs().PortNumber = 7;
        {
            frmComPort dialog(w_->prefs(), prompts_, ports, w_.get());
            QCOMPARE(dialog.portBox()->currentIndex(), 0);  // not listed: the first, and port 1
            QCOMPARE(w_->prefs().PortNumber, std::uint8_t(1));
            dialog.findChild<QPushButton*>("cmdOK")->click();
            QCOMPARE(w_->prefs().PortNumber, std::uint8_t(3));
        }
        {
            frmComPort dialog(w_->prefs(), prompts_, ports, w_.get());
            dialog.portBox()->setEditText("COM12");
            dialog.findChild<QPushButton*>("cmdOK")->click();
            QCOMPARE(w_->prefs().PortNumber, std::uint8_t(12));
            QVERIFY(prompts_.asked.empty());
        }
        {
            frmComPort dialog(w_->prefs(), prompts_, ports, w_.get());
            dialog.portBox()->setEditText("printer");
            dialog.findChild<QPushButton*>("cmdOK")->click();
            // COM12 is not listed, so opening fell back to port 1; the bad text changes nothing.
            QCOMPARE(w_->prefs().PortNumber, std::uint8_t(1));
            QCOMPARE(prompts_.asked.size(), std::size_t(1));
        }

        {
            // A device path gets a COM name of its own, kept for the next start.
            frmComPort dialog(w_->prefs(), prompts_, ports, w_.get());
            dialog.portBox()->setEditText("/tmp/velquor-test-radio");
            dialog.findChild<QPushButton*>("cmdOK")->click();
            QCOMPARE(w_->prefs().PortNumber, std::uint8_t(255));
            QSettings stored = ProgramSettings();
            QCOMPARE(LoadPortMappings(stored).at(255), std::string("/tmp/velquor-test-radio"));
            RemovePortMapping(stored, 255);
        }

        // Through the menu: the status bar follows the port, also when the dialog is cancelled.
        QSettings settings = ProgramSettings();
        StorePortMapping(settings, 201, "/tmp/velquor-test-port");
        settings.sync();
        w_->prefs().PortNumber = 201;
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        act("mnuCOM")->trigger();
        QCOMPARE(w_->statusPanel(1)->text(), QString("COM201"));
        RemovePortMapping(settings, 201);
    }

private:
    // The radio's memory: channel 1 at 145 MHz with a tone, the time-out timer at 30 s, the band
    // 136-174 MHz, and a byte beyond what a read carries.
    static MemoryImage radioMemory(MemoryImage memory) {
        const std::uint8_t channel[16] = {0x00, 0x00, 0x50, 0x14, 0x00, 0x00, 0x50, 0x14,
                                          0xFF, 0xFF, 0x9E, 0x02, 0xE7, 0xDF, 0xFF, 0xFF};
        for (int c = 0; c < 16; ++c) memory.at(0, c) = channel[c];
        memory.at(128, 1) = 2;  // Time-out Timer 30 s
        const std::uint8_t band[4] = {0x13, 0x60, 0x17, 0x40};
        for (int c = 0; c < 4; ++c) memory.at(130, 6 + c) = band[c];
        memory.at(200, 0) = 0x12;  // beyond what a read carries
        return memory;
    }

    // The image as read is kept as a backup, and the status panel tells where, beside the other
    // panels.
    void checkBackupOfTheRead() {
        QTRY_VERIFY(!w_->statusPanel(6)->text().isEmpty());
        const QString said = w_->statusPanel(6)->toolTip();  // whole; the panel may cut it
        const QString lead = "Backup of the read: ";
        QVERIFY2(said.startsWith(lead), qPrintable(said));
        const QString backup = said.mid(lead.size());
        QVERIFY2(backup.startsWith(QString::fromStdString(ReadBackupsFolder().string())),
                 qPrintable(backup));
        const LoadedDataFile kept = LoadDataFile(backup.toStdString());
        QVERIFY2(kept.ok(), kept.error.c_str());
        QVERIFY(kept.image == image());
        for (int n = 1; n <= 5; ++n) QVERIFY(w_->statusPanel(n)->isVisible());
    }
};

int RunRadioTest(int argc, char** argv) {
    RadioTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_radio_test.moc"
