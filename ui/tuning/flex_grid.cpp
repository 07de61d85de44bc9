// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tuning/flex_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/window_metrics.h"

namespace velquor {

// Sets up a table that displays text but never opens an editor of its own, and turns Enter, ASCII
// digits, left clicks and incoming focus into signals its owner can act on. setUp has to run
// before texts are set, because setCellText ignores a position that has no item. Widths and
// heights arrive in twips and are converted here, and cellRectInParent tells the owner where to
// float an editor. The zero minimum section sizes let rows and columns get as small as the owner
// asks.
FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);  // Tab moves on to the next control
    setWordWrap(false);
    setAutoScroll(false);
}

void FlexGrid::setUp(int rowCount, int columnCount, QColor headerColour) {
    setRowCount(rowCount);
    setColumnCount(columnCount);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            // Running setUp again reuses existing items, so value cells keep their text and
            // background until someone overwrites them.
            auto* cell = item(r, c);
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(r, c, cell);
            }
            cell->setTextAlignment(Qt::AlignCenter);
            if (r == 0 || c == 0) {
                cell->setFlags(Qt::NoItemFlags);
                cell->setBackground(headerColour);
                cell->setForeground(QColor(Qt::white));
            } else {
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
        }
    }
}

void FlexGrid::setColumnWidthTwips(int column, int twips) {
    setColumnHidden(column, twips <= 0);
    if (twips > 0) setColumnWidth(column, Twips(twips));
}

void FlexGrid::setRowHeightTwips(int row, int twips) {
    setRowHeight(row, Twips(twips));
}

QString FlexGrid::cellText(int row, int column) const {
    const auto* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void FlexGrid::setCellText(int row, int column, const QString& text) {
    if (auto* cell = item(row, column)) cell->setText(text);
}

QRect FlexGrid::cellRectInParent(int row, int column) const {
    // visualRect counts from the viewport, which lies inside the grid's frame; the shift turns
    // that into the parent's coordinates, where a sibling editor is placed.
    const QRect inViewport = visualRect(model()->index(row, column));
    return inViewport.translated(viewport()->mapTo(parentWidget(), QPoint(0, 0)));
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the key keeps it from reaching a dialog around the grid, which would press its
        // default button.
        event->accept();
        emit enterPressed();
        return;
    }
    const QString text = event->text();
    // isDigit also accepts digits of other scripts, so the limit of 0x80 leaves just 0 to 9.
    if (text.size() == 1 && text[0].isDigit() && text[0].unicode() < 0x80 &&
        !(event->modifiers() & chord)) {
        event->accept();
        emit digitTyped(text[0]);
        return;
    }
    // Letters would jump to a matching cell (keyboard search); the grid takes no other characters.
    if (!text.isEmpty() && text[0].isPrint() && !(event->modifiers() & chord)) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) emit leftButtonReleased();
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    emit focusReceived();
}

}  // namespace velquor
