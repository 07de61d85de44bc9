// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document: the one owner of what the user edits, in plain C++. It holds the memory image,
// the band the image is edited in (and the custom band a load found), the data file it belongs to,
// the image as last saved, the lock, and the history of steps. Every change a front end makes is
// one operation below; each returns what it did as a value (a step, nothing, or refused and why,
// with every value the radio's rules took otherwise than given), and each is refused while the
// document is locked. Whoever shows the document hears of every change through its listener.
//
// The clean point is the image as last saved, not a place in the history: undoing by hand back to
// the saved bytes leaves nothing to save, whichever steps led there.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "document/document_history.h"
#include "document/edit_outcomes.h"
#include "image/band.h"
#include "image/catalogue.h"
#include "image/channel.h"
#include "image/channel_batch.h"
#include "image/channel_series.h"
#include "image/display_locale.h"
#include "image/memory_image.h"

namespace velquor {

// Limits a load found that match no band of the table: the band box shows them as its custom
// item, and choosing that item later brings them back.
struct CustomBand {
    double low = 0;
    double high = 0;
    bool operator==(const CustomBand&) const = default;
};

// The band box's state for an image as it was loaded: the band in force and the custom limits,
// if the image's limits match no table band.
struct LoadedBand {
    BandState band;
    std::optional<CustomBand> custom;
};

// The band an image read from a file or from a radio carries in row 130.
LoadedBand BandOfLoadedImage(const MemoryImage& image);

// What a window that edits a copy works on (the factory tuning window, the embedded message
// window): the image and the band as the document has them, in the language and number format in
// force. When it closes, the window's copy goes back to the document as one step of what changed.
struct ImageCopy {
    MemoryImage image;
    BandState band;
    Language lang = Language::English;
    char decimal = '.';

    Language language() const { return lang; }
    DisplayLocale locale() const { return {lang, decimal}; }
};

// True when the grid's cell of channel (0-based) and column takes an entry: an empty channel only
// its receive frequency, a transmit tone only with a transmit frequency, a tone only where the
// cell shows one, the number never.
bool CellTakesEntry(const MemoryImage& image, int channel, ChannelColumn column);

// The cell where an entry asked for at column of channel starts: an empty channel at its receive
// frequency, a transmit tone without a transmit frequency at the transmit frequency, any other
// cell where it is.
ChannelColumn EntryColumn(const MemoryImage& image, int channel, ChannelColumn column);

class ImageDocument {
public:
    enum class Event : std::uint8_t {
        Changed,      // the image, the band, the path, the modified state or the history
        Replaced,     // a new starting point (followed by Changed): views lay themselves out again
        LockChanged,  // the lock was turned on or off
    };
    using Listener = std::function<void(Event)>;

    // A fresh start: the default image in band 0, no file, nothing to save, an empty history.
    ImageDocument();

    // The one listener (the Qt adapter; a test); it must not change the document while it hears.
    void setListener(Listener listener) { listener_ = std::move(listener); }

    const MemoryImage& image() const { return image_; }
    const BandState& band() const { return band_; }
    const std::optional<CustomBand>& customBand() const { return custom_; }
    const DocumentHistory& history() const { return history_; }

    // The data file the image belongs to; empty while it has none (a fresh start, a read).
    const std::string& path() const { return path_; }
    bool hasPath() const { return !path_.empty(); }
    // True when the image differs from the file it was last loaded from or saved to, or when it
    // was read from a radio and not saved yet.
    bool isModified() const { return !saved_ || *saved_ != image_; }

    bool isLocked() const { return locked_; }
    void setLocked(bool locked);

    // New starting points ---------------------------------------------------------------------
    // Each replaces the image and band and clears the history; none is refused by the lock, which
    // keeps the user's edits out and not what the user opens or reads.

    enum class Start {
        Saved,    // as the file holds it (Open), or nothing worth saving yet (New, a band change)
        Unsaved,  // from a radio: a change until it is saved
    };
    // The path stays; see markSaved and forgetPath.
    void replace(const MemoryImage& image, const LoadedBand& band, Start start);
    // New: the channels erased; the settings, the band and the factory rows stay.
    void newFile();
    // The image of a data file opened from path.
    void loadFile(const MemoryImage& image, const std::string& path);
    // The image read from a radio: it belongs to no file, so a Save asks where to keep it.
    void loadRead(const MemoryImage& image);
    // A band chosen in the band box (0..3, or the custom item 4): its limits go into row 130 and
    // the channels of the old band are erased. The band in force already is Unchanged.
    EditOutcome changeBand(int index);

    // The image is as the file at path holds it now (after an Open or a Save).
    void markSaved(const std::string& path);
    // The image belongs to no file any more.
    void forgetPath();

    // The history -----------------------------------------------------------------------------

    EditOutcome undo();
    EditOutcome redo();

    // Channel cells (channel 0-based) ----------------------------------------------------------

    // A frequency or a tone entered as typed into the grid's cell: through the grid's rules (band
    // clamp with the range warning, raster, tone normalization, a new channel's defaults). A tone
    // text that is no number, or one that shows as the cell does already, changes nothing.
    CellEntry enterCell(int channel, ChannelColumn column, std::string_view text,
                        const DisplayLocale& locale);
    // Item 0 or 1 of a two-valued column's list. The item the cell shows already is no edit.
    CellEntry chooseListItem(int channel, ChannelColumn column, int item, Language language);

    // Chosen channels (0-based, ascending); count is the table's channels (128, or 16) ----------

    // Set for selected channels: one field for each chosen channel in use. notes: what asking the
    // value noted already; they lead the outcome's notes.
    ChannelEdit setFor(std::span<const int> channels, const ChannelFieldChoice& choice,
                       char decimal, std::vector<ChannelEditNote> notes = {});
    // The receive or transmit tone typed once for all of them, by the tone editor's rules.
    ChannelEdit setToneFor(std::span<const int> channels, bool rx, std::string_view text,
                           const DisplayLocale& locale);
    // The transmit frequency at an offset typed in MHz with a sign ("+5", "-0.6").
    ChannelEdit setTxOffsetFor(std::span<const int> channels, std::string_view text, char decimal);
    // Sort and close gaps act on the chosen channels, or on the whole table when none is chosen.
    ChannelEdit sortChannels(std::span<const int> chosen, int count);
    ChannelEdit closeGaps(std::span<const int> chosen, int count);
    // A series from channel first on; refused whole when it does not fit or cannot be read.
    ChannelEdit fillSeries(const SeriesRequest& request, int first, int count,
                           const DisplayLocale& locale);
    // The start a series from channel first proposes: its receive frequency, or the band's low end.
    std::string seriesStart(int first, char decimal) const;

    ChannelEdit deleteChannels(std::span<const int> chosen);
    // An empty channel at the first chosen one; those below move down.
    ChannelEdit insertEmptyChannel(std::span<const int> chosen, int count);
    // Each chosen channel one place up (delta -1) or down (+1).
    ChannelEdit moveChannels(std::span<const int> chosen, int delta, int count);
    // Clipboard text from channel first on, whole or nothing.
    PasteOutcome paste(std::string_view text, int first, int count, const DisplayLocale& locale);
    // The chosen channels as clipboard text.
    std::string copyChannels(std::span<const int> channels, const DisplayLocale& locale) const;

    // Channel lists ---------------------------------------------------------------------------

    // A CSV file's text as the channel table: all of it (merge false: channels it does not list
    // are emptied) or only the channels it lists. The parse is ImportChannelsCsv over this
    // document's image and band; a front end may run it elsewhere (a worker thread) and hand in
    // its result, worked out from the image and band the document has when it is handed in.
    CsvImportOutcome importCsv(std::string_view text, bool merge, bool strict = false);
    CsvImportOutcome importCsv(ChannelCsvImport imported);
    // A channel plan's CSV text, named name, placed from channel first on.
    PlanOutcome placePlan(std::string_view csv, std::string_view name, int first, int count);

    // Settings and the whole image ------------------------------------------------------------

    // Function setting i (0..12, panel order) set to item.
    EditOutcome chooseSetting(int setting, int item);
    // The model's channel count in row 130 (ModelK37, ModelT54).
    EditOutcome chooseModel(std::uint8_t model);
    // A copy for a hidden window, and the step that takes it back, named by word.
    ImageCopy copy(const DisplayLocale& locale) const {
        return {image_, band_, locale.language, locale.decimal};
    }
    EditOutcome takeBack(const ImageCopy& copy, Word name);
    // The marks a write to the radio puts into the image (channel count, write marker): a change
    // to save but no step (the radio has them already). Taken under the lock too, since the lock
    // does not stop a write. True when a byte changed.
    bool markWrite();

private:
    using Change = std::function<void(MemoryImage&, BandState&)>;
    // The change as one step named name: Locked, Unchanged (no byte nor the band moved) or Done.
    EditStatus commit(const StepName& name, const Change& change);
    EditStatus commitImage(const StepName& name, const std::function<void(MemoryImage&)>& change);
    ChannelEdit commitChannels(const StepName& name, std::span<const int> chosen,
                               const std::function<void(MemoryImage&)>& change);
    EditOutcome walk(const HistoryStep* step, bool forward);
    void notify(Event event) const;

    MemoryImage image_;
    BandState band_;
    std::optional<CustomBand> custom_;
    std::string path_;
    std::optional<MemoryImage> saved_;  // nothing: never saved since it came from a radio
    DocumentHistory history_;
    bool locked_ = false;
    Listener listener_;
};

}  // namespace velquor
