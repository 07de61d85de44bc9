// SPDX-License-Identifier: GPL-3.0-or-later
// The two languages: start-up, switching, stored for the next start, every caption.

#include <QMessageBox>
#include <QScreen>

#include "tests/ui_main/main_window_fixture.h"

// Drives the main window in Chinese and English and compares its captions, cells, status bar and
// raw memory image with fixed expectations. Each test opens its own window with start(), whose
// argument is the stored language: "1" for Chinese, "0" for English, a null string for nothing
// stored. Switches go through the language menu items, as a user would make them. Where the image
// is compared before and after, the rule is that a switch changes words and leaves the stored
// bytes alone. Two tests leave the words aside and measure whether message boxes, drop-downs and
// the port dialog fit their space.
class LanguageTest : public QObject, protected MainWindowFixture {
    Q_OBJECT

private slots:
    // QtTest calls initTestCase() once before the first test and cleanup() after each one. A
    // failed QVERIFY or QCOMPARE returns from its test at once, so ending the window belongs in
    // cleanup(), not at the end of a test.
    void initTestCase() { startCase(); }
    void cleanup() { endCase(); }

    void startsChineseOnAFreshMachine() {
        start(QString());  // no stored settings at all
        QCOMPARE(w_->prefs().LanguageFlag, std::uint8_t(1));
        QCOMPARE(w_->findChild<QMenu*>("mnuFile")->title(), QString("文件(&F)"));
        QCOMPARE(w_->windowTitle(), QString("Velquor 写频软件 1.03"));
        QCOMPARE(w_->findChild<QComboBox*>("Combo1")->currentText(), QString("400-480MHz"));
        QCOMPARE(w_->statusPanel(1)->text(), QString("COM1"));
        QCOMPARE(w_->statusPanel(4)->text(), QString("频率范围：400 - 480M"));
        QCOMPARE(w_->statusPanel(5)->text(), QString("Version 1.03"));
        // The clock moves on during the test, so only its form is checked: fromString() gives an
        // invalid time for text that does not match hh:mm:ss.
        QVERIFY(QTime::fromString(w_->statusPanel(3)->text(), "hh:mm:ss").isValid());
        QCOMPARE(grid()->model()->rowCount(), 128);
        QCOMPARE(grid()->model()->headerData(1, Qt::Horizontal).toString(), QString("接收频率"));
        QVERIFY(act("mnuLan_CHS")->isChecked());
        QVERIFY(!act("mnuLan_Eng")->isChecked());
        // Filling the new window with its defaults must not count as an edit, or the close at the
        // end of this test would ask about saving.
        QVERIFY(!modified());
        QCOMPARE(image().at(130, 8), std::uint8_t(0x48));
        QVERIFY(!shown(txt()));
        QCOMPARE(combo2(1)->currentText(), QString("60秒"));
        for (const char* hidden :
             {"mnuAdvanded", "mnuProgram_Emb", "mnuProgram_Debug", "mnuProgram_Test"})
            QVERIFY2(!act(hidden)->isVisible(), hidden);
        QVERIFY(!w_->findChild<QWidget*>("Picture1")->isVisible());
        QCOMPARE(act("mnuProgram_Read")->shortcut(), QKeySequence("Ctrl+R"));
        QCOMPARE(act("mnuProgram_Write")->shortcut(), QKeySequence("Ctrl+W"));

        // Closing right after start-up asks nothing.
        w_->close();
        QVERIFY(prompts_.asked.empty());
        QVERIFY(!w_->isVisible());
    }

    // Switches with a cell editor still open and a panel choice just made, the moment at which
    // input could be lost. Both must come through in the new language, and a second switch must
    // bring the Chinese words back.
    void languageSwitch() {
        start("1");
        click(1, 1);
        keys("446");  // still open in the editor
        combo2(2)->setCurrentIndex(7);
        // Snapshot for the comparison below: the expected image is this one plus channel 1 and one
        // panel byte, so a switch that touched another byte would fail.
        const MemoryImage before = image();

        act("mnuLan_Eng")->trigger();
        QCOMPARE(w_->prefs().LanguageFlag, std::uint8_t(0));
        QVERIFY(act("mnuLan_Eng")->isChecked());
        QVERIFY(!act("mnuLan_CHS")->isChecked());
        QCOMPARE(w_->findChild<QMenu*>("mnuFile")->title(), QString("File(&F)"));
        const QStringList fileItems{"New(&N)",        "Open(&O)",          "Save(&S)",
                                    "Save &As",       "Import CSV(&I)...", "Export CSV(&E)...",
                                    "Channel P&lans", "&Print...",         "Export P&DF...",
                                    "Exit(&Q)"};
        QStringList shown;
        // Separators are actions of the menu too, so they are left out before the texts are
        // compared in menu order.
        for (QAction* a : w_->findChild<QMenu*>("mnuFile")->actions())
            if (!a->isSeparator()) shown << a->text();
        QCOMPARE(shown, fileItems);
        QCOMPARE(act("mnuSet_Lock")->text(), QString("Lock(&L))"));
        QCOMPARE(act("mnuLan_Eng")->text(), QString("English)"));
        QCOMPARE(grid()->model()->headerData(6, Qt::Horizontal).toString(), QString("Busylock"));
        QCOMPARE(w_->findChild<QGroupBox*>("Frame4")->title(), QString("Funtions Settings"));
        QCOMPARE(combo2(2)->itemText(0), QString("Level 0"));
        QCOMPARE(combo2(1)->itemText(39), QString("600S"));
        QCOMPARE(combo2(2)->count(), 10);
        // Edits without a file: the title says so, with the mark of changes not saved.
        QCOMPARE(w_->windowTitle(), QString("Untitled* - Velquor Radio Software 1.03"));
        QCOMPARE(act("tlbActions_Read")->toolTip(), QString("Read"));

        // The open edit and the panel choice survived, in the new words.
        QCOMPARE(cell(1, 1), QString("446.00000"));
        QCOMPARE(cell(1, 5), QString("Hight"));
        QCOMPARE(combo2(2)->currentIndex(), 7);
        MemoryImage expected = before;
        // Row 1 of the table is channel index 0, and frequencies count in steps of 10 Hz:
        // 446.00000 MHz is 44600000.
        StoreChannel(expected, 0, NewChannel(44600000));
        // The choice of list 2 is kept as its index in row 128, column 2, so it does not depend on
        // the language of the items.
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
        // The first window is gone before the setting is read, and the second is built directly
        // instead of through start(), so its language can come only from what the first one
        // stored.
        w_.reset();
        QCOMPARE(SettingsStore::ReadValue("Language"), QString("0"));
        w_ = std::make_unique<frmMain>(&prompts_);
        QCOMPARE(w_->prefs().LanguageFlag, std::uint8_t(0));
        QCOMPARE(w_->findChild<QMenu*>("mnuFile")->title(), QString("File(&F)"));
    }

    void screenDisNamesAValueAlikeInBothLanguages() {
        start("0");
        QCOMPARE(combo2(11)->itemText(0), QString("On"));
        QCOMPARE(combo2(11)->itemText(1), QString("Off"));
        // The list has only items 0 and 1, yet a raw 4 must show as "On". Switching the language
        // must then keep to the same item, "开启".
        setBytes([](MemoryImage& image) { image.at(128, 11) = 4; });
        QCOMPARE(combo2(11)->currentText(), QString("On"));
        act("mnuLan_CHS")->trigger();
        QCOMPARE(combo2(11)->currentText(), QString("开启"));
    }

    // A message of any length keeps its box, buttons included, within the screen; the lines that
    // do not fit scroll in the box's details, all of them there.
    void aMessageBoxNeverGrowsTallerThanTheScreen() {
        start();
        QString many = "Nothing was imported. These lines cannot be read:";
        for (int n = 1; n <= 3000; ++n)
            many += QString("\nline %1: Frequency \"abc\" cannot be read").arg(n);
        const QString oneLong = QString("x ").repeated(60000);
        for (const QString& text : {many, oneLong, QString("Frequency is out of range")}) {
            // A QtPrompts of its own opens real message boxes, where the fixture's prompts_ takes
            // its answers from the test.
            QtPrompts prompts(w_.get());
            int height = 0, room = 0;
            QString details;
            bool found = false;
            QTimer poll;
            // ask() does not return until its box is closed, so the box is measured from a timer
            // that runs inside the modal loop. A tick that finds no visible box just waits for the
            // next one.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible()) return;
                // Lets pending layout and resize events take effect, so that the height read next
                // is the settled one.
                QApplication::processEvents();
                height = box->frameGeometry().height();
                room = box->screen()->availableGeometry().height();
                details = box->detailedText();
                found = true;
                // Ends the modal loop, so ask() returns Answer::Ok. The measurements are taken
                // before this, while the box still exists.
                box->button(QMessageBox::Ok)->click();
            });
            poll.start(10);
            QCOMPARE(prompts.ask({text.toStdString(), "Error", Buttons::Ok}), Answer::Ok);
            QVERIFY(found);
            QVERIFY2(height > 0 && height <= room,
                     qPrintable(QString("%1 > %2").arg(height).arg(room)));
            // Only the two long texts must be repeated in the details: the 3000 lines and the
            // single line of 120000 characters. The short one stays below the limit of 1000.
            if (text.size() > 1000) QCOMPARE(details, text);  // nothing is lost
        }
    }

    void dropDownsStatusBarAndPortBoxFitOnScreen() {
        start();
        QStatusBar* bar = w_->statusBar();
        // The panel's own position is relative to its parent, so it is mapped to the window first.
        // QRect::right() is the last pixel inside, at most 799 in a window 800 wide, hence the
        // strict comparison.
        const QRect last(w_->statusPanel(6)->mapTo(w_.get(), QPoint(0, 0)),
                         w_->statusPanel(6)->size());
        QVERIFY2(last.right() < w_->width(),
                 qPrintable(QString("%1 >= %2").arg(last.right()).arg(w_->width())));
        QVERIFY(bar->isVisible());

        QComboBox* timer = combo2(1);
        QCOMPARE(timer->count(), 40);
        timer->showPopup();
        QAbstractItemView* view = timer->view();
        QTRY_VERIFY(view->isVisible());
        const int rowHeight = view->sizeHintForRow(0);
        QVERIFY(rowHeight > 0);
        QVERIFY2(
            view->viewport()->height() <= 20 * rowHeight + 2,
            qPrintable(QString("%1 rows").arg(double(view->viewport()->height()) / rowHeight)));
        QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0);  // the rest is a scroll away
        QTRY_VERIFY(view->verticalScrollBar()->isVisible());
        timer->hidePopup();

        std::vector<SerialPortEntry> ports{
            {3, "COM3", "/dev/serial/by-id/usb-Prolific_Cable-if00-port0", ""}};
        // Matches the only entry in the list, so the dialog opens with that port and its long
        // device path in the box.
        w_->prefs().PortNumber = 3;
        frmComPort dialog(w_->prefs(), prompts_, ports, w_.get());
        // Shown without exec(), so the test goes on while the layout gives the box its real width.
        dialog.show();
        QLineEdit* box = dialog.portBox()->lineEdit();
        QCOMPARE(box->text(), QString("COM3 (/dev/serial/by-id/usb-Prolific_Cable-if00-port0)"));
        QVERIFY(box->width() >= box->fontMetrics().horizontalAdvance(box->text()));
        QVERIFY(dialog.portBox()->geometry().right() < dialog.width());
        QVERIFY(dialog.portBox()->toolTip().contains("device path"));
        QVERIFY(box->placeholderText().contains("/dev/"));
    }

    void languageSwitchRerendersTheSameChannels() {
        start("0");
        fillChannels({0, 1});
        const MemoryImage before = image();
        QCOMPARE(cell(1, 5), QString("Hight"));
        QCOMPARE(cell(2, 5), QString("Low"));
        act("mnuLan_CHS")->trigger();
        QCOMPARE(cell(1, 5), QString("高"));
        QCOMPARE(cell(2, 5), QString("低"));
        QCOMPARE(grid()->model()->headerData(1, Qt::Horizontal).toString(), QString("接收频率"));
        // High and low power are drawn anew in the other language from unchanged bytes.
        QVERIFY(image() == before);
    }

    // Every caption of the table names a control the window has, so no word is lost to a typo.
    void everyCaptionFindsItsControl() {
        start();
        for (const Caption& caption : MainWindowCaptions) {
            // The name is built from pointer and length, so it need not end in a null character.
            const QString name =
                QString::fromUtf8(caption.objectName.data(), qsizetype(caption.objectName.size()));
            // findChild() with QObject matches actions as well as widgets. It looks below the
            // window and not at the window itself, so a caption must name a descendant.
            QVERIFY2(w_->findChild<QObject*>(name) != nullptr, qPrintable(name));
        }
        // The Edit menu in both languages, with the step undo would take back.
        QCOMPARE(w_->findChild<QMenu*>("mnuEdit")->title(), QString("&Edit"));
        click(1, 1);
        keys("446");
        // Return commits the cell, which makes the edit a step that the Undo item can name.
        key(Qt::Key_Return);
        QCOMPARE(act("mnuEdit_Undo")->text(), QString("&Undo Rx Frequency"));
        act("mnuLan_CHS")->trigger();
        QCOMPARE(w_->findChild<QMenu*>("mnuEdit")->title(), QString("编辑(&E)"));
        QVERIFY(act("mnuEdit_Undo")->text().startsWith("撤销(&U) "));
        // New captions must leave the shortcuts in place.
        QCOMPARE(act("mnuFileSave")->shortcut(), QKeySequence(QKeySequence::Save));
    }
};

// Needs the QApplication that main() has already built. Returns the number of failed tests, 0 when
// all pass.
int RunLanguageTest(int argc, char** argv) {
    LanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_language_test.moc"
