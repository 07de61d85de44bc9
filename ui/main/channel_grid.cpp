#include "ui/main/channel_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <optional>

#include "image/radio_model.h"
#include "image/texts.h"
#include "platform/qt_text.h"
#include "platform/window_metrics.h"

namespace velquor {

namespace {
constexpr int kColumnTwips[9] = {600, 1400, 1000, 1400, 1000, 1000, 1100, 900, 1000};
constexpr int kRowTwips = 300;
constexpr int kGridLeftTwips = 30, kGridTopTwips = 210, kGridHeightTwips = 6570;


bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// Keys without a character (arrows, Home, Delete) and the clipboard shortcuts keep their usual
// meaning in the editors; the key rules below govern only what can be typed.
bool PassesThrough(const QKeyEvent* key) {
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Copy) ||
        key->matches(QKeySequence::Cut) || key->matches(QKeySequence::SelectAll) ||
        key->matches(QKeySequence::Undo))
        return true;
    return key->text().isEmpty();
}

QChar TypedChar(const QKeyEvent* key) { return key->text().size() == 1 ? key->text().at(0) : QChar(); }

// The radio's digits are "0" to "9"; full-width and other scripts' digits are no digits here.
bool IsAsciiDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

bool IsTab(const QKeyEvent* key) { return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab; }

// The frequency editor takes at most nine characters ("999.99999"). The limit is a key rule: a
// longer text decoded from odd bytes opens whole and stays as it is unless the user types.
constexpr int kFrequencyLength = 9;

// The two items of each two-valued column, item 0 first.
std::pair<std::string_view, std::string_view> ListItems(int column, Language language) {
    const ChannelWords& w = ChannelWordsOf(language);
    switch (column) {
        case 5: return {w.low, w.high};
        case 6: return {w.off, w.carrier};
        case 7: return {w.wide, w.narrow};
        default: return {w.no, w.yes};
    }
}
}  // namespace

ChannelGridEditor::ChannelGridEditor(ProgramState& state, UserPrompts& prompts, QWidget* frame)
    : QObject(frame), state_(state), prompts_(prompts), frame_(frame) {
    grid_ = new QTableWidget(frame);
    grid_->setObjectName("ChannelGrid");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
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
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setWordWrap(false);
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { recordCurrentCell(); });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { TransferFocus(); });

    txtChannel_ = new QLineEdit(frame);
    txtChannel_->setObjectName("TxtChannel");
    txtChannel_->setFrame(false);
    txtChannel_->setAlignment(Qt::AlignCenter);
    txtChannel_->setStyleSheet("QLineEdit { background: yellow; }");
    txtChannel_->hide();
    txtChannel_->setAttribute(Qt::WA_InputMethodEnabled, false);
    txtChannel_->installEventFilter(this);

    toneEditor_ = new QComboBox(frame);
    toneEditor_->setObjectName("CboChannel_0");
    toneEditor_->setEditable(true);
    toneEditor_->setInsertPolicy(QComboBox::NoInsert);
    toneEditor_->setCompleter(nullptr);
    toneEditor_->setMaxVisibleItems(16);
    toneEditor_->hide();
    toneEditor_->installEventFilter(this);
    toneEditor_->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    toneEditor_->lineEdit()->installEventFilter(this);

    listEditor_ = new QComboBox(frame);
    listEditor_->setObjectName("CboChannel_1");
    listEditor_->setEditable(false);
    listEditor_->hide();
    listEditor_->installEventFilter(this);
}

// Grid geometry -------------------------------------------------------------------------------

int ChannelGridEditor::currentRow() const { return grid_->currentRow() + 1; }
int ChannelGridEditor::currentCol() const { return grid_->currentColumn(); }

void ChannelGridEditor::setCurrentCell(int r, int c) { grid_->setCurrentCell(r - 1, c); }

QString ChannelGridEditor::cellText(int r, int c) const {
    const QTableWidgetItem* item = grid_->item(r - 1, c);
    return item ? item->text() : QString();
}

void ChannelGridEditor::setCellText(int r, int c, const QString& text) {
    if (QTableWidgetItem* item = grid_->item(r - 1, c)) item->setText(text);
}

void ChannelGridEditor::recordCurrentCell() {
    if (grid_->currentRow() < 0 || grid_->currentColumn() < 0) return;
    state_.EditRow = static_cast<std::uint8_t>(currentRow());
    state_.EditCol = static_cast<std::uint8_t>(currentCol());
}

QRect ChannelGridEditor::cellRect(int r, int c) const {
    const QRect inViewport = grid_->visualRect(grid_->model()->index(r - 1, c));
    return QRect(grid_->viewport()->mapTo(frame_, inViewport.topLeft()), inViewport.size());
}

ChannelTexts ChannelGridEditor::rowTexts(int r) const {
    ChannelTexts texts;
    for (int c = 1; c <= ChannelTexts::Columns; ++c) texts.column(c) = cellText(r, c).toStdString();
    return texts;
}

void ChannelGridEditor::setRowTexts(int r, const ChannelTexts& texts) {
    for (int c = 1; c <= ChannelTexts::Columns; ++c) setCellText(r, c, Q(texts.column(c)));
}

// Layout and the image ------------------------------------------------------------------------

void ChannelGridEditor::InitChGrid() {
    const bool sixteen = ChannelsOfModel(state_.ModelIndex) == 16;
    state_.GridRows = ChannelsOfModel(state_.ModelIndex) + 1;
    grid_->setGeometry(TwipsRect(kGridLeftTwips, kGridTopTwips, sixteen ? 9420 : 9690, kGridHeightTwips));

    toneEditor_->clear();
    for (const std::string& tone : state_.ToneList) toneEditor_->addItem(Q(tone));

    const QSignalBlocker quiet(grid_);
    grid_->clearContents();
    grid_->setRowCount(state_.GridRows - 1);
    grid_->setColumnCount(state_.GridCols);
    for (int c = 0; c < state_.GridCols; ++c) grid_->setColumnWidth(c, Twips(kColumnTwips[c]));
    const QColor fixed(QColor(192, 192, 192));
    for (int r = 1; r < state_.GridRows; ++r) {
        grid_->setRowHeight(r - 1, Twips(kRowTwips));
        for (int c = 0; c < state_.GridCols; ++c) {
            auto* item = new QTableWidgetItem(c == 0 ? QString::number(r) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            if (c == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixed);
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            grid_->setItem(r - 1, c, item);
        }
    }
    grid_->setCurrentCell(0, 1);
    state_.EditRow = 1;
    state_.EditCol = 1;

    QStringList headers;
    for (int c = 0; c < state_.GridCols; ++c) headers << Q(ChannelColumnHeader(c, state_.language()));
    grid_->setHorizontalHeaderLabels(headers);
}

void ChannelGridEditor::RefreshChData() {
    const DisplayLocale locale = state_.locale();
    for (int r = 1; r < state_.GridRows; ++r) setRowTexts(r, DecodeChannel(state_.image, r - 1, locale));
}

void ChannelGridEditor::RefreshChGrid() {
    InitChGrid();
    RefreshChData();
}

void ChannelGridEditor::SaveChData() {
    commitFrequency();
    commitTone();
    commitList();
    const DisplayLocale locale = state_.locale();
    for (int r = 1; r < state_.GridRows; ++r) StoreChannelTexts(state_.image, r - 1, rowTexts(r), locale);
}

void ChannelGridEditor::TransferFocus() {
    if (txtChannel_->isVisible()) commitFrequency();
    else if (toneEditor_->isVisible()) commitTone();
    else if (listEditor_->isVisible()) commitList();
    else return;
    grid_->setFocus();
}

// Frequencies ---------------------------------------------------------------------------------

void ChannelGridEditor::warnOutOfRange(bool warn) {
    if (!warn) return;
    const Language lang = state_.language();
    prompts_.ask({std::string(ResourceText(text_id::FrequencyOutOfRange, lang)),
                  std::string(ResourceText(text_id::Caution, lang)), Buttons::Ok, Icon::Warning, Answer::Ok});
}

void ChannelGridEditor::setChannelRx(int chNum, const std::string& rx) {
    ChannelTexts texts = rowTexts(chNum);
    const bool warn = velquor::setChannelRx(texts, rx, state_.band, state_.locale());
    setRowTexts(chNum, texts);
    warnOutOfRange(warn);
}

void ChannelGridEditor::setChannelTx(int chNum, const std::string& tx) {
    ChannelTexts texts = rowTexts(chNum);
    const bool warn = velquor::setChannelTx(texts, tx, state_.band, state_.locale());
    setRowTexts(chNum, texts);
    warnOutOfRange(warn);
}

// Opening an editor ---------------------------------------------------------------------------

void ChannelGridEditor::mouseUp() {
    if (locked_ || !grid_->isEnabled()) return;
    const int r = currentRow(), c = currentCol();
    if (r < 1 || c < 0) return;
    // An empty channel opens only at its receive frequency, a transmit tone only once the
    // transmit frequency is set.
    if (!cellText(r, 1).isEmpty()) {
        if (c == 4 && cellText(r, 3).isEmpty()) setCurrentCell(r, 3);
    } else if (c != 1) {
        setCurrentCell(r, 1);
    }
    recordCurrentCell();
    OpenCellEditor();
}

bool ChannelGridEditor::gridKey(QKeyEvent* key) {
    const QChar ch = TypedChar(key);
    const bool enter = IsEnter(key);
    const bool startsEntry = IsAsciiDigit(ch) || ch == '.';
    if (!enter && !startsEntry) {
        // Other characters do nothing (no jump to a cell starting with the letter); keys without
        // a character move around the grid as usual.
        return !key->text().isEmpty() && !PassesThrough(key);
    }
    const int r = currentRow();
    if (r < 1) return true;
    if (!cellText(state_.EditRow, 1).isEmpty()) {
        if (currentCol() == 4 && cellText(state_.EditRow, 3).isEmpty()) {
            setCurrentCell(r, 3);
            state_.EditCol = 3;
        }
    } else {
        setCurrentCell(r, 1);
        state_.EditCol = 1;
    }
    const int c = currentCol();
    if (c == 1 || c == 3) {
        OpenCellEditor();
        if (startsEntry && txtChannel_->isVisible()) {
            // Typing on a frequency cell starts a new entry.
            txtChannel_->setText(QString(ch));
            txtChannel_->setCursorPosition(1);
        }
    } else if (enter) {
        OpenCellEditor();
    }
    return true;
}

void ChannelGridEditor::OpenCellEditor() {
    recordCurrentCell();
    const int r = state_.EditRow, c = state_.EditCol;
    if (r < 1 || r >= state_.GridRows || c < 1 || c > 8) return;
    if (QTableWidgetItem* item = grid_->item(r - 1, c)) grid_->scrollToItem(item);
    const QString value = cellText(r, c);
    const QRect cell = cellRect(r, c);
    const int one = Twips(20);
    editorRow_ = r;
    editorCol_ = c;

    if (c == 1 || c == 3) {
        txtChannel_->setGeometry(cell.left(), cell.top() + one, cell.width() - one, cell.height() - one);
        txtChannel_->setText(value);
        txtChannel_->show();
        txtChannel_->raise();
        txtChannel_->setSelection(0, static_cast<int>(value.size()));
        txtChannel_->setFocus();
        editText_ = value;
    } else if (c == 2 || c == 4) {
        if (value.isEmpty()) return;  // an empty tone cell opens nothing
        toneEditor_->setGeometry(cell.left() - one, cell.top() - one, cell.width() + one,
                                 toneEditor_->sizeHint().height());
        toneEditor_->setItemText(0, Q(NoToneText(state_.language())));
        toneEditor_->setEditText(value);
        toneEditor_->show();
        toneEditor_->raise();
        toneEditor_->setFocus();
        toneEditor_->lineEdit()->selectAll();
        editText_ = value;
    } else {
        listEditor_->setGeometry(cell.left() - one, cell.top() - one, cell.width() + one,
                                 listEditor_->sizeHint().height());
        listEditor_->clear();
        const auto [first, second] = ListItems(c, state_.language());
        listEditor_->addItem(Q(first));
        listEditor_->addItem(Q(second));
        listEditor_->setCurrentIndex(listEditor_->findText(value, Qt::MatchExactly));
        listEditor_->show();
        listEditor_->raise();
        listEditor_->setFocus();
    }
}

// Key rules of the editors --------------------------------------------------------------------

bool ChannelGridEditor::frequencyKey(QKeyEvent* key) {
    if (IsEnter(key)) {
        commitFrequency();
        grid_->setFocus();
        if (editorCol_ == 1 || editorCol_ == 3) setCurrentCell(editorRow_, editorCol_ + 1);
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        // Nothing is committed: the cell keeps the text it had when the editor opened.
        committing_ = true;
        setCellText(editorRow_, editorCol_, editText_);
        txtChannel_->hide();
        committing_ = false;
        grid_->setFocus();
        return true;
    }
    if (key->key() == Qt::Key_Backspace || PassesThrough(key)) return false;
    const QChar ch = TypedChar(key);
    if (!(IsAsciiDigit(ch) || ch == '.' || ch == ',')) return true;
    const qsizetype afterTyping = txtChannel_->text().size() - txtChannel_->selectedText().size() + 1;
    return afterTyping > kFrequencyLength;
}

bool ChannelGridEditor::toneKey(QKeyEvent* key) {
    QLineEdit* edit = toneEditor_->lineEdit();
    if (IsEnter(key)) {
        commitTone();
        grid_->setFocus();
        moveAfterComboEnter();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        toneEditor_->setEditText(editText_);
        return true;
    }
    if (key->key() == Qt::Key_Backspace || PassesThrough(key)) return false;

    const QString text = edit->text();
    const qsizetype length = text.size();
    const bool allSelected = edit->selectedText().size() == length;
    const bool dCode = text.startsWith('D');
    const QChar ch = TypedChar(key);
    if (IsAsciiDigit(ch)) {
        const bool accepted = allSelected || (dCode && length < 4) || (!dCode && length < 5);
        return !accepted;
    }
    if (ch == '.') return !(length >= 1 && length <= 3 && !text.contains('.'));
    if (ch == 'd' || ch == 'D') {
        if (allSelected) edit->insert("D");
        return true;
    }
    if (ch == 'n' || ch == 'i' || ch == 'N' || ch == 'I') {
        if (dCode && length == 4) edit->insert(QString(ch.toUpper()));
        return true;
    }
    return true;
}

bool ChannelGridEditor::listKey(QKeyEvent* key) {
    if (IsEnter(key)) {
        commitList();
        grid_->setFocus();
        moveAfterComboEnter();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        committing_ = true;
        listEditor_->hide();
        committing_ = false;
        grid_->setFocus();
        return true;
    }
    return false;
}

void ChannelGridEditor::moveAfterComboEnter() {
    const int r = currentRow(), c = currentCol();
    if (cellText(r, 3).isEmpty() && c == 2) setCurrentCell(r, 5);  // skip the missing transmit side
    else if (c == 8) setCurrentCell(r + 1 < state_.GridRows ? r + 1 : 1, 1);
    else setCurrentCell(r, c + 1);
}

// Commits -------------------------------------------------------------------------------------

void ChannelGridEditor::commitFrequency() {
    if (!txtChannel_->isVisible() || committing_) return;
    committing_ = true;
    const QString text = txtChannel_->text();
    txtChannel_->hide();
    // Opening and leaving a cell is not an edit: only a changed text is normalized and stored.
    if (text != editText_) {
        if (editorCol_ == 1) setChannelRx(editorRow_, text.toStdString());
        else if (editorCol_ == 3) setChannelTx(editorRow_, text.toStdString());
    }
    committing_ = false;
}

void ChannelGridEditor::commitTone() {
    if (!toneEditor_->isVisible() || committing_) return;
    committing_ = true;
    const QString t = toneEditor_->currentText();
    toneEditor_->hide();
    committing_ = false;
    if (t == editText_) return;

    // Clamped CTCSS, a DCS code made valid, or no tone; text that is no number keeps the cell.
    const std::optional<std::string> normalized = NormalizeToneText(t.toStdString(), state_.locale());
    if (!normalized) return;
    setCellText(editorRow_, editorCol_, Q(*normalized));
}

void ChannelGridEditor::commitList() {
    if (!listEditor_->isVisible() || committing_) return;
    committing_ = true;
    const int chosen = listEditor_->currentIndex();
    const QString text = listEditor_->currentText();
    listEditor_->hide();
    committing_ = false;
    if (chosen >= 0) setCellText(editorRow_, editorCol_, text);
}

// Events --------------------------------------------------------------------------------------

bool ChannelGridEditor::isEditor(const QObject* object) const {
    return object == txtChannel_ || object == toneEditor_ || object == toneEditor_->lineEdit() ||
           object == listEditor_;
}

void ChannelGridEditor::setLocked(bool locked) {
    // The frame around the grid is disabled by the caller. Disabling it takes the focus from an
    // open editor, and that focus change must neither commit nor drop what the user typed: the
    // editor stays open, and once unlocked it takes the focus back and goes on.
    locked_ = locked;
    if (locked) return;
    if (txtChannel_->isVisible()) txtChannel_->setFocus();
    else if (toneEditor_->isVisible()) toneEditor_->setFocus();
    else if (listEditor_->isVisible()) listEditor_->setFocus();
}

void ChannelGridEditor::focusPastGrid(bool forward) {
    TransferFocus();
    QWidget* next = grid_;
    for (int steps = 0; steps < 1000; ++steps) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (next == grid_) return;
        const bool ours = isEditor(next) || grid_->isAncestorOf(next);
        if (!ours && next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool ChannelGridEditor::eventFilter(QObject* watched, QEvent* event) {
    if (locked_ && (watched == grid_ || watched == grid_->viewport() || isEditor(watched))) {
        // Events that still reach a locked grid (its event filter sees them before the disabled
        // widget drops them) change nothing.
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::InputMethod:
                return true;
            case QEvent::FocusOut:
                return false;
            default:
                break;
        }
    }
    if (event->type() == QEvent::InputMethod &&
        (watched == txtChannel_ || watched == toneEditor_->lineEdit() || watched == grid_)) {
        // Text composed by an input method would bypass the key rules; these cells take only
        // digits, a decimal separator and a few letters, all typed directly.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsTab(key) && (watched == grid_ || isEditor(watched))) {
            // Tab leaves the channel table; an open editor is committed on the way out.
            focusPastGrid(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (watched == grid_) return gridKey(key);
        if (watched == txtChannel_) return frequencyKey(key);
        if (watched == toneEditor_->lineEdit() || watched == toneEditor_) return toneKey(key);
        if (watched == listEditor_) return listKey(key);
    } else if (event->type() == QEvent::MouseButtonRelease && watched == grid_->viewport()) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) mouseUp();
    } else if (event->type() == QEvent::FocusOut) {
        // The focus leaving an editor for another control commits it. A drop-down list taking
        // the focus, or another window coming to the front, does not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
        if (watched == txtChannel_) commitFrequency();
        else if (watched == toneEditor_ || watched == toneEditor_->lineEdit()) {
            if (!toneEditor_->hasFocus() && !toneEditor_->lineEdit()->hasFocus()) commitTone();
        } else if (watched == listEditor_) commitList();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velquor
