// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded message window driven as a user drives it: typing, pasting, Enter and the ways of
// closing, with the bytes of rows 48 to 51 checked afterwards.

#include "ui/message/frm_emb.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "document/document.h"
#include "image/program_state.h"
#include "tests/ui_tuning/key_typing.h"

namespace velquor {
namespace {

struct Fixture {
    ImageCopy state;  // the document's copy the window edits
    std::unique_ptr<FrmEmb> window;

    explicit Fixture(Language language = Language::English) {
        state.image = FreshImage();
        state.lang = language;
    }
    FrmEmb& open() {
        window = std::make_unique<FrmEmb>(state);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get())) qWarning("message window not active");
        return *window;
    }
    QLineEdit* box(int i) const {
        return window->findChild<QLineEdit*>(QString("txtMsg_%1").arg(i));
    }
    QPushButton* closeButton() const { return window->findChild<QPushButton*>("cmdClose"); }
    // Bytes 0..31 of a message: its first row, then its second.
    QByteArray message(int i) const {
        QByteArray bytes;
        for (int k = 0; k < 32; ++k) bytes += char(state.image.at(48 + 2 * i + k / 16, k % 16));
        return bytes;
    }
    void setMessage(int i, const QByteArray& head) {
        for (int k = 0; k < 32; ++k)
            state.image.at(48 + 2 * i + k / 16, k % 16) =
                k < head.size() ? std::uint8_t(head[k]) : 0xFF;
    }
};

QByteArray Filled(const QByteArray& head) {
    return head + QByteArray(32 - head.size(), char(0xFF));
}

const QString Zhong = QString::fromUtf8("中");
const QByteArray ZhongBytes("\xD6\xD0", 2);

}  // namespace

class TestFrmEmb : public QObject {
    Q_OBJECT
private slots:
    void captionsInEitherLanguage_data();
    void captionsInEitherLanguage();
    void newImageOpensEmptyAndStaysErased();
    void everyWayOfClosingStores_data();
    void everyWayOfClosingStores();
    void typingStopsAt32Bytes_data();
    void typingStopsAt32Bytes();
    void doubleByteCharacterAcrossTheRows();
    void pasteIsCutAtTheLastWholeCharacter_data();
    void pasteIsCutAtTheLastWholeCharacter();
    void enterAndFocus();
    void unprintableBytesSurvive();
};

void TestFrmEmb::captionsInEitherLanguage_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("close");
    QTest::newRow("English") << true << "Embedded Message"
                             << "&Close";
    QTest::newRow("Chinese") << false << "嵌入信息"
                             << "关闭(&C)";
}

void TestFrmEmb::captionsInEitherLanguage() {
    QFETCH(bool, english);
    Fixture f(english ? Language::English : Language::Chinese);
    f.open();
    QTEST(f.window->windowTitle(), "title");
    QTEST(f.closeButton()->text(), "close");
}

void TestFrmEmb::newImageOpensEmptyAndStaysErased() {
    Fixture f;
    f.state.image.at(47, 15) = 0x12;  // neighbours of the messages
    f.state.image.at(52, 0) = 0x34;
    f.open();
    QCOMPARE(f.box(0)->text(), QString());
    QCOMPARE(f.box(1)->text(), QString());
    f.closeButton()->click();
    QVERIFY(!f.window->isVisible());
    QCOMPARE(f.message(0), Filled({}));
    QCOMPARE(f.message(1), Filled({}));
    QCOMPARE(f.state.image.at(47, 15), 0x12);
    QCOMPARE(f.state.image.at(52, 0), 0x34);
}

void TestFrmEmb::everyWayOfClosingStores_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("cmdClose") << 0;
    QTest::newRow("title bar") << 1;
    QTest::newRow("Enter on cmdClose") << 2;
}

void TestFrmEmb::everyWayOfClosingStores() {
    QFETCH(int, way);
    Fixture f;
    f.open();
    f.box(0)->setFocus();
    Type("ABC");
    f.box(1)->setFocus();
    Type("xyz");
    // Message 0 was stored when its box lost the focus; message 1 is still only in its box.
    QCOMPARE(f.message(0), Filled("ABC"));
    QCOMPARE(f.message(1), Filled({}));
    switch (way) {
        case 0:
            QTest::mouseClick(f.closeButton(), Qt::LeftButton);
            break;
        case 1:
            f.window->close();
            break;
        case 2:
            Press(Qt::Key_Return);  // on to cmdClose
            QCOMPARE(QApplication::focusWidget(), f.closeButton());
            Press(Qt::Key_Return);
            break;
    }
    QVERIFY(!f.window->isVisible());
    QCOMPARE(f.message(0), Filled("ABC"));
    QCOMPARE(f.message(1), Filled("xyz"));

    // Closing stores what the boxes show, also text that never passed through a focus change
    // (here put in while cmdClose has the focus).
    Fixture g;
    g.open();
    g.closeButton()->setFocus();
    g.box(0)->insert("late");
    switch (way) {
        case 0:
            QTest::mouseClick(g.closeButton(), Qt::LeftButton);
            break;
        case 1:
            g.window->close();
            break;
        case 2:
            Press(Qt::Key_Return);
            break;
    }
    QVERIFY(!g.window->isVisible());
    QCOMPARE(g.message(0), Filled("late"));
    // Row by row: "ABC" is row 48 bytes 0..2, the rest of row 48 and all of row 49 erased.
    QCOMPARE(f.state.image.at(48, 2), 'C');
    QCOMPARE(f.state.image.at(48, 3), 0xFF);
    QCOMPARE(f.state.image.at(49, 0), 0xFF);
}

void TestFrmEmb::typingStopsAt32Bytes_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("20 ASCII fill row 48 and 4 bytes of row 49")
        << QString(20, 'k') << QByteArray(20, 'k');
    QTest::newRow("the 33rd byte is refused") << QString(33, 'k') << QByteArray(32, 'k');
    QTest::newRow("16 Chinese fill 32 bytes") << Zhong.repeated(17) << ZhongBytes.repeated(16);
    QTest::newRow("31 bytes: Chinese refused, ASCII taken")
        << QString(31, 'k') + Zhong + "z" << QByteArray(31, 'k') + "z";
    QTest::newRow("what code page 936 lacks is refused")
        << QString::fromUtf8("a😀bกc") << QByteArray("abc");
}

void TestFrmEmb::typingStopsAt32Bytes() {
    QFETCH(QString, keys);
    QFETCH(QByteArray, stored);
    Fixture f;
    f.open();
    f.box(0)->setFocus();
    Type(keys);
    f.window->close();
    QCOMPARE(f.message(0), Filled(stored));

    // Typing over a selection frees its bytes: a full box takes a character over its selection.
    if (stored.size() == 32) {
        Fixture again;
        again.state.image = f.state.image;
        again.open();
        again.box(0)->setFocus();  // selects the whole text
        QCOMPARE(again.box(0)->selectedText(), again.box(0)->text());
        Type(Zhong);
        QCOMPARE(again.box(0)->text(), Zhong);
        Type(QString(31, 'y'));  // 2 + 31 bytes: the last one is refused
        QCOMPARE(again.box(0)->text(), Zhong + QString(30, 'y'));
        // A double-byte character over a one-byte selection of a full box does not fit.
        again.box(0)->setSelection(5, 1);
        Type(Zhong);
        QCOMPARE(again.box(0)->text(), Zhong + QString(30, 'y'));
    }
}

void TestFrmEmb::doubleByteCharacterAcrossTheRows() {
    Fixture f;
    f.open();
    f.box(1)->setFocus();
    Type(QString(15, 'a') + Zhong + "b");
    f.closeButton()->click();
    // Message 1: rows 50 and 51. The lead byte ends row 50, the trail byte starts row 51.
    QCOMPARE(f.state.image.at(50, 15), 0xD6);
    QCOMPARE(f.state.image.at(51, 0), 0xD0);
    QCOMPARE(f.state.image.at(51, 1), 'b');
    QCOMPARE(f.state.image.at(51, 2), 0xFF);
    QCOMPARE(f.message(0), Filled({}));

    // Reopening shows exactly what was stored.
    Fixture again;
    again.state.image = f.state.image;
    again.open();
    QCOMPARE(again.box(1)->text(), QString(15, 'a') + Zhong + "b");
    QCOMPARE(again.box(0)->text(), QString());
}

void TestFrmEmb::pasteIsCutAtTheLastWholeCharacter_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("fits whole") << "ab" << Zhong + "c"
                                << "ab" + Zhong + "c" << 4 << QByteArray("ab") + ZhongBytes + "c";
    QTest::newRow("cut before a pair that would pass byte 32")
        << QString(29, 'a') << "bc" + Zhong + "d" << QString(29, 'a') + "bc" << 31
        << QByteArray(29, 'a') + "bc";
    QTest::newRow("a pair that just fits")
        << QString(30, 'a') << Zhong + "x" << QString(30, 'a') + Zhong << 31
        << QByteArray(30, 'a') + ZhongBytes;
    QTest::newRow("unrepresentable left out")
        << "ab" << QString::fromUtf8("1😀2ก3") << "ab123" << 5 << QByteArray("ab123");
    QTest::newRow("full box takes nothing")
        << QString(32, 'a') << "b" << QString(32, 'a') << 32 << QByteArray(32, 'a');
}

void TestFrmEmb::pasteIsCutAtTheLastWholeCharacter() {
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    Fixture f;
    f.setMessage(0, before.toLatin1());
    f.open();
    f.box(0)->setFocus();
    Press(Qt::Key_End);
    QApplication::clipboard()->setText(pasted);
    QCOMPARE(QApplication::clipboard()->text(), pasted);
    Press(Qt::Key_V, Qt::ControlModifier);
    QTEST(f.box(0)->text(), "after");
    QTEST(f.box(0)->cursorPosition(), "cursor");
    f.window->close();
    QFETCH(QByteArray, stored);
    QCOMPARE(f.message(0), Filled(stored));
    // The bytes decode back to what the box showed.
    QFETCH(QString, after);
    Fixture again;
    again.state.image = f.state.image;
    again.open();
    QCOMPARE(again.box(0)->text(), after);
}

void TestFrmEmb::enterAndFocus() {
    Fixture f;
    f.setMessage(0, "Hello");
    f.setMessage(1, "World");
    f.open();
    f.box(0)->setFocus();
    QCOMPARE(f.box(0)->selectedText(), QString("Hello"));  // the focus selects the whole text
    Press(Qt::Key_End);
    Type("!");
    Press(Qt::Key_Return);  // on to the lower box, as Tab; the text stays
    QCOMPARE(QApplication::focusWidget(), f.box(1));
    QCOMPARE(f.box(0)->text(), QString("Hello!"));
    QCOMPARE(f.box(1)->selectedText(), QString("World"));
    QCOMPARE(f.message(0), Filled("Hello!"));  // stored on leaving the box
    QVERIFY(f.window->isVisible());            // Enter did not close the window
    Press(Qt::Key_Escape);                     // nor does Escape: there is no Cancel button
    QVERIFY(f.window->isVisible());
}

void TestFrmEmb::unprintableBytesSurvive() {
    // Rows 48 to 51 are also channel records: bytes that are no text come back unchanged when
    // the window is opened and closed, except that 0xFF gaps close up.
    Fixture f;
    const QByteArray channel("\x01\x44\x50\x00\x14\xD6\x20\x80", 8);
    f.setMessage(0, channel);
    f.open();
    QCOMPARE(f.box(0)->text().size(), 8);
    f.closeButton()->click();
    QCOMPARE(f.message(0), Filled(channel));
}

}  // namespace velquor

int RunFrmEmbTests(int argc, char** argv) {
    velquor::TestFrmEmb test;
    return QTest::qExec(&test, argc, argv);
}

#include "frm_emb_test.moc"
