// SPDX-License-Identifier: GPL-3.0-or-later
// Channels chosen by their number: a list cell among them spreads only an item the user chose, a
// new document ends the choice, and Fill a series asks again, with what was typed, after it
// refuses a run.

#include <QSpinBox>

#include "tests/ui_main/main_window_fixture.h"

class ChoiceTest : public QObject, protected MainWindowFixture {
    Q_OBJECT

    void chooseNumbers(int from, int to) {
        clickNumber(from);
        clickNumber(to, Qt::ShiftModifier);
    }
    std::vector<int> chosen() { return w_->channels().selectedChannels(); }
    int steps() { return w_->document().history().count(); }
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
    static QString textOf(QDialog* dialog, const char* name) {
        QWidget* target = dialog->findChild<QWidget*>(name);
        if (auto* combo = qobject_cast<QComboBox*>(target)) return combo->currentText();
        if (auto* spin = qobject_cast<QSpinBox*>(target)) return QString::number(spin->value());
        return qobject_cast<QLineEdit*>(target)->text();
    }

private slots:
    void initTestCase() { startCase(); }
    void cleanup() { endCase(); }

    // A list opened on a cell of several chosen channels and left on the item it opened on, by
    // any way of leaving it, changes nothing anywhere, records no step, and the channels stay
    // chosen. Channels 1 to 3 differ in power and bandwidth, so a spread would show.
    void leavingAListCellIsNoEdit() {
        const std::pair<const char*, std::function<void(int)>> ways[] = {
            {"Enter", [&](int) { key(Qt::Key_Return); }},
            {"Tab", [&](int) { key(Qt::Key_Tab); }},
            {"Escape", [&](int) { key(Qt::Key_Escape); }},
            {"a click on the next channel's list",
             [&](int column) {
                 click(3, column);
                 QVERIFY(shown(list()));
                 key(Qt::Key_Escape);
             }},
            {"a click on a function setting",
             [&](int) {
                 QTest::mouseClick(combo2(0), Qt::LeftButton);
                 combo2(0)->hidePopup();
             }},
        };
        for (const auto& [way, leave] : ways) {
            start("0");
            fillChannels({0, 1, 2, 3});
            const MemoryImage before = image();
            chooseNumbers(1, 3);
            for (const int column : {5, 7}) {
                click(2, column);
                QVERIFY2(shown(list()), way);
                leave(column);
                QVERIFY2(!shown(list()), way);
                QVERIFY2(image() == before, way);
                QVERIFY2(steps() == 0, way);
                QVERIFY2(chosen() == (std::vector<int>{0, 1, 2}), way);
            }
            QCOMPARE(cell(1, 5), QString("Hight"));
            QCOMPARE(cell(2, 5), QString("Low"));
            finish();
        }
    }

    // New, Open, a read and a band change each make a new document: the channels chosen in the
    // old one are chosen no more, so Delete and Set for selected cannot reach into the new one.
    void aNewDocumentEndsTheChoice() {
        const QString file = path("choice.tw");
        std::unique_ptr<velquor::testing::VirtualRadioProcess> radio;
        const std::pair<const char*, std::function<void()>> ways[] = {
            {"New",
             [&] {
                 prompts_.answers = {Answer::Ok};
                 act("mnuFileNew")->trigger();
             }},
            {"Open",
             [&] {
                 prompts_.openFiles = {file.toStdString()};
                 act("mnuFileOpen")->trigger();
             }},
            {"a read",
             [&] {
                 radio = radioOnCom200(image());
                 runCloneWindow("mnuProgram_Read");
             }},
            {"a band change",
             [&] {
                 auto* band = w_->findChild<QComboBox*>("Combo1");
                 prompts_.answers = {Answer::Ok};
                 band->setCurrentIndex(1);
                 emit band->activated(1);
             }},
        };
        for (const auto& [way, renew] : ways) {
            start("0");
            fillChannels({0, 1, 2, 3, 4, 5});
            QVERIFY(SaveDataFile(file.toStdString(), image()).ok);
            chooseNumbers(2, 4);
            QVERIFY2(chosen() == (std::vector<int>{1, 2, 3}), way);
            renew();
            QVERIFY2(chosen().empty(), way);
            const MemoryImage renewed = image();
            // The offscreen platform has no window manager to give the focus back after a dialog.
            QApplication::setActiveWindow(w_.get());
            grid()->setFocus();
            QTest::keyClick(grid(), Qt::Key_Delete);
            act("mnuSetFor_Power_0")->trigger();
            QVERIFY2(image() == renewed, way);
            QCOMPARE(QString::fromStdString(prompts_.asked.back().text),
                     QString("Choose channels by their number first."));
            finish();
            radio.reset();
        }
    }

    // A run that does not fit is refused with how many fit; the dialog then comes back holding
    // every value typed, so only the count needs mending.
    void aRefusedSeriesAsksAgainWithWhatWasTyped() {
        start("0");
        clickNumber(120);
        int visits = 0;
        QStringList second;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            ++visits;
            if (visits == 1) {
                typeInto(dialog, "txtStart", "446.5");
                typeInto(dialog, "txtStep", "25");
                dialog->findChild<QSpinBox*>("txtCount")->setValue(16);
                typeInto(dialog, "cboRxTone", "67");
                dialog->findChild<QComboBox*>("cboPower")->setCurrentIndex(0);
                dialog->findChild<QComboBox*>("cboBandwidth")->setCurrentIndex(1);
            } else {
                for (const char* name :
                     {"txtStart", "txtStep", "txtCount", "cboRxTone", "cboPower", "cboBandwidth"})
                    second << textOf(dialog, name);
                dialog->findChild<QSpinBox*>("txtCount")->setValue(9);
            }
            dialog->findChild<QPushButton*>(visits <= 2 ? "cmdOK" : "cmdCancel")->click();
        });
        poll.start(5);
        act("mnuEdit_FillSeries")->trigger();
        poll.stop();
        QCOMPARE(visits, 2);
        QCOMPARE(QString::fromStdString(prompts_.asked.front().text),
                 QString("Only 9 channels fit from channel 120 to the last channel; nothing was "
                         "filled."));
        QCOMPARE(second, (QStringList{"446.5", "25", "16", "67", "Low", "Narrow"}));
        QCOMPARE(cell(120, 1), QString("446.50000"));
        QCOMPARE(cell(128, 1), QString("446.70000"));
        QCOMPARE(cell(128, 2), QString("67.0"));
        QCOMPARE(cell(128, 5), QString("Low"));
        QCOMPARE(steps(), 1);
    }
};

int RunChoiceTest(int argc, char** argv) {
    ChoiceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_choice_test.moc"
