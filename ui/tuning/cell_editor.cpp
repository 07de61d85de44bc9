// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tuning/cell_editor.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "ui/tuning/tuning_logic.h"

namespace velquor {

CellEditor::CellEditor(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setContextMenuPolicy(Qt::NoContextMenu);  // no pasting around the digit rule
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    hide();
}

void CellEditor::showOverCell() {
    open_ = true;
    show();
    raise();
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void CellEditor::dismiss() {
    open_ = false;
    hide();
}

void CellEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            emit enterPressed();
            return;
        case Qt::Key_Escape:
            event->accept();
            emit escapePressed();
            return;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            QLineEdit::keyPressEvent(event);
            return;
        default:
            break;
    }
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        event->accept();
        return;
    }
    const QString text = event->text();
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9' && !(event->modifiers() & chord)) {
        if (tuning::AcceptsDigit(int(this->text().size()), int(selectedText().size())))
            QLineEdit::keyPressEvent(event);
        else
            event->accept();
        return;
    }
    if (!text.isEmpty() && (text[0].isPrint() || !(event->modifiers() & chord))) {
        event->accept();  // any other character is dropped
        return;
    }
    // Caret movement, selection and the other editing keys work as in any text box.
    QLineEdit::keyPressEvent(event);
}

void CellEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching to another application or opening a menu leaves the edit open, as it was.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (isOpen()) emit focusLeftForControl();
}

}  // namespace velquor
