// SPDX-License-Identifier: GPL-3.0-or-later
// The row operations of the channel table: whole channels chosen by their number, copied, cut,
// pasted, deleted, inserted and moved, each one edit of the document, and the context menu that
// offers them.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <algorithm>

#include "image/catalogue.h"
#include "image/channel_clipboard.h"
#include "image/channel_csv_message.h"
#include "image/texts.h"
#include "platform/qt_text.h"
#include "ui/main/channel_grid.h"
#include "ui/main/channel_table_model.h"

namespace velquor {

// Creates the entries without text and lets aboutToShow fill it in, so the words follow the
// language. Each name given to add must appear again in the table of words below, or its entry
// stays blank. The grid owns the menu.
void ChannelGridEditor::buildContextMenu() {
    contextMenu_ = new QMenu(grid_);
    contextMenu_->setObjectName("ChannelGridMenu");
    auto add = [&](const char* name, QKeySequence keys, auto slot) {
        QAction* a = contextMenu_->addAction(QString());
        a->setObjectName(name);
        a->setShortcut(keys);
        // Needed because some platforms leave shortcuts out of context menus by default.
        a->setShortcutVisibleInContextMenu(true);
        connect(a, &QAction::triggered, this, slot);
    };
    add("mnuGrid_Copy", QKeySequence::Copy, [this] { copyChannels(); });
    add("mnuGrid_Cut", QKeySequence::Cut, [this] { cutChannels(); });
    add("mnuGrid_Paste", QKeySequence::Paste, [this] { pasteChannels(); });
    add("mnuGrid_Delete", QKeySequence(Qt::Key_Delete), [this] { deleteChannels(); });
    contextMenu_->addSeparator();
    add("mnuGrid_Insert", QKeySequence(Qt::Key_Insert), [this] { insertEmptyChannel(); });
    add("mnuGrid_MoveUp", QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { moveChannels(-1); });
    add("mnuGrid_MoveDown", QKeySequence(Qt::CTRL | Qt::Key_Down), [this] { moveChannels(1); });
    // The keys work through tableKey while the grid has the focus; on the menu they only show.
    for (QAction* a : contextMenu_->actions()) a->setShortcutContext(Qt::WidgetShortcut);
    connect(contextMenu_, &QMenu::aboutToShow, this, [this] {
        // The entries are found by object name among the children of the menu. Actions that other
        // code adds to this menu are not in the table and keep their own text.
        const std::pair<const char*, Word> words[] = {
            {"mnuGrid_Copy", Word::RowCopy},        {"mnuGrid_Cut", Word::RowCut},
            {"mnuGrid_Paste", Word::RowPaste},      {"mnuGrid_Delete", Word::RowDelete},
            {"mnuGrid_Insert", Word::RowInsert},    {"mnuGrid_MoveUp", Word::RowMoveUp},
            {"mnuGrid_MoveDown", Word::RowMoveDown}};
        for (const auto& [name, word] : words)
            if (auto* a = contextMenu_->findChild<QAction*>(name))
                a->setText(Q(Text(word, prefs_.language())));
    });
}

// Returns true when the key belongs to a row operation, even if that operation then found no
// channel to work on, and false when the caller should treat it as an ordinary key. Under the lock
// every key is left to the caller, copy included. The standard keys go first and follow the
// platform, so Shift+Delete can mean cut where that is customary; Delete and Insert count here
// only without modifiers.
bool ChannelGridEditor::tableKey(QKeyEvent* key) {
    if (locked_) return false;
    if (key->matches(QKeySequence::Copy))
        copyChannels();
    else if (key->matches(QKeySequence::Cut))
        cutChannels();
    else if (key->matches(QKeySequence::Paste))
        pasteChannels();
    else if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier)
        deleteChannels();
    else if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier)
        insertEmptyChannel();
    else if (key->key() == Qt::Key_Up && key->modifiers() == Qt::ControlModifier)
        moveChannels(-1);
    else if (key->key() == Qt::Key_Down && key->modifiers() == Qt::ControlModifier)
        moveChannels(1);
    else
        return false;
    return true;
}

// A plain click or a Ctrl-click sets the anchor; a Shift-click keeps it, so repeated ones span
// from the same channel. After a click on row 2, Shift on row 5 chooses rows 2 to 5, and Shift on
// row 0 then chooses rows 0 to 2. With Ctrl held too, the range is added to what was chosen. Shift
// without an anchor (-1) acts as if it were not pressed.
void ChannelGridEditor::selectByNumber(int r, Qt::KeyboardModifiers modifiers) {
    QItemSelectionModel* selection = grid_->selectionModel();
    const QModelIndex cell = model_->index(r, 1);
    if ((modifiers & Qt::ShiftModifier) && selectionAnchor_ >= 0) {
        const int from = std::min(selectionAnchor_, r), to = std::max(selectionAnchor_, r);
        // The range must cover every column from the number on, because selectedChannels counts
        // only rows selected in full.
        const QItemSelection rows(model_->index(from, 0), model_->index(to, ChannelTexts::Columns));
        selection->select(rows, (modifiers & Qt::ControlModifier)
                                    ? QItemSelectionModel::Select
                                    : QItemSelectionModel::ClearAndSelect);
    } else if (modifiers & Qt::ControlModifier) {
        // Toggling takes a chosen channel out again; it becomes the anchor all the same.
        selection->select(cell, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        selectionAnchor_ = r;
    } else {
        selection->select(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selectionAnchor_ = r;
    }
    // NoUpdate moves the current cell and leaves the selection just made untouched. The cell is in
    // column 1, so the current cell comes to rest on a text and not on the number.
    selection->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
}

// A row counts only when all its columns are selected, so a single selected cell is not a chosen
// channel. The selection model promises no order; the sort is needed by callers that take front()
// as the lowest channel or search the list by halves.
std::vector<int> ChannelGridEditor::selectedChannels() const {
    std::vector<int> channels;
    for (const QModelIndex& row : grid_->selectionModel()->selectedRows(0))
        channels.push_back(row.row());
    std::sort(channels.begin(), channels.end());
    return channels;
}

// Serves copy and paste, which may fall back on the current row. The result is empty only when
// nothing is chosen and there is no current cell.
std::vector<int> ChannelGridEditor::selectedOrCurrent() const {
    std::vector<int> channels = selectedChannels();
    if (channels.empty() && grid_->currentIndex().isValid())
        channels.push_back(grid_->currentIndex().row());
    return channels;
}

void ChannelGridEditor::selectAllChannels() {
    TransferFocus();
    const int last = model_->channelCount() - 1;
    grid_->selectionModel()->select(
        QItemSelection(model_->index(0, 0), model_->index(last, ChannelTexts::Columns)),
        QItemSelectionModel::ClearAndSelect);
    // A later Shift-click then ranges from the first channel.
    selectionAnchor_ = 0;
}

// Goes through selectByNumber, so the anchor moves too: after a search, a Shift-click extends from
// the channel found.
void ChannelGridEditor::selectChannel(int r) {
    selectByNumber(r, Qt::NoModifier);
    grid_->scrollTo(model_->index(r, 1));
}

// True needs a row with a receive frequency, so not an empty channel, and at least two chosen
// channels with this row among them. With rows 3, 4 and 7 chosen, a press on the power of row 4
// keeps the choice, one on row 5 does not. The column test works because the two-valued columns
// stand together from Power on; a column of another kind placed after it would be caught as well.
bool ChannelGridEditor::pressKeepsChoice(const QModelIndex& at) const {
    if (!at.isValid() || at.column() < ColumnIndex(ChannelColumn::Power) ||
        model_->cellText(at.row(), ColumnIndex(ChannelColumn::RxFrequency)).isEmpty())
        return false;
    const std::vector<int> chosen = selectedChannels();
    return chosen.size() > 1 && std::binary_search(chosen.begin(), chosen.end(), at.row());
}

void ChannelGridEditor::tell(const std::string& text, Icon icon) {
    prompts_.ask({text, std::string(ProductName), Buttons::Ok, icon, Answer::Ok});
}

void ChannelGridEditor::copyChannels() {
    // Commits an open editor first, so the copy holds the text just typed and not the older value.
    TransferFocus();
    const std::vector<int> channels = selectedOrCurrent();
    if (channels.empty()) return;
    QApplication::clipboard()->setText(Q(document_.copyChannels(channels, prefs_.locale())));
}

void ChannelGridEditor::cutChannels() {
    // This test must come before the copy. Copying falls back on the current channel and deleting
    // does not, so with nothing chosen a cut would replace the clipboard and remove nothing.
    if (selectedChannels().empty()) return;
    copyChannels();
    deleteChannels();
}

void ChannelGridEditor::deleteChannels() {
    TransferFocus();
    const std::vector<int> channels = selectedChannels();
    if (channels.empty()) return;
    document_.deleteChannels(channels);
}

// The lines of a message: its head, then at most 20 lines of what the paste says.
std::string ChannelGridEditor::pasteReport(Word head,
                                           const std::vector<ChannelCsvMessage>& lines) const {
    // Every line handed back is appended; the limit on their number is not applied in this loop.
    std::string text(Text(head, prefs_.language()));
    for (const std::string& line : ChannelCsvMessageTexts(lines, prefs_.language()))
        text += "\n" + line;
    return text;
}

// Shows one message at most, for the first reason that applies: channels that do not fit, then
// refused lines, then an unreadable line. With overflow = 3 and refusals as well, only the 3 is
// told. The result comes from ok() and not from the branch taken, so a paste that failed for
// another reason still stops the caller, without a message.
bool ChannelGridEditor::refusePaste(const PastedChannels& pasted) {
    const Language language = prefs_.language();
    if (pasted.overflow > 0)
        tell(Fill(Word::PasteDoesNotFit, language, std::to_string(pasted.overflow)), Icon::Warning);
    else if (!pasted.refusals.empty())
        tell(pasteReport(Word::PasteRefusedLines, pasted.refusals), Icon::Warning);
    else if (pasted.badLine > 0)
        tell(Fill(Word::PasteRefused, language, {std::to_string(pasted.badLine), pasted.badText}),
             Icon::Warning);
    return !pasted.ok();
}

void ChannelGridEditor::pasteChannels() {
    if (locked_) return;
    TransferFocus();
    const std::vector<int> channels = selectedOrCurrent();
    if (channels.empty()) return;
    const DisplayLocale locale = prefs_.locale();
    // From the first selected channel on, in line order; the whole paste or nothing.
    const int first = channels.front();
    const PasteOutcome outcome = document_.paste(QApplication::clipboard()->text().toStdString(),
                                                 first, model_->channelCount(), locale);
    // The lock is tested first, so a locked document ends the paste without a message; refusePaste
    // has already told any other failure by the time it returns true.
    if (outcome.status == EditStatus::Locked || refusePaste(outcome.pasted)) return;
    const PastedChannels& pasted = outcome.pasted;
    // Once for the whole paste, naming each value it changed.
    if (pasted.csvLayout && !pasted.adjustments.empty()) {
        // An accepted paste shows one box at most. Adjustments in the CSV layout are listed here
        // and leave warnedSinceInput_ alone; the branch below is for the frequency warning.
        tell(pasteReport(Word::PasteAdjusted, pasted.adjustments), Icon::Warning);
    } else if (pasted.rangeWarning) {
        // Set before the box is shown, so the flag already holds while the box may be taking the
        // mouse release.
        warnedSinceInput_ = true;
        prompts_.ask({pasteReport(Word::FrequencyOutOfRange, pasted.adjustments),
                      std::string(Text(Word::Caution, locale.language)), Buttons::Ok, Icon::Warning,
                      Answer::Ok});
    }
}

void ChannelGridEditor::insertEmptyChannel() {
    TransferFocus();
    const std::vector<int> channels = selectedChannels();
    if (channels.empty()) return;
    const ChannelEdit inserted = document_.insertEmptyChannel(channels, model_->channelCount());
    // Only a last channel in use is explained; any other outcome that inserts nothing stays
    // silent.
    if (inserted.refusal == ChannelEdit::Refusal::LastChannelInUse)
        tell(ChannelEditRefusalText(inserted, prefs_.language()), Icon::Warning);
}

void ChannelGridEditor::moveChannels(int delta) {
    TransferFocus();
    const std::vector<int> channels = selectedChannels();
    if (channels.empty()) return;
    const ChannelEdit moved = document_.moveChannels(channels, delta, model_->channelCount());
    // The rows below are computed as n + delta and must exist in the table, so a move that was
    // turned down has to stop here, with the selection left in place.
    if (moved.status == EditStatus::Locked || moved.status == EditStatus::Refused) return;
    // The selection moves with the channels.
    QItemSelectionModel* selection = grid_->selectionModel();
    // The rows are gathered first and selected in one step, since ClearAndSelect row by row would
    // keep only the last. Gaps stay as they were: rows 3 and 6 moved by -1 become rows 2 and 5.
    QItemSelection moving;
    for (int n : channels)
        moving.select(model_->index(n + delta, 0), model_->index(n + delta, ChannelTexts::Columns));
    selection->select(moving, QItemSelectionModel::ClearAndSelect);
    // The current cell goes along in its own column, but never to the number column: max lifts 0
    // to 1.
    selection->setCurrentIndex(
        model_->index(grid_->currentIndex().row() + delta, std::max(1, currentCol())),
        QItemSelectionModel::NoUpdate);
    selectionAnchor_ += delta;
}

// The anchor is the row where the button went down, and the range is built anew from it on each
// call, so dragging back shrinks the choice. From anchor 4, row 7 gives rows 4 to 7, and going on
// to row 2 gives rows 2 to 4. Without an anchor nothing happens.
void ChannelGridEditor::dragNumbersTo(int r) {
    if (selectionAnchor_ < 0) return;
    // The pointer may leave the table, so the row is held to its ends: with 16 channels, 20
    // becomes 15 and -1 becomes 0.
    r = std::clamp(r, 0, model_->channelCount() - 1);
    const int from = std::min(selectionAnchor_, r), to = std::max(selectionAnchor_, r);
    grid_->selectionModel()->select(
        QItemSelection(model_->index(from, 0), model_->index(to, ChannelTexts::Columns)),
        QItemSelectionModel::ClearAndSelect);
    grid_->selectionModel()->setCurrentIndex(model_->index(r, 1), QItemSelectionModel::NoUpdate);
}

}  // namespace velquor
