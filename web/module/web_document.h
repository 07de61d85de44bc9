// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document as a page sees it: the plain ImageDocument with the window's state beside it (the
// language, the decimal sign, the model the grid shows, the file's name), every operation taking
// and giving plain JavaScript values. Channels are 0-based, grid columns 1..8 (the channel's
// number is column 0), languages "en" and "zh". Every text comes from the catalogue in the
// language chosen.

#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

#include "document/image_document.h"

namespace velquor::web {

using emscripten::val;

class WebDocument {
public:
    WebDocument() = default;

    // The window's state ----------------------------------------------------------------------
    std::string language() const;
    void setLanguage(const std::string& code);
    std::string decimal() const { return std::string(1, decimal_); }
    // "." or "," for the numbers the user types and reads.
    void setDecimal(const std::string& sign);
    // 0: K37 (128 channels), 1: T54 (16): how many channels the grid shows; stored in the image.
    int model() const { return model_; }
    val chooseModel(int model);
    int channelCount() const;

    // The file ----------------------------------------------------------------------------------
    void newFile();
    // A data file's bytes: { ok: true } or { ok: false, message } with the window's message box.
    val open(const val& bytes, const std::string& name);
    // The data file's bytes; the document counts as saved under name.
    val save(const std::string& name);
    // The data file's bytes, the document left as it is: a page writes them and then calls
    // markSaved, so that a write that fails leaves the changes counted as not saved.
    val fileBytes() const;
    void markSaved(const std::string& name) { doc_.markSaved(name); }
    std::string name() const { return doc_.path(); }
    bool modified() const { return doc_.isModified(); }
    // { title, rangeText, windowTitle }: the window's caption for the band, its status bar's
    // range, and the whole title with the file's name and the mark of changes not saved.
    val title() const;
    // The question asked before the document is replaced: "newFile", "saveChanges",
    // "changeBand" or "csvImport" (a message box as ask() gives it); null for another kind.
    val question(const std::string& kind) const;

    // The grid ---------------------------------------------------------------------------------
    val headers() const;
    // The eight texts of a channel (columns 1..8).
    val row(int channel) const;
    // Every channel's eight texts in one string, cells separated by tabs and channels by newlines
    // (no text of a cell holds either): the grid's repaint takes all 1152 in one crossing
    // instead of one for each.
    std::string rowsText() const;
    bool cellTakesEntry(int channel, int column) const;
    int entryColumn(int channel, int column) const;
    // { status, outOfRange, message }: message is "Frequency is out of range" when clamped.
    val enterCell(int channel, int column, const std::string& text);
    // The two items of a two-valued column (5..8), item 0 first.
    val listItems(int column) const;
    // The tone list of the tone columns' editors: None, the CTCSS tones, the DCS codes.
    val toneItems() const;
    // The next channel after `after` (-1: from the top, going round) whose Rx or Tx frequency as
    // the grid shows it holds the query; -1 for none.
    int findChannel(const std::string& query, int after) const;
    val chooseListItem(int channel, int column, int item);

    // The history and the lock -----------------------------------------------------------------
    val undo();
    val redo();
    // { canUndo, canRedo, undoText, redoText }: the Edit menu's items.
    val history() const;
    bool locked() const { return doc_.isLocked(); }
    void setLocked(bool locked) { doc_.setLocked(locked); }

    // The band and the function settings --------------------------------------------------------
    // { items: [...], index }: the band box, with the custom item when the file brought one.
    val band() const;
    val changeBand(int index);
    // [{ label, items, item }] in panel order.
    val settings() const;
    val chooseSetting(int setting, int item);

    // Channel lists (web_document_lists.cpp) -----------------------------------------------------
    // { text, fits }: what the plans menu shows for a plan's CSV text with the band in force.
    val describePlan(const std::string& csv, const std::string& name) const;
    val placePlan(const std::string& csv, const std::string& name, int first);
    // input: the file's text, or its bytes as read (a Uint8Array), so that a file in another
    // encoding than UTF-8 reaches the import's own rules as it is.
    val importCsv(const val& input, bool merge);
    val exportCsv() const;
    val paste(const std::string& text, int first);
    std::string copy(const val& channels) const;

    // Commands over chosen channels (web_document_commands.cpp) ----------------------------------
    // field: "power", "busyLock", "bandwidth", "scanAdd" with item 0 or 1, "txAsRx", "noTx".
    val setFor(const val& channels, const std::string& field, int item);
    val setToneFor(const val& channels, bool rx, const std::string& text);
    val setTxOffsetFor(const val& channels, const std::string& text);
    val sortChannels(const val& chosen);
    val closeGaps(const val& chosen);
    // request: { start, step, count, rxTone, txTone, power: "low"|"high", bandwidth:
    // "wide"|"narrow" }.
    val fillSeries(const val& request, int first);
    std::string seriesStart(int first) const;
    val deleteChannels(const val& chosen);
    val insertEmptyChannel(const val& chosen);
    val moveChannels(const val& chosen, int delta);

    // The radio ---------------------------------------------------------------------------------
    // The channel card's content for the day given (YYYY-MM-DD): { title, facts: [[label, value]],
    // channelsInUse, headers, channels: [[number, texts...]], settingsTitle, settings: [[label,
    // item]] }.
    val card(const std::string& isoDate) const;

    // The 8192 bytes of the memory image.
    val image() const;
    // The image a completed read brought (CloneRun's result.image): a new starting point that
    // belongs to no file. False for anything but 8192 bytes.
    bool loadRead(const val& bytes);
    // The marks a write puts into the image before it starts; true when a byte changed.
    bool markWrite() { return doc_.markWrite(); }

    // The document itself, for the module's own use.
    const ImageDocument& document() const { return doc_; }
    DisplayLocale locale() const { return {language_, decimal_}; }

private:
    // The channels a page chose, ascending and each once, as the document's commands take them;
    // nothing when one of them is no channel of the grid (the command is then refused).
    std::optional<std::vector<int>> chosen(const val& channels) const;
    bool isChannel(int channel) const { return channel >= 0 && channel < channelCount(); }

    Language lang() const { return language_; }

    ImageDocument doc_;
    Language language_ = Language::English;
    char decimal_ = '.';
    int model_ = 0;
};

}  // namespace velquor::web
