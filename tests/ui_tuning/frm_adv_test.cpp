// SPDX-License-Identifier: GPL-3.0-or-later
// The factory tuning window driven as a user drives it: real key and mouse events on the real
// widgets, found by their control names, with the image and band state checked afterwards.

#include "ui/tuning/frm_adv.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "document/document.h"
#include "image/program_state.h"
#include "tests/support/scripted_prompts.h"
#include "tests/ui_tuning/frm_adv_fixture.h"
#include "tests/ui_tuning/key_typing.h"

namespace velquor {
namespace {

using testing::Fixture;
using testing::IsRed;

}  // namespace

class TestFrmAdv : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheImageInEitherLanguage_data();
    void opensOnTheImageInEitherLanguage();
    void tuningGridFollowsTheBand_data();
    void tuningGridFollowsTheBand();
    void tuningEditorClampsAndMarksZero_data();
    void tuningEditorClampsAndMarksZero();
    void digitRuleAndEscape();
    void enterMovesThroughTheGrids();
    void deviationEditor();
    void mouseOpensTheEditorAndLeavingCommits();
    void okStoresOnlyThePointsOfTheBand();
    void okOnAnErasedBandStoresOnlyDeviation();
    void titleBarAndEscapeStoreNothing();
};

void TestFrmAdv::opensOnTheImageInEitherLanguage_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("tuningRows");
    QTest::addColumn<QStringList>("deviationHeads");  // columns 1..4, then rows 1 and 2
    QTest::addColumn<QStringList>("bandHeads");       // Min, Max, Freq Band
    QTest::newRow("English") << true << "Velquor Tune"
                             << QStringList{"Power(H)", "Power(L)", "SQ(W)", "SQ(N)"}
                             << QStringList{"QT Deviation", "DQT Deviation", "Voice Deviation",
                                            "Noise",        "Wide",          "Narrow"}
                             << QStringList{"Min", "Max", "Freq Band"};
    QTest::newRow("Chinese") << false << "Velquor 电调"
                             << QStringList{"功率(高)", "功率(低)", "静噪(宽)", "静噪(窄)"}
                             << QStringList{"QT频偏", "DQT频偏", "语音频偏",
                                            "Noise",  "宽带",    "窄带"}
                             << QStringList{"下限", "上限", "频率范围"};
}

void TestFrmAdv::opensOnTheImageInEitherLanguage() {
    QFETCH(bool, english);
    Fixture f(english ? Language::English : Language::Chinese);
    // Opening the window changes nothing in the copy it works on.
    f.state.image.at(rows::FunctionSettings, 0) ^= 1;
    const MemoryImage before = f.state.image;
    frmAdv& w = f.open();
    QCOMPARE(f.state.image, before);

    QTEST(w.windowTitle(), "title");
    QCOMPARE(f.button("cmdOK")->text(), QString("确定(&O)"));
    QCOMPARE(f.button("Command1")->text(), QString("应用"));
    QFETCH(QStringList, tuningRows);
    for (int i = 0; i < 4; ++i) QCOMPARE(f.cell("TunGrid", i + 1, 0), tuningRows[i]);
    QFETCH(QStringList, deviationHeads);
    for (int k = 0; k < 4; ++k) QCOMPARE(f.cell("MSHFlexGrid", 0, k + 1), deviationHeads[k]);
    QCOMPARE(f.cell("MSHFlexGrid", 1, 0), deviationHeads[4]);
    QCOMPARE(f.cell("MSHFlexGrid", 2, 0), deviationHeads[5]);
    QFETCH(QStringList, bandHeads);
    QCOMPARE(f.cell("GridFreqSet", 0, 1), bandHeads[0]);
    QCOMPARE(f.cell("GridFreqSet", 0, 2), bandHeads[1]);
    QCOMPARE(f.cell("GridFreqSet", 1, 0), bandHeads[2]);

    // A new image: 250, 30, 25, 25 in every point column, 14, 14, 45, 62 in both deviation rows.
    QCOMPARE(f.shownPointColumns(), 9);
    const QStringList levels{"250", "30", "25", "25"};
    for (int c = 1; c <= 9; ++c)
        for (int i = 0; i < 4; ++i) QCOMPARE(f.cell("TunGrid", i + 1, c), levels[i]);
    const QStringList deviations{"14", "14", "45", "62"};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 4; ++c) QCOMPARE(f.cell("MSHFlexGrid", r, c), deviations[c - 1]);
    QCOMPARE(f.cell("GridFreqSet", 1, 1), QString("400"));
    QCOMPARE(f.cell("GridFreqSet", 1, 2), QString("480"));

    // Header cells in the window's blue; the editors hidden; current cells on the first value.
    QCOMPARE(f.grid("MSHFlexGrid")->item(0, 2)->background().color(), QColor(19, 58, 149));
    QCOMPARE(f.grid("TunGrid")->item(3, 0)->background().color(), QColor(19, 58, 149));
    for (const char* name : {"TxtTun", "Text1", "TxtFreqSet"})
        QVERIFY(!f.editor(name)->isVisible());
    QCOMPARE(f.grid("TunGrid")->currentRow(), 1);
    QCOMPARE(f.grid("TunGrid")->currentColumn(), 1);
    QCOMPARE(f.grid("MSHFlexGrid")->currentColumn(), 1);
    QCOMPARE(f.grid("GridFreqSet")->currentColumn(), 1);
}

void TestFrmAdv::tuningGridFollowsTheBand_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("widthTwips");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("400-480") << 400.0 << 480.0 << 9 << 1200 << "405M"
                             << "485M";
    QTest::newRow("136-174") << 136.0 << 174.0 << 5 << 2160 << "135M"
                             << "175M";
    QTest::newRow("240-260") << 240.0 << 260.0 << 3 << 3600 << "245M"
                             << "265M";
    QTest::newRow("400-520") << 400.0 << 520.0 << 13 << 831 << "405M"
                             << "525M";
    QTest::newRow("100-550") << 100.0 << 550.0 << 16 << 675 << "105M"
                             << "255M";
    QTest::newRow("erased 100-0") << 100.0 << 0.0 << 0 << 0 << ""
                                  << "";
}

void TestFrmAdv::tuningGridFollowsTheBand() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, points);
    QFETCH(int, widthTwips);
    Fixture f(Language::English, low, high);
    f.open();
    QTableWidget* grid = f.grid("TunGrid");
    QCOMPARE(f.shownPointColumns(), points);
    QCOMPARE(grid->columnWidth(0), 80);  // 1200 twips
    for (int c = 1; c <= points; ++c) {
        QVERIFY(!grid->isColumnHidden(c));
        QCOMPARE(grid->columnWidth(c), (widthTwips + 7) / 15);
    }
    for (int c = points + 1; c <= 16; ++c)
        QVERIFY2(grid->isColumnHidden(c), qPrintable(QString::number(c)));
    if (points > 0) {
        QTEST(f.cell("TunGrid", 0, 1), "first");
        QTEST(f.cell("TunGrid", 0, points), "last");
    }
}

void TestFrmAdv::tuningEditorClampsAndMarksZero_data() {
    QTest::addColumn<QString>("keys");  // typed on the grid's current cell, then Enter
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("red");
    QTest::newRow("300 clamps to 255") << "300"
                                       << "255" << false;
    QTest::newRow("007 loses its zeros") << "007"
                                         << "7" << false;
    QTest::newRow("0 is marked") << "0"
                                 << "0" << true;
    QTest::newRow("cleared reads 0") << "\b"
                                     << "0" << true;  // Enter opens, Backspace clears
}

void TestFrmAdv::tuningEditorClampsAndMarksZero() {
    QFETCH(QString, keys);
    Fixture f;
    f.open();
    f.select("TunGrid", 2, 3);
    if (keys == "\b") {
        Press(Qt::Key_Return);  // opens with the whole text selected
        QVERIFY(f.editor("TxtTun")->isVisible());
        QCOMPARE(f.editor("TxtTun")->selectedText(), QString("30"));
        Press(Qt::Key_Backspace);
    } else {
        Type(keys);
    }
    Press(Qt::Key_Return);
    QVERIFY(!f.editor("TxtTun")->isVisible());
    QTEST(f.cell("TunGrid", 2, 3), "shown");
    QTEST(IsRed(f.grid("TunGrid")->item(2, 3)), "red");
    QCOMPARE(QApplication::focusWidget(), f.grid("TunGrid"));
    // A later commit of a non-zero value takes the red away again.
    if (IsRed(f.grid("TunGrid")->item(2, 3))) {
        f.select("TunGrid", 2, 3);
        Type("9");
        Press(Qt::Key_Return);
        QVERIFY(!IsRed(f.grid("TunGrid")->item(2, 3)));
    }
    // The image changes only when the grids are stored.
    QCOMPARE(f.state.image.at(rows::TuningTable + 1, 2), 30);
}

void TestFrmAdv::digitRuleAndEscape() {
    Fixture f;
    f.open();
    f.select("TunGrid", 1, 1);
    Type("1234");  // the first digit opens the editor; a fourth is dropped
    QCOMPARE(f.editor("TxtTun")->text(), QString("123"));
    f.editor("TxtTun")->selectAll();
    Type("7");  // over a selection a digit is taken
    QCOMPARE(f.editor("TxtTun")->text(), QString("7"));
    Type("x-.");  // anything but digits is dropped
    QCOMPARE(f.editor("TxtTun")->text(), QString("7"));

    Press(Qt::Key_Escape);
    QVERIFY(!f.editor("TxtTun")->isVisible());
    QCOMPARE(f.cell("TunGrid", 1, 1), QString("250"));
    QVERIFY(f.window->isVisible());  // Escape belongs to the editor, not to the window
    QCOMPARE(QApplication::focusWidget(), f.grid("TunGrid"));

    // The editor's placement: over the cell, 80 twips down, 20 narrower, 120 lower.
    Press(Qt::Key_Return);
    QTableWidget* grid = f.grid("TunGrid");
    const QRect cell = grid->visualItemRect(grid->item(1, 1))
                           .translated(grid->viewport()->mapTo(f.window.get(), QPoint()));
    QCOMPARE(f.editor("TxtTun")->geometry(),
             QRect(cell.left(), cell.top() + 5, cell.width() - 1, cell.height() - 8));

    f.button("cmdOK")->click();
    QCOMPARE(f.state.image.at(rows::TuningTable, 0), 250);  // the value before the edit
}

void TestFrmAdv::enterMovesThroughTheGrids() {
    Fixture f(Language::English, 136, 174);  // five points
    f.open();
    QTableWidget* grid = f.grid("TunGrid");
    f.select("TunGrid", 1, 5);
    Type("1");
    Press(Qt::Key_Return);  // the last point of row 1: first point of row 2
    QCOMPARE(grid->currentRow(), 2);
    QCOMPARE(grid->currentColumn(), 1);
    QVERIFY(!f.editor("TxtTun")->isVisible());  // it does not reopen by itself

    Type("2");
    Press(Qt::Key_Return);
    QCOMPARE(grid->currentColumn(), 2);

    f.select("TunGrid", 4, 5);
    Type("3");
    Press(Qt::Key_Return);  // the last cell: stays
    QCOMPARE(grid->currentRow(), 4);
    QCOMPARE(grid->currentColumn(), 5);
    QCOMPARE(f.cell("TunGrid", 1, 5), QString("1"));
    QCOMPARE(f.cell("TunGrid", 2, 1), QString("2"));
    QCOMPARE(f.cell("TunGrid", 4, 5), QString("3"));

    // The grid's own arrow keys stay on the value cells: not onto the captions, not into the
    // columns of points the band does not have.
    f.select("TunGrid", 1, 1);
    Press(Qt::Key_Left);
    Press(Qt::Key_Up);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 1);
    f.select("TunGrid", 2, 5);
    Press(Qt::Key_Right);
    QCOMPARE(grid->currentColumn(), 5);
    Press(Qt::Key_Down);
    QCOMPARE(grid->currentRow(), 3);

    QTableWidget* deviation = f.grid("MSHFlexGrid");
    f.select("MSHFlexGrid", 1, 4);
    Type("5");
    Press(Qt::Key_Return);  // end of the Wide row: start of the Narrow row
    QCOMPARE(deviation->currentRow(), 2);
    QCOMPARE(deviation->currentColumn(), 1);
    f.select("MSHFlexGrid", 2, 4);
    Type("6");
    Press(Qt::Key_Return);
    QCOMPARE(deviation->currentRow(), 2);
    QCOMPARE(deviation->currentColumn(), 4);
}

void TestFrmAdv::deviationEditor() {
    Fixture f;
    f.open();
    struct Step {
        int row, column;
        QString keys, shown;
    };
    for (const Step& s : {Step{1, 1, "0", "0"}, Step{1, 2, "999", "255"}, Step{2, 3, "040", "40"},
                          Step{2, 4, "17", "17"}}) {
        f.select("MSHFlexGrid", s.row, s.column);
        Type(s.keys);
        Press(Qt::Key_Return);
        QCOMPARE(f.cell("MSHFlexGrid", s.row, s.column), s.shown);
        QVERIFY(!IsRed(f.grid("MSHFlexGrid")->item(s.row, s.column)));  // no red in this grid
    }
    f.button("cmdOK")->click();
    // Wide and narrow of one kind side by side: QT 0/14, DQT 255/14, voice 45/40, noise 62/17.
    const std::array<std::uint8_t, 8> expected{0, 14, 255, 14, 45, 40, 62, 17};
    for (int b = 0; b < 8; ++b) QCOMPARE(f.state.image.at(rows::DeviationTable, b), expected[b]);
    QCOMPARE(f.state.image.at(rows::DeviationTable, 8), Erased);
}

void TestFrmAdv::mouseOpensTheEditorAndLeavingCommits() {
    Fixture f;
    f.open();
    QTableWidget* grid = f.grid("TunGrid");
    const QPoint at = grid->visualItemRect(grid->item(3, 4)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(grid->currentRow(), 3);
    QCOMPARE(grid->currentColumn(), 4);
    QLineEdit* editor = f.editor("TxtTun");
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->selectedText(), QString("25"));
    Type("77");

    // Clicking into the other grid commits the open editor into its own cell.
    QTableWidget* deviation = f.grid("MSHFlexGrid");
    QTest::mouseClick(deviation->viewport(), Qt::LeftButton, {},
                      deviation->visualItemRect(deviation->item(2, 2)).center());
    QVERIFY(!editor->isVisible());
    QCOMPARE(f.cell("TunGrid", 3, 4), QString("77"));
    QVERIFY(f.editor("Text1")->isVisible());
    Type("33");

    // A click on the window's background commits too.
    QTest::mouseClick(f.window.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!f.editor("Text1")->isVisible());
    QCOMPARE(f.cell("MSHFlexGrid", 2, 2), QString("33"));
}

void TestFrmAdv::okStoresOnlyThePointsOfTheBand() {
    Fixture f(Language::English, 136, 174);
    for (int i = 0; i < 4; ++i)
        for (int k = 5; k < 16; ++k) f.state.image.at(rows::TuningTable + i, k) = std::uint8_t(k);
    f.open();
    f.select("TunGrid", 1, 5);
    Type("100");
    // OK commits the editor that is still open, then stores.
    f.button("cmdOK")->click();
    QCOMPARE(f.window->result(), int(QDialog::Accepted));
    QVERIFY(!f.window->isVisible());
    QCOMPARE(f.state.image.at(rows::TuningTable, 4), 100);
    for (int i = 0; i < 4; ++i)
        for (int k = 5; k < 16; ++k) QCOMPARE(f.state.image.at(rows::TuningTable + i, k), k);

    // An image with every tuning byte erased shows 255 everywhere.
    Fixture erased(Language::English, 400, 520);
    for (int r = rows::TuningTable; r <= rows::DeviationTable; ++r)
        for (int c = 0; c < 16; ++c) erased.state.image.at(r, c) = 0xFF;
    erased.open();
    for (int c = 1; c <= 13; ++c)
        for (int r = 1; r <= 4; ++r) QCOMPARE(erased.cell("TunGrid", r, c), QString("255"));
    QCOMPARE(erased.cell("MSHFlexGrid", 2, 4), QString("255"));
}

void TestFrmAdv::okOnAnErasedBandStoresOnlyDeviation() {
    Fixture f;
    f.state.image.at(rows::ModelInfo, 6) = f.state.image.at(rows::ModelInfo, 7) = 0xFF;
    f.state.image.at(rows::ModelInfo, 8) = f.state.image.at(rows::ModelInfo, 9) = 0xFF;
    DetectBand(f.state.band, f.state.image, f.state.locale());  // 100 to 0 MHz
    for (int k = 0; k < 16; ++k) f.state.image.at(rows::TuningTable, k) = 0x11;
    const auto before = f.row(rows::TuningTable);
    f.open();
    QCOMPARE(f.shownPointColumns(), 0);
    QCOMPARE(f.cell("GridFreqSet", 1, 2), QString("0"));
    f.select("MSHFlexGrid", 1, 1);
    Type("9");
    f.button("cmdOK")->click();
    QCOMPARE(f.row(rows::TuningTable), before);
    QCOMPARE(f.state.image.at(rows::DeviationTable, 0), 9);
}

void TestFrmAdv::titleBarAndEscapeStoreNothing() {
    Fixture f;
    f.open();
    std::array<std::array<std::uint8_t, 16>, 5> before;
    for (int i = 0; i < 5; ++i) before[i] = f.row(rows::TuningTable + i);
    f.select("TunGrid", 1, 1);
    Type("12");
    Press(Qt::Key_Return);
    f.select("MSHFlexGrid", 1, 1);
    Type("3");
    Press(Qt::Key_Return);
    Press(Qt::Key_Escape);  // with no editor open: the window has no Cancel, so it stays
    QVERIFY(f.window->isVisible());
    f.window->close();  // the title bar's close button
    QCOMPARE(f.window->result(), int(QDialog::Rejected));
    for (int i = 0; i < 5; ++i) QCOMPARE(f.row(rows::TuningTable + i), before[i]);
}

}  // namespace velquor

int RunFrmAdvTests(int argc, char** argv) {
    velquor::TestFrmAdv test;
    return QTest::qExec(&test, argc, argv);
}

#include "frm_adv_test.moc"
