// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel table: the grid ChannelGrid, a view of the ChannelTableModel over the document, with
// the editors of ChannelDelegate. Every commit of an editor and every row operation of the table
// (copy, cut, paste, delete, insert, move) is one edit of the document.
//
// Row r (0-based) shows channel r + 1 (the number the grid prints for it). Column 0 holds that
// number, which selects whole channels (click, Shift, Ctrl, a drag down the numbers); columns
// 1..8 its texts. A click opens the cell's editor on release; a digit or a point typed on a
// frequency cell starts a new entry there, Enter opens any cell. An empty channel opens only at its
// receive frequency, a transmit tone only once the transmit frequency is set.

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/image_document.h"
#include "image/catalogue.h"
#include "image/channel.h"
#include "image/channel_clipboard.h"
#include "image/channel_csv_message.h"
#include "image/channel_value.h"
#include "image/program_state.h"
#include "platform/prompts.h"

class QKeyEvent;
class QMenu;
class QMouseEvent;
class QTableView;
class QWidget;

namespace velquor {

class ChannelDelegate;
class ChannelTableModel;

class ChannelGridEditor : public QObject {
    Q_OBJECT
public:
    // frame is Frame1, the parent of the grid.
    ChannelGridEditor(ImageDocument& document, const ProgramState& prefs, UserPrompts& prompts,
                      QWidget* frame);

    QTableView* grid() const { return grid_; }
    ChannelTableModel* model() const { return model_; }

    // Lays the grid out for a number of channels (128 or 16) and shows the image.
    void InitChGrid(int channels);
    void RefreshChData();
    // Commits whichever editor is open and gives the focus back to the grid.
    void TransferFocus();

    // While locked the grid and its editors take no input; an open editor keeps its text.
    void setLocked(bool locked);

    ChannelTexts rowTexts(int r) const;
    QString cellText(int r, int c) const;

    // The row operations. Copy and paste work on the channels chosen by their number, or from the
    // current channel when none is chosen; delete, cut, insert and move only on chosen channels.
    void copyChannels();
    void cutChannels();
    void pasteChannels();
    void deleteChannels();
    void insertEmptyChannel();
    void moveChannels(int delta);  // -1 up, +1 down
    // The channels chosen by their number, in order.
    std::vector<int> selectedChannels() const;
    void selectAllChannels();
    // No channel chosen any more: the document became another one (New, Open, a read, a band
    // change), and what was chosen in the old one means nothing in it.
    void forgetChoice();
    // Chooses one channel by its number, as a click there does, and scrolls to it.
    void selectChannel(int r);
    ChannelDelegate* delegate() const { return delegate_; }
    QMenu* contextMenu() const { return contextMenu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentRow() const;  // the row (0-based) of the current cell
    int currentCol() const;
    // The current cell moves; the cells chosen become that one cell unless keepChoice.
    void setCurrentCell(int r, int c, bool keepChoice = false);
    void selectByNumber(int r, Qt::KeyboardModifiers modifiers);  // a click on column 0
    void dragNumbersTo(int r);  // the mouse held down the number column
    // A press on a two-valued cell of one of several channels chosen by their number: the choice
    // stays, so the item chosen there goes to all of them.
    bool pressKeepsChoice(const QModelIndex& at) const;
    std::vector<int> selectedOrCurrent() const;
    bool tableKey(QKeyEvent* key);  // the row operations' keys
    void buildContextMenu();
    void tell(const std::string& text, Icon icon);
    void warnOutOfRange();
    // A refused paste told (true), or nothing to tell (false).
    bool refusePaste(const PastedChannels& pasted);
    std::string pasteReport(Word head, const std::vector<ChannelCsvMessage>& lines) const;

    bool viewportMouse(QEvent* event);
    void mouseUp();
    bool gridKey(QKeyEvent* key);
    // Moves the current cell to where an entry may start for it and opens the editor there.
    void openEditorAt(int r, int c);
    void moveAfterEnter(int column);
    void focusPastGrid(bool forward);  // Tab and Shift+Tab out of the table

    ImageDocument& document_;
    const ProgramState& prefs_;
    UserPrompts& prompts_;
    QTableView* grid_;
    ChannelTableModel* model_;
    ChannelDelegate* delegate_;
    QMenu* contextMenu_ = nullptr;
    int selectionAnchor_ = -1;  // the channel a Shift-click on the numbers extends from
    bool numberDrag_ = false;   // the left button went down on the number column and is held
    bool locked_ = false;
    // A range warning came up since the last click: a click whose release the warning box took
    // still opens the editor of the cell clicked, once the box is gone.
    bool warnedSinceInput_ = false;
    bool openAfterPress_ = false;
};

}  // namespace velquor
