#pragma once
// The channel table: the grid ChannelGrid with one row per channel and the three editors that
// float over its cells (TxtChannel for frequencies, CboChannel(0) for tones, CboChannel(1) for the
// two-valued columns). The grid never edits text itself; its texts are the pending form of every
// channel edit until SaveChData stores them into the image.
//
// Grid row r (1..GridRows-1) shows channel r-1; columns 1..8 hold its ChannelTexts, column 0 its
// number. Row 0 is the header. Object names of the editor arrays: "CboChannel_0", "CboChannel_1".

#include <QObject>
#include <string>

#include "image/channel.h"
#include "image/program_state.h"
#include "platform/prompts.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace velquor {

class ChannelGridEditor : public QObject {
    Q_OBJECT
public:
    // frame is Frame1, the parent of the grid and its editors.
    ChannelGridEditor(ProgramState& state, UserPrompts& prompts, QWidget* frame);

    QTableWidget* grid() const { return grid_; }

    void InitChGrid();
    void RefreshChData();
    void RefreshChGrid();
    // Commits an open editor and stores every grid row into the image.
    void SaveChData();
    // Commits whichever editor is open and gives the focus back to the grid.
    void TransferFocus();

    // While locked the grid and its editors take no input; an open editor keeps its text.
    void setLocked(bool locked);

    void setChannelRx(int chNum, const std::string& rx);
    void setChannelTx(int chNum, const std::string& tx);

    ChannelTexts rowTexts(int r) const;
    void setRowTexts(int r, const ChannelTexts& texts);
    QString cellText(int r, int c) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int currentRow() const;  // grid rows as the channel table counts them, header = 0
    int currentCol() const;
    void setCurrentCell(int r, int c);
    void setCellText(int r, int c, const QString& text);
    void recordCurrentCell();  // EnterCell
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

    ProgramState& state_;
    UserPrompts& prompts_;
    QWidget* frame_;
    QTableWidget* grid_;
    QLineEdit* txtChannel_;
    QComboBox* toneEditor_;
    QComboBox* listEditor_;

    QString editText_;           // the cell's text when its frequency or tone editor opened
    int editorRow_ = 1, editorCol_ = 1;  // the cell the open editor belongs to
    bool committing_ = false;    // a commit is running (its warning box takes the focus)
    bool locked_ = false;
};

}  // namespace velquor
