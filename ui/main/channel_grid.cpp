// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/channel_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include "image/catalogue.h"
#include "image/channel_entry_keys.h"
#include "image/texts.h"
#include "platform/qt_text.h"
#include "platform/window_metrics.h"
#include "ui/main/cell_keys.h"
#include "ui/main/channel_delegate.h"
#include "ui/main/channel_table_model.h"

namespace velquor {

namespace {
constexpr int kColumnTwips[9] = {600, 1400, 1000, 1400, 1000, 1000, 1100, 900, 1000};
constexpr int kRowTwips = 300;
constexpr int kGridLeftTwips = 30, kGridTopTwips = 210, kGridHeightTwips = 6570;

constexpr int kRx = ColumnIndex(ChannelColumn::RxFrequency);
constexpr int kRxTone = ColumnIndex(ChannelColumn::RxTone);
constexpr int kTx = ColumnIndex(ChannelColumn::TxFrequency);
constexpr int kTxTone = ColumnIndex(ChannelColumn::TxTone);
constexpr int kPower = ColumnIndex(ChannelColumn::Power);
constexpr int kLastColumn = ColumnIndex(ChannelColumn::ScanAdd);

QChar TypedChar(const QKeyEvent* key) {
    return key->text().size() == 1 ? key->text().at(0) : QChar();
}
}  // namespace

ChannelGridEditor::ChannelGridEditor(ImageDocument& document, const ProgramState& prefs,
                                     UserPrompts& prompts, QWidget* frame)
    : QObject(frame), document_(document), prefs_(prefs), prompts_(prompts) {
    grid_ = new QTableView(frame);
    grid_->setObjectName("ChannelGrid");
    model_ = new ChannelTableModel(document_, prefs_, this);
    delegate_ = new ChannelDelegate(prefs_, this);
    grid_->setModel(model_);
    grid_->setItemDelegate(delegate_);
    // Editors open by the grid's own rules (mouseUp, gridKey), never by the view's triggers.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->horizontalHeader()->setSectionsClickable(false);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->horizontalHeader()->setFixedHeight(Twips(kRowTwips) + 2);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setWordWrap(false);
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    buildContextMenu();
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (locked_ || !grid_->isEnabled()) return;
        TransferFocus();
        contextMenu_->popup(grid_->viewport()->mapToGlobal(at));
    });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { TransferFocus(); });
    connect(model_, &ChannelTableModel::rangeWarning, this, &ChannelGridEditor::warnOutOfRange);
    connect(delegate_, &ChannelDelegate::enteredWith, this, &ChannelGridEditor::moveAfterEnter);
    connect(delegate_, &ChannelDelegate::tabbedOut, this, &ChannelGridEditor::focusPastGrid);
}

// Grid geometry -------------------------------------------------------------------------------

int ChannelGridEditor::currentRow() const {
    return grid_->currentIndex().row();
}
int ChannelGridEditor::currentCol() const {
    return grid_->currentIndex().column();
}

void ChannelGridEditor::setCurrentCell(int r, int c, bool keepChoice) {
    grid_->selectionModel()->setCurrentIndex(
        model_->index(r, c),
        keepChoice ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
}

QString ChannelGridEditor::cellText(int r, int c) const {
    return model_->cellText(r, c);
}

ChannelTexts ChannelGridEditor::rowTexts(int r) const {
    return RenderChannel(ReadChannel(document_.image(), r), prefs_.locale());
}

// Layout and the image ------------------------------------------------------------------------

void ChannelGridEditor::InitChGrid(int channels) {
    TransferFocus();
    const bool sixteen = channels == 16;
    grid_->setGeometry(
        TwipsRect(kGridLeftTwips, kGridTopTwips, sixteen ? 9450 : 9690, kGridHeightTwips));
    // Sixteen rows fit without scrolling; a scroll bar there would only cover the last column.
    grid_->setVerticalScrollBarPolicy(sixteen ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    const QSignalBlocker quiet(grid_);
    model_->setChannelCount(channels);
    for (int c = 0; c <= kLastColumn; ++c) grid_->setColumnWidth(c, Twips(kColumnTwips[c]));
    grid_->verticalHeader()->setDefaultSectionSize(Twips(kRowTwips));
    grid_->clearSelection();
    selectionAnchor_ = -1;
    setCurrentCell(0, kRx);
}

void ChannelGridEditor::forgetChoice() {
    grid_->clearSelection();
    selectionAnchor_ = -1;
}

void ChannelGridEditor::RefreshChData() {
    model_->refresh();
}

void ChannelGridEditor::TransferFocus() {
    if (!delegate_->openEditor()) return;
    delegate_->commitOpenEditor();
    grid_->setFocus();
}

void ChannelGridEditor::warnOutOfRange() {
    warnedSinceInput_ = true;
    const Language lang = prefs_.language();
    prompts_.ask({std::string(Text(Word::FrequencyOutOfRange, lang)),
                  std::string(Text(Word::Caution, lang)), Buttons::Ok, Icon::Warning, Answer::Ok});
}

void ChannelGridEditor::setLocked(bool locked) {
    // The frame around the grid is disabled by the caller. Disabling it takes the focus from an
    // open editor, and that focus change must neither commit nor drop what the user typed: the
    // editor stays open, and once unlocked it takes the focus back and goes on.
    locked_ = locked;
    delegate_->setLocked(locked);
    if (!locked && delegate_->openEditor()) delegate_->openEditor()->setFocus();
}

// Opening an editor ---------------------------------------------------------------------------

void ChannelGridEditor::openEditorAt(int r, int c) {
    if (r < 0 || r >= model_->channelCount() || c < kRx || c > kLastColumn) return;
    // An empty channel opens only at its receive frequency, a transmit tone only once the
    // transmit frequency is set.
    c = ColumnIndex(EntryColumn(document_.image(), r, static_cast<ChannelColumn>(c)));
    if (currentRow() != r || currentCol() != c) setCurrentCell(r, c);
    const QModelIndex index = model_->index(r, c);
    if (delegate_->openIndex() == index) return;  // open there already
    grid_->scrollTo(index);
    grid_->edit(index);
}

void ChannelGridEditor::mouseUp() {
    if (locked_ || !grid_->isEnabled()) return;
    const int c = currentCol();
    if (c < kRx) return;  // the number column selects channels, it opens no editor
    openEditorAt(currentRow(), c);
}

bool ChannelGridEditor::gridKey(QKeyEvent* key) {
    const QChar ch = TypedChar(key);
    const bool enter = IsEnterKey(key);
    const bool startsEntry = StartsFrequencyEntry(ch.unicode());
    if (!enter && !startsEntry) {
        // Other characters do nothing (no jump to a cell starting with the letter); keys without
        // a character move around the grid as usual.
        return !key->text().isEmpty() && !key->matches(QKeySequence::Copy) &&
               !key->matches(QKeySequence::Paste);
    }
    const int r = currentRow();
    if (r < 0) return true;
    const int c = std::max(kRx, currentCol());
    const int entry = ColumnIndex(EntryColumn(document_.image(), r, static_cast<ChannelColumn>(c)));
    const bool frequency = entry == kRx || entry == kTx;
    // A digit starts an entry only on a frequency cell; Enter opens any cell.
    if (!enter && !frequency) return true;
    openEditorAt(r, c);
    if (startsEntry) {
        if (auto* line = qobject_cast<QLineEdit*>(delegate_->openEditor())) {
            // Typing on a frequency cell starts a new entry.
            line->setText(QString(ch));
            line->setCursorPosition(1);
        }
    }
    return true;
}

void ChannelGridEditor::moveAfterEnter(int column) {
    const int r = currentRow();
    // A list item set for several chosen channels leaves them chosen, so the next list the user
    // opens among them sets them all too.
    const bool keep = pressKeepsChoice(model_->index(r, column));
    if (column == kRx || column == kTx)
        setCurrentCell(r, column + 1);
    else if (column == kRxTone && cellText(r, kTx).isEmpty())
        setCurrentCell(r, kPower);  // no transmit side
    else if (column == kLastColumn)
        setCurrentCell(r + 1 < model_->channelCount() ? r + 1 : 0, kRx, keep);
    else
        setCurrentCell(r, column + 1, keep);
}

void ChannelGridEditor::focusPastGrid(bool forward) {
    TransferFocus();
    QWidget* next = grid_;
    for (int steps = 0; steps < 1000; ++steps) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (next == grid_) return;
        if (!grid_->isAncestorOf(next) && next->isVisible() && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Events --------------------------------------------------------------------------------------

bool ChannelGridEditor::viewportMouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex at = grid_->indexAt(mouse->position().toPoint());
    const bool onNumber = at.isValid() && at.column() == 0;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() != Qt::LeftButton) return false;
            if (onNumber) {
                TransferFocus();
                grid_->setFocus();
                selectByNumber(at.row(), mouse->modifiers());
                numberDrag_ = true;
                return true;
            }
            if (pressKeepsChoice(at)) {
                TransferFocus();
                grid_->setFocus();
                grid_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
                return true;  // the release opens the list
            }
            // The editor left for this click may have been committed with a range warning, whose
            // box took the button's release: the clicked cell's editor opens all the same.
            if (warnedSinceInput_) {
                warnedSinceInput_ = false;
                openAfterPress_ = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (!openAfterPress_) return;
                        openAfterPress_ = false;
                        mouseUp();
                    },
                    Qt::QueuedConnection);
            }
            return false;
        case QEvent::MouseMove:
            if (!numberDrag_) return false;
            // Held down the numbers, the selection of whole channels follows the mouse.
            if (const int row = grid_->rowAt(mouse->position().toPoint().y()); row >= 0)
                dragNumbersTo(row);
            else
                dragNumbersTo(mouse->position().y() < 0 ? grid_->rowAt(0) - 1
                                                        : model_->channelCount() - 1);
            return true;
        case QEvent::MouseButtonRelease:
            if (mouse->button() != Qt::LeftButton) return false;
            if (numberDrag_) {
                numberDrag_ = false;
                return true;
            }
            openAfterPress_ = false;
            // A release over the numbers ends a selection of channels; it opens no editor.
            if (!onNumber) mouseUp();
            return false;
        default:
            return false;
    }
}

bool ChannelGridEditor::eventFilter(QObject* watched, QEvent* event) {
    const bool ours = watched == grid_ || watched == grid_->viewport();
    if (!ours) return QObject::eventFilter(watched, event);
    if (locked_) {
        // Events that still reach a locked grid (its event filter sees them before the disabled
        // widget drops them) change nothing.
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::KeyPress:
            case QEvent::InputMethod:
                return true;
            default:
                return false;
        }
    }
    switch (event->type()) {
        case QEvent::InputMethod:
            // Text composed by an input method would bypass the key rules of the cells.
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return watched == grid_->viewport() && viewportMouse(event);
        case QEvent::KeyPress: {
            if (watched != grid_) return false;
            auto* key = static_cast<QKeyEvent*>(event);
            warnedSinceInput_ = false;
            if (tableKey(key)) return true;
            if (IsTabKey(key)) {
                // Tab leaves the channel table.
                focusPastGrid(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
            return gridKey(key);
        }
        default:
            return false;
    }
}

}  // namespace velquor
