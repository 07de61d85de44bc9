// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message/message_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>
#include <algorithm>

#include "image/embedded_message.h"

namespace velquor {

std::u32string ToU32(const QString& text) {
    std::u32string out;
    for (char32_t c : text.toUcs4()) out += c;
    return out;
}

QString FromU32(const std::u32string& text) {
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// Keeps every change of the box inside the message: whatever a change inserted (typing over a
// selection, a paste, a drop, an input method's commit) loses the characters the code page cannot
// represent and is cut at the last whole character that still fits beside the text around it.
class MessageFitter : public QValidator {
public:
    explicit MessageFitter(MessageEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int& pos) const override {
        const std::u32string& before = edit_->accepted_;
        const std::u32string after = ToU32(input);
        if (after == before) return Acceptable;

        // The unchanged head and tail; what lies between them in the new text was inserted.
        std::size_t head = 0;
        const std::size_t shorter = std::min(before.size(), after.size());
        while (head < shorter && before[head] == after[head]) ++head;
        std::size_t tail = 0;
        while (tail < shorter - head &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        const std::u32string prefix = after.substr(0, head);
        const std::u32string inserted = after.substr(head, after.size() - head - tail);
        const std::u32string suffix = after.substr(after.size() - tail);

        const int room = MessageCapacity - ByteLength(prefix) - ByteLength(suffix);
        const std::u32string kept = FitMessage(inserted, std::max(room, 0));
        if (kept != inserted) {
            input = FromU32(prefix + kept + suffix);
            pos = int(FromU32(prefix + kept).size());
        }
        return Acceptable;
    }

private:
    MessageEdit* edit_;
};

MessageEdit::MessageEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new MessageFitter(this));
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { accepted_ = ToU32(text); });
}

void MessageEdit::setMessageText(const std::u32string& text) {
    accepted_ = text;
    setText(FromU32(text));
}

std::u32string MessageEdit::messageText() const {
    return ToU32(text());
}

void MessageEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            focusNextChild();  // as Tab does; the text stays as it is
            return;
        case Qt::Key_Escape:
            event->accept();  // the window has no Cancel button
            return;
        case Qt::Key_Backspace:
            QLineEdit::keyPressEvent(event);
            return;
        default:
            break;
    }
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::MetaModifier;
    const QString typed = event->text();
    if (!typed.isEmpty() && typed[0].isPrint() && !(event->modifiers() & chord)) {
        const std::u32string chars = ToU32(typed);
        const int added = ByteLength(chars);
        const bool representable = std::all_of(chars.begin(), chars.end(),
                                               [](char32_t c) { return CharByteLength(c) > 0; });
        // A character goes in when the text keeps to 32 bytes; typed over a selection, the
        // selection's bytes are free again.
        const int kept = ByteLength(ToU32(text())) - ByteLength(ToU32(selectedText()));
        if (!representable || kept + added > MessageCapacity) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void MessageEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    selectAll();
}

void MessageEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit focusLeft();
}

}  // namespace velquor
