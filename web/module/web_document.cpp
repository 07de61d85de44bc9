// SPDX-License-Identifier: GPL-3.0-or-later
// The page's document: its state, the file, the grid, the history, the band and the settings.
#include "web/module/web_document.h"

#include <algorithm>

#include "document/channel_card_content.h"
#include "document/window_texts.h"
#include "files/data_file.h"
#include "image/band.h"
#include "image/channel_series.h"
#include "image/function_settings.h"
#include "image/radio_model.h"
#include "image/texts.h"
#include "image/tones.h"
#include "web/module/js_values.h"

namespace velquor::web {

namespace {
// The grid's column 1..8, or nothing for any other number.
std::optional<ChannelColumn> ColumnOf(int column) {
    // Column 0 holds the channel's number and is no ChannelColumn, so it is turned away like 9 or
    // -1. The test has to come before the cast, which checks nothing itself.
    if (column < 1 || column > ChannelTexts::Columns) return std::nullopt;
    // This relies on the enumeration's values being the grid's own column numbers; ColumnIndex is
    // the way back.
    return static_cast<ChannelColumn>(column);
}

// Adds the frequency fields to the { status } that OutcomeObject makes. message is set in both
// cases, so the page can show it without testing for undefined.
val CellObject(const CellEntry& entry, Language language) {
    val object = OutcomeObject(entry);
    object.set("outOfRange", entry.outOfRange);
    object.set("message", entry.outOfRange ? std::string(Text(Word::FrequencyOutOfRange, language))
                                           : std::string());
    return object;
}

}  // namespace

std::string WebDocument::language() const {
    return LanguageCode(language_);
}

void WebDocument::setLanguage(const std::string& code) {
    // Only the language kept beside the document changes. Texts the page already holds stay in the
    // old language until it asks for them again.
    language_ = LanguageOf(code);
}

void WebDocument::setDecimal(const std::string& sign) {
    // Whatever is not "," counts as ".", so decimal_ holds one of these two characters.
    decimal_ = sign == "," ? ',' : '.';
}

val WebDocument::chooseModel(int model) {
    // Each nonzero number means model 1 (7 and -1 alike), which keeps model_ at 0 or 1.
    const int chosen = model == 0 ? 0 : 1;
    // The document decides first. An Unchanged outcome still moves model_, because the image may
    // already hold the chosen model while the grid shows the other: open and loadRead leave model_
    // alone.
    const EditOutcome outcome = doc_.chooseModel(static_cast<std::uint8_t>(chosen));
    // The grid shows the model chosen unless the lock kept it out.
    if (outcome.status != EditStatus::Locked) model_ = chosen;
    return OutcomeObject(outcome);
}

int WebDocument::channelCount() const {
    // Follows the model the grid shows, not the image. isChannel, rowsText and findChannel all
    // take their upper bound from here.
    return ChannelsOfModel(static_cast<std::uint8_t>(model_));
}

void WebDocument::newFile() {
    // Replaces the document without asking; the page puts question("newFile") first if it wants an
    // answer. Language, decimal sign and shown model stay as they were.
    doc_.newFile();
}

val WebDocument::open(const val& bytes, const std::string& name) {
    const std::vector<std::uint8_t> file = BytesOf(bytes);
    val result = val::object();
    // As the window's Open: an empty file is passed over in silence, a file that is no data file
    // gets "Incorrect file type", and the document stays as it was.
    if (file.empty()) {
        result.set("ok", false);
        return result;
    }
    // The size is tested before parsing, so an oversized file never reaches the parser and is
    // reported like any other malformed one.
    const ParsedDataFile parsed = file.size() > MaxDataFileSize
                                      ? ParsedDataFile{OpenError::Malformed, {}}
                                      : ParseDataFile(file);
    if (parsed.error != OpenError::None) {
        // Both kinds of failure show the same text and differ in the box's title: Malformed gets
        // "Error", every other parse error the product's name.
        const bool expanded = parsed.error != OpenError::Malformed;
        const Message refusal{std::string(Text(Word::IncorrectFileType, language_)),
                              expanded ? std::string(ProductName) : std::string("Error"),
                              Buttons::Ok, Icon::Error, Answer::Ok};
        result.set("ok", false);
        result.set("message", MessageObject(refusal));
        return result;
    }
    doc_.loadFile(parsed.image, name);
    result.set("ok", true);
    return result;
}

val WebDocument::save(const std::string& name) {
    const ByteBuffer bytes = BuildDataFile(doc_.image());
    doc_.markSaved(name);
    return Bytes(bytes);
}

val WebDocument::fileBytes() const {
    // The built buffer lasts only to the end of this statement. That is enough, because Bytes
    // copies it into an array of JavaScript's own.
    return Bytes(BuildDataFile(doc_.image()));
}

val WebDocument::image() const {
    // The page gets a copy, so writing into the array does not change the document.
    return Bytes(doc_.image().bytes());
}

bool WebDocument::loadRead(const val& bytes) {
    const std::vector<std::uint8_t> data = BytesOf(bytes);
    // The copy below writes as many bytes as arrive into an image of fixed size, so a longer array
    // would run past its end and a shorter one would leave part of the image unfilled.
    if (data.size() != MemoryImage::Size) return false;
    MemoryImage image;
    std::copy(data.begin(), data.end(), image.bytes().begin());
    doc_.loadRead(image);
    return true;
}

val WebDocument::title() const {
    const MainTitle title = BuildMainTitle(doc_.band(), locale());
    val object = val::object();
    object.set("title", title.title);
    object.set("rangeText", title.rangeText);
    object.set("windowTitle", DocumentWindowTitle(doc_, locale()));
    return object;
}

val WebDocument::question(const std::string& kind) const {
    if (kind == "newFile") return MessageObject(NewFileQuestion(language_));
    if (kind == "saveChanges") return MessageObject(SaveChangesQuestion(language_));
    if (kind == "changeBand") return MessageObject(ChangeBandQuestion(language_));
    if (kind == "csvImport") return MessageObject(CsvImportQuestion(language_));
    // A kind not named above gives null, so the page must test for it before it opens a box.
    return val::null();
}

val WebDocument::headers() const {
    std::vector<std::string> texts;
    // Starts at column 0, unlike row(), which starts at 1. The header of column 3 is therefore
    // element 3 here, while its cell is element 2 of a row.
    for (int column = 0; column <= ChannelTexts::Columns; ++column)
        texts.emplace_back(ChannelColumnHeader(column, language_));
    return Strings(texts);
}

val WebDocument::row(int channel) const {
    // A channel beyond the shown model gives an empty array: with 16 channels, 15 is the last that
    // has texts.
    if (!isChannel(channel)) return val::array();
    const ChannelTexts texts = RenderChannel(ReadChannel(doc_.image(), channel), locale());
    std::vector<std::string> cells;
    for (int column = 1; column <= ChannelTexts::Columns; ++column)
        cells.push_back(texts.column(column));
    return Strings(cells);
}

std::string WebDocument::rowsText() const {
    std::string text;
    // Separators stand between items and never after the last. Sixteen channels make 15 newlines
    // and 7 tabs per line, so splitting on newlines yields exactly channelCount() rows.
    for (int channel = 0; channel < channelCount(); ++channel) {
        if (channel > 0) text += '\n';
        const ChannelTexts texts = RenderChannel(ReadChannel(doc_.image(), channel), locale());
        for (int column = 1; column <= ChannelTexts::Columns; ++column) {
            if (column > 1) text += '\t';
            text += texts.column(column);
        }
    }
    return text;
}

bool WebDocument::cellTakesEntry(int channel, int column) const {
    const auto c = ColumnOf(column);
    // The order matters: c must hold a column and the channel must exist before the image is
    // looked at.
    return c && isChannel(channel) && CellTakesEntry(doc_.image(), channel, *c);
}

int WebDocument::entryColumn(int channel, int column) const {
    const auto c = ColumnOf(column);
    // Outside the grid the column asked for comes back unchanged, so the page's cursor stays where
    // it was.
    if (!c || !isChannel(channel)) return column;
    return ColumnIndex(EntryColumn(doc_.image(), channel, *c));
}

val WebDocument::enterCell(int channel, int column, const std::string& text) {
    const auto c = ColumnOf(column);
    // The inner braces fill the outcome part of CellEntry and the other members keep their
    // defaults. The document is not touched.
    if (!c || !isChannel(channel)) return CellObject({{EditStatus::Refused}}, language_);
    return CellObject(doc_.enterCell(channel, *c, text, locale()), language_);
}

val WebDocument::listItems(int column) const {
    const auto c = ColumnOf(column);
    // The columns from Power on are the two-valued ones. Those before it have no pair of items and
    // give an empty array.
    if (!c || column < ColumnIndex(ChannelColumn::Power)) return val::array();
    const auto items = ChannelListItems(*c, language_);
    return Strings({std::string(items.first), std::string(items.second)});
}

val WebDocument::card(const std::string& isoDate) const {
    const std::string path = doc_.path();
    // Both separators count, so "dir\a.dat" and "dir/a.dat" give "a.dat". With no separator
    // find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole name.
    const std::string fileName = path.substr(path.find_last_of("/\\") + 1);
    const ChannelCardContent card =
        BuildChannelCard(doc_.image(), doc_.band(), fileName, isoDate, locale());
    // Pairs become two-element arrays instead of object keys, which keeps their order and would
    // keep a repeated label too.
    const auto pairs = [](const std::vector<std::pair<std::string, std::string>>& items) {
        val list = val::array();
        for (const auto& [first, second] : items) list.call<void>("push", Strings({first, second}));
        return list;
    };
    val object = val::object();
    object.set("title", card.title);
    object.set("facts", pairs(card.facts));
    object.set("channelsInUse", card.channelsInUse);
    object.set("headers", Strings({card.headers.begin(), card.headers.end()}));
    val channels = val::array();
    for (const auto& row : card.channels)
        channels.call<void>("push", Strings({row.begin(), row.end()}));
    object.set("channels", channels);
    object.set("settingsTitle", card.settingsTitle);
    object.set("settings", pairs(card.settings));
    return object;
}

val WebDocument::toneItems() const {
    return Strings(BuildToneList(locale()));
}

int WebDocument::findChannel(const std::string& query, int after) const {
    // Channel 0 is a valid find, so the page must compare the result with -1 and not test it for
    // truth.
    return FindChannel(doc_.image(), channelCount(), query, after).value_or(-1);
}

val WebDocument::chooseListItem(int channel, int column, int item) {
    const auto c = ColumnOf(column);
    // Column and item are checked here, before the dereference of c and before the document sees
    // the numbers: column 4, or item 2 in column 5, is refused.
    if (!c || column < ColumnIndex(ChannelColumn::Power) || !isChannel(channel) ||
        (item != 0 && item != 1))
        return CellObject({{EditStatus::Refused}}, language_);
    return CellObject(doc_.chooseListItem(channel, *c, item, language_), language_);
}

val WebDocument::undo() {
    return OutcomeObject(doc_.undo());
}

val WebDocument::redo() {
    return OutcomeObject(doc_.redo());
}

val WebDocument::history() const {
    const DocumentHistory& history = doc_.history();
    val object = val::object();
    object.set("canUndo", history.canUndo());
    object.set("canRedo", history.canRedo());
    // The texts are made in the language of this call, so the page has to ask again after a change
    // of language as well as after an edit.
    object.set("undoText", history.undoText(language_));
    object.set("redoText", history.redoText(language_));
    return object;
}

val WebDocument::band() const {
    std::vector<std::string> items;
    for (const BandEntry& entry : BandTable) items.emplace_back(entry.text);
    // The custom band goes after all table entries, so the positions of the fixed bands do not
    // depend on whether the file brought one.
    if (const auto& custom = doc_.customBand())
        items.push_back(CustomBandText(custom->low, custom->high, locale()));
    val object = val::object();
    object.set("items", Strings(items));
    object.set("index", static_cast<int>(doc_.band().ConfirmedBandIndex));
    return object;
}

val WebDocument::changeBand(int index) {
    // The custom index is accepted only while the document holds a custom band; otherwise it is
    // refused like any number outside the table.
    const bool known = (index >= 0 && index < static_cast<int>(BandTable.size())) ||
                       (index == CustomBandIndex && doc_.customBand());
    if (!known) return OutcomeObject({EditStatus::Refused});
    return OutcomeObject(doc_.changeBand(index));
}

val WebDocument::settings() const {
    const auto shown = ShownFunctionItems(doc_.image(), locale());
    val all = val::array();
    for (int i = 0; i < FunctionSettingCount; ++i) {
        const std::vector<std::string> items = FunctionSettingItems(i, locale());
        // The current choice is found by comparing texts, so shown and items must be built with
        // the same locale. A text equal to the third item gives 2; one that is not in the list
        // gives -1.
        const auto at = std::find(items.begin(), items.end(), shown[i]);
        val setting = val::object();
        setting.set("label", FunctionSettingLabel(i, language_));
        setting.set("items", Strings(items));
        setting.set("item", at == items.end() ? -1 : static_cast<int>(at - items.begin()));
        all.call<void>("push", setting);
    }
    return all;
}

val WebDocument::chooseSetting(int setting, int item) {
    // The setting's range is tested first because the last test passes it to FunctionSettingItems.
    // The upper bound for item differs from setting to setting.
    if (setting < 0 || setting >= FunctionSettingCount || item < 0 ||
        item >= static_cast<int>(FunctionSettingItems(setting, locale()).size()))
        return OutcomeObject({EditStatus::Refused});
    return OutcomeObject(doc_.chooseSetting(setting, item));
}

}  // namespace velquor::web
