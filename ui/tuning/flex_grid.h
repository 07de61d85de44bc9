// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A grid with a fixed header row and column, as the tuning window's three grids use it. Cell
// (0, c) and (r, 0) are the header cells; every other cell holds a value. The grid never edits a
// cell itself: the window floats a text box over the current cell and reacts to the signals below.
// Sizes are in twips.

#include <QColor>
#include <QString>
#include <QTableWidget>

namespace velquor {

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    // Rows and columns, all cells present and centred; row 0 and column 0 become header cells
    // painted in headerColour with white captions, which the keyboard and the mouse skip.
    void setUp(int rowCount, int columnCount, QColor headerColour);

    void setColumnWidthTwips(int column, int twips);  // 0 hides the column
    void setRowHeightTwips(int row, int twips);

    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);

    // The cell's rectangle in the coordinates of the grid's parent.
    QRect cellRectInParent(int row, int column) const;

signals:
    void enterPressed();
    void digitTyped(QChar digit);
    void leftButtonReleased();
    void focusReceived();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace velquor
