// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys as a user types them: each goes to whichever widget has the focus at that moment, so a
// digit typed on a grid opens its editor and the next digit lands in the editor.

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace velquor {

inline QWidget* FocusedWidget() {
    QWidget* w = QApplication::focusWidget();
    if (!w) qFatal("no widget has the focus");
    return w;
}

inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(FocusedWidget(), key, modifiers);
}

// Types text character by character. Characters beyond Latin-1 (Chinese, emoji) arrive as a key
// event carrying the character as its text, as a keyboard layout or an input method sends them.
inline void Type(const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        QString one(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size()) one += text[++i];
        if (one.size() == 1 && one[0].unicode() < 0x80)
            QTest::keyClick(FocusedWidget(), one[0].toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, FocusedWidget(), Qt::Key_unknown, one,
                                Qt::NoModifier);
    }
}

}  // namespace velquor
