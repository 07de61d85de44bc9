// SPDX-License-Identifier: GPL-3.0-or-later
// The factory tuning window's band editor driven as a user drives it: typing the limits, Apply,
// the limits it clamps or refuses, and the widest band, with the image and band state checked
// afterwards.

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
#include "ui/tuning/frm_adv.h"

namespace velquor {
namespace {

using testing::Fixture;
using testing::IsRed;

}  // namespace

class TestFrmAdvBandEditor : public QObject {
    Q_OBJECT
private slots:
    void bandEditorTypingAndApply();
    void bandEditorCommitClamps_data();
    void bandEditorCommitClamps();
    void applyRefused_data();
    void applyRefused();
    void applyWidestBand();
};

void TestFrmAdvBandEditor::bandEditorTypingAndApply() {
    Fixture f;
    for (int k = 0; k < 16; ++k) f.state.image.at(rows::TuningTable + 2, k) = std::uint8_t(40 + k);
    f.open();
    f.select("GridFreqSet", 1, 1);
    Type("136");
    QVERIFY(f.editor("TxtFreqSet")->isVisible());
    Press(Qt::Key_Return);  // Min -> Max
    QCOMPARE(f.grid("GridFreqSet")->currentColumn(), 2);
    Type("174");
    Press(Qt::Key_Return);  // Max -> Min
    QCOMPARE(f.grid("GridFreqSet")->currentColumn(), 1);
    QCOMPARE(f.cell("GridFreqSet", 1, 1), QString("136"));
    QCOMPARE(f.cell("GridFreqSet", 1, 2), QString("174"));
    // Typed limits are nothing until applied.
    QCOMPARE(f.state.band.BandLow, 400.0);

    f.select("TunGrid", 1, 2);
    Type("5");
    Press(Qt::Key_Return);
    f.select("TunGrid", 3, 5);
    Type("0");
    Press(Qt::Key_Return);
    QVERIFY(IsRed(f.grid("TunGrid")->item(3, 5)));
    QTest::mouseClick(f.button("Command1"), Qt::LeftButton);
    QVERIFY(f.prompts.asked.empty());
    const std::array<std::uint8_t, 4> bytes{0x13, 0x60, 0x17, 0x40};
    for (int k = 0; k < 4; ++k) QCOMPARE(f.state.image.at(rows::ModelInfo, 6 + k), bytes[k]);
    QCOMPARE(f.state.band.BandLowWhole, 136);
    QCOMPARE(f.state.band.BandHighWhole, 174);
    QCOMPARE(int(f.state.band.BandIndex), 0);  // the band box is not touched
    QCOMPARE(int(f.state.band.ConfirmedBandIndex), 0);
    // The tuning grid was stored before the new layout, then refilled from the image.
    QCOMPARE(f.state.image.at(rows::TuningTable, 1), 5);
    QCOMPARE(f.shownPointColumns(), 5);
    QCOMPARE(f.cell("TunGrid", 0, 1), QString("135M"));
    QCOMPARE(f.cell("TunGrid", 0, 5), QString("175M"));
    // The zero typed into point 4 was stored; the cell shows it again, filled from the image,
    // without the red mark of the typed zero.
    QCOMPARE(f.state.image.at(rows::TuningTable + 2, 4), 0);
    QCOMPARE(f.cell("TunGrid", 3, 5), QString("0"));
    QVERIFY(!IsRed(f.grid("TunGrid")->item(3, 5)));
    QCOMPARE(f.cell("TunGrid", 3, 4), QString("43"));
    QCOMPARE(f.cell("TunGrid", 1, 2), QString("5"));
}

void TestFrmAdvBandEditor::bandEditorCommitClamps_data() {
    QTest::addColumn<QString>("keys");  // "\b": open with Enter and clear
    QTest::addColumn<QString>("shown");
    QTest::newRow("90 raised") << "90"
                               << "100";
    QTest::newRow("600 lowered") << "600"
                                 << "550";
    QTest::newRow("own text") << "400"
                              << "400";
    QTest::newRow("cleared") << "\b"
                             << "400";
    QTest::newRow("fourth digit dropped") << "4321"
                                          << "432";
}

void TestFrmAdvBandEditor::bandEditorCommitClamps() {
    QFETCH(QString, keys);
    Fixture f;
    f.open();
    f.select("GridFreqSet", 1, 1);
    if (keys == "\b") {
        Press(Qt::Key_Return);
        Press(Qt::Key_Backspace);
        QCOMPARE(f.editor("TxtFreqSet")->text(), QString());
    } else {
        Type(keys);
    }
    Press(Qt::Key_Return);
    QTEST(f.cell("GridFreqSet", 1, 1), "shown");
    QCOMPARE(f.cell("GridFreqSet", 1, 2), QString("480"));
}

void TestFrmAdvBandEditor::applyRefused_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QByteArray>("limitBytes");  // the band in force, as the image holds it
    QTest::addColumn<QString>("lowKeys");        // typed into Min and Max ("" types nothing)
    QTest::addColumn<QString>("highKeys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::newRow("equal limits") << true << QByteArray("\x40\x00\x48\x00", 4) << "400"
                                  << "400"
                                  << "Frequency is wrong，Please reset."
                                  << "400"
                                  << "480";
    QTest::newRow("upside down, Chinese") << false << QByteArray("\x40\x00\x48\x00", 4) << "500"
                                          << "450"
                                          << "频段错误,请重新设置"
                                          << "400"
                                          << "480";
    // From an image: 100 against 5 sorts in order as text, but the band is upside down.
    QTest::newRow("100 against 5") << true << QByteArray("\x10\x00\x00\x50", 4) << ""
                                   << ""
                                   << "Frequency is wrong，Please reset."
                                   << "100"
                                   << "5";
}

void TestFrmAdvBandEditor::applyRefused() {
    QFETCH(bool, english);
    QFETCH(QByteArray, limitBytes);
    QFETCH(QString, lowKeys);
    QFETCH(QString, highKeys);
    Fixture f(english ? Language::English : Language::Chinese);
    for (int k = 0; k < 4; ++k)
        f.state.image.at(rows::ModelInfo, 6 + k) = std::uint8_t(limitBytes[k]);
    DetectBand(f.state.band, f.state.image, f.state.locale());
    const BandState bandBefore = f.state.band;
    f.open();
    if (!lowKeys.isEmpty()) {
        f.select("GridFreqSet", 1, 1);
        Type(lowKeys);
        Press(Qt::Key_Return);
        Type(highKeys);
        Press(Qt::Key_Return);
    }
    f.select("MSHFlexGrid", 2, 4);
    Type("99");
    Press(Qt::Key_Return);
    QTest::mouseClick(f.button("Command1"), Qt::LeftButton);

    QCOMPARE(f.prompts.asked.size(), std::size_t(1));
    const Message& m = f.prompts.asked[0];
    QTEST(QString::fromStdString(m.text), "message");
    QCOMPARE(QString::fromStdString(m.title), QString("Velquor"));
    QCOMPARE(m.icon, Icon::Information);
    QCOMPARE(m.buttons, Buttons::Ok);
    // The cells show the limits in force again; limits and bytes stay.
    QTEST(f.cell("GridFreqSet", 1, 1), "low");
    QTEST(f.cell("GridFreqSet", 1, 2), "high");
    QCOMPARE(f.state.band.BandLow, bandBefore.BandLow);
    QCOMPARE(f.state.band.BandHigh, bandBefore.BandHigh);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(f.state.image.at(rows::ModelInfo, 6 + k), std::uint8_t(limitBytes[k]));
    // The tuning grids were stored all the same.
    QCOMPARE(f.state.image.at(rows::DeviationTable, 7), 99);
}

void TestFrmAdvBandEditor::applyWidestBand() {
    Fixture f(Language::English, 136, 174);
    f.open();
    f.select("GridFreqSet", 1, 1);
    Type("100");
    Press(Qt::Key_Return);
    Type("550");
    Press(Qt::Key_Return);
    f.button("Command1")->click();
    const std::array<std::uint8_t, 4> bytes{0x10, 0x00, 0x55, 0x00};
    for (int k = 0; k < 4; ++k) QCOMPARE(f.state.image.at(rows::ModelInfo, 6 + k), bytes[k]);
    QCOMPARE(f.shownPointColumns(), 16);
    QCOMPARE(f.cell("TunGrid", 0, 16), QString("255M"));
    QCOMPARE(f.cell("TunGrid", 1, 16), QString("250"));
    // Enter on the last point of row 1 now wraps at column 16.
    f.select("TunGrid", 1, 16);
    Type("8");
    Press(Qt::Key_Return);
    QCOMPARE(f.grid("TunGrid")->currentRow(), 2);
    QCOMPARE(f.grid("TunGrid")->currentColumn(), 1);
    // After a close through the title bar the applied limits stay in force and in the image.
    f.window->close();
    QCOMPARE(f.state.band.BandHigh, 550.0);
    QCOMPARE(f.state.image.at(rows::TuningTable, 15), 250);  // the edit after Apply is lost
}

}  // namespace velquor

int RunFrmAdvBandEditorTests(int argc, char** argv) {
    velquor::TestFrmAdvBandEditor test;
    return QTest::qExec(&test, argc, argv);
}

#include "frm_adv_band_test.moc"
