// SPDX-License-Identifier: GPL-3.0-or-later
// File > Channel plans, Print and Export PDF through the window's own menu items: what the plans
// menu offers in each band and language, a plan placed as one step of the history and refused
// where it cannot go, and the channel card on a printer and as PDF, read back as text.

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include "tests/ui_main/main_window_fixture.h"
#include "ui/main/printer_prompt.h"

namespace {
// Answers the print dialog with a PDF file for a printer, or cancels.
struct PdfPrinter : PrinterPrompt {
    QString file;  // empty: the user cancels
    int asked = 0;
    QString docName;  // the name the job was given
    bool choosePrinter(QPrinter& printer, QWidget*) override {
        ++asked;
        docName = printer.docName();
        if (file.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    }
};

QString PdfText(const QString& pdf) {
    QProcess run;
    run.start("pdftotext", {"-layout", pdf, "-"});
    run.waitForFinished();
    return QString::fromUtf8(run.readAllStandardOutput());
}

// What a card says of the radio: its model, and each channel listed with its Rx frequency.
QStringList CardFacts(const QString& text) {
    QStringList facts;
    static const QRegularExpression model(R"(Model +(\S+))");
    facts << "model " + model.match(text).captured(1);
    static const QRegularExpression channel(R"(^ *(\d+) +(\d+\.\d{5}) )",
                                            QRegularExpression::MultilineOption);
    for (const auto& match : channel.globalMatch(text))
        facts << match.captured(1) + " " + match.captured(2);
    return facts;
}
}  // namespace

class PlansAndCardTest : public QObject, protected MainWindowFixture {
    Q_OBJECT

    QMenu* plansMenu() { return w_->findChild<QMenu*>("mnuFile_Plans"); }
    // The menu's items as they are when it opens.
    QStringList planItems() {
        emit plansMenu()->aboutToShow();
        QStringList items;
        for (QAction* a : plansMenu()->actions())
            items << a->text() + (a->isEnabled() ? "" : " [off]");
        return items;
    }
    QAction* plan(const QString& name) {
        emit plansMenu()->aboutToShow();
        for (QAction* a : plansMenu()->actions())
            if (a->data().toString() == name) return a;
        return nullptr;
    }
    QString lastMessage() { return QString::fromStdString(prompts_.asked.back().text); }
    void chooseBand(int index) {
        auto* combo1 = w_->findChild<QComboBox*>("Combo1");
        prompts_.answers = {Answer::Ok};
        combo1->setCurrentIndex(index);
        emit combo1->activated(index);
    }
    QString userPlans() {
        const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + "/Velquor/Velquor/plans";
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    void initTestCase() {
        startCase();
        qputenv("VELQUOR_PLANS_DIR", VELQUOR_PLANS_SOURCE);
    }
    void cleanup() {
        QDir(userPlans()).removeRecursively();
        endCase();
    }

    void menuOffersThePlansOfTheBand() {
        start();
        QCOMPARE(plansMenu()->title(), QString("Channel P&lans"));
        QCOMPARE(planItems(), QStringList({"FRS (22 channels)", "LPD433 (69 channels)",
                                           "MURS (5 channels, needs 136-174MHz) [off]",
                                           "NOAA weather (7 channels, needs 136-174MHz) [off]",
                                           "PMR446 (16 channels)"}));
        // A plan the user drops into the folder shows the next time the menu opens.
        QFile own(userPlans() + "/Club.csv");
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("Location,Frequency\n1,145.500000\n3,145.525000\n");
        own.close();
        QVERIFY(planItems().contains("Club (3 channels, needs 136-174MHz) [off]"));

        chooseBand(1);
        QCOMPARE(planItems(), QStringList({"FRS (22 channels, needs 400-480MHz) [off]",
                                           "LPD433 (69 channels, needs 400-480MHz) [off]",
                                           "MURS (5 channels)", "NOAA weather (7 channels)",
                                           "PMR446 (16 channels, needs 400-480MHz) [off]",
                                           "Club (3 channels)"}));
        act("mnuLan_CHS")->trigger();
        QCOMPARE(plansMenu()->title(), QString("信道方案(&L)"));
        QCOMPARE(planItems().mid(1, 2),
                 QStringList({"LPD433（69 个信道，需要 400-480MHz） [off]", "MURS（5 个信道）"}));
        QCOMPARE(act("mnuFile_Print")->text(), QString("打印(&P)..."));
    }

    // A plan that cannot be chosen says why: the reason its file cannot be read (as velquor-cli
    // plans gives it), or for one no band holds, the lines outside the band nearest to holding
    // it; a plans folder that cannot be looked through is said above the plans.
    void menuSaysWhyAPlanCannotBeChosen() {
        start();
        const auto write = [&](const QString& name, const QByteArray& text) {
            QFile file(userPlans() + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write("Broken.csv", "Location,Frequency\n1,abc\n2,446.1\n3,xyz\n");
        write("Mixed.csv", "Location,Frequency\n1,145.500000\n2,146.000000\n3,180.000000\n");
        write("R&D.csv", "Location,Frequency\n1,446.100000\n");
        const QStringList items = planItems();
        QVERIFY2(items.contains("Broken (cannot be read: line 2: Frequency \"abc\" cannot be read) "
                                "[off]"),
                 qPrintable(items.join('\n')));
        QVERIFY2(
            items.contains("Mixed (3 channels, fits no band: line 4 outside 136-174MHz) [off]"),
            qPrintable(items.join('\n')));
        QVERIFY2(items.contains("R&&D (1 channels)"), qPrintable(items.join('\n')));  // no mnemonic
        // The tooltip holds every reason.
        QCOMPARE(plan("Broken")->toolTip(), QString("line 2: Frequency \"abc\" cannot be read\n"
                                                    "line 4: Frequency \"xyz\" cannot be read"));
        act("mnuLan_CHS")->trigger();
        QVERIFY2(
            planItems().contains("Mixed（3 个信道，不适合任何频段：第 4 行超出 136-174MHz） [off]"),
            qPrintable(planItems().join('\n')));
        act("mnuLan_Eng")->trigger();

        // A VELQUOR_PLANS_DIR that is not there, and a user's folder that cannot be listed.
        const QByteArray installed = qgetenv("VELQUOR_PLANS_DIR");
        qputenv("VELQUOR_PLANS_DIR", path("nowhere").toLocal8Bit());
        QCOMPARE(planItems().first(), "VELQUOR_PLANS_DIR names " + path("nowhere") +
                                          ", which does not exist; the program's own channel "
                                          "plans are missing. [off]");
        QVERIFY(
            planItems().contains("Mixed (3 channels, fits no band: line 4 outside "
                                 "136-174MHz) [off]"));
        qputenv("VELQUOR_PLANS_DIR", installed);
        const QString folder = userPlans();
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(planItems().first(),
                 "The channel plans folder " + folder + " cannot be read: Not a directory [off]");
        QVERIFY(planItems().contains("PMR446 (16 channels)"));
        QFile::remove(folder);
    }

    // Past 40 plans the user's go into submenus of 40, named by their first and last plan, each
    // read when it opens; the program's own plans stay at the top.
    void manyPlansOfTheUsersAreGroupedIntoSubmenus() {
        start();
        for (int i = 0; i < 90; ++i) {
            QFile file(userPlans() + QString("/P%1.csv").arg(i, 3, 10, QChar('0')));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Location,Frequency\n1,446.100000\n");
        }
        const QStringList items = planItems();
        QCOMPARE(items, QStringList({"FRS (22 channels)", "LPD433 (69 channels)",
                                     "MURS (5 channels, needs 136-174MHz) [off]",
                                     "NOAA weather (7 channels, needs 136-174MHz) [off]",
                                     "PMR446 (16 channels)", "P000 – P039", "P040 – P079",
                                     "P080 – P089"}));
        QMenu* group = nullptr;
        for (QMenu* sub : plansMenu()->findChildren<QMenu*>())
            if (sub->title() == "P040 – P079") group = sub;
        QVERIFY(group);
        QVERIFY(group->actions().isEmpty());  // nothing read before it opens
        emit group->aboutToShow();
        QCOMPARE(group->actions().size(), 40);
        QCOMPARE(group->actions()[1]->text(), QString("P041 (1 channels)"));
        clickNumber(7);
        group->actions()[1]->trigger();
        QCOMPARE(cell(7, 1), QString("446.10000"));
        QCOMPARE(act("mnuEdit_Undo")->text(), QString("&Undo Channel plan P041"));
        // Opened again, the menu holds one set of groups.
        planItems();
        QCOMPARE(plansMenu()->findChildren<QMenu*>().size(), 3);
    }

    void planIsPlacedFromTheChosenChannelAsOneStep() {
        start();
        fillChannels({0, 4, 20, 21});
        const MemoryImage before = image();
        clickNumber(5);
        plan("PMR446")->trigger();
        QCOMPARE(cell(5, 1), QString("446.00625"));
        QCOMPARE(cell(20, 1), QString("446.19375"));
        QCOMPARE(cell(20, 7), QString("Narrow"));
        QCOMPARE(cell(20, 5), QString("Low"));
        QCOMPARE(cell(21, 1),
                 QString::fromStdString(RenderChannel(ReadChannel(before, 20), {}).rxFreq));
        QCOMPARE(cell(1, 1),
                 QString::fromStdString(RenderChannel(ReadChannel(before, 0), {}).rxFreq));
        QVERIFY(modified());
        QCOMPARE(act("mnuEdit_Undo")->text(), QString("&Undo Channel plan PMR446"));
        act("mnuEdit_Undo")->trigger();
        QVERIFY(image() == before);
        QCOMPARE(cell(5, 1),
                 QString::fromStdString(RenderChannel(ReadChannel(before, 4), {}).rxFreq));
        act("mnuEdit_Redo")->trigger();
        QCOMPARE(cell(20, 1), QString("446.19375"));

        // With no channel chosen by its number the plan starts at the current channel.
        act("mnuEdit_Undo")->trigger();
        click(40, 5);
        plan("FRS")->trigger();
        QCOMPARE(cell(40, 1), QString("462.56250"));
        QCOMPARE(cell(61, 1), QString("462.72500"));
        QCOMPARE(w_->document().history().count(), 1);
    }

    void planRefusedWhereItCannotGo() {
        start();
        fillChannels({119, 127});
        const MemoryImage before = image();
        clickNumber(120);
        plan("PMR446")->trigger();
        QCOMPARE(lastMessage(), QString("The channel plan PMR446 has 16 channels: from channel 120 "
                                        "only 9 fit before the last channel."));
        QCOMPARE(prompts_.asked.back().icon, Icon::Warning);
        QVERIFY(image() == before);
        QCOMPARE(w_->document().history().count(), 0);

        // Under the lock the plans cannot be chosen, and nothing changes.
        clickNumber(1);
        act("mnuSet_Lock")->trigger();
        QVERIFY(!plan("PMR446")->isEnabled());
        const std::size_t asked = prompts_.asked.size();
        plan("PMR446")->trigger();
        QVERIFY(image() == before);
        QCOMPARE(prompts_.asked.size(), asked);
        act("mnuSet_Lock")->trigger();
        QVERIFY(plan("PMR446")->isEnabled());

        // A user's plan goes through the CSV rules, and what they changed is said.
        QFile own(userPlans() + "/Club.csv");
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("Location,Frequency,Power\n1,446.100000,Medium\n");
        own.close();
        clickNumber(7);
        plan("Club")->trigger();
        QCOMPARE(cell(7, 1), QString("446.10000"));
        QCOMPARE(lastMessage(), QString("Placed. These values were adjusted:\nline 2, channel 7: "
                                        "Power \"Medium\" is none of High, Low, H, L: set to "
                                        "High"));
    }

    void cardIsPrintedAndExportedInTheWindowsLanguage() {
        start();
        PdfPrinter printer;
        w_->setPrinterPrompt(&printer);
        clickNumber(3);
        plan("FRS")->trigger();
        printer.file = path("printed.pdf");
        act("mnuFile_Print")->trigger();
        QCOMPARE(printer.asked, 1);
        const QString printed = PdfText(printer.file);
        for (const char* word : {"Channel card", "K37", "400-480MHz", "Untitled",
                                 "Channels in use: 22", "Funtions Settings"})
            QVERIFY2(printed.contains(word), word);
        QVERIFY(printed.contains(QRegularExpression(
            R"(\n *3 +462\.56250 +None +462\.56250 +None +Low +Off +Narrow +Yes)")));
        QVERIFY(printed.contains(QRegularExpression(R"(\n *24 +462\.72500 )")));

        // Cancelled, nothing is printed.
        printer.file.clear();
        act("mnuFile_Print")->trigger();
        QCOMPARE(printer.asked, 2);

        // Saved first, the card names the file; in Chinese, it speaks Chinese.
        prompts_.saveFiles = {path("frs.tw").toStdString()};
        act("mnuFile_SaveAs")->trigger();
        act("mnuLan_CHS")->trigger();
        prompts_.saveFiles = {path("card.pdf").toStdString()};
        act("mnuFile_ExportPdf")->trigger();
        // Beside the data file, named after it; the printer's job too.
        QCOMPARE(prompts_.saveRequests.back().fileName, path("frs.pdf").toStdString());
        printer.file = path("frs-printed.pdf");
        act("mnuFile_Print")->trigger();
        QCOMPARE(printer.docName, QString("frs"));
        QVERIFY(prompts_.saveRequests.back().confirmOverwrite);
        const QString exported = PdfText(path("card.pdf"));
        for (const char* word :
             {"信道卡", "frs.tw", "接收频率", "窄带", "功能设置", "已用信道：22"})
            QVERIFY2(exported.contains(QString::fromUtf8(word)), word);

        // The open data file is never replaced by its card.
        const auto saved = ReadWholeFile(path("frs.tw").toStdString(), 1 << 20);
        prompts_.saveFiles = {path("frs.tw").toStdString()};
        act("mnuFile_ExportPdf")->trigger();
        QCOMPARE(prompts_.asked.back().icon, Icon::Warning);
        QVERIFY(ReadWholeFile(path("frs.tw").toStdString(), 1 << 20).bytes == saved.bytes);
        w_->setPrinterPrompt(nullptr);
    }

    // The toolkit's own print dialog, where it offers to print into a file, proposes the card
    // beside the data file.
    void thePrintDialogProposesTheCardBesideTheFile() {
        start();
        prompts_.saveFiles = {path("club.tw").toStdString()};
        act("mnuFile_SaveAs")->trigger();
        QString proposed = "no print dialog";
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            auto* file = dialog->findChild<QLineEdit*>("filename");
            proposed = file ? file->text() : "no file field";
            dialog->reject();
        });
        act("mnuFile_Print")->trigger();
        QCOMPARE(proposed, path("club.pdf"));
    }

    // A file saved in the 16-channel layout (row 130 says so) with channels past the sixteenth:
    // the window's card and the command line's are the same card, the K37 with every channel the
    // window shows and a write would send.
    void theWindowAndTheCommandLineMakeTheSameCard() {
        start();
        MemoryImage t54 = image();
        for (const auto& [n, rx] :
             {std::pair{2, 44600625}, {15, 44610000}, {40, 44620000}, {127, 44619375}})
            StoreChannel(t54, n, NewChannel(rx));
        t54.at(130, 10) = 0x10;
        const QString file = path("t54.tw");
        QVERIFY(SaveDataFile(file.toStdString(), t54).ok);
        prompts_.openFiles = {file.toStdString()};
        act("mnuFileOpen")->trigger();
        QCOMPARE(image().at(130, 10), std::uint8_t(0x10));
        prompts_.saveFiles = {path("window.pdf").toStdString()};
        act("mnuFile_ExportPdf")->trigger();
        QProcess cli;
        cli.start(VELQUOR_CLI, {"print", file, path("cli.pdf"), "--lang", "en"});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QStringList window = CardFacts(PdfText(path("window.pdf")));
        QCOMPARE(window, (QStringList{"model K37", "3 446.00625", "16 446.10000", "41 446.20000",
                                      "128 446.19375"}));
        QCOMPARE(CardFacts(PdfText(path("cli.pdf"))), window);
    }
};

int RunPlansAndCardTest(int argc, char** argv) {
    PlansAndCardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_plans_test.moc"
