// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/channel_power_edits.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <algorithm>

#include "image/catalogue.h"
#include "image/channel.h"
#include "image/channel_series.h"
#include "image/channel_value.h"
#include "image/texts.h"
#include "platform/qt_text.h"
#include "ui/main/channel_delegate.h"
#include "ui/main/channel_grid.h"
#include "ui/main/channel_table_model.h"
#include "ui/main/command_keys.h"
#include "ui/main/frm_channel_edits.h"

namespace velquor {

namespace {
using Field = ChannelFieldChoice::Field;

// The two-valued columns of the grid and the fields they set.
constexpr std::pair<ChannelColumn, Field> kListFields[] = {
    {ChannelColumn::Power, Field::Power},
    {ChannelColumn::BusyLock, Field::BusyLock},
    {ChannelColumn::Bandwidth, Field::Bandwidth},
    {ChannelColumn::ScanAdd, Field::ScanAdd},
};
}  // namespace

// The document, settings, prompts and grid are held by reference and must outlive this object. The
// window is both its QObject parent, which deletes it, and the parent of the dialogs. No menu
// entry exists until addTo is called; the hook into the grid's lists works from here on.
ChannelPowerEdits::ChannelPowerEdits(ImageDocument& document, const ProgramState& prefs,
                                     UserPrompts& prompts, ChannelGridEditor& grid, QWidget* window)
    : QObject(window),
      document_(document),
      prefs_(prefs),
      prompts_(prompts),
      grid_(grid),
      window_(window) {
    // The callback captures this, so the delegate must not call it after this object is destroyed.
    // Its result is that of spreadListChoice: true when the item was set for all chosen channels,
    // false when nothing was done here.
    grid_.delegate()->listChosen = [this](const QModelIndex& cell, int item) {
        return spreadListChoice(cell.row(), cell.column(), item);
    };
}

QString ChannelPowerEdits::word(Word w) const {
    return Q(Text(w, prefs_.language()));
}

// The action starts without text: its caption function is only stored, and RefreshCaptions calls
// it later, so a change of language needs no new menu. The menu owns the action while captions_
// keeps a bare pointer, so the menu must live as long as captions are refreshed.
QAction* ChannelPowerEdits::addAction(QMenu* menu, const char* name,
                                      std::function<QString()> caption,
                                      std::function<void()> slot) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, std::move(slot));
    captions_.emplace_back(a, std::move(caption));
    return a;
}

// The caption is registered for the menu's action, not for the menu: RefreshCaptions casts to
// QAction and would silently skip a QMenu, leaving the entry blank. Both carry the same object
// name, so a lookup by name finds either.
QMenu* ChannelPowerEdits::addMenu(QMenu* parent, const char* name,
                                  std::function<QString()> caption) {
    QMenu* m = parent->addMenu(QString());
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    captions_.emplace_back(m->menuAction(), std::move(caption));
    return m;
}

// To be called once: a second call would append every command again, and changing_ would then hold
// only the newer actions, leaving the older ones enabled under the lock.
void ChannelPowerEdits::addTo(QMenu* edit, QMenu* context) {
    edit->addSeparator();
    QMenu* setFor = addMenu(edit, "mnuEdit_SetFor", [this] { return word(Word::EditSetFor); });
    buildSetForMenu(setFor);
    // Wraps a word in a caption function that adds the dots on every refresh, so they survive a
    // change of language.
    const auto dots = [this](Word w) { return [this, w] { return word(w) + "..."; }; };
    QAction* sort = addAction(
        edit, "mnuEdit_Sort", [this] { return word(Word::EditSort); }, [this] { sortChannels(); });
    QAction* gaps = addAction(
        edit, "mnuEdit_CloseGaps", [this] { return word(Word::EditCloseGaps); },
        [this] { closeGaps(); });
    QAction* fill =
        addAction(edit, "mnuEdit_FillSeries", dots(Word::EditFillSeries), [this] { fillSeries(); });
    edit->addSeparator();
    addAction(edit, "mnuEdit_Find", dots(Word::EditFind), [this] {
        find();
    })->setShortcuts(CommandKeys(QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence::Find));
    addAction(
        edit, "mnuEdit_FindNext", [this] { return word(Word::EditFindNext); },
        [this] { findNext(); })
        ->setShortcuts(CommandKeys(QKeySequence(Qt::Key_F3), QKeySequence::FindNext));
    // Disabling the action of the Set for menu closes its whole submenu, so the entries inside
    // need no place here. Find and Find next are left out because they change no channel.
    changing_ = {setFor->menuAction(), sort, gaps, fill};

    // The grid's menu offers the same commands.
    context->addSeparator();
    // Both menus share the same objects, so a caption or an enabled state set once holds in both.
    // The Edit menu stays their owner.
    context->addMenu(setFor);
    context->addAction(sort);
    context->addAction(gaps);
    context->addAction(fill);
    // The language may have changed since the last showing, so the captions are fetched again just
    // before either menu opens.
    for (QMenu* menu : {edit, context})
        connect(menu, &QMenu::aboutToShow, this, &ChannelPowerEdits::RefreshCaptions);
    // Fills the texts for the first time; until this call every entry is blank.
    RefreshCaptions();
}

// The rows of kNames must stand in the order of kListFields, since f indexes both. With f = 1 and
// item = 1 the entry is named mnuSetFor_BusyLock_1 and sets the field BusyLock to 1; a row out of
// place would put one field's name on another's command.
void ChannelPowerEdits::buildSetForMenu(QMenu* menu) {
    static const char* const kNames[][3] = {
        {"mnuSetFor_Power", "mnuSetFor_Power_0", "mnuSetFor_Power_1"},
        {"mnuSetFor_BusyLock", "mnuSetFor_BusyLock_0", "mnuSetFor_BusyLock_1"},
        {"mnuSetFor_Bandwidth", "mnuSetFor_Bandwidth_0", "mnuSetFor_Bandwidth_1"},
        {"mnuSetFor_ScanAdd", "mnuSetFor_ScanAdd_0", "mnuSetFor_ScanAdd_1"}};
    for (std::size_t f = 0; f < std::size(kListFields); ++f) {
        const auto [column, field] = kListFields[f];
        QMenu* sub = addMenu(menu, kNames[f][0], [this, column] {
            return Q(ChannelColumnHeader(ColumnIndex(column), prefs_.language()));
        });
        for (int item = 0; item < 2; ++item) {
            addAction(
                sub, kNames[f][item + 1],
                [this, column, item] {
                    // The words are looked up at each refresh and serve only as caption. What
                    // reaches the document is the item's index, 0 or 1, so the command does not
                    // depend on the language.
                    const auto items = ChannelListItems(column, prefs_.language());
                    return Q(item == 0 ? items.first : items.second);
                },
                [this, field, item] {
                    setFor({field, item});
                });
        }
    }
    addAction(
        menu, "mnuSetFor_RxTone", [this] { return word(Word::EditRxTone) + "..."; },
        [this] { askToneFor(true); });
    addAction(
        menu, "mnuSetFor_TxTone", [this] { return word(Word::EditTxTone) + "..."; },
        [this] { askToneFor(false); });
    QMenu* tx = addMenu(menu, "mnuSetFor_Tx", [this] { return word(Word::ColumnTxFrequency); });
    addAction(
        tx, "mnuSetFor_TxAsRx", [this] { return word(Word::EditTxAsRx); },
        [this] { setFor({Field::TxAsRx}); });
    addAction(
        tx, "mnuSetFor_TxOffset", [this] { return word(Word::EditTxOffset) + "..."; },
        [this] { askTxOffset(); });
    addAction(
        tx, "mnuSetFor_NoTx", [this] { return word(Word::EditNoTx); },
        [this] { setFor({Field::NoTx}); });
}

// Runs every stored caption function again with the current settings. It may be called at any time
// after addTo, and before it simply finds nothing to do.
void ChannelPowerEdits::RefreshCaptions() {
    for (const auto& [target, caption] : captions_)
        if (auto* a = qobject_cast<QAction*>(target)) a->setText(caption());
}

// This switches off only the menu entries. The slots can also be called directly, so chosenForSet
// and fillSeries ask the document for its lock themselves.
void ChannelPowerEdits::setLocked(bool locked) {
    for (QAction* a : changing_) a->setEnabled(!locked);
}

// Helpers -------------------------------------------------------------------------------------

void ChannelPowerEdits::tell(const std::string& text, Icon icon) {
    prompts_.ask({text, std::string(ProductName), Buttons::Ok, icon, Answer::Ok});
}

// A refusal shows one message and ends there, or shows none when it has no text; having chosen no
// channels counts as information, other refusals as a warning. In all other cases the notes are
// gathered under one heading, one per line. Without notes nothing is shown, so a plain success
// stays silent.
void ChannelPowerEdits::report(const ChannelEdit& edit) {
    const Language language = prefs_.language();
    if (edit.status == EditStatus::Refused) {
        const std::string text = ChannelEditRefusalText(edit, language);
        const bool ask = edit.refusal == ChannelEdit::Refusal::NoChannelsChosen;
        if (!text.empty()) tell(text, ask ? Icon::Information : Icon::Warning);
        return;
    }
    if (edit.notes.empty()) return;
    std::string text(Text(Word::EditAdjusted, language));
    for (const std::string& line : ChannelEditNoteTexts(edit.notes, language)) text += "\n" + line;
    tell(text, Icon::Information);
}

// The open editor is committed first, so that its text is in the document before the command works
// on it. An empty result means either locked, which is silent, or nothing chosen, which has been
// told here; callers therefore just return on it without a message of their own.
std::vector<int> ChannelPowerEdits::chosenForSet() {
    grid_.TransferFocus();
    // Tested before the choice is read, so that under the lock nobody is asked to choose channels
    // for a command that could not run.
    if (document_.isLocked()) return {};
    std::vector<int> channels = grid_.selectedChannels();
    if (channels.empty())
        tell(std::string(Text(Word::EditChooseChannels, prefs_.language())), Icon::Information);
    return channels;
}

// Set for selected channels -------------------------------------------------------------------

void ChannelPowerEdits::setFor(const ChannelFieldChoice& choice) {
    const std::vector<int> channels = chosenForSet();
    if (channels.empty()) return;
    report(document_.setFor(channels, choice, prefs_.decimal));
}

// The channels are collected before the dialog opens, so no value is asked when there is nothing
// to set, and the list taken then is the one that is changed. Cancelling leaves the document as it
// was.
void ChannelPowerEdits::askToneFor(bool rx) {
    const std::vector<int> channels = chosenForSet();
    if (channels.empty()) return;
    frmChannelValue dialog(rx ? frmChannelValue::Kind::RxTone : frmChannelValue::Kind::TxTone,
                           prefs_, Q(NoToneText(prefs_.language())), window_);
    if (dialog.exec() != QDialog::Accepted) return;
    report(document_.setToneFor(channels, rx, dialog.value().toStdString(), prefs_.locale()));
}

// Works in the steps of askToneFor, but the offset is read with the decimal sign alone, where a
// tone takes the whole display locale.
void ChannelPowerEdits::askTxOffset() {
    const std::vector<int> channels = chosenForSet();
    if (channels.empty()) return;
    frmChannelValue dialog(frmChannelValue::Kind::TxOffset, prefs_, QString(), window_);
    if (dialog.exec() != QDialog::Accepted) return;
    report(document_.setTxOffsetFor(channels, dialog.value().toStdString(), prefs_.decimal));
}

// Acts only if at least two channels are chosen and the cell's row is one of them. With rows 1, 2
// and 4 chosen, an item picked in row 2 goes to all three, while one picked in row 3 returns false
// and changes nothing. The binary search relies on selectedChannels being sorted, and the choice
// survives the press on the cell thanks to pressKeepsChoice in the grid.
bool ChannelPowerEdits::spreadListChoice(int row, int column, int item) {
    const std::vector<int> chosen = grid_.selectedChannels();
    if (chosen.size() < 2 || !std::binary_search(chosen.begin(), chosen.end(), row)) return false;
    for (const auto& [listColumn, field] : kListFields) {
        if (ColumnIndex(listColumn) != column) continue;
        // A list offers only its own items, so every value is taken as chosen.
        document_.setFor(chosen, {field, item}, prefs_.decimal);
        return true;
    }
    // The column is none of the two-valued ones, so nothing was set.
    return false;
}

// Sort, close gaps, fill ----------------------------------------------------------------------

void ChannelPowerEdits::sortChannels() {
    // Commits an open editor first, so the sort sees the text typed there.
    grid_.TransferFocus();
    // An empty choice is passed on as it is; unlike the Set commands, this one does not insist on
    // chosen channels.
    document_.sortChannels(grid_.selectedChannels(), grid_.model()->channelCount());
}

void ChannelPowerEdits::closeGaps() {
    grid_.TransferFocus();
    document_.closeGaps(grid_.selectedChannels(), grid_.model()->channelCount());
}

void ChannelPowerEdits::fillSeries() {
    grid_.TransferFocus();
    if (document_.isLocked()) return;
    const std::vector<int> chosen = grid_.selectedChannels();
    // The series starts at the lowest chosen channel; how many more are chosen plays no part. With
    // none chosen it starts at the current row, and max turns the -1 of an invalid index into row
    // 0.
    const int first =
        chosen.empty() ? std::max(0, grid_.grid()->currentIndex().row()) : chosen.front();
    const int count = grid_.model()->channelCount();
    const DisplayLocale locale = prefs_.locale();
    // The last number is how many channels remain from the start to the end of the table: with 128
    // channels and first = 9 it is 119.
    frmFillSeries dialog(prefs_, Q(document_.seriesStart(first, locale.decimal)), count - first,
                         window_);
    // A refused run is told, and the dialog comes back with what was typed, to be mended there.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return;
        const ChannelEdit edit = document_.fillSeries(dialog.request(), first, count, locale);
        report(edit);
        // Any status but Refused leaves the loop, a lock included, so the dialog returns only when
        // other input could help.
        if (edit.status != EditStatus::Refused) return;
    }
}

// Find ----------------------------------------------------------------------------------------

void ChannelPowerEdits::find() {
    grid_.TransferFocus();
    frmChannelValue dialog(frmChannelValue::Kind::Find, prefs_, findText_, window_);
    if (dialog.exec() != QDialog::Accepted) return;
    // Stored before the test for empty: accepting an empty field forgets the last search, and the
    // next F3 asks again. Cancelling returns earlier and keeps the old text.
    findText_ = dialog.value();
    if (findText_.isEmpty()) return;
    findNext();
}

// Without a text it hands over to find, which calls back only once it has one, so the two cannot
// call each other endlessly.
void ChannelPowerEdits::findNext() {
    if (findText_.isEmpty()) {
        find();
        return;
    }
    grid_.TransferFocus();
    const auto found = FindChannel(document_.image(), grid_.model()->channelCount(),
                                   findText_.toStdString(), grid_.grid()->currentIndex().row());
    if (!found) {
        tell(Fill(Word::FindNothing, prefs_.language(), findText_.toStdString()),
             Icon::Information);
        return;
    }
    // This also makes the found channel the current row, so the next search is given a new row to
    // go on from. When nothing is found, the choice and the current cell stay where they were.
    grid_.selectChannel(*found);
}

}  // namespace velquor
