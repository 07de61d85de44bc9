#include "ui/main/channel_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>
#include <QUndoStack>
#include <optional>

#include "image/catalogue.h"
#include "image/channel_clipboard.h"
#include "image/channel_rows.h"
#include "image/radio_model.h"
#include "image/texts.h"
#include "platform/qt_text.h"
#include "platform/window_metrics.h"
#include "ui/main/channel_table_model.h"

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

ChannelGridEditor::ChannelGridEditor(Document& document, const ProgramState& prefs, UserPrompts& prompts,
                                     QWidget* frame)
    : QObject(frame), document_(document), prefs_(prefs), prompts_(prompts), frame_(frame) {
    grid_ = new QTableView(frame);
    grid_->setObjectName("ChannelGrid");
    model_ = new ChannelTableModel(document_, prefs_, this);
    grid_->setModel(model_);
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
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setWordWrap(false);
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { recordCurrentCell(); });
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    buildContextMenu();
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (locked_ || !grid_->isEnabled()) return;
        TransferFocus();
        contextMenu_->popup(grid_->viewport()->mapToGlobal(at));
    });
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

int ChannelGridEditor::currentRow() const { return grid_->currentIndex().row() + 1; }
int ChannelGridEditor::currentCol() const { return grid_->currentIndex().column(); }

void ChannelGridEditor::setCurrentCell(int r, int c) {
    grid_->selectionModel()->setCurrentIndex(model_->index(r - 1, c), QItemSelectionModel::ClearAndSelect);
}

QString ChannelGridEditor::cellText(int r, int c) const { return model_->cellText(r - 1, c); }

void ChannelGridEditor::recordCurrentCell() {
    if (!grid_->currentIndex().isValid()) return;
    editRow_ = currentRow();
    editCol_ = currentCol();
}

QRect ChannelGridEditor::cellRect(int r, int c) const {
    const QRect inViewport = grid_->visualRect(grid_->model()->index(r - 1, c));
    return QRect(grid_->viewport()->mapTo(frame_, inViewport.topLeft()), inViewport.size());
}

ChannelTexts ChannelGridEditor::rowTexts(int r) const {
    return RenderChannel(ReadChannel(document_.image(), r - 1), prefs_.locale());
}

// Layout and the image ------------------------------------------------------------------------

void ChannelGridEditor::InitChGrid(int channels) {
    const bool sixteen = channels == 16;
    gridRows_ = channels + 1;
    grid_->setGeometry(TwipsRect(kGridLeftTwips, kGridTopTwips, sixteen ? 9450 : 9690, kGridHeightTwips));
    // Sixteen rows fit without scrolling; a scroll bar there would only cover the last column.
    grid_->setVerticalScrollBarPolicy(sixteen ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);

    toneEditor_->clear();
    for (const std::string& tone : BuildToneList(prefs_.locale())) toneEditor_->addItem(Q(tone));

    const QSignalBlocker quiet(grid_);
    model_->setChannelCount(channels);
    for (int c = 0; c <= ChannelTexts::Columns; ++c) grid_->setColumnWidth(c, Twips(kColumnTwips[c]));
    grid_->verticalHeader()->setDefaultSectionSize(Twips(kRowTwips));
    grid_->clearSelection();
    selectionAnchor_ = -1;
    setCurrentCell(1, 1);
    editRow_ = 1;
    editCol_ = 1;
}

void ChannelGridEditor::RefreshChData() {
    model_->refresh();
    // The tone list's first item names "no tone" in the language in force.
    if (toneEditor_->count() > 0) toneEditor_->setItemText(0, Q(NoToneText(prefs_.language())));
}

void ChannelGridEditor::commitOpenEditor() {
    if (txtChannel_->isVisible()) commitFrequency();
    else if (toneEditor_->isVisible()) commitTone();
    else if (listEditor_->isVisible()) commitList();
}

void ChannelGridEditor::TransferFocus() {
    if (!txtChannel_->isVisible() && !toneEditor_->isVisible() && !listEditor_->isVisible()) return;
    commitOpenEditor();
    grid_->setFocus();
}

// Frequencies ---------------------------------------------------------------------------------

void ChannelGridEditor::warnOutOfRange(bool warn) {
    if (!warn) return;
    const Language lang = prefs_.language();
    prompts_.ask({std::string(ResourceText(text_id::FrequencyOutOfRange, lang)),
                  std::string(ResourceText(text_id::Caution, lang)), Buttons::Ok, Icon::Warning, Answer::Ok});
}

void ChannelGridEditor::editChannel(int n, const QString& what,
                                    const std::function<void(std::optional<Channel>&)>& change) {
    document_.edit(what, [&](MemoryImage& image) {
        std::optional<Channel> slot = ReadChannel(image, n);
        const std::optional<Channel> before = slot;
        change(slot);
        // Storing what was read would change no byte; a channel that did not change is not
        // stored at all, so its record stays exactly as it was.
        if (slot != before) StoreChannel(image, n, slot);
    });
}

void ChannelGridEditor::enterFrequency(int r, int c, const std::string& text) {
    bool warn = false;
    const BandState band = document_.band();
    editChannel(r - 1, Q(ChannelColumnHeader(c, prefs_.language())), [&](std::optional<Channel>& slot) {
        if (c == 1) warn = EnterRxText(slot, text, band, prefs_.decimal);
        else if (slot) warn = EnterTxText(*slot, text, band, prefs_.decimal);
    });
    warnOutOfRange(warn);
}

// Opening an editor ---------------------------------------------------------------------------

void ChannelGridEditor::mouseUp() {
    if (locked_ || !grid_->isEnabled()) return;
    const int r = currentRow(), c = currentCol();
    if (r < 1 || c < 1) return;  // the number column selects channels, it opens no editor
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
    if (!cellText(editRow_, 1).isEmpty()) {
        if (currentCol() == 4 && cellText(editRow_, 3).isEmpty()) {
            setCurrentCell(r, 3);
            editCol_ = 3;
        }
    } else {
        setCurrentCell(r, 1);
        editCol_ = 1;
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
    const int r = editRow_, c = editCol_;
    if (r < 1 || r >= gridRows_ || c < 1 || c > 8) return;
    grid_->scrollTo(model_->index(r - 1, c));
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
        toneEditor_->setItemText(0, Q(NoToneText(prefs_.language())));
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
        const auto [first, second] = ListItems(c, prefs_.language());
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
    else if (c == 8) setCurrentCell(r + 1 < gridRows_ ? r + 1 : 1, 1);
    else setCurrentCell(r, c + 1);
}

// Commits -------------------------------------------------------------------------------------

void ChannelGridEditor::commitFrequency() {
    if (!txtChannel_->isVisible() || committing_) return;
    committing_ = true;
    const QString text = txtChannel_->text();
    txtChannel_->hide();
    // Opening and leaving a cell is not an edit: only a changed text is normalized and stored.
    if (text != editText_ && (editorCol_ == 1 || editorCol_ == 3))
        enterFrequency(editorRow_, editorCol_, text.toStdString());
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
    const DisplayLocale locale = prefs_.locale();
    const std::optional<Tone> tone = EnterToneText(t.toStdString(), locale);
    // A tone that shows as the cell did already is no edit: an odd tone word keeps its bytes.
    if (!tone || Q(ToneText(*tone, locale)) == editText_) return;
    const bool receive = editorCol_ == 2;
    editChannel(editorRow_ - 1, Q(ChannelColumnHeader(editorCol_, locale.language)), [&](std::optional<Channel>& slot) {
        if (!slot) return;
        (receive ? slot->rxTone : slot->txTone) = *tone;
    });
}

void ChannelGridEditor::commitList() {
    if (!listEditor_->isVisible() || committing_) return;
    committing_ = true;
    const int chosen = listEditor_->currentIndex();
    const QString text = listEditor_->currentText();
    listEditor_->hide();
    committing_ = false;
    // Choosing the word the cell shows already is no edit (an odd busy-lock pattern shows "Off"
    // and stays as it is).
    if (chosen < 0 || text == cellText(editorRow_, editorCol_)) return;
    const int column = editorCol_;
    editChannel(editorRow_ - 1, Q(ChannelColumnHeader(column, prefs_.language())), [&](std::optional<Channel>& slot) {
        if (!slot) return;
        switch (column) {
            case 5: slot->power = chosen == 0 ? Power::Low : Power::High; break;
            case 6: slot->busyLock = chosen == 0 ? BusyLockout::Off : BusyLockout::Carrier; break;
            case 7: slot->bandwidth = chosen == 0 ? Bandwidth::Wide : Bandwidth::Narrow; break;
            default: slot->scan = chosen == 1; break;
        }
    });
}

// Row operations ------------------------------------------------------------------------------

void ChannelGridEditor::buildContextMenu() {
    contextMenu_ = new QMenu(grid_);
    contextMenu_->setObjectName("ChannelGridMenu");
    auto add = [&](const char* name, QKeySequence keys, auto slot) {
        QAction* a = contextMenu_->addAction(QString());
        a->setObjectName(name);
        a->setShortcut(keys);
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
        const std::pair<const char*, Word> words[] = {
            {"mnuGrid_Copy", Word::RowCopy},      {"mnuGrid_Cut", Word::RowCut},
            {"mnuGrid_Paste", Word::RowPaste},    {"mnuGrid_Delete", Word::RowDelete},
            {"mnuGrid_Insert", Word::RowInsert},  {"mnuGrid_MoveUp", Word::RowMoveUp},
            {"mnuGrid_MoveDown", Word::RowMoveDown}};
        for (const auto& [name, word] : words)
            if (auto* a = contextMenu_->findChild<QAction*>(name)) a->setText(Q(Text(word, prefs_.language())));
    });
}

bool ChannelGridEditor::tableKey(QKeyEvent* key) {
    if (locked_) return false;
    if (key->matches(QKeySequence::Copy)) copyChannels();
    else if (key->matches(QKeySequence::Cut)) cutChannels();
    else if (key->matches(QKeySequence::Paste)) pasteChannels();
    else if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) deleteChannels();
    else if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) insertEmptyChannel();
    else if (key->key() == Qt::Key_Up && key->modifiers() == Qt::ControlModifier) moveChannels(-1);
    else if (key->key() == Qt::Key_Down && key->modifiers() == Qt::ControlModifier) moveChannels(1);
    else return false;
    return true;
}

void ChannelGridEditor::selectByNumber(int r, Qt::KeyboardModifiers modifiers) {
    QItemSelectionModel* selection = grid_->selectionModel();
    const QModelIndex cell = model_->index(r - 1, 1);
    if ((modifiers & Qt::ShiftModifier) && selectionAnchor_ >= 1) {
        const int from = std::min(selectionAnchor_, r), to = std::max(selectionAnchor_, r);
        const QItemSelection rows(model_->index(from - 1, 0), model_->index(to - 1, ChannelTexts::Columns));
        selection->select(rows, (modifiers & Qt::ControlModifier) ? QItemSelectionModel::Select
                                                                  : QItemSelectionModel::ClearAndSelect);
    } else if (modifiers & Qt::ControlModifier) {
        selection->select(cell, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        selectionAnchor_ = r;
    } else {
        selection->select(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selectionAnchor_ = r;
    }
    selection->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
}

std::vector<int> ChannelGridEditor::selectedChannels() const {
    std::vector<int> channels;
    for (const QModelIndex& row : grid_->selectionModel()->selectedRows(0)) channels.push_back(row.row());
    std::sort(channels.begin(), channels.end());
    return channels;
}

std::vector<int> ChannelGridEditor::selectedOrCurrent() const {
    std::vector<int> channels = selectedChannels();
    if (channels.empty() && grid_->currentIndex().isValid()) channels.push_back(grid_->currentIndex().row());
    return channels;
}

void ChannelGridEditor::selectAllChannels() {
    TransferFocus();
    const int last = model_->channelCount() - 1;
    grid_->selectionModel()->select(QItemSelection(model_->index(0, 0), model_->index(last, ChannelTexts::Columns)),
                                    QItemSelectionModel::ClearAndSelect);
    selectionAnchor_ = 1;
}

void ChannelGridEditor::tell(const std::string& text, Icon icon) {
    prompts_.ask({text, std::string(ProductName), Buttons::Ok, icon, Answer::Ok});
}

void ChannelGridEditor::copyChannels() {
    TransferFocus();
    const std::vector<int> channels = selectedOrCurrent();
    if (channels.empty()) return;
    QApplication::clipboard()->setText(Q(FormatChannelRows(document_.image(), channels, prefs_.locale())));
}

void ChannelGridEditor::cutChannels() {
    if (selectedChannels().empty()) return;
    copyChannels();
    deleteChannels();
}

void ChannelGridEditor::deleteChannels() {
    TransferFocus();
    const std::vector<int> channels = selectedChannels();
    if (channels.empty()) return;
    document_.edit(Q(Text(Word::RowDelete, prefs_.language())), [&](MemoryImage& image) {
        for (int n : channels)
            if (ChannelInUse(image, n)) EraseChannel(image, n);
    });
}

void ChannelGridEditor::pasteChannels() {
    TransferFocus();
    const std::vector<int> channels = selectedOrCurrent();
    if (channels.empty()) return;
    const DisplayLocale locale = prefs_.locale();
    const PastedChannels pasted =
        ParseChannelRows(QApplication::clipboard()->text().toStdString(), document_.band(), locale);
    if (!pasted.ok()) {
        tell(Q(Text(Word::PasteRefused, locale.language)).arg(pasted.badLine).arg(Q(pasted.badText)).toStdString(),
             Icon::Warning);
        return;
    }
    // From the first selected channel on; lines past the last channel are left out.
    const int first = channels.front();
    document_.edit(Q(Text(Word::RowPaste, locale.language)), [&](MemoryImage& image) {
        for (std::size_t k = 0; k < pasted.channels.size(); ++k) {
            const int n = first + static_cast<int>(k);
            if (n >= model_->channelCount()) break;
            StoreChannel(image, n, pasted.channels[k]);
        }
    });
    warnOutOfRange(pasted.rangeWarning);  // once for the whole paste
}

void ChannelGridEditor::insertEmptyChannel() {
    TransferFocus();
    const std::vector<int> channels = selectedChannels();
    if (channels.empty()) return;
    const int count = model_->channelCount();
    if (ChannelInUse(document_.image(), count - 1)) {
        tell(std::string(Text(Word::LastChannelInUse, prefs_.language())), Icon::Warning);
        return;
    }
    document_.edit(Q(Text(Word::RowInsert, prefs_.language())),
                   [&](MemoryImage& image) { InsertEmptyChannel(image, channels.front(), count); });
}

void ChannelGridEditor::moveChannels(int delta) {
    TransferFocus();
    const std::vector<int> channels = selectedChannels();
    if (channels.empty()) return;
    const int count = model_->channelCount();
    bool moved = false;
    document_.edit(Q(Text(delta < 0 ? Word::RowMoveUp : Word::RowMoveDown, prefs_.language())),
                   [&](MemoryImage& image) { moved = MoveChannels(image, channels, delta, count); });
    if (!moved) return;
    // The selection moves with the channels.
    QItemSelectionModel* selection = grid_->selectionModel();
    QItemSelection moving;
    for (int n : channels)
        moving.select(model_->index(n + delta, 0), model_->index(n + delta, ChannelTexts::Columns));
    selection->select(moving, QItemSelectionModel::ClearAndSelect);
    selection->setCurrentIndex(model_->index(grid_->currentIndex().row() + delta, std::max(1, currentCol())),
                               QItemSelectionModel::NoUpdate);
    selectionAnchor_ += delta;
}

void ChannelGridEditor::dragNumbersTo(int r) {
    if (selectionAnchor_ < 1) return;
    r = std::clamp(r, 1, model_->channelCount());
    const int from = std::min(selectionAnchor_, r), to = std::max(selectionAnchor_, r);
    grid_->selectionModel()->select(
        QItemSelection(model_->index(from - 1, 0), model_->index(to - 1, ChannelTexts::Columns)),
        QItemSelectionModel::ClearAndSelect);
    grid_->selectionModel()->setCurrentIndex(model_->index(r - 1, 1), QItemSelectionModel::NoUpdate);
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
    if (event->type() == QEvent::MouseButtonPress && watched == grid_->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = grid_->indexAt(mouse->position().toPoint());
        if (at.isValid() && at.column() == 0 && mouse->button() == Qt::LeftButton) {
            TransferFocus();
            grid_->setFocus();
            selectByNumber(at.row() + 1, mouse->modifiers());
            numberDrag_ = true;
            return true;
        }
    }
    if (event->type() == QEvent::MouseMove && watched == grid_->viewport() && numberDrag_) {
        // Held down the numbers, the selection of whole channels follows the mouse.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const QModelIndex row = grid_->indexAt(QPoint(grid_->columnViewportPosition(0) + 1, at.y()));
        if (row.isValid()) dragNumbersTo(row.row() + 1);
        else dragNumbersTo(at.y() < 0 ? grid_->rowAt(0) : model_->channelCount());
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == grid_ && tableKey(key)) return true;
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
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (numberDrag_ && mouse->button() == Qt::LeftButton) {
            numberDrag_ = false;
            return true;
        }
        // A release over the numbers ends a selection of channels; it opens no editor.
        const QModelIndex at = grid_->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && !(at.isValid() && at.column() == 0)) mouseUp();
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
