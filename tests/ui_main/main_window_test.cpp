// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven through its real widgets, found by object name, with real key and mouse
// events. Questions and file dialogs are answered by script.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QPushButton>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputMethodEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <sys/stat.h>

#include <QAbstractFileIconProvider>
#include <QElapsedTimer>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include "files/data_file.h"
#include "files/data_file_io.h"
#include "files/file_io.h"
#include "files/read_backups.h"
#include "image/channel.h"
#include "image/channel_csv.h"
#include "image/channel_value.h"
#include "platform/settings_store.h"
#include "link/mod_comm.h"
#include "platform/qt_prompts.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/virtual_radio_process.h"
#include "link/clone_run.h"
#include "ui/main/frm_clone.h"
#include "ui/main/frm_com_port.h"
#include "ui/main/captions.h"
#include "ui/main/channel_grid.h"
#include "ui/main/frm_main.h"
#include "ui/main/function_panel.h"

using namespace velquor;
using velquor::testing::ScriptedPrompts;

// A test calls start(), puts its answers and file names into prompts_ before the action that will
// ask, and reads prompts_.asked afterwards. Rows are counted from 1 and column 0 holds the channel
// numbers, while channels in the image are counted from 0: the row numbered 10 is image row 9.
class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir files_;
    // The window is given a pointer to this script. It is declared before w_, so it is destroyed
    // after the window.
    ScriptedPrompts prompts_;
    // Null between tests. A test that closes its window itself resets this, and cleanup() then has
    // nothing to do.
    std::unique_ptr<frmMain> w_;

    // A window as a fresh start shows it, in the stored language ("" = nothing stored).
    void start(const QString& storedLanguage = "0") {
        // The old window goes first, because it still points at the script that the next line
        // replaces.
        w_.reset();
        prompts_ = ScriptedPrompts{};
        // Empties the settings in the temporary folder that main() puts in place of the user's
        // configuration, so no test sees the language or port of the one before.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Velquor", "Velquor").clear();
        // A null string leaves the language out of the settings altogether, as on a machine where
        // the program never ran. "0" stores English and "1" Chinese.
        if (!storedLanguage.isNull()) SettingsStore::WriteValue("language", storedLanguage);
        w_ = std::make_unique<frmMain>(&prompts_);
        w_->show();
        QApplication::setActiveWindow(w_.get());
        // key() and keys() type into the widget with the focus, and there is none until the window
        // is active. A failure here ends start() only, not the test that called it.
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    }
    void finish() {
        // Leave without questions: nothing modified any more.
        w_->TransferFocus();
        // Comes after TransferFocus(), so that whatever it stores counts as saved as well and
        // close() has no changes to ask about.
        markUnmodified();
        // Answers a test did not use up must not reach a question asked during closing.
        prompts_.answers.clear();
        w_->close();
        w_.reset();
    }

    QTableView* grid() { return w_->channels().grid(); }
    // The text as the grid shows it, in the window's language; column 1 is the receive frequency
    // and column 8 the scan choice.
    QString cell(int r, int c) { return w_->channels().cellText(r, c); }
    // Null when there is no such editor, which shown() accepts. Look it up again after a cell has
    // been opened or closed.
    QLineEdit* txt() { return w_->findChild<QLineEdit*>("TxtChannel"); }
    QComboBox* tone() { return w_->findChild<QComboBox*>("CboChannel_0"); }
    QComboBox* list() { return w_->findChild<QComboBox*>("CboChannel_1"); }
    QComboBox* combo2(int i) { return w_->findChild<QComboBox*>(QString("Combo2_%1").arg(i)); }
    QAction* act(const char* name) { return w_->findChild<QAction*>(name); }
    QWidget* focus() { return QApplication::focusWidget(); }
    // A cell editor exists only while it is open.
    static bool shown(const QWidget* editor) { return editor && editor->isVisible(); }

    void click(int r, int c) {
        // visualRect() answers in the coordinates of the viewport, so the click goes to the
        // viewport and not to the table around it. The model counts rows from 0.
        const QRect rect = grid()->visualRect(grid()->model()->index(r - 1, c));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Follows the focus: the first key may go to the grid and open an editor, and the keys of the
    // next call then go into that editor.
    void keys(const QString& text) { QTest::keyClicks(focus(), text); }
    // Characters no key of the test keyboard has (full-width digits), as a keyboard sends them.
    static void typeChars(QWidget* target, const QString& text) {
        for (QChar ch : text) {
            // The event carries the character as its text and no key code, and it is sent straight
            // to the target whatever has the focus.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(target, &release);
        }
    }
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // The row is counted from 1 to match cell() and click(). With no current cell this gives row 0
    // and column -1.
    std::pair<int, int> current() { return {grid()->currentIndex().row() + 1, grid()->currentIndex().column()}; }

    // Channel n of the image holds a used channel with the given receive frequency bytes.
    void storeChannel(int n, std::initializer_list<int> row) {
        // Runs along the bytes of the channel's row. A list shorter than 16 leaves the remaining
        // bytes as they were.
        int c = 0;
        setBytes([&](MemoryImage& image) {
            // Frequencies are stored as decimal digits, two to a byte, lowest pair first: 0x25,
            // 0x06, 0x60, 0x44 reads backwards as 44 60 06 25 and shows as 446.00625. The next
            // four bytes hold the transmit frequency in the same way.
            for (int b : row) image.at(n, c++) = static_cast<std::uint8_t>(b);
        });
    }
    // The folder serves the whole run, so files of earlier tests are still there; use a name of
    // its own for each purpose.
    QString path(const QString& name) { return files_.filePath(name); }

    // A reference to the document's live image. To compare before and after, a test must take a
    // copy, as in "const MemoryImage before = image()".
    const MemoryImage& image() { return w_->document().image(); }
    bool modified() { return w_->document().isModified(); }
    // Bytes put into the image as a file would bring them: a new starting point, nothing to save.
    void setBytes(const std::function<void(MemoryImage&)>& change) {
        // The change is made on a copy and handed over whole, so the document sees one replacement
        // and not a series of edits.
        MemoryImage changed = image();
        change(changed);
        // The band is worked out again from the changed bytes. The replacement leaves no step to
        // undo: tests that fill channels this way find the history at 0 afterwards.
        w_->document().replace(changed, BandOfLoadedImage(changed), Document::Start::Saved);
    }
    // The document as it stands counts as saved.
    void markUnmodified() {
        // The band in force is passed on as it is, where setBytes() derives it from the image.
        w_->document().replace(image(), {w_->document().band(), std::nullopt}, Document::Start::Saved);
    }

private slots:
    // Without the folder each path() would be useless, so a failure here stops the run before the
    // tests.
    void initTestCase() { QVERIFY(files_.isValid()); }
    void cleanup() {
        if (w_) finish();
    }

    void startsChineseOnAFreshMachine() {
        // The null string matters: the default argument would store English.
        start(QString());  // no stored settings at all
        QCOMPARE(w_->prefs().LanguageFlag, std::uint8_t(1));
        QCOMPARE(w_->findChild<QMenu*>("mnuFile")->title(), QString("文件(&F)"));
        QCOMPARE(w_->windowTitle(), QString("Velquor 写频软件 1.03"));
        QCOMPARE(w_->findChild<QComboBox*>("Combo1")->currentText(), QString("400-480MHz"));
        QCOMPARE(w_->statusPanel(1)->text(), QString("COM1"));
        QCOMPARE(w_->statusPanel(4)->text(), QString("频率范围：400 - 480M"));
        QCOMPARE(w_->statusPanel(5)->text(), QString("Version 1.03"));
        // The clock moves on while the test runs, so its form is checked and not its value.
        QVERIFY(QTime::fromString(w_->statusPanel(3)->text(), "hh:mm:ss").isValid());
        QCOMPARE(grid()->model()->rowCount(), 128);
        QCOMPARE(grid()->model()->headerData(1, Qt::Horizontal).toString(), QString("接收频率"));
        QVERIFY(act("mnuLan_CHS")->isChecked());
        QVERIFY(!act("mnuLan_Eng")->isChecked());
        QVERIFY(!modified());
        // Row 130 holds the band limits from byte 6 on, as decimal digits. Byte 8 begins the upper
        // limit, so 0x48 belongs to 480 MHz.
        QCOMPARE(image().at(130, 8), std::uint8_t(0x48));
        QVERIFY(!shown(txt()));
        QCOMPARE(combo2(1)->currentText(), QString("60秒"));
        // The actions exist and can be triggered by other tests; they are just not shown in the
        // menus.
        for (const char* hidden : {"mnuAdvanded", "mnuProgram_Emb", "mnuProgram_Debug", "mnuProgram_Test"})
            QVERIFY2(!act(hidden)->isVisible(), hidden);
        QVERIFY(!w_->findChild<QWidget*>("Picture1")->isVisible());
        QCOMPARE(act("mnuProgram_Read")->shortcut(), QKeySequence("Ctrl+R"));
        QCOMPARE(act("mnuProgram_Write")->shortcut(), QKeySequence("Ctrl+W"));

        // Closing right after start-up asks nothing.
        w_->close();
        // close() hides the window without destroying it, so its state can still be read here.
        QVERIFY(prompts_.asked.empty());
        QVERIFY(!w_->isVisible());
    }

    void typingAFirstFrequencyFillsTheNewChannelDefaults() {
        start();
        click(1, 5);  // an empty channel opens only at its receive frequency
        // The click was on the power column, but the current cell is the receive frequency.
        QCOMPARE(current(), std::make_pair(1, 1));
        QVERIFY(shown(txt()));
        key(Qt::Key_Escape);
        QVERIFY(!shown(txt()));
        QCOMPARE(focus(), grid());

        key(Qt::Key_4);  // typing on the cell starts a new entry
        QVERIFY(shown(txt()));
        QCOMPARE(txt()->text(), QString("4"));
        // The first key opened the editor and moved the focus there, so these characters follow
        // the "4" and make 446.0125.
        keys("46.0125");
        key(Qt::Key_Return);
        QVERIFY(!shown(txt()));
        // One frequency is enough for a whole channel: the transmit side gets the same frequency,
        // and the other columns get the defaults.
        const QStringList expected{"446.01250", "None", "446.01250", "None", "Hight", "Off", "Wide", "Yes"};
        for (int c = 1; c <= 8; ++c) QCOMPARE(cell(1, c), expected[c - 1]);
        // Return stored the text and moved on to the next column.
        QCOMPARE(current(), std::make_pair(1, 2));
        QVERIFY(prompts_.asked.empty());

        // A commit is an edit of the document at once.
        QCOMPARE(image().at(0, 3), std::uint8_t(0x44));
        // The step carries the name of the column that was edited, which the Edit menu shows
        // later.
        QCOMPARE(w_->document().history().undoText(), QString("Rx Frequency"));
        QCOMPARE(image().at(0, 12), std::uint8_t(0xE7));
    }

    void frequencyEditorKeysEscapeAndRangeWarning() {
        start();
        // Two bytes short of a full row, so the last two keep what the fresh image had.
        storeChannel(0, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        click(1, 1);
        // Opening selects the whole text, so the first key typed replaces the old frequency.
        QCOMPARE(txt()->selectedText(), QString("446.00625"));
        keys("4x5a0");  // letters are discarded
        QCOMPARE(txt()->text(), QString("450"));
        key(Qt::Key_Escape);
        QCOMPARE(cell(1, 1), QString("446.00625"));
        QVERIFY(prompts_.asked.empty());

        click(1, 3);
        // 500 lies above the band of 400-480 MHz. The upper limit is stored in its place and one
        // warning is shown.
        keys("500");
        key(Qt::Key_Return);
        QCOMPARE(cell(1, 3), QString("480.00000"));
        QCOMPARE(cell(1, 4), QString("None"));  // keeps its tone, here "None" already
        QCOMPARE(prompts_.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].text), QString("Frequency is out of range"));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].title), QString("Caution"));
        // The warning does not hold up the move to the next column.
        QCOMPARE(current(), std::make_pair(1, 4));

        // An empty receive frequency clears the channel; the scan bit stays in the image.
        setBytes([](MemoryImage& image) { image.at(129, 0) = 0xFE; });
        click(1, 1);
        // The text is selected as a whole, so one Backspace empties it.
        key(Qt::Key_Backspace);
        key(Qt::Key_Return);
        for (int c = 1; c <= 8; ++c) QCOMPARE(cell(1, c), QString());
        // An erased channel is 0xFF throughout, including the bytes no column shows.
        for (int c = 0; c < 16; ++c) QCOMPARE(image().at(0, c), std::uint8_t(0xFF));
        QCOMPARE(image().at(129, 0), std::uint8_t(0xFE));
    }

    void aClickIsNotAnEdit() {
        start();
        // Off the raster, and a receive tone of a kind no text describes.
        storeChannel(0, {0x00, 0x01, 0x60, 0x44, 0x00, 0x01, 0x60, 0x44, 0xFF, 0xFF, 0x00, 0x10, 0xE7, 0xFF});
        storeChannel(1, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0x9E, 0x02, 0xE7, 0xCF});
        const MemoryImage before = image();
        const ChannelTexts first = w_->channels().rowTexts(1), second = w_->channels().rowTexts(2);
        QCOMPARE(QString::fromStdString(first.rxTone), QString());
        // Each click leaves the editor the previous one opened, so every column is opened and left
        // once without a key being typed.
        for (int c = 1; c <= 8; ++c) click(1, c);
        for (int c = 1; c <= 8; ++c) click(2, c);
        // Leaves the last editor of row 2; Escape then closes the one opened here.
        click(3, 1);
        key(Qt::Key_Escape);
        QVERIFY(w_->channels().rowTexts(1) == first);
        QVERIFY(w_->channels().rowTexts(2) == second);
        QVERIFY(prompts_.asked.empty());
        for (int c = 0; c < 8; ++c) QCOMPARE(image().at(0, c), before.at(0, c));  // not snapped
        for (int c = 0; c < 16; ++c) QCOMPARE(image().at(1, c), before.at(1, c));
    }

    void toneEditorCommits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Numbers are kept within 60.0 to 254.1 and cut to one decimal, so 12 becomes 60.0 and
        // 254.14 becomes 254.1. Code digits go up to 7, so D99I becomes D077I. Short codes are
        // filled with zeros, a missing last letter means N, and text that is no tone becomes None.
        const char* cases[][2] = {{"67", "67.0"},     {"12", "60.0"},     {"300", "254.1"}, {"D23", "D023N"},
                                  {"D99I", "D077I"}, {"D8", "D007N"},    {"D", "D000N"},   {"abc", "None"},
                                  {"", "None"},       {"254.14", "254.1"}, {"D754I", "D754I"}};
        for (const auto& c : cases) QTest::newRow(c[0]) << c[0] << c[1];
    }
    void toneEditorCommits() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        start();
        // The receive tone is in bytes 10 and 11, low byte first: 0x029E is 670, shown as 67.0.
        storeChannel(0, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0x9E, 0x02, 0xE7, 0xFF});
        click(1, 2);
        QVERIFY(shown(tone()));
        QCOMPARE(tone()->currentText(), QString("67.0"));
        // Setting the text goes around the rules for single keys, so the commit itself has to put
        // the value right.
        tone()->setEditText(typed);  // as pasted
        key(Qt::Key_Return);
        QVERIFY(!shown(tone()));
        QCOMPARE(cell(1, 2), stored);
        // Return moves on even when the text had to be corrected.
        QCOMPARE(current(), std::make_pair(1, 3));
    }

    void toneEditorKeyRules_data() {
        // Each row sets a text, optionally selects all of it, types, and gives what must then
        // stand in the editor. Whether the text is selected matters: a D or a digit that replaces
        // everything starts a new value, while a D added to a number is refused.
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("allSelected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("digit replaces all") << "None" << true << "6" << "6";
        QTest::newRow("point first refused") << "" << true << "." << "";
        QTest::newRow("point after 1..3 chars") << "12" << false << "." << "12.";
        QTest::newRow("point as fifth refused") << "1234" << false << "." << "1234";
        QTest::newRow("second point refused") << "1.2" << false << "." << "1.2";
        // The first two digits bring the text to its limit of five characters, and the 6 is
        // dropped.
        QTest::newRow("five digits max") << "123" << false << "456" << "12345";
        QTest::newRow("d becomes D when all selected") << "67.0" << true << "d" << "D";
        QTest::newRow("D refused otherwise") << "12" << false << "d" << "12";
        QTest::newRow("three code digits max") << "D" << false << "12345" << "D123";
        QTest::newRow("N refused after D12") << "D12" << false << "N" << "D12";
        QTest::newRow("n accepted after D123") << "D123" << false << "n" << "D123N";
        QTest::newRow("i accepted after D123") << "D123" << false << "i" << "D123I";
        QTest::newRow("letters discarded") << "12" << false << "xyz" << "12";
    }
    void toneEditorKeyRules() {
        QFETCH(QString, start);
        QFETCH(bool, allSelected);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        // The column fetched above is also called start and hides the method, hence "this->".
        this->start();
        storeChannel(0, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0x9E, 0x02, 0xE7, 0xFF});
        click(1, 2);
        QLineEdit* edit = tone()->lineEdit();
        tone()->setEditText(start);
        // Typed characters go in at the cursor, so without a selection the cursor has to stand at
        // the end.
        if (allSelected) edit->selectAll();
        else edit->setCursorPosition(static_cast<int>(start.size()));
        keys(typed);
        QCOMPARE(edit->text(), result);

        key(Qt::Key_Escape);  // back to the text it opened with, still open
        QVERIFY(shown(tone()));
        // This is the tone the cell opened with and not the text this test put in.
        QCOMPARE(edit->text(), QString("67.0"));
        // The second Escape closes the editor. Nothing typed may survive it, which the last
        // comparison checks.
        key(Qt::Key_Escape);
        key(Qt::Key_Return);
        QCOMPARE(cell(1, 2), QString("67.0"));
    }

    void listEditorAndEnterMoves() {
        start();
        // Channel 1 without a transmit frequency.
        storeChannel(0, {0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x9E, 0x02, 0xE7, 0xFF});
        click(1, 4);  // its transmit tone: opens the transmit frequency instead
        QCOMPARE(current(), std::make_pair(1, 3));
        QVERIFY(shown(txt()));
        key(Qt::Key_Escape);

        click(1, 2);
        key(Qt::Key_Return);  // no transmit side: skips to the power column
        QCOMPARE(current(), std::make_pair(1, 5));

        key(Qt::Key_Return);  // Enter on the grid opens the list editor
        QVERIFY(shown(list()));
        // Index 0 is Low and index 1 the high power the channel has now.
        QCOMPARE(list()->count(), 2);
        QCOMPARE(list()->currentText(), QString("Hight"));
        list()->setCurrentIndex(0);
        key(Qt::Key_Return);
        QCOMPARE(cell(1, 5), QString("Low"));
        QCOMPARE(current(), std::make_pair(1, 6));

        // Channel 128 is index 127, the last row, where Enter has no row below to go to.
        storeChannel(127, {0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x9E, 0x02, 0xE7, 0xFF});
        click(128, 8);
        QCOMPARE(list()->currentText(), QString("No"));  // its scan bit is set in the erased bitmap
        key(Qt::Key_Return);  // from the last column of the last row to row 1
        QCOMPARE(current(), std::make_pair(1, 1));
        QCOMPARE(cell(128, 8), QString("No"));
    }

    void anOpenEditorIsCommittedByCommandsAndByScrolling() {
        start();
        storeChannel(0, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0x9E, 0x02, 0xE7, 0xFF});
        click(1, 1);
        keys("450");
        // Triggering an action takes no focus from the editor, so the commit has to come from the
        // command itself.
        act("tlbActions_Tunning")->trigger();  // commits and does nothing else
        QVERIFY(!shown(txt()));
        QCOMPARE(cell(1, 1), QString("450.00000"));

        click(1, 3);
        keys("451");
        // Moves the table without a key or click and without a change of focus; the editor must
        // not stay behind over another row.
        grid()->verticalScrollBar()->setValue(10);
        QVERIFY(!shown(txt()));
        QCOMPARE(cell(1, 3), QString("451.00000"));
    }

    void bandChangeAsksAndCancelRestores() {
        start();
        storeChannel(0, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0x9E, 0x02, 0xE7, 0xFF});
        markUnmodified();
        // Copied before the question, to prove that Cancel leaves every byte alone.
        const MemoryImage before = image();
        auto* combo1 = w_->findChild<QComboBox*>("Combo1");

        prompts_.answers = {Answer::Cancel};
        combo1->setCurrentIndex(1);
        // setCurrentIndex() does not send activated(), which stands for a choice made by the user,
        // so the test sends it.
        emit combo1->activated(1);
        QCOMPARE(QString::fromStdString(prompts_.asked.back().text),
                 QString("Change frequency channel list will remove,sure?"));
        // The default keeps the channels, so a hasty Enter does not lose the table.
        QCOMPARE(prompts_.asked.back().defaultButton, Answer::Cancel);
        QCOMPARE(prompts_.asked.back().icon, Icon::Information);
        // The list had already moved to the new band and must be put back.
        QCOMPARE(combo1->currentIndex(), 0);
        QVERIFY(image() == before);
        QCOMPARE(cell(1, 1), QString("446.00625"));

        prompts_.answers = {Answer::Ok};
        combo1->setCurrentIndex(1);
        emit combo1->activated(1);
        QCOMPARE(cell(1, 1), QString());
        QCOMPARE(image().at(0, 0), std::uint8_t(0xFF));
        // The limits are stored as decimal digits with one decimal: 13 60 is 136.0 MHz and 17 40
        // is 174.0 MHz.
        const std::uint8_t limits[] = {0x13, 0x60, 0x17, 0x40};
        for (int c = 0; c < 4; ++c) QCOMPARE(image().at(130, 6 + c), limits[c]);
        QCOMPARE(w_->statusPanel(4)->text(), QString("Frequence Range:136 - 174M"));
        // A new band is a new starting point for the document and does not count as an edit.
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
        // The timer goes up in steps of 15 seconds from index 0, so index 1 is 30 s. The image
        // stores one more than the index, hence the 2 in byte 1 of row 128 below.
        combo2(1)->setCurrentIndex(1);  // Time-out Timer 30S

        // Save asks for a name first and stores the pending edits of grid and panel.
        prompts_.saveFiles = {saved};
        act("mnuFileSave")->trigger();
        // The document has no file yet, so a plain Save asks for a name and proposes this one.
        QCOMPARE(prompts_.saveRequests.back().fileName, std::string("Untitled.tw"));
        const auto file = ReadWholeFile(saved, 1 << 20);
        QCOMPARE(file.status, FileReadResult::Status::Ok);
        const ParsedDataFile parsed = ParseDataFile(file.bytes);
        QVERIFY(parsed.error == OpenError::None);
        // The frequency was still in its editor and the timer had just been chosen when Save was
        // triggered; both have to be in the file.
        QVERIFY(parsed.image == image());
        QCOMPARE(parsed.image.at(0, 3), std::uint8_t(0x44));
        QCOMPARE(parsed.image.at(128, 1), std::uint8_t(2));
        // Beyond the image, the rest of the file must match byte for byte as well.
        QVERIFY(file.bytes == BuildDataFile(image()));

        // New: Cancel keeps, OK clears the channels and reloads the panel from the image.
        prompts_.answers = {Answer::Cancel};
        // Everything was saved just before, and New still asks, because it removes the channels.
        act("mnuFileNew")->trigger();
        QCOMPARE(cell(1, 1), QString("446.00625"));
        prompts_.answers = {Answer::Ok};
        act("mnuFileNew")->trigger();
        QCOMPARE(cell(1, 1), QString());
        // New clears the channels but not the settings: the timer stays at 30 s.
        QCOMPARE(combo2(1)->currentIndex(), 1);

        // Open brings the saved channel back and selects its band.
        prompts_.openFiles = {saved};
        act("mnuFileOpen")->trigger();
        QCOMPARE(cell(1, 1), QString("446.00625"));
        QCOMPARE(QString::fromStdString(w_->document().path()), QString::fromStdString(saved));

        // An edit, then closing: Yes always shows Save As; cancelling it keeps the window open.
        click(1, 1);
        // Left open in the editor on purpose: closing has to store it before it can tell that
        // there are changes.
        keys("447");
        prompts_.answers = {Answer::Yes};
        // No value stands for a Save As dialog that was cancelled. The answer Yes alone must not
        // let the window close, or the edit would be lost.
        prompts_.saveFiles = {std::nullopt};
        QVERIFY(!w_->close());
        QVERIFY(w_->isVisible());
        // Save As starts from the file in use and not from the name for new files.
        QCOMPARE(prompts_.saveRequests.back().fileName, saved);
        const std::string other = path("two.tw").toStdString();
        prompts_.answers = {Answer::Yes};
        prompts_.saveFiles = {other};
        QVERIFY(w_->close());
        // 447.00000 is stored as 00 00 70 44, so byte 2 tells it from the 446 saved before.
        QCOMPARE(ParseDataFile(ReadWholeFile(other, 1 << 20).bytes).image.at(0, 2), std::uint8_t(0x70));
        // The window is closed already; resetting it keeps cleanup() from closing it again.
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
        // The toolbar's Open is used here; the other tests go through the menu.
        act("tlbActions_Open")->trigger();
        QCOMPARE(prompts_.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].text), QString("Incorrect File Type."));
        QVERIFY(image() == before);
    }

    void languageSwitch() {
        start("1");
        click(1, 1);
        keys("446");  // still open in the editor
        // Unlike the timer, this list stores its index as it is, so the image gets a 7.
        combo2(2)->setCurrentIndex(7);
        const MemoryImage before = image();

        act("mnuLan_Eng")->trigger();
        QCOMPARE(w_->prefs().LanguageFlag, std::uint8_t(0));
        QVERIFY(act("mnuLan_Eng")->isChecked());
        QVERIFY(!act("mnuLan_CHS")->isChecked());
        QCOMPARE(w_->findChild<QMenu*>("mnuFile")->title(), QString("File(&F)"));
        const QStringList fileItems{"New(&N)", "Open(&O)", "Save(&S)", "Save &As",
                                    "Import CSV(&I)...", "Export CSV(&E)...", "Exit(&Q)"};
        QStringList shown;
        // Separators are actions too but have no caption to compare.
        for (QAction* a : w_->findChild<QMenu*>("mnuFile")->actions())
            if (!a->isSeparator()) shown << a->text();
        QCOMPARE(shown, fileItems);
        QCOMPARE(act("mnuSet_Lock")->text(), QString("Lock(&L))"));
        QCOMPARE(act("mnuLan_Eng")->text(), QString("English)"));
        QCOMPARE(grid()->model()->headerData(6, Qt::Horizontal).toString(), QString("Busylock"));
        QCOMPARE(w_->findChild<QGroupBox*>("Frame4")->title(), QString("Funtions Settings"));
        QCOMPARE(combo2(2)->itemText(0), QString("Level 0"));
        // Index 39 is the last of the 40 steps: 40 times 15 seconds.
        QCOMPARE(combo2(1)->itemText(39), QString("600S"));
        QCOMPARE(combo2(2)->count(), 10);
        // Edits without a file: the title says so, with the mark of changes not saved.
        QCOMPARE(w_->windowTitle(), QString("Untitled* - Velquor Radio Software 1.03"));
        QCOMPARE(act("tlbActions_Read")->toolTip(), QString("Read"));

        // The open edit and the panel choice survived, in the new words.
        QCOMPARE(cell(1, 1), QString("446.00000"));
        QCOMPARE(cell(1, 5), QString("Hight"));
        QCOMPARE(combo2(2)->currentIndex(), 7);
        // Built from the image before the switch plus the two edits. Comparing all of it shows
        // that changing the words touched no other byte.
        MemoryImage expected = before;
        // The number counts steps of 10 Hz, so 44600000 is 446.00000 MHz.
        StoreChannel(expected, 0, NewChannel(44600000));
        expected.at(128, 2) = 7;
        QVERIFY(image() == expected);

        act("mnuLan_CHS")->trigger();
        QCOMPARE(combo2(2)->itemText(9), QString("9 级"));
        QCOMPARE(cell(1, 5), QString("高"));
        QVERIFY(act("mnuLan_CHS")->isChecked());
        QVERIFY(!act("mnuLan_Eng")->isChecked());
    }

    void languageIsStoredForTheNextStart() {
        start("1");
        act("mnuLan_Eng")->trigger();
        QVERIFY(w_->close());
        // The window is gone before the setting is read, so the value comes from the store.
        w_.reset();
        QCOMPARE(SettingsStore::ReadValue("Language"), QString("0"));
        // Built by hand, because start() would clear the settings this test is about.
        w_ = std::make_unique<frmMain>(&prompts_);
        QCOMPARE(w_->prefs().LanguageFlag, std::uint8_t(0));
        QCOMPARE(w_->findChild<QMenu*>("mnuFile")->title(), QString("File(&F)"));
    }

    // Opens a hidden window through its menu action, lets check() look at it, then presses the
    // button named closer.
    QString openModal(const char* actionName, const char* closer, std::function<void(QDialog*)> check = {}) {
        QString seen;
        // trigger() does not return while the modal window is open. The timer set up beforehand
        // fires inside that window's event loop, which is the one place where it can be looked at
        // and closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // With no window open, the name stays empty and the caller's comparison fails.
            if (!dialog) return;
            seen = dialog->objectName();
            if (check) check(dialog);
            // When the button is missing the window is rejected, so the modal loop ends either way
            // and the run does not hang.
            if (auto* button = dialog->findChild<QPushButton*>(closer)) button->click();
            else dialog->reject();
        });
        act(actionName)->trigger();
        return seen;
    }

    void hiddenWindowsOpenThroughTheirActions() {
        start();
        click(1, 1);
        keys("450");  // still in the editor: opening the tuning window stores it first
        const QString shown = openModal("mnuAdvanded", "cmdOK");
        QCOMPARE(shown, QString("frmAdv"));
        QCOMPARE(cell(1, 1), QString("450.00000"));
        // The commit reached the image before the window took over: 0x45 is the leading pair of
        // digits of 450 MHz.
        QCOMPARE(image().at(0, 3), std::uint8_t(0x45));
        // The edit still counts as a change; the window changed nothing itself, so it made no step.
        QVERIFY(modified());
        QCOMPARE(w_->windowTitle(), QString("Untitled* - Velquor Radio Software 1.03"));
        // The one step is the frequency.
        QCOMPARE(w_->document().history().count(), 1);

        QCOMPARE(openModal("mnuProgram_Emb", "cmdClose"), QString("FrmEmb"));
    }

    void modelOptionsKeepEditsAndSetTheChannelCount() {
        start();
        click(1, 1);
        keys("446");
        auto* option2 = w_->findChild<QRadioButton*>("Option2");
        option2->click();
        // The byte is the number of channels: 0x10 is 16 for this option, and 0x80 below is 128
        // for the other.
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
        // The last row of the short layout, the first channel beyond it, and the very last one.
        for (int n : {15, 16, 127}) {
            storeChannel(n, {0x25, 0x06, 0x60, 0x44, 0x25, 0x06, 0x60, 0x44, 0xFF, 0xFF, 0xFF, 0xFF, 0xE7, 0xFF});
        }
        // Row 129 holds the scan bits, eight channels to a byte; this byte belongs to channels 9
        // to 16.
        setBytes([](MemoryImage& image) { image.at(129, 1) = 0x00; });
        const MemoryImage before = image();
        w_->channels().InitChGrid(16);
        QCOMPARE(grid()->model()->rowCount(), 16);
        QCOMPARE(cell(16, 1), QString("446.00625"));
        // Empty every shown channel; rows 16 and up must keep their bytes.
        for (int r = 1; r <= 16; ++r) {
            // Ctrl adds each row to those chosen before, so the one Delete below acts on all
            // sixteen.
            clickNumber(r, Qt::ControlModifier);
        }
        QTest::keyClick(grid(), Qt::Key_Delete);
        for (int n = 0; n < 16; ++n) QCOMPARE(image().at(n, 0), std::uint8_t(0xFF));
        // The used channels at 16 and 127 prove that Delete stops at the end of the shown rows;
        // with empty ones alone, an overrun would not show.
        for (int n = 16; n < 128; ++n)
            for (int c = 0; c < 16; ++c) QCOMPARE(image().at(n, c), before.at(n, c));
        QCOMPARE(image().at(129, 1), std::uint8_t(0x00));  // scan bits 8..15 kept, too
    }

    // The virtual radio answers on COM200.
    std::unique_ptr<velquor::testing::VirtualRadioProcess> radioOnCom200(const MemoryImage& memory,
                                                                         const QStringList& faults = {}) {
        auto radio = std::make_unique<velquor::testing::VirtualRadioProcess>(VELQUOR_RADIO_SIM, files_.path(),
                                                                             faults, &memory);
        QSettings settings = ProgramSettings();
        // Ties COM200 to the terminal the virtual radio opened, whose path is known only once the
        // process runs.
        StorePortMapping(settings, 200, radio->pty().toStdString());
        // Written out at once, so that the program finds the mapping when it opens the port.
        settings.sync();
        w_->prefs().PortNumber = 200;
        // The caller has to keep this object for as long as the radio is needed, even where it
        // does not use it again.
        return radio;
    }

    // Starts the clone window's run and waits until the window has closed itself.
    void runCloneWindow(const char* command) {
        QString seen;
        // The clone window is modal as well, so its button is pressed from inside its own event
        // loop. trigger() comes back once the run is over and the window has closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = dialog->objectName() + "|" + dialog->windowTitle();
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        act(command)->trigger();
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // Empty when no window came up, so that case fails here too. A failure ends this helper
        // only; the test goes on to its own checks.
        QVERIFY2(seen.startsWith("frmClone|"), qPrintable(seen));
    }

    void readFromTheVirtualRadio() {
        start();
        // A file is open before the read; the read must never be saved over it unasked.
        const QString opened = path("before-read.tw");
        QVERIFY(WriteFileAtomically(opened.toStdString(), BuildDataFile(image())).ok);
        w_->openDataFile(opened.toStdString());
        // Kept to prove at the end that the file opened before the read still has the same bytes.
        const std::vector<std::uint8_t> openedBytes = ReadWholeFile(opened.toStdString(), 1 << 20).bytes;
        MemoryImage memory = image();
        // Both frequencies read backwards as 14 50 00 00, that is 145.00000 MHz, and the tone
        // bytes 9E 02 are 67.0.
        const std::uint8_t channel[16] = {0x00, 0x00, 0x50, 0x14, 0x00, 0x00, 0x50, 0x14,
                                          0xFF, 0xFF, 0x9E, 0x02, 0xE7, 0xDF, 0xFF, 0xFF};
        for (int c = 0; c < 16; ++c) memory.at(0, c) = channel[c];
        memory.at(128, 1) = 2;  // Time-out Timer 30 s
        const std::uint8_t band[4] = {0x13, 0x60, 0x17, 0x40};
        // The radio is set to 136-174 MHz while the window starts at 400-480 MHz, so the read has
        // to bring the band along.
        for (int c = 0; c < 4; ++c) memory.at(130, 6 + c) = band[c];
        memory.at(200, 0) = 0x12;  // beyond what a read carries
        auto radio = radioOnCom200(memory);
        const MemoryImage before = image();

        // The bar stands full beside the completion message.
        int barValue = -1, barMaximum = 0;
        // Called while the message is being asked, so it catches the bar as the user would see it
        // beside the text. Starting from -1 and 0 makes a missing bar fail below.
        prompts_.onAsk = [&](const Message&) {
            if (auto* bar = w_->findChild<QProgressBar*>("prgPercent")) {
                barValue = bar->value();
                barMaximum = bar->maximum();
            }
        };
        runCloneWindow("mnuProgram_Read");
        // The function refers to local variables, so it must not outlive this test.
        prompts_.onAsk = nullptr;
        QVERIFY(barMaximum > 0);
        QCOMPARE(barValue, barMaximum);
        QCOMPARE(prompts_.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].text), QString("Reading completed!"));
        // Rows 0 to 131 come from the radio and the rest stays as the window had it. The 0x12 in
        // row 200 of the radio must therefore not turn up.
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
        // A read starts the history afresh: it counts as a change not saved, but there is nothing
        // to undo.
        QCOMPARE(w_->document().history().count(), 0);
        const QString readFile = path("the-read.tw");
        prompts_.saveFiles = {readFile.toStdString()};
        act("mnuFileSave")->trigger();
        // Exactly one request: Save asked for a name although a file had been open before.
        QCOMPARE(prompts_.saveRequests.size(), std::size_t(1));
        QVERIFY(ReadWholeFile(opened.toStdString(), 1 << 20).bytes == openedBytes);
        QVERIFY(LoadDataFile(readFile.toStdString()).image == image());
        QCOMPARE(w_->windowTitle(), QString("the-read.tw - Velquor Radio Software 1.03"));

        // The image as read is kept as a backup, and the status panel tells where, beside the
        // other panels.
        QTRY_VERIFY(!w_->statusPanel(6)->text().isEmpty());
        const QString said = w_->statusPanel(6)->text();
        const QString lead = "Backup of the read: ";
        QVERIFY2(said.startsWith(lead), qPrintable(said));
        const QString backup = said.mid(lead.size());
        QVERIFY2(backup.startsWith(QString::fromStdString(ReadBackupsFolder().string())),
                 qPrintable(backup));
        // The backup is an ordinary data file and must load back to the same image.
        const LoadedDataFile kept = LoadDataFile(backup.toStdString());
        QVERIFY2(kept.ok(), kept.error.c_str());
        QVERIFY(kept.image == image());
        // The long path in the last panel must not push the others out of view.
        for (int n = 1; n <= 5; ++n) QVERIFY(w_->statusPanel(n)->isVisible());
    }

    // A click on Cancel that comes after the read has ended, before the window has reported
    // it, changes nothing: the read is reported, refreshed and kept as it ended.
    void cancelJustAfterAReadEndsStillReportsTheRead() {
        start();
        MemoryImage memory = image();
        const std::uint8_t channel[8] = {0x00, 0x00, 0x50, 0x14, 0x00, 0x00, 0x50, 0x14};
        for (int c = 0; c < 8; ++c) memory.at(0, c) = channel[c];
        auto radio = radioOnCom200(memory);
        // Other tests leave backups in the same folder, so the growth is counted and not the
        // total.
        const auto backupsBefore = ListReadBackups(ReadBackupsFolder());
        w_->statusBar()->clearMessage();
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<frmClone*>(QApplication::activeModalWidget());
            if (!dialog) return;
            // Presses Cancel from within the signal that ends the run, the earliest moment at
            // which the read is over. The connection belongs to the dialog and goes away with it.
            connect(&dialog->run(), &CloneRun::finished, dialog,
                    [dialog] { dialog->findChild<QPushButton*>("cmdCancel")->click(); });
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        act("mnuProgram_Read")->trigger();
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // One message, and it is the one for a completed read: the late Cancel brought up nothing
        // of its own.
        QCOMPARE(prompts_.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].text), QString("Reading completed!"));
        QCOMPARE(cell(1, 1), QString("145.00000"));
        QTRY_VERIFY(!w_->statusPanel(6)->text().isEmpty());
        QCOMPARE(ListReadBackups(ReadBackupsFolder()).size(), backupsBefore.size() + 1);
    }

    void aBackupThatCannotBeKeptIsSaidSoAndTheReadStands() {
        start("1");  // Chinese
        // A file where the backups folder belongs: no backup can be made there.
        const std::filesystem::path folder = ReadBackupsFolder();
        const std::filesystem::path aside = folder.string() + ".aside";
        std::error_code ec;
        // Clears what an aborted run may have left. The error code form does not throw when there
        // is nothing to remove.
        std::filesystem::remove_all(aside, ec);
        // Backups of earlier tests are set aside and not deleted; the guard below puts them back.
        if (std::filesystem::exists(folder)) std::filesystem::rename(folder, aside);
        // The parent has to exist before a file can be put in the folder's place.
        std::filesystem::create_directories(folder.parent_path());
        QVERIFY(WriteFileAtomically(folder, std::vector<std::uint8_t>{'x'}).ok);
        // A failing check returns from the test early. The guard still removes the file then, so
        // later tests find a folder that can take backups.
        const auto restore = qScopeGuard([&] {
            std::filesystem::remove(folder, ec);
            if (std::filesystem::exists(aside)) std::filesystem::rename(aside, folder);
        });

        MemoryImage memory = image();
        memory.at(1, 0) = 0x00;  // something to tell the radio's image from the window's
        auto radio = radioOnCom200(memory);
        w_->statusBar()->clearMessage();
        runCloneWindow("mnuProgram_Read");
        // The read itself succeeded and its data is in the window, although the backup could not
        // be written.
        QCOMPARE(image().at(1, 0), std::uint8_t(0x00));
        QTRY_VERIFY(!w_->statusPanel(6)->text().isEmpty());
        const QString said = w_->statusPanel(6)->text();
        QVERIFY2(said.startsWith(QString("未能保存读取的备份：")), qPrintable(said));
        QVERIFY2(said.contains(QString::fromStdString(folder.string())), qPrintable(said));
    }

    void aFailedReadKeepsNoBackup() {
        start();
        auto radio = radioOnCom200(image(), {"--silent", "1:100"});
        const auto before = ListReadBackups(ReadBackupsFolder());
        w_->statusBar()->clearMessage();
        // The fault makes the read fail and ask whether to try again; Cancel ends it there.
        prompts_.answers = {Answer::Cancel};
        runCloneWindow("mnuProgram_Read");
        QCOMPARE(QString::fromStdString(prompts_.asked.back().text),
                 QString("Check Connection. Retry or Cancel?"));
        QTest::qWait(200);  // time enough for a backup that should not be there
        QCOMPARE(ListReadBackups(ReadBackupsFolder()), before);
        // Neither a backup nor a complaint about one is reported for a read that did not complete.
        QVERIFY(w_->statusPanel(6)->text().isEmpty());
    }

    void writeToTheVirtualRadio() {
        start();
        // The radio starts with the window's image, so the two edits below are what the write has
        // to carry over.
        auto radio = radioOnCom200(image());
        click(1, 1);
        keys("446.00625");  // still open in the editor: the write commits it first
        combo2(2)->setCurrentIndex(9);

        runCloneWindow("mnuProgram_Write");
        QCOMPARE(QString::fromStdString(prompts_.asked.back().text), QString("Writing completed!"));
        QCOMPARE(image().at(148, 8), std::uint8_t(0x55));
        QCOMPARE(image().at(0, 3), std::uint8_t(0x44));
        QCOMPARE(image().at(128, 2), std::uint8_t(9));
        // The radio's memory is taken once the process has stopped and then compared with the
        // window's image.
        const MemoryImage inRadio = radio->stopAndLoad();
        // These rows are the channels, the settings in row 128 and the scan bits in row 129.
        for (int r = 0; r <= 129; ++r)
            for (int c = 0; c < 16; ++c) QCOMPARE(inRadio.at(r, c), image().at(r, c));
    }

    void portDialogChoosesAndFallsBack() {
        start();
        // The list is handed in, so the test does not depend on the ports of the machine it runs
        // on.
        std::vector<SerialPortEntry> ports{{3, "COM3", "/dev/ttyS2", ""}, {4, "COM4", "/dev/ttyS3", ""}};
        w_->prefs().PortNumber = 4;
        {
            frmComPort dialog(w_->prefs(), prompts_, ports, w_.get());
            QCOMPARE(dialog.windowTitle(), QString("Communication Port"));
            QCOMPARE(dialog.portBox()->currentIndex(), 1);
            // Opening the dialog on a listed port changes nothing.
            QCOMPARE(w_->prefs().PortNumber, std::uint8_t(4));
        }
        w_->prefs().PortNumber = 7;
        {
            frmComPort dialog(w_->prefs(), prompts_, ports, w_.get());
            QCOMPARE(dialog.portBox()->currentIndex(), 0);  // not listed: the first, and port 1
            QCOMPARE(w_->prefs().PortNumber, std::uint8_t(1));
            dialog.findChild<QPushButton*>("cmdOK")->click();
            // OK takes what the box shows, here the first entry, COM3, in place of the fallback to
            // port 1.
            QCOMPARE(w_->prefs().PortNumber, std::uint8_t(3));
        }
        {
            frmComPort dialog(w_->prefs(), prompts_, ports, w_.get());
            // A COM number may be typed even when no such port is listed, and is taken without a
            // question.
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
            // The port number fits in a byte, so 255 is the highest there can be; the path typed
            // here is mapped to it.
            QCOMPARE(w_->prefs().PortNumber, std::uint8_t(255));
            QSettings stored = ProgramSettings();
            QCOMPARE(LoadPortMappings(stored).at(255), std::string("/tmp/velquor-test-radio"));
            // Removed again, because a mapping left behind would be seen by the next use of the
            // settings.
            RemovePortMapping(stored, 255);
        }

        // Through the menu: the status bar follows the port, also when the dialog is cancelled.
        QSettings settings = ProgramSettings();
        StorePortMapping(settings, 201, "/tmp/velquor-test-port");
        settings.sync();
        w_->prefs().PortNumber = 201;
        // Rejects the port dialog from inside its own event loop, as the menu action waits for it.
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        act("mnuCOM")->trigger();
        QCOMPARE(w_->statusPanel(1)->text(), QString("COM201"));
        RemovePortMapping(settings, 201);
    }

    void lockDisablesTheEditorsOnly() {
        start();
        act("mnuSet_Lock")->trigger();
        QVERIFY(act("mnuSet_Lock")->isChecked());
        for (const char* frame : {"Frame1", "Frame3", "Frame4"})
            QVERIFY2(!w_->findChild<QWidget*>(frame)->isEnabled(), frame);
        QVERIFY(!grid()->isEnabled());
        // The lock covers editing only: saving and the toolbar stay usable.
        QVERIFY(act("mnuFileSave")->isEnabled());
        QVERIFY(w_->findChild<QWidget*>("tlbActions")->isEnabled());
        act("mnuSet_Lock")->trigger();
        QVERIFY(grid()->isEnabled());
    }
    // Contrast of a text colour on a background, as the usual luminance ratio (1 = invisible).
    static double contrast(const QColor& a, const QColor& b) {
        // Each colour part is scaled to 0..1 and made linear, then weighted; the three weights add
        // up to 1.
        auto luminance = [](const QColor& c) {
            auto channel = [](double v) { v /= 255; return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
        };
        const double la = luminance(a), lb = luminance(b);
        // The lighter colour always goes on top, so the order of the arguments does not matter.
        // White on black gives 1.05 / 0.05 = 21, and equal colours give 1.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    void lockedCaptionsStayReadableAndTheGridTakesNoClick() {
        start();
        storeChannel(0, {0x25, 0x06, 0x60, 0x44});
        act("mnuSet_Lock")->trigger();
        QList<QWidget*> captions;
        for (int i = 0; i < 13; ++i) captions << w_->findChild<QLabel*>(QString("Label2_%1").arg(i));
        captions << w_->findChild<QLabel*>("Label1");
        for (const char* frame : {"Frame1", "Frame3", "Frame4"}) captions << w_->findChild<QWidget*>(frame);
        for (QWidget* caption : captions) {
            // The pointer is tested first, so a caption that cannot be found fails here instead of
            // crashing on the next line.
            QVERIFY(caption && !caption->isEnabled());
            // The Disabled group is looked at because those are the colours a locked caption is
            // drawn with.
            const QPalette p = caption->palette();
            QVERIFY2(contrast(p.color(QPalette::Disabled, QPalette::WindowText), p.color(QPalette::Disabled, QPalette::Window)) >= 3,
                     qPrintable(caption->objectName()));
        }
        // The channel numbers: grey cells drawn with the grid's disabled text colour.
        QVERIFY(contrast(grid()->palette().color(QPalette::Disabled, QPalette::Text), QColor(192, 192, 192)) >= 3);

        const MemoryImage before = image();
        // One click on a channel in use and one on an empty channel, as the two would open
        // different cells without the lock.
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
        // Unlocking gives the focus back to the editor, so typing goes on where it stopped: the 6
        // turns 44 into 446.
        QCOMPARE(focus(), static_cast<QWidget*>(txt()));
        keys("6");
        key(Qt::Key_Return);
        QCOMPARE(cell(2, 1), QString("446.00000"));
    }

    void editorsOpenLongTextsWholeAndTakeOnlyAsciiDigits() {
        start("0");
        // The upper half of byte 3 is 15, which no decimal digit reaches, so the receive frequency
        // needs ten characters where an ordinary one has nine.
        storeChannel(0, {0x00, 0x00, 0x50, 0xF4, 0x00, 0x00, 0x50, 0x14});  // a digit above 9
        const QString odd = cell(1, 1);
        QVERIFY2(odd.size() > 9, qPrintable(odd));
        const MemoryImage before = image();
        click(1, 1);
        // The limit of nine applies to typing. Cutting the text on opening would turn a mere look
        // at the cell into an edit.
        QCOMPARE(txt()->text(), odd);
        key(Qt::Key_End);
        keys("5");  // the text cannot grow past nine characters
        QCOMPARE(txt()->text(), odd);
        key(Qt::Key_Backspace);
        keys("5");  // ... nor back to ten
        QCOMPARE(txt()->text(), odd.left(odd.size() - 1));
        // Text set by the program is not held to the limit. It is the original again, so leaving
        // the cell must store nothing.
        txt()->setText(odd);
        QCOMPARE(txt()->text(), odd);
        click(1, 3);  // leave without an edit
        QCOMPARE(cell(1, 1), odd);
        key(Qt::Key_Escape);
        for (int c = 0; c < 16; ++c) QCOMPARE(image().at(0, c), before.at(0, c));

        // Full-width digits neither open an editor nor go into one.
        click(3, 1);
        // The editor is closed first so that the character meets the grid, where an ordinary digit
        // would open a new entry.
        key(Qt::Key_Escape);
        typeChars(grid(), QString::fromUtf8("４"));
        QVERIFY(!shown(txt()));
        click(3, 1);
        typeChars(txt(), QString::fromUtf8("４４６"));
        QCOMPARE(txt()->text(), QString());
        // Text from an input method does not slip past the key rules.
        QInputMethodEvent composed;
        // An input method delivers the whole string at once, without key events. It is refused as
        // a whole: the digits in it do not get through either.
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
        // Inside the table Tab does not go to the next cell; it stores the entry and hands the
        // focus to a widget outside.
        key(Qt::Key_Tab);
        QCOMPARE(cell(1, 1), QString("446.00000"));
        QVERIFY(!shown(txt()));
        QWidget* now = focus();
        QVERIFY(now);
        // The ancestor test covers everything inside the table, its viewport and open editors
        // included.
        QVERIFY2(now != grid() && !grid()->isAncestorOf(now) && now != txt() && now != tone() && now != list(),
                 qPrintable(now->objectName()));
        // From the grid itself as well, both ways.
        grid()->setFocus();
        key(Qt::Key_Tab);
        QVERIFY(focus() != grid());
        grid()->setFocus();
        // Shift+Tab reaches a widget as the key Backtab with Shift held.
        QTest::keyClick(grid(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(focus() != grid());
    }

    void untouchedChannelsSaveByteIdentical() {
        start();
        // A fixed seed gives the same bytes in each run, so a failure can be repeated.
        std::mt19937 random(23);
        for (int trial = 0; trial < 4; ++trial) {
            MemoryImage image = FreshImage();
            // Random bytes make channels no editor could produce. Rows from 130 on stay as in a
            // fresh image, so the band limits remain usable.
            for (int r = 0; r <= 129; ++r)
                for (int c = 0; c < 16; ++c) image.at(r, c) = static_cast<std::uint8_t>(random());
            const QString file = path(QString("odd%1.tw").arg(trial));
            const QString copy = path(QString("copy%1.tw").arg(trial));
            QVERIFY(SaveDataFile(file.toStdString(), image).ok);
            // Leaves no changes in the window before the next file is opened over it.
            markUnmodified();
            w_->openDataFile(file.toStdString());
            prompts_.saveFiles = {copy.toStdString()};
            act("mnuFile_SaveAs")->trigger();
            const ParsedDataFile saved = ParseDataFile(ReadWholeFile(copy.toStdString(), 1 << 20).bytes);
            QCOMPARE(saved.error, OpenError::None);
            for (int r = 0; r <= 129; ++r) {
                if (r == 128) continue;  // the settings row loads and stores through its lists
                // Loading and saving must hand the bytes through and not rebuild them from the
                // texts the grid shows.
                for (int c = 0; c < 16; ++c) QCOMPARE(saved.image.at(r, c), image.at(r, c));
            }
        }
    }

    void screenDisNamesAValueAlikeInBothLanguages() {
        start("0");
        QCOMPARE(combo2(11)->itemText(0), QString("On"));
        QCOMPARE(combo2(11)->itemText(1), QString("Off"));
        // A value other than the two indexes above. It has to show as the same choice before and
        // after the switch.
        setBytes([](MemoryImage& image) { image.at(128, 11) = 4; });
        QCOMPARE(combo2(11)->currentText(), QString("On"));
        act("mnuLan_CHS")->trigger();
        QCOMPARE(combo2(11)->currentText(), QString("开启"));
    }

    void dropDownsStatusBarAndPortBoxFitOnScreen() {
        start();
        QStatusBar* bar = w_->statusBar();
        // The panel's place is measured in the window's coordinates. The right edge of a QRect is
        // its last pixel, so it has to be less than the width.
        const QRect last(w_->statusPanel(6)->mapTo(w_.get(), QPoint(0, 0)), w_->statusPanel(6)->size());
        QVERIFY2(last.right() < w_->width(), qPrintable(QString("%1 >= %2").arg(last.right()).arg(w_->width())));
        QVERIFY(bar->isVisible());

        QComboBox* timer = combo2(1);
        QCOMPARE(timer->count(), 40);
        timer->showPopup();
        QAbstractItemView* view = timer->view();
        QTRY_VERIFY(view->isVisible());
        // The height of one row, used as the measure for the popup; it would be -1 if the list had
        // no rows.
        const int rowHeight = view->sizeHintForRow(0);
        QVERIFY(rowHeight > 0);
        // At most 20 of the 40 rows are shown, with two pixels allowed for rounding or a frame.
        QVERIFY2(view->viewport()->height() <= 20 * rowHeight + 2,
                 qPrintable(QString("%1 rows").arg(double(view->viewport()->height()) / rowHeight)));
        QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0);  // the rest is a scroll away
        QTRY_VERIFY(view->verticalScrollBar()->isVisible());
        timer->hidePopup();

        // A long device path, to see whether the box grows with its text.
        std::vector<SerialPortEntry> ports{{3, "COM3", "/dev/serial/by-id/usb-Prolific_Cable-if00-port0", ""}};
        w_->prefs().PortNumber = 3;
        frmComPort dialog(w_->prefs(), prompts_, ports, w_.get());
        dialog.show();
        QLineEdit* box = dialog.portBox()->lineEdit();
        QCOMPARE(box->text(), QString("COM3 (/dev/serial/by-id/usb-Prolific_Cable-if00-port0)"));
        // The text is measured in the box's own font, so the check holds whatever font the machine
        // has.
        QVERIFY(box->width() >= box->fontMetrics().horizontalAdvance(box->text()));
        QVERIFY(dialog.portBox()->geometry().right() < dialog.width());
        QVERIFY(dialog.portBox()->toolTip().contains("device path"));
        QVERIFY(box->placeholderText().contains("/dev/"));
    }

    void aDataFileGivenAtStartOpens() {
        start();
        MemoryImage image = FreshImage();
        image.at(0, 0) = 0x25; image.at(0, 1) = 0x06; image.at(0, 2) = 0x60; image.at(0, 3) = 0x44;
        const QString file = path("given.tw");
        QVERIFY(SaveDataFile(file.toStdString(), image).ok);
        w_->openDataFile(file.toStdString());
        QCOMPARE(cell(1, 1), QString("446.00625"));
        QCOMPARE(QString::fromStdString(w_->document().path()), file);
        // Opening a file is a starting point and not an edit.
        QVERIFY(!modified());
        // A file that is no data file is refused with Open's message, and nothing changes.
        const QString bad = path("bad.tw");
        QVERIFY(WriteFileAtomically(bad.toStdString(), std::vector<std::uint8_t>{1, 2, 3}).ok);
        w_->openDataFile(bad.toStdString());
        QCOMPARE(QString::fromStdString(prompts_.asked.back().text), QString("Incorrect File Type."));
        QCOMPARE(cell(1, 1), QString("446.00625"));
        // The refused file leaves the path of the one opened before, so a later Save still goes to
        // the right place.
        QCOMPARE(QString::fromStdString(w_->document().path()), file);
    }

    // The file dialogs list special files without reading them, and keep answering.
    void fileDialogListsSpecialFilesAndAnswers() {
        start();
        QTemporaryDir folder;
        // Opening a named pipe for reading waits until someone writes to it, so a dialog that
        // looked into its files would hang here.
        QVERIFY(::mkfifo(QFile::encodeName(folder.filePath("pipe.tw")).constData(), 0600) == 0);
        QVERIFY(SaveDataFile(folder.filePath("radio.tw").toStdString(), FreshImage()).ok);
        FileDialogRequest request;
        QFileDialog dialog(w_.get());
        // The program's own dialog is needed because the file model is found among its child
        // widgets; a native dialog has none to find.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Sets the dialog up with the program's own function, so its icon provider is the one
        // being tested.
        ConfigureFileDialog(dialog, request);
        dialog.setDirectory(folder.path());
        dialog.setNameFilter("All (*)");
        dialog.show();
        auto* model = dialog.findChild<QFileSystemModel*>();
        QVERIFY(model);
        // The folder is listed in the background, so the entries appear after a while.
        QTRY_VERIFY(model->index(folder.filePath("pipe.tw")).isValid());
        QTRY_VERIFY(model->index(folder.filePath("radio.tw")).isValid());
        // Icons and type names of what is listed come without opening a file, even one whose read
        // never ends.
        const QAbstractFileIconProvider* icons = dialog.iconProvider();
        QVERIFY(icons);
        for (const QString& special : {folder.filePath("pipe.tw"), QString("/proc/kmsg"), QString("/dev/zero")}) {
            // A generous limit: it tells an answer from a wait without failing on a slow machine.
            QElapsedTimer clock;
            clock.start();
            icons->icon(QFileInfo(special));
            icons->type(QFileInfo(special));
            QVERIFY2(clock.elapsed() < 5000, qPrintable(special));
        }
        bool answered = false;
        QTimer::singleShot(10, [&] { answered = true; });
        // The timer can fire only if the event loop still runs while the dialog is open.
        QTRY_VERIFY(answered);
        dialog.reject();
    }

    // Rows of the table chosen by their numbers, as a user clicks them.
    void clickNumber(int r, Qt::KeyboardModifiers modifiers = {}) {
        // Column 0 is the number. A click there chooses the whole channel, and Shift or Ctrl
        // extends the choice.
        const QRect rect = grid()->visualRect(grid()->model()->index(r - 1, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    MemoryImage channelsOf(const MemoryImage& image) {
        MemoryImage rows;
        // Rows 0 to 129 are the channels, the settings and the scan bits. The rows after them keep
        // their initial values on both sides, so they do not count in a comparison.
        for (int r = 0; r <= 129; ++r)
            for (int c = 0; c < 16; ++c) rows.at(r, c) = image.at(r, c);
        return rows;
    }
    void fillChannels(std::initializer_list<int> channels) {
        for (int n : channels) {
            // Gives each channel a frequency of its own: index 0 is 440.025 MHz, index 5 is
            // 445.025 MHz.
            const int mhz = 440 + n;
            // For index 5 the third byte is 5 << 4 = 0x50 and the fourth 0x44, so the bytes 00 25
            // 50 44 read backwards as 445.02500. Even indexes get high power and odd ones low, and
            // the fifteenth byte follows the index too, so that channels put in the wrong place
            // are noticed.
            storeChannel(n, {0x00, 0x25, mhz % 10 << 4 | 0x00, (mhz / 100) << 4 | (mhz / 10 % 10), 0x00, 0x25,
                             mhz % 10 << 4, (mhz / 100) << 4 | (mhz / 10 % 10), 0x9E, 0x02, 0x13, 0x28, 0xE7,
                             n % 2 ? 0xDF : 0xEF, 0x11 * n % 256, 0x42});
        }
        // Once, after the last channel, so a test starts with nothing modified and no step to
        // undo.
        markUnmodified();
    }

    void copyRowsOneToThreeAndPasteAtTen() {
        start();
        fillChannels({0, 1, 2});
        // Hides the method start() for the rest of this function.
        const MemoryImage start = image();
        clickNumber(1);
        clickNumber(3, Qt::ShiftModifier);
        QCOMPARE(w_->channels().selectedChannels(), (std::vector<int>{0, 1, 2}));
        QVERIFY(!shown(txt()));  // the numbers open no editor
        QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY2(copied.startsWith("CH\tRx Frequency\t"), qPrintable(copied));
        // Each line ends in CRLF, the last one too.
        QCOMPARE(copied.count("\r\n"), 4);  // the header and three channels

        clickNumber(10);
        QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(prompts_.asked.empty());
        for (int k = 0; k < 3; ++k)
            for (int c = 1; c <= 8; ++c) QCOMPARE(cell(10 + k, c), cell(1 + k, c));
        // The same channels: everything the grid shows is stored alike.
        for (int k = 0; k < 3; ++k) QVERIFY(ReadChannel(image(), 9 + k) == ReadChannel(start, k));

        // Takes the three channels back in one go; the comparison covers more than the three rows
        // that were pasted.
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(channelsOf(image()) == channelsOf(start));
        QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(cell(11, 1), cell(2, 1));
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // redo again: nothing left
        QCOMPARE(cell(11, 1), cell(2, 1));
    }

    void pastingOutOfBandWarnsOnceAndClamps() {
        start("0");
        // Each line lands on the channel clicked plus its place in the text, whatever number it
        // begins with: the third line goes to channel 7.
        QApplication::clipboard()->setText("1\t300\tNone\t300\tNone\tLow\tOff\tWide\tYes\r\n"
                                           "2\t\"700.5\"\t67.0\t446.1\tD023N\t低\t载波\t窄带\t无\n"
                                           "3\t446.00625\t\t\t\t\t\t\t\n");
        clickNumber(5);
        QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(prompts_.asked.size(), std::size_t(1));
        // The text is compared whole: one sentence stands for all the values that were clamped.
        QCOMPARE(QString::fromStdString(prompts_.asked[0].text), QString("Frequency is out of range"));
        QCOMPARE(cell(5, 1), QString("400.00000"));  // the band's limits, 400-480 MHz
        QCOMPARE(cell(6, 1), QString("480.00000"));
        // Channel 6 mixes a clamped frequency with values taken as given, so clamping one cell
        // leaves the rest of its line alone.
        const QStringList six{"480.00000", "67.0", "446.10000", "D023N", "Low", "Carrier", "Narrow", "No"};
        for (int c = 1; c <= 8; ++c) QCOMPARE(cell(6, c), six[c - 1]);
        // A bare frequency takes a new channel's defaults and no transmit side.
        const QStringList seven{"446.00625", "None", "", "", "Hight", "Off", "Wide", "Yes"};
        for (int c = 1; c <= 8; ++c) QCOMPARE(cell(7, c), seven[c - 1]);

        // A line that cannot be read refuses the paste; nothing changes.
        const MemoryImage before = image();
        QApplication::clipboard()->setText("446\tNone\t446\tNone\tLow\tOff\tWide\tYes\n"
                                           "446\tNone\t446\tNone\tPotato\tOff\tWide\tYes\n");
        clickNumber(20);
        QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(prompts_.asked.size(), std::size_t(2));
        QVERIFY2(QString::fromStdString(prompts_.asked[1].text).contains("line 2"),
                 prompts_.asked[1].text.c_str());
        QVERIFY(image() == before);
    }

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
        prompts_.answers = {Answer::Ok};
        combo1->setCurrentIndex(1);
        emit combo1->activated(1);
        grid()->setFocus();
        // Two undos, one for each frequency typed: had the history survived the change of band,
        // both channels would come back.
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cell(1, 1), QString());
        QCOMPARE(cell(2, 1), QString());
        // The first byte of each limit, 136 and 174 MHz, shows that the image still belongs to the
        // new band.
        QCOMPARE(image().at(130, 6), std::uint8_t(0x13));
        QCOMPARE(image().at(130, 8), std::uint8_t(0x17));
        QCOMPARE(combo1->currentIndex(), 1);
        QCOMPARE(w_->statusPanel(4)->text(), QString("Frequence Range:136 - 174M"));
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
        // One edit is left to undo and one to redo, so both commands would have an effect if the
        // lock let them through.
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);  // something to redo, too
        const MemoryImage before = image();
        act("mnuSet_Lock")->trigger();
        QVERIFY(!act("mnuEdit_Undo")->isEnabled());
        QVERIFY(!act("mnuEdit_Redo")->isEnabled());
        // The keys are sent to the window and to the grid, since a shortcut may be handled in
        // either place.
        for (QWidget* target : {static_cast<QWidget*>(w_.get()), static_cast<QWidget*>(grid())}) {
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
        }
        act("mnuEdit_Undo")->trigger();
        act("mnuEdit_Redo")->trigger();
        QVERIFY(image() == before);
        act("mnuSet_Lock")->trigger();
        QVERIFY(act("mnuEdit_Undo")->isEnabled());
        // The history came through the lock unharmed: the edit undone before it can still be
        // redone.
        QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(cell(2, 1), QString("447.00000"));
    }

    // On an ordinary cell, the keys that erase or move whole channels do nothing: they act only
    // on channels chosen by their number.
    void channelKeysNeedChannelsChosenByNumber() {
        start();
        fillChannels({0, 1, 2, 3});
        const MemoryImage before = image();
        click(2, 5);
        // Puts an opened editor away, so the keys below are tried on the table and not on a text.
        key(Qt::Key_Escape);
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {{Qt::Key_Delete, {}}, {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_Insert, {}},
                    {Qt::Key_Up, Qt::ControlModifier}, {Qt::Key_Down, Qt::ControlModifier}};
        for (const auto& k : keys) {
            // The focus goes back to the grid before each key, in case the one before moved it.
            grid()->setFocus();
            QTest::keyClick(grid(), k.key, k.modifiers);
            QVERIFY(image() == before);
        }
        // The menu is a second way to the same commands and must obey the same rule.
        for (const char* name : {"mnuEdit_Delete", "mnuEdit_Cut", "mnuEdit_Insert", "mnuEdit_MoveUp"}) {
            act(name)->trigger();
            QVERIFY2(image() == before, name);
        }
        QVERIFY(!modified());
        // A step that changed nothing would still be one the user has to undo, so none may be
        // there.
        QCOMPARE(w_->document().history().count(), 0);
    }

    void dragDownTheNumbersChoosesChannelsAndCopiesThemAll() {
        start();
        fillChannels({0, 1, 2, 3, 4});
        // Gives the middle of a number cell in the viewport's coordinates, with rows counted from
        // 1.
        const auto numberAt = [&](int r) { return grid()->visualRect(grid()->model()->index(r - 1, 0)).center(); };
        QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, numberAt(2));
        for (int r = 2; r <= 4; ++r) {
            // Built by hand to say that the left button is held during the move; the press and the
            // release are sent separately.
            QMouseEvent move(QEvent::MouseMove, numberAt(r), grid()->viewport()->mapToGlobal(numberAt(r)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid()->viewport(), &move);
        }
        QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, numberAt(4));
        QCOMPARE(w_->channels().selectedChannels(), (std::vector<int>{1, 2, 3}));
        QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
        // Splitting leaves an empty piece after the last line break, which is skipped so that the
        // count is four.
        const QStringList lines = QApplication::clipboard()->text().split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);  // the heading and three channels
        QVERIFY(lines[1].startsWith("2\t"));
        QVERIFY(lines[3].startsWith("4\t"));
    }

    void insertOnAnEmptyLastChannelChangesNothing() {
        start();
        fillChannels({0});
        // Row 128 is out of sight at first, and a click can hit only what the viewport shows.
        grid()->scrollToBottom();
        clickNumber(128);
        // An empty channel goes in and an empty one drops off the end: nothing differs, so neither
        // a change nor a step is recorded.
        QTest::keyClick(grid(), Qt::Key_Insert);
        QVERIFY(!modified());
        QCOMPARE(w_->document().history().count(), 0);
        QVERIFY(!w_->windowTitle().contains('*'));
    }

    // A file opened and left alone never asks to be saved: a 16-channel file, settings no list
    // shows, and a language switch in between.
    void anOpenedFileLeftAloneAsksNothing() {
        const struct {
            const char* name;
            std::function<void(MemoryImage&)> bytes;
        } files[] = {
            {"t54.tw", [](MemoryImage& image) { image.at(130, 10) = 0x10; }},
            {"odd-settings.tw", [](MemoryImage& image) {
                 // 0x77 is 119, far beyond the lists of 10 and 40 entries, so no list can show it.
                 // Reading the value back from a list would change the file.
                 for (int k = 0; k < 13; ++k) image.at(128, k) = 0x77;
             }},
        };
        for (const auto& f : files) {
            // Each file gets a window of its own with an empty script, so questions are counted
            // per file.
            start();
            MemoryImage image = FreshImage();
            f.bytes(image);
            const QString file = path(f.name);
            QVERIFY(WriteFileAtomically(file.toStdString(), BuildDataFile(image)).ok);
            w_->openDataFile(file.toStdString());
            // A switch of language fills the lists anew, which must not pass for choices made by
            // the user.
            act("mnuLan_CHS")->trigger();
            act("mnuLan_Eng")->trigger();
            QVERIFY2(!modified(), f.name);
            // The local image is the file's; "this->" reaches the document's.
            QVERIFY2(this->image() == image, f.name);
            QVERIFY2(!w_->windowTitle().contains('*'), f.name);
            prompts_.openFiles = {file.toStdString()};
            // Opening over a changed document would ask first, so silence shows that it counts as
            // unchanged.
            act("mnuFileOpen")->trigger();  // opened again without a question
            QVERIFY2(prompts_.asked.empty(), f.name);
            QVERIFY(w_->close());
            QVERIFY2(prompts_.asked.empty(), f.name);
            w_.reset();
        }
    }

    // The title's mark is the document's modified state, whatever happened last.
    void theTitleMarkFollowsTheDocument() {
        start();
        // Looks at the title anew on each call, so it can be compared with modified() after every
        // action.
        const auto marked = [&] { return w_->windowTitle().contains('*'); };
        click(1, 1);
        keys("446");
        key(Qt::Key_Return);
        QVERIFY(modified() && marked());
        prompts_.saveFiles = {path("mark.tw").toStdString()};
        act("mnuFileSave")->trigger();
        QVERIFY(!modified() && !marked());
        QCOMPARE(w_->windowTitle(), QString("mark.tw - Velquor Radio Software 1.03"));
        openModal("mnuProgram_Emb", "cmdClose");  // the window changed nothing
        QVERIFY(!modified() && !marked());
        // The window closed above had taken the activation; key() needs a widget with the focus
        // again.
        QApplication::setActiveWindow(w_.get());
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        click(1, 1);
        keys("447");
        key(Qt::Key_Return);
        prompts_.answers = {Answer::Cancel};
        // Cancelling the question keeps the window open and must not count as having saved.
        QVERIFY(!w_->close());
        QVERIFY(modified() && marked());
        act("mnuLan_CHS")->trigger();
        grid()->setFocus();
        QVERIFY(modified() && marked());
        // One step back is 446, the state that was saved, so document and title agree that nothing
        // is left to save.
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!modified() && !marked());
    }

    // In the 16-channel layout every row fits, so no column hides under a scroll bar.
    void theSixteenChannelLayoutShowsEveryColumn() {
        start();
        w_->channels().InitChGrid(16);
        // Lets the new layout take effect before it is measured.
        QApplication::processEvents();
        // The right edge of the last column: where it starts in the viewport plus its width.
        const int lastColumnEnds = grid()->columnViewportPosition(8) + grid()->columnWidth(8);
        QVERIFY2(lastColumnEnds <= grid()->viewport()->width(),
                 qPrintable(QString("%1 > %2").arg(lastColumnEnds).arg(grid()->viewport()->width())));
        QVERIFY(!grid()->verticalScrollBar()->isVisible());
        // The long layout needs the scroll bar again, so it was not switched off for good.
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
        // Leaves one step to undo and one to redo, so a key that escaped the editor would change a
        // channel either way.
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);  // channel 2 can be done again
        QCOMPARE(cell(2, 1), QString());
        click(3, 1);
        keys("450");
        // The second round tries Ctrl+Shift+Z, the other key for redo.
        for (auto modifiers : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            QTest::keyClick(txt(), Qt::Key_Y, Qt::ControlModifier);
            QTest::keyClick(txt(), Qt::Key_Z, modifiers);
        }
        QVERIFY(shown(txt()));
        QCOMPARE(cell(1, 1), QString("446.00000"));
        QCOMPARE(cell(2, 1), QString());
        // Of two steps one is in force, exactly as before the keys.
        QCOMPARE(w_->document().history().index(), 1);
        key(Qt::Key_Escape);
        QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);  // outside the editor, the history's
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
        // The model counts from 0, so this is the receive frequency of row 2.
        const QPoint target = grid()->visualRect(grid()->model()->index(1, 1)).center();
        QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, target);  // the release never comes
        // Handles what the press left waiting, such as opening the clicked cell once the warning
        // is gone.
        QApplication::processEvents();
        QCOMPARE(prompts_.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].text), QString("Frequency is out of range"));
        QCOMPARE(cell(1, 3), QString("480.00000"));
        QCOMPARE(current(), std::make_pair(2, 1));
        QVERIFY(shown(txt()));
        // A release that arrives late must not close the editor again.
        QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, target);
        QVERIFY(shown(txt()));
    }

    // The model takes each column's edit through setData, by the rules of typing, and refuses
    // what a cell cannot take.
    void theModelTakesEditsThroughSetData() {
        start();
        QAbstractItemModel* model = grid()->model();
        // Row 0 of the model is channel 1; the cases work on this channel only.
        const auto at = [&](int column) { return model->index(0, column); };
        QVERIFY(!model->setData(at(5), 0));  // an empty channel takes only a receive frequency
        QVERIFY(!(model->flags(at(5)) & Qt::ItemIsEditable));
        QVERIFY(!(model->flags(at(0)) & Qt::ItemIsEditable));
        QVERIFY(model->setData(at(1), "446.00625"));
        // The cases run in order, each on what the one before left: power Low is taken the first
        // time and refused the second, as the cell holds it already. The transmit frequency is
        // emptied last, because the transmit tone needs it.
        const struct {
            int column;
            QVariant value;
            bool taken;
            QString shown;
        } cases[] = {
            {2, "67", true, "67.0"},
            {2, "67.0", false, "67.0"},   // the tone the cell shows already
            {2, "6x", false, "67.0"},     // no number: the cell keeps its tone
            {4, "D23", true, "D023N"},
            {3, "446.1", true, "446.10000"},
            {5, 0, true, "Low"},
            {5, 0, false, "Low"},
            {6, 1, true, "Carrier"},
            {7, 1, true, "Narrow"},
            {8, 0, true, "No"},
            {8, 2, false, "No"},          // no such item
            {3, "", true, QString()},     // no transmit frequency: receive only
        };
        for (const auto& c : cases) {
            // False stands for no change as well as for a value that cannot be taken; in both
            // cases the cell keeps its text.
            QCOMPARE(model->setData(at(c.column), c.value), c.taken);
            QCOMPARE(cell(1, c.column), c.shown);
        }
        QVERIFY(!(model->flags(at(4)) & Qt::ItemIsEditable));  // no transmit tone without Tx
        // Refusals are silent here; only a frequency outside the band brings up a message.
        QVERIFY(prompts_.asked.empty());
        // The edit counts as taken although 480 is stored in place of 500.
        QVERIFY(model->setData(at(1), "500"));
        QCOMPARE(cell(1, 1), QString("480.00000"));
        QCOMPARE(prompts_.asked.size(), std::size_t(1));  // the range warning
    }

    // Every caption of the table names a control the window has, so no word is lost to a typo.
    void everyCaptionFindsItsControl() {
        start();
        for (const Caption& caption : MainWindowCaptions) {
            // The name is passed with its length, so it need not end in a zero byte.
            const QString name = QString::fromUtf8(caption.objectName.data(), qsizetype(caption.objectName.size()));
            QVERIFY2(w_->findChild<QObject*>(name) != nullptr, qPrintable(name));
        }
        // The Edit menu in both languages, with the step undo would take back.
        QCOMPARE(w_->findChild<QMenu*>("mnuEdit")->title(), QString("&Edit"));
        click(1, 1);
        keys("446");
        key(Qt::Key_Return);
        // The menu entry names the step it would take back, here the column just edited.
        QCOMPARE(act("mnuEdit_Undo")->text(), QString("&Undo Rx Frequency"));
        act("mnuLan_CHS")->trigger();
        QCOMPARE(w_->findChild<QMenu*>("mnuEdit")->title(), QString("编辑(&E)"));
        QVERIFY(act("mnuEdit_Undo")->text().startsWith("撤销(&U) "));
        QCOMPARE(act("mnuFileSave")->shortcut(), QKeySequence(QKeySequence::Save));
    }

    void rowOperationsUndoByteForByte() {
        start();
        // Three channels in a row to shift about, and index 5 as a separate one for the choice
        // with Ctrl.
        fillChannels({0, 1, 2, 5});
        const MemoryImage start = image();
        QVERIFY(!modified());

        struct Step {
            const char* name;
            std::function<void()> act;
            // Looks at the table before the step is undone, so it sees the effect of this step
            // alone.
            std::function<void()> check;
        };
        // Taken before any step, so each check can tell which channel has ended up in a row.
        const QString first = cell(1, 1), second = cell(2, 1), third = cell(3, 1);
        // The functions refer to the local texts directly, which is fine as they run within this
        // function.
        const std::vector<Step> steps{
            {"delete", [&] { clickNumber(2); QTest::keyClick(grid(), Qt::Key_Delete); },
             [&] { QCOMPARE(cell(2, 1), QString()); QCOMPARE(cell(3, 1), third); }},
            {"cut", [&] { clickNumber(1); QTest::keyClick(grid(), Qt::Key_X, Qt::ControlModifier); },
             [&] { QCOMPARE(cell(1, 1), QString()); QVERIFY(QApplication::clipboard()->text().contains(first)); }},
            {"insert", [&] { clickNumber(2); act("mnuGrid_Insert")->trigger(); },
             [&] { QCOMPARE(cell(2, 1), QString()); QCOMPARE(cell(3, 1), second); QCOMPARE(cell(4, 1), third); }},
            {"move down", [&] { clickNumber(1); clickNumber(2, Qt::ShiftModifier); QTest::keyClick(grid(), Qt::Key_Down, Qt::ControlModifier); },
             [&] { QCOMPARE(cell(1, 1), third); QCOMPARE(cell(2, 1), first); QCOMPARE(cell(3, 1), second);
                   // The choice follows the channels that were moved, so the key can be pressed
                   // again to move them further.
                   QCOMPARE(w_->channels().selectedChannels(), (std::vector<int>{1, 2})); }},
            {"move up", [&] { clickNumber(3); QTest::keyClick(grid(), Qt::Key_Up, Qt::ControlModifier); },
             [&] { QCOMPARE(cell(2, 1), third); QCOMPARE(cell(3, 1), second); }},
            {"ctrl-click", [&] { clickNumber(1); clickNumber(6, Qt::ControlModifier); QTest::keyClick(grid(), Qt::Key_Delete); },
             [&] { QCOMPARE(cell(1, 1), QString()); QCOMPARE(cell(6, 1), QString()); QCOMPARE(cell(2, 1), second); }},
        };
        for (const Step& step : steps) {
            const MemoryImage before = image();
            step.act();
            // Makes sure there is something to undo; otherwise the next comparison would prove
            // nothing.
            QVERIFY2(image() != before, step.name);
            step.check();
            // A single undo for each operation, however many channels it touched.
            QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(image() == before, step.name);
        }
        QVERIFY(image() == start);

        // Insert is refused while the last channel is in use.
        fillChannels({127});
        const MemoryImage full = image();
        // An insert at row 3 shifts the rows below it, and channel 128 would fall off the end. The
        // whole command is refused and the image stays as it is.
        clickNumber(3);
        act("mnuGrid_Insert")->trigger();
        QCOMPARE(QString::fromStdString(prompts_.asked.back().text),
                 QString("The last channel is in use: empty it before inserting a row."));
        QVERIFY(image() == full);
    }

    void undoToTheSavedStateClearsTheMark() {
        start();
        const QString file = path("marked.tw");
        prompts_.saveFiles = {file.toStdString()};
        // The saved file gives the history the point that counts as unmodified.
        act("mnuFile_SaveAs")->trigger();
        QCOMPARE(w_->windowTitle(), QString("marked.tw - Velquor Radio Software 1.03"));
        click(1, 1);
        keys("446");
        key(Qt::Key_Return);
        combo2(2)->setCurrentIndex(7);  // a panel choice is a step of its own
        QCOMPARE(w_->windowTitle(), QString("marked.tw* - Velquor Radio Software 1.03"));
        QVERIFY(modified());
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        // The first undo takes back the panel choice alone; the frequency is still there, so the
        // document stays modified.
        QCOMPARE(image().at(128, 2), DefaultFunctionSettings()[2]);
        QVERIFY(modified());
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        // The second undo reaches the state that was saved, and the mark goes although nothing was
        // saved again.
        QVERIFY(!modified());
        QCOMPARE(w_->windowTitle(), QString("marked.tw - Velquor Radio Software 1.03"));
        QCOMPARE(cell(1, 1), QString());
        // Redo leaves the saved state once more, and the mark returns.
        QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(cell(1, 1), QString("446.00000"));
        QCOMPARE(w_->windowTitle(), QString("marked.tw* - Velquor Radio Software 1.03"));
    }

    void languageSwitchRerendersTheSameChannels() {
        start("0");
        // Index 0 gets high power and index 1 low, so both words of the list are seen in each
        // language.
        fillChannels({0, 1});
        const MemoryImage before = image();
        QCOMPARE(cell(1, 5), QString("Hight"));
        QCOMPARE(cell(2, 5), QString("Low"));
        act("mnuLan_CHS")->trigger();
        QCOMPARE(cell(1, 5), QString("高"));
        QCOMPARE(cell(2, 5), QString("低"));
        QCOMPARE(grid()->model()->headerData(1, Qt::Horizontal).toString(), QString("接收频率"));
        // The words are made from the stored values when shown; the image holds none of them.
        QVERIFY(image() == before);
    }

    void csvImportIsOneUndoableStepAndExportWritesTheTable() {
        start("0");
        fillChannels({0, 4});
        const MemoryImage before = image();
        const QString csv = path("list.csv");
        // Location 3 has the mode Tone, so its 67.0 is the transmit tone and the receive tone
        // stays None; NFM becomes Narrow. Location 5 lies above the band and has its transmit side
        // off.
        const std::string text =
            "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
            "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
            "3,,446.006250,,0.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone,NFM,6.25,S,Low,,,,,\r\n"
            "5,,500.000000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n";
        QVERIFY(WriteFileAtomically(csv.toStdString(), std::vector<std::uint8_t>(text.begin(), text.end())).ok);
        // Cancel at the question: nothing happens.
        prompts_.openFiles = {csv.toStdString()};
        // The file has been chosen but nothing stored yet when the question comes.
        prompts_.answers = {Answer::Cancel};
        act("mnuFile_ImportCsv")->trigger();
        QVERIFY(image() == before);
        QCOMPARE(QString::fromStdString(prompts_.asked[0].yesText), QString("Replace the whole table"));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].noText), QString("Only the listed channels"));
        prompts_.asked.clear();

        prompts_.openFiles = {csv.toStdString()};
        // The three answers share one question: Yes replaces the table, No takes only the listed
        // channels, and Cancel stops.
        prompts_.answers = {Answer::Yes};  // the whole table
        act("mnuFile_ImportCsv")->trigger();
        QCOMPARE(act("mnuFile_ImportCsv")->text(), QString("Import CSV(&I)..."));
        QCOMPARE(cell(1, 1), QString());  // not listed: emptied
        QCOMPARE(cell(3, 1), QString("446.00625"));
        QCOMPARE(cell(3, 2), QString("None"));
        QCOMPARE(cell(3, 4), QString("67.0"));
        QCOMPARE(cell(3, 7), QString("Narrow"));
        QCOMPARE(cell(5, 1), QString("480.00000"));  // clamped into the band, and said so
        // The question and the report, with the clamped value and the emptied channel told in one
        // message.
        QCOMPARE(prompts_.asked.size(), std::size_t(2));
        // Channels 1 and 5 were in use; channel 1 is not listed and was emptied, and said so.
        QVERIFY2(prompts_.asked[1].text.find("1 channels in use that the file does not list were emptied\nImported.") == 0,
                 prompts_.asked[1].text.c_str());

        const QString out = path("out.csv");
        prompts_.saveFiles = {out.toStdString()};
        act("mnuFile_ExportCsv")->trigger();
        const auto written = ReadWholeFile(out.toStdString(), 1 << 20);
        // The file holds exactly what the export function makes of the image, with nothing added
        // on the way.
        QCOMPARE(std::string(written.bytes.begin(), written.bytes.end()), ExportChannelsCsv(image()).csv);

        // One undo brings back the emptied channels and the imported ones together. The export in
        // between made no step.
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(image() == before);

        // Only the listed channels: channel 1 stays.
        prompts_.openFiles = {csv.toStdString()};
        prompts_.answers = {Answer::No};
        act("mnuFile_ImportCsv")->trigger();
        // Index 0 still has the frequency fillChannels() gave it, as location 1 is not in the
        // file.
        QCOMPARE(cell(1, 1), QString("440.02500"));
        QCOMPARE(cell(3, 1), QString("446.00625"));
        // The report begins with "Imported." this time, because no channel was emptied.
        QVERIFY2(prompts_.asked.back().text.find("Imported.") == 0, prompts_.asked.back().text.c_str());
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(image() == before);

        // A file with a line that cannot be read changes nothing.
        const std::string bad = "Location,Frequency\r\n3,abc\r\n";
        QVERIFY(WriteFileAtomically(csv.toStdString(), std::vector<std::uint8_t>(bad.begin(), bad.end())).ok);
        prompts_.openFiles = {csv.toStdString()};
        prompts_.answers = {Answer::Yes};
        act("mnuFile_ImportCsv")->trigger();
        // The image is compared as well, since Yes would have emptied the channels not listed.
        QVERIFY2(prompts_.asked.back().text.find("Nothing was imported.") == 0, prompts_.asked.back().text.c_str());
        QVERIFY(image() == before);
    }

    void csvMessagesSpeakTheWindowsLanguage() {
        start("1");  // Chinese
        const MemoryImage before = image();
        const QString csv = path("chinese.csv");
        // Writes the file and sets up the next import in one go: the script is used up by each
        // import, so this is called before every one.
        const auto writeCsv = [&](const std::string& text) {
            QVERIFY(WriteFileAtomically(csv.toStdString(), std::vector<std::uint8_t>(text.begin(), text.end())).ok);
            prompts_.openFiles = {csv.toStdString()};
            prompts_.answers = {Answer::No};  // only the listed channels
        };
        // Reads the newest message each time it is called.
        const auto lastMessage = [&] { return QString::fromStdString(prompts_.asked.back().text); };

        // The heading and the line below it are Chinese; the column name and the values are the
        // file's own.
        writeCsv("Location,Frequency\r\n5,500.000000\r\n");
        act("mnuFile_ImportCsv")->trigger();
        QCOMPARE(prompts_.asked.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(prompts_.asked[0].yesText), QString("替换整个信道表"));
        QCOMPARE(lastMessage(), QString("已导入。以下数值已调整：\n"
                                        "第 2 行，信道 5：Frequency 500.000000 MHz 超出频段，已设为 480.000000 MHz"));
        QCOMPARE(cell(5, 1), QString("480.00000"));
        QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(image() == before);

        writeCsv("Location,Frequency\r\n3,abc\r\n");
        act("mnuFile_ImportCsv")->trigger();
        QCOMPARE(lastMessage(), QString("未导入。以下各行无法读取：\n第 2 行：Frequency “abc” 无法读取"));
        QVERIFY(image() == before);

        // A file larger than any channel list is named and not read.
        writeCsv(std::string(MaxChannelCsvSize + 1, ','));
        act("mnuFile_ImportCsv")->trigger();
        // The message begins with the path of the file.
        QCOMPARE(lastMessage(), csv + QString("：文件过大（超过 4 MiB），不可能是信道列表"));
        QVERIFY(image() == before);

        // An export warning names the channel in the same language.
        Channel unlisted = NewChannel(44600000);
        // A raw tone value that no list contains, so the CSV columns have no way to express it.
        unlisted.rxTone = Tone::unlisted(0x1234);
        setBytes([&](MemoryImage& image) { StoreChannel(image, 0, unlisted); });
        prompts_.saveFiles = {path("chinese-out.csv").toStdString()};
        act("mnuFile_ExportCsv")->trigger();
        // The export still goes ahead and writes the channel without the tone; the message says
        // which one.
        QCOMPARE(lastMessage(), QString("已导出。以下亚音在 CSV 文件中无法表示：\n"
                                        "信道 1：接收亚音无法写入文件，已按无亚音导出"));
    }
};

int main(int argc, char** argv) {
    // The folders are set before the application and its settings exist, so the run never touches
    // the user's own configuration. They are declared first and so removed last.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // A fresh data folder also means that the first read finds no backups from an earlier run.
    QTemporaryDir data;  // the backups of reads
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QApplication app(argc, argv);
    // Declared after the application, so the window it holds is destroyed while the application
    // still exists.
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
