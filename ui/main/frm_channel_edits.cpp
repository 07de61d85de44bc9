// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/frm_channel_edits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "image/catalogue.h"
#include "image/channel.h"
#include "image/channel_entry_keys.h"
#include "image/texts.h"
#include "image/tones.h"
#include "platform/qt_text.h"
#include "platform/window_metrics.h"

namespace velquor {

namespace {

// Builds two dialogs from shared helpers for tone boxes, two-item lists, buttons and the window
// frame. While the user types, a KeyRules filter on each text box lets a key through, swallows it
// or puts in its upper-case form. OK merely accepts the dialog without looking at the texts, so a
// half-typed value can come out. The caller then takes the result from value() or request(), which
// read the widgets at the time of the call and so need the dialog to be still alive.
enum class Typing { Frequency, Tone, Signed };

// The grid editors' key rules for a text box of a dialog: a frequency, a tone, or a signed number
// (a step or an offset: digits, one separator, a sign in front).
class KeyRules : public QObject {
public:
    // The filter is a child of the line edit it watches and is deleted with it, which is why
    // callers create one and drop the pointer. Input methods are turned off because composed text
    // arrives as events other than key presses and would pass the filter by.
    KeyRules(Typing typing, QLineEdit* line) : QObject(line), typing_(typing), line_(line) {
        line->installEventFilter(this);
        line->setAttribute(Qt::WA_InputMethodEnabled, false);
    }

protected:
    // Returning true swallows the key and false hands it to the line edit. Only keys that produce
    // exactly one printable character are judged; arrows, Delete, Enter and control characters go
    // through untouched.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(object, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        if (typed.size() != 1 || key->key() == Qt::Key_Backspace || !typed.at(0).isPrint())
            return false;
        const char16_t ch = typed.at(0).unicode();
        const std::u16string text = line_->text().toStdU16String();
        // The length of the selection goes along with the text because a key that is taken
        // replaces the selected characters.
        const EditorText state{text, static_cast<int>(line_->selectedText().size())};
        KeyRule rule = KeyRule::Refuse;
        switch (typing_) {
            case Typing::Frequency:
                rule = FrequencyKey(state, ch);
                break;
            case Typing::Tone:
                rule = ToneKey(state, ch);
                break;
            case Typing::Signed:
                rule = SignedKey(ch);
                break;
        }
        // The upper-case character is inserted here, over any selection, and the original key is
        // swallowed below; letting it through as well would enter the letter twice.
        if (rule == KeyRule::TakeUpper) line_->insert(typed.toUpper());
        return rule != KeyRule::Take;
    }

private:
    KeyRule SignedKey(char16_t ch) const {
        // selectionStart() is -1 without a selection. With "12.5" wholly selected the cursor may
        // stand at 4, yet the selection starts at 0, so a sign is taken and replaces the whole
        // text.
        const bool atStart = line_->cursorPosition() == 0 || line_->selectionStart() == 0;
        if (ch >= u'0' && ch <= u'9') return KeyRule::Take;
        // Point and comma count as the same separator, so "12.5" takes no comma either.
        if ((ch == u'.' || ch == u',') && !line_->text().contains('.') &&
            !line_->text().contains(','))
            return KeyRule::Take;
        if ((ch == u'+' || ch == u'-') && atStart) return KeyRule::Take;
        return KeyRule::Refuse;
    }

    Typing typing_;
    QLineEdit* line_;
};

// The box must be made editable before KeyRules is attached, since lineEdit() is null until then.
// NoInsert keeps typed tones out of the list, and without a completer the text stays exactly as
// typed.
QComboBox* ToneBox(const ProgramState& prefs, const char* name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(16);
    QStringList tones;
    for (const std::string& tone : BuildToneList(prefs.locale())) tones.append(Q(tone));
    combo->addItems(tones);  // at once: 261 single inserts cost a dialog a few milliseconds
    new KeyRules(Typing::Tone, combo->lineEdit());
    return combo;
}

// The order of the two items carries meaning: request() turns index 0 or 1 back into a value,
// whatever the language of the texts.
QComboBox* ListBox(ChannelColumn column, Language language, const char* name, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    const auto [first, second] = ChannelListItems(column, language);
    combo->addItem(Q(first));
    combo->addItem(Q(second));
    return combo;
}

// OK and Cancel under a form.
void AddButtons(QDialog* dialog, QVBoxLayout* layout, Language language) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(Q(Text(Word::PortOk, language)), dialog);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(Q(Text(Word::Cancel, language)), dialog);
    cancel->setObjectName("cmdCancel");
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
}

void DialogFrame(QDialog* dialog, const char* name, Word title, Language language) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(Q(Text(title, language)));
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
}

}  // namespace

frmChannelValue::frmChannelValue(Kind kind, const ProgramState& prefs, const QString& initial,
                                 QWidget* parent)
    : QDialog(parent) {
    const Language lang = prefs.language();
    const struct {
        const char* name;
        Word title;
        Word label;
    } forms[] = {{"frmRxTone", Word::EditSetFor, Word::EditRxTone},
                 {"frmTxTone", Word::EditSetFor, Word::EditTxTone},
                 {"frmTxOffset", Word::EditTxOffset, Word::EditOffsetLabel},
                 {"frmFind", Word::EditFind, Word::EditFindLabel}};
    // The kind's number picks the row, so the rows must stay in the order of Kind: Find is 3 and
    // gets frmFind.
    const auto& form = forms[static_cast<int>(kind)];
    DialogFrame(this, form.name, form.title, lang);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Q(Text(form.label, lang)), this);
    label->setObjectName("lblValue");
    layout->addWidget(label);
    // Just one of tone_ and text_ is created; the other stays null, and value() tells the two
    // forms apart by that.
    if (kind == Kind::RxTone || kind == Kind::TxTone) {
        tone_ = ToneBox(prefs, "cboTone", this);
        // This has to follow the filling of the list, which makes the first tone current. The
        // initial text need not be in the list, and being selected it gives way to the first key
        // typed.
        tone_->setEditText(initial);
        tone_->lineEdit()->selectAll();
        layout->addWidget(tone_);
    } else {
        text_ = new QLineEdit(initial, this);
        text_->setObjectName("txtValue");
        text_->selectAll();
        // A search takes the keys of a frequency, while an offset also needs a leading sign.
        new KeyRules(kind == Kind::Find ? Typing::Frequency : Typing::Signed, text_);
        layout->addWidget(text_);
    }
    AddButtons(this, layout, lang);
    FitTitle(this);
}

// For an editable box currentText() is the text in its edit field, so a typed tone is returned
// even if the list lacks it.
QString frmChannelValue::value() const {
    return tone_ ? tone_->currentText() : text_->text();
}

frmFillSeries::frmFillSeries(const ProgramState& prefs, const QString& start, int fits,
                             QWidget* parent)
    : QDialog(parent) {
    const Language lang = prefs.language();
    DialogFrame(this, "frmFillSeries", Word::EditFillSeries, lang);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    start_ = new QLineEdit(start, this);
    start_->setObjectName("txtStart");
    new KeyRules(Typing::Frequency, start_);
    step_ = new QLineEdit("12.5", this);
    step_->setObjectName("txtStep");
    new KeyRules(Typing::Signed, step_);
    count_ = new QSpinBox(this);
    count_->setObjectName("txtCount");
    // Any count up to a whole table, so a run that does not fit is refused with how many fit
    // rather than cut short without a word.
    count_->setRange(1, 128);
    // The count offered is what fits, but from 1 to 16: 5 stays 5, 128 becomes 16, and 0 becomes
    // 1, the least the box can hold.
    count_->setValue(std::clamp(fits, 1, 16));
    rxTone_ = ToneBox(prefs, "cboRxTone", this);
    txTone_ = ToneBox(prefs, "cboTxTone", this);
    power_ = ListBox(ChannelColumn::Power, lang, "cboPower", this);
    power_->setCurrentIndex(1);  // high, as a channel typed in gets
    bandwidth_ = ListBox(ChannelColumn::Bandwidth, lang, "cboBandwidth", this);
    // The rows follow the order in which the fields were created, which is also the order Tab goes
    // through them.
    form->addRow(Q(Text(Word::SeriesStart, lang)), start_);
    form->addRow(Q(Text(Word::SeriesStep, lang)), step_);
    form->addRow(Q(Text(Word::SeriesCount, lang)), count_);
    form->addRow(Q(Text(Word::EditRxTone, lang)), rxTone_);
    form->addRow(Q(Text(Word::EditTxTone, lang)), txTone_);
    form->addRow(Q(Text(Word::ColumnPower, lang)), power_);
    form->addRow(Q(Text(Word::ColumnBandwidth, lang)), bandwidth_);
    layout->addLayout(form);
    AddButtons(this, layout, lang);
    FitTitle(this);
    start_->selectAll();
}

// Start, step and tones are handed over as raw text, neither parsed nor checked here; only the
// count is already a number within its range.
SeriesRequest frmFillSeries::request() const {
    SeriesRequest r;
    r.start = start_->text().toStdString();
    r.step = step_->text().toStdString();
    r.count = count_->value();
    r.rxTone = rxTone_->currentText().toStdString();
    r.txTone = txTone_->currentText().toStdString();
    // Item 0 means low power here and wide bandwidth below, so both lines depend on the item order
    // ChannelListItems gives.
    r.power = power_->currentIndex() == 0 ? Power::Low : Power::High;
    r.bandwidth = bandwidth_->currentIndex() == 0 ? Bandwidth::Wide : Bandwidth::Narrow;
    return r;
}

}  // namespace velquor
