// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The borderless text box the tuning window floats over a grid cell. It takes digits only (at
// most three, unless they replace a selection), Backspace and the editing keys; Enter and Escape
// go to the window, which commits or restores the cell. Leaving the box for another control of
// the window asks for a commit as well.

#include <QLineEdit>

namespace velquor {

class CellEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit CellEditor(QWidget* parent = nullptr);

    // The editor is open while it shows over a cell; commits only ever run on an open editor.
    bool isOpen() const { return open_; }
    void showOverCell();  // show, whole text selected, with the focus
    void dismiss();       // hide; the focus moves on as it does from any hidden control

signals:
    void enterPressed();
    void escapePressed();
    void focusLeftForControl();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool open_ = false;
};

}  // namespace velquor
