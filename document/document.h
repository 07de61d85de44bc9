// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document: the one owner of what the user edits. It holds the memory image, the band the
// image is edited in, the data file it belongs to, the image as last saved (to tell whether
// there is anything to save) and the undo history. Windows and the command line read it and
// change it only through edit(), replace() and the few calls below; each change is announced by
// changed(), so every view refreshes from the same source.
//
// An undo step keeps only the bytes its change touched (and the band when the change moved it),
// so undoing one edit never puts back bytes that another change wrote since.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/band.h"
#include "image/display_locale.h"
#include "image/memory_image.h"

class QUndoStack;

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

// A run of bytes one change replaced: where, what was there, what is there now.
struct ByteRun {
    int offset = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
};

// The bytes that differ between two images, as runs.
std::vector<ByteRun> ChangedRuns(const MemoryImage& before, const MemoryImage& after);

// What a window that edits a copy works on (the factory tuning window, the embedded message
// window): the image and the band as the document has them, in the language and number format in
// force. When it closes, the window's copy goes back to the document as one edit of what changed.
struct ImageCopy {
    MemoryImage image;
    BandState band;
    Language lang = Language::English;
    char decimal = '.';

    Language language() const { return lang; }
    DisplayLocale locale() const { return {lang, decimal}; }
};

class Document : public QObject {
    Q_OBJECT
public:
    using ImageChange = std::function<void(MemoryImage&)>;
    using ImageAndBandChange = std::function<void(MemoryImage&, BandState&)>;

    // A fresh start: the default image in band 0, no file, nothing to save.
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    const MemoryImage& image() const { return image_; }
    const BandState& band() const { return band_; }
    const std::optional<CustomBand>& customBand() const { return custom_; }

    // The data file the image belongs to; empty while it has none (a fresh start, a read).
    const std::string& path() const { return path_; }
    bool hasPath() const { return !path_.empty(); }

    // True when the image differs from the file it was last loaded from or saved to, or when it
    // was read from a radio and not saved yet.
    bool isModified() const;

    QUndoStack& history() const { return *history_; }

    // While locked (Settings > Lock), no edit is taken; the window keeps undo and redo quiet too.
    bool isLocked() const { return locked_; }
    void setLocked(bool locked);

    // Applies change as one undo step named label. False, and nothing recorded, when no byte
    // changed or the document is locked.
    bool edit(const QString& label, const ImageChange& change);
    // The same for a change that also moves the band (the tuning window's limits).
    bool editWithBand(const QString& label, const ImageAndBandChange& change);

    // A copy for a window that edits the image on its own, and the edit that takes it back (one
    // step named label; nothing when the window changed nothing).
    ImageCopy copy(const DisplayLocale& locale) const {
        return {image_, band_, locale.language, locale.decimal};
    }
    bool takeBack(const QString& label, const ImageCopy& copy);

    // Bytes a write to the radio marks in the image: a change to save, but no step of the
    // history (the radio has them already; undoing them would mean nothing).
    void amend(const ImageChange& change);

    // How a new starting point stands towards the disk.
    enum class Start {
        Saved,    // as the file holds it (Open), or nothing worth saving yet (New, a band change)
        Unsaved,  // from a radio: a change until it is saved
    };
    // A new starting point (New, Open, a read from the radio, a confirmed band change): the image
    // and band are replaced and the history is cleared. The path stays; see markSaved and
    // forgetPath.
    void replace(const MemoryImage& image, const LoadedBand& band, Start start);

    // The image is as the file at path holds it now (after an Open or a Save).
    void markSaved(const std::string& path);
    // The image belongs to no file any more (a read from the radio): a Save asks where to go.
    void forgetPath();

signals:
    // The image, the band, the path or the modified state changed, by any of the calls above or
    // by an undo or redo.
    void changed();
    // A new starting point replaced everything: views lay themselves out again.
    void replaced();

private:
    class Step;
    friend class Step;
    void put(const std::vector<ByteRun>& runs, bool after, const BandState& band);

    MemoryImage image_;
    BandState band_;
    std::optional<CustomBand> custom_;
    std::string path_;
    std::optional<MemoryImage> saved_;  // nothing: never saved since it came from a radio
    QUndoStack* history_;
    bool locked_ = false;
};

}  // namespace velquor
