#pragma once
// The channel table: the grid ChannelGrid, a view of the ChannelTableModel over the image, and the
// three editors that float over its cells (TxtChannel for frequencies, CboChannel(0) for tones,
// CboChannel(1) for the two-valued columns). An editor's commit is one edit of the document; so
// is each row operation of the table (copy, cut, paste, delete, insert, move).
//
// Grid row r (1..gridRows-1) shows channel r-1; columns 1..8 hold its ChannelTexts, column 0 its
// number, which selects whole channels (click, Shift, Ctrl). Row 0 is the header. Object names of
// the editor arrays: "CboChannel_0", "CboChannel_1".

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "image/channel.h"
#include "image/channel_value.h"
#include "image/program_state.h"
#include "platform/prompts.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QTableView;
class QWidget;

namespace velquor {

class ChannelTableModel;

class ChannelGridEditor : public QObject {
    Q_OBJECT
public:
    // frame is Frame1, the parent of the grid and its editors.
    ChannelGridEditor(Document& document, const ProgramState& prefs, UserPrompts& prompts, QWidget* frame);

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
    QMenu* contextMenu() const { return contextMenu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentRow() const;  // grid rows as the channel table counts them, header = 0
    int currentCol() const;
    void setCurrentCell(int r, int c);
    void recordCurrentCell();  // EnterCell
    void selectByNumber(int r, Qt::KeyboardModifiers modifiers);  // a click on column 0
    void dragNumbersTo(int r);  // the mouse held down the number column
    std::vector<int> selectedOrCurrent() const;
    bool tableKey(QKeyEvent* key);  // the row operations' keys
    void buildContextMenu();
    // Changes channel n's value and stores it, as one undo step.
    void editChannel(int n, const QString& what, const std::function<void(std::optional<Channel>&)>& change);
    void enterFrequency(int r, int c, const std::string& text);  // a typed receive or transmit frequency
    void commitOpenEditor();
    void tell(const std::string& text, Icon icon);
    QRect cellRect(int r, int c) const;  // in Frame1's coordinates

    void mouseUp();
    bool gridKey(QKeyEvent* key);
    void OpenCellEditor();

    bool frequencyKey(QKeyEvent* key);
    bool toneKey(QKeyEvent* key);
    bool listKey(QKeyEvent* key);

    void commitFrequency();  // TxtChannel_Validate
    void commitTone();
    void commitList();
    void moveAfterComboEnter();
    bool isEditor(const QObject* object) const;
    void focusPastGrid(bool forward);  // Tab and Shift+Tab out of the table
    void warnOutOfRange(bool warn);

    Document& document_;
    const ProgramState& prefs_;
    UserPrompts& prompts_;
    int gridRows_ = 129;                 // the heading row and one row per channel
    int editRow_ = 1, editCol_ = 1;      // the cell last entered
    QWidget* frame_;
    QTableView* grid_;
    ChannelTableModel* model_;
    QMenu* contextMenu_ = nullptr;
    int selectionAnchor_ = -1;  // the channel a Shift-click on the numbers extends from
    bool numberDrag_ = false;   // the left button went down on the number column and is held
    QLineEdit* txtChannel_;
    QComboBox* toneEditor_;
    QComboBox* listEditor_;

    QString editText_;           // the cell's text when its frequency or tone editor opened
    int editorRow_ = 1, editorCol_ = 1;  // the cell the open editor belongs to
    bool committing_ = false;    // a commit is running (its warning box takes the focus)
    bool locked_ = false;
};

}  // namespace velquor
