// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/channel_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "image/channel.h"
#include "image/channel_entry_keys.h"
#include "image/tones.h"
#include "platform/qt_text.h"
#include "platform/window_metrics.h"
#include "ui/main/cell_keys.h"

namespace velquor {

namespace {
// What the editor showed when it opened: leaving it with that text is no edit.
constexpr const char* kOpenedText = "velquorOpenedText";
// The item a two-valued list opened on (-1 when the cell's text matched neither item).
constexpr const char* kOpenedItem = "velquorOpenedItem";

ChannelColumn ColumnOf(const QModelIndex& index) {
    return static_cast<ChannelColumn>(index.column());
}
bool IsFrequency(ChannelColumn c) {
    return c == ChannelColumn::RxFrequency || c == ChannelColumn::TxFrequency;
}
bool IsTone(ChannelColumn c) {
    return c == ChannelColumn::RxTone || c == ChannelColumn::TxTone;
}

// Keys without a character (arrows, Home, Delete, Backspace) and the clipboard and undo keys keep
// their usual meaning in the editors; the key rules govern only what can be typed.
bool PassesThrough(const QKeyEvent* key) {
    for (auto standard : {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut,
                          QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo})
        if (key->matches(standard)) return true;
    return key->text().isEmpty() || key->key() == Qt::Key_Backspace;
}

// Undo and redo keys typed in an editor belong to its text, never to the window's history.
bool IsHistoryKey(const QKeyEvent* key) {
    const QKeyCombination k = key->keyCombination();
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           k == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
           k == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

QLineEdit* TextOf(QWidget* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->lineEdit();
    return nullptr;
}
}  // namespace

ChannelDelegate::ChannelDelegate(const ProgramState& prefs, QObject* parent)
    : QStyledItemDelegate(parent), prefs_(prefs) {}

QWidget* ChannelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    const ChannelColumn column = ColumnOf(index);
    QWidget* editor = nullptr;
    if (IsFrequency(column)) {
        auto* line = new QLineEdit(parent);
        line->setObjectName("TxtChannel");
        line->setFrame(false);
        line->setAlignment(Qt::AlignCenter);
        line->setStyleSheet("QLineEdit { background: yellow; }");
        line->setAttribute(Qt::WA_InputMethodEnabled, false);
        editor = line;
    } else if (IsTone(column)) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName("CboChannel_0");
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        combo->setMaxVisibleItems(16);
        for (const std::string& tone : BuildToneList(prefs_.locale())) combo->addItem(Q(tone));
        combo->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
        // The keys reach the text box inside the list; the rules watch it there.
        combo->lineEdit()->installEventFilter(const_cast<ChannelDelegate*>(this));
        editor = combo;
    } else {
        auto* combo = new QComboBox(parent);
        combo->setObjectName("CboChannel_1");
        const auto [first, second] = ChannelListItems(column, prefs_.language());
        combo->addItem(Q(first));
        combo->addItem(Q(second));
        editor = combo;
    }
    open_ = editor;
    openIndex_ = index;
    return editor;
}

void ChannelDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The view calls this again whenever the document changes under an open editor (a panel
    // choice, an undo elsewhere): what the user has typed so far stays.
    if (editor->property(kOpenedText).isValid()) return;
    const QString value = index.data(Qt::DisplayRole).toString();
    editor->setProperty(kOpenedText, value);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(value);
        line->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->isEditable()) {
        combo->setEditText(value);
        combo->lineEdit()->selectAll();
    } else if (combo) {
        const int item = combo->findText(value, Qt::MatchExactly);
        combo->setCurrentIndex(item);
        editor->setProperty(kOpenedItem, item);
    }
}

void ChannelDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !combo->isEditable()) {
        // Leaving a list on the item it opened on is no choice: nothing changes, here or in the
        // other chosen channels.
        if (combo->currentIndex() < 0 ||
            combo->currentIndex() == editor->property(kOpenedItem).toInt())
            return;
        if (listChosen && listChosen(index, combo->currentIndex())) return;
        model->setData(index, combo->currentIndex(), Qt::EditRole);
        return;
    }
    const QString text = TextOf(editor)->text();
    // Opening and leaving a cell is not an edit: only a changed text is entered.
    if (text == editor->property(kOpenedText).toString()) return;
    model->setData(index, text, Qt::EditRole);
}

void ChannelDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const {
    // The text box sits just inside the cell; a list covers the cell's grid lines too.
    const QRect cell = option.rect;
    const int one = Twips(20);
    if (qobject_cast<QLineEdit*>(editor))
        editor->setGeometry(cell.left(), cell.top() + one, cell.width() - one, cell.height() - one);
    else
        editor->setGeometry(cell.left() - one, cell.top() - one, cell.width() + one,
                            editor->sizeHint().height());
}

void ChannelDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // A closed editor is gone at once for whoever looks for an open one by its name.
    editor->setObjectName(QString());
    if (open_ == editor) {
        open_.clear();
        openIndex_ = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void ChannelDelegate::close(QWidget* editor, bool commit) {
    if (closing_) return;
    closing_ = true;
    if (commit) emit commitData(editor);
    closing_ = false;
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ChannelDelegate::commitOpenEditor() {
    if (open_) close(open_, true);
}

QWidget* ChannelDelegate::editorOf(QObject* object) const {
    if (!open_) return nullptr;
    if (object == open_) return open_;
    if (auto* combo = qobject_cast<QComboBox*>(open_.data()); combo && object == combo->lineEdit())
        return open_;
    return nullptr;
}

bool ChannelDelegate::editorKey(QWidget* editor, QKeyEvent* key) {
    const ChannelColumn column = ColumnOf(openIndex_);
    if (IsTabKey(key)) {
        emit tabbedOut(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        return true;
    }
    if (IsEnterKey(key)) {
        close(editor, true);
        emit enteredWith(static_cast<int>(column));
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        if (IsTone(column))
            TextOf(editor)->setText(editor->property(kOpenedText).toString());
        else
            close(editor, false);
        return true;
    }
    QLineEdit* text = TextOf(editor);
    if (!text || PassesThrough(key)) return false;
    const QString typed = key->text();
    if (typed.size() != 1) return true;
    const std::u16string content = text->text().toStdU16String();
    const EditorText state{content, static_cast<int>(text->selectedText().size())};
    const char16_t ch = typed.at(0).unicode();
    switch (IsFrequency(column) ? FrequencyKey(state, ch) : ToneKey(state, ch)) {
        case KeyRule::Take:
            return false;
        case KeyRule::TakeUpper:
            text->insert(typed.toUpper());
            return true;
        case KeyRule::Refuse:
            return true;
    }
    return true;
}

bool ChannelDelegate::focusLeft(QWidget* editor, QFocusEvent* event) {
    // A drop-down list taking the focus, another window coming to the front, or the lock: the
    // editor stays open with its text.
    const auto reason = event->reason();
    if (locked_ || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return false;
    // Between a tone list and its own text box the focus stays within the editor.
    QWidget* now = QApplication::focusWidget();
    if (now && (now == editor || editor->isAncestorOf(now))) return false;
    close(editor, true);
    return false;
}

bool ChannelDelegate::eventFilter(QObject* object, QEvent* event) {
    QWidget* editor = editorOf(object);
    if (!editor) return QStyledItemDelegate::eventFilter(object, event);
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Undo and redo typed here act on the editor's text only.
            if (IsHistoryKey(static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
            if (locked_) return true;
            return editorKey(editor, static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            // Text composed by an input method would bypass the key rules.
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return locked_;
        case QEvent::FocusOut:
            return focusLeft(editor, static_cast<QFocusEvent*>(event));
        default:
            return false;
    }
}

}  // namespace velquor
