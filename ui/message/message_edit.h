// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text box of one embedded message. It never holds more than the message can store: typing
// a character that would pass 32 bytes is refused unless it replaces enough selected text, text
// pasted, dropped or composed by an input method is cut at the last whole character that fits,
// and characters code page 936 cannot represent are refused wherever they come from. Enter moves
// on to the next control as Tab does; getting the focus selects the whole text.

#include <QLineEdit>
#include <string>

namespace velquor {

class MessageEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MessageEdit(QWidget* parent = nullptr);

    // Shows a text as it stands (decoded from the image, so it fits).
    void setMessageText(const std::u32string& text);
    std::u32string messageText() const;

signals:
    // The box lost the focus: its message goes into the image.
    void focusLeft();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class MessageFitter;
    std::u32string accepted_;  // the text after the last accepted change
};

std::u32string ToU32(const QString& text);
QString FromU32(const std::u32string& text);

}  // namespace velquor
