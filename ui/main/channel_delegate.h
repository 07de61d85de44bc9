// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editors of the channel grid's cells, made by the view as Qt's model/view makes any editor:
// a yellow text box for the frequencies ("TxtChannel"), an editable list of the 261 tones for the
// tone columns ("CboChannel_0") and a list of two items for the two-valued columns
// ("CboChannel_1"). Typing follows the key rules of image/channel_entry_keys.h; Enter and any move
// of the focus to another control commit (a drop-down list opening or another window coming to
// the front does not); Escape leaves a frequency unchanged, puts a tone's text back, and closes a
// list. Committing goes through the model's setData, and only a changed text or another item than
// the one the list opened on is committed, so opening and leaving a cell is never an edit.

#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

#include "image/program_state.h"

namespace velquor {

class ChannelDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ChannelDelegate(const ProgramState& prefs, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The editor open now, and the cell it belongs to.
    QWidget* openEditor() const { return open_; }
    QModelIndex openIndex() const { return openIndex_; }
    // Commits the open editor and closes it (a command of the window, a scroll, Tab).
    void commitOpenEditor();

    // While locked the editors take no input and a lost focus commits nothing: an open editor
    // keeps its text until the lock is off.
    void setLocked(bool locked) { locked_ = locked; }

    // Asked first when a two-valued list commits its item (the cell and the item): true when it
    // took the choice itself (for several channels at once), so the cell's own edit is not made.
    std::function<bool(const QModelIndex&, int)> listChosen;

signals:
    // Enter committed the editor of column; the grid moves on from there.
    void enteredWith(int column);
    // Tab or Shift+Tab in an editor: the grid commits it and leaves the table.
    void tabbedOut(bool forward);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    bool editorKey(QWidget* editor, QKeyEvent* key);
    bool focusLeft(QWidget* editor, QFocusEvent* event);
    void close(QWidget* editor, bool commit);
    QWidget* editorOf(QObject* object) const;

    const ProgramState& prefs_;
    mutable QPointer<QWidget> open_;
    mutable QPersistentModelIndex openIndex_;
    bool locked_ = false;
    bool closing_ = false;  // a commit is running (its warning box may take the focus)
};

}  // namespace velquor
