// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>

#include "image/program_state.h"

namespace velquor {

LoadedBand BandOfLoadedImage(const MemoryImage& image) {
    LoadedBand loaded;
    // The custom item's text is the window's to word; only the limits matter here.
    const DetectedBand detected =
        DetectBand(loaded.band, image, DisplayLocale{Language::English, '.'});
    if (detected.index == CustomBandIndex)
        loaded.custom = CustomBand{loaded.band.BandLow, loaded.band.BandHigh};
    return loaded;
}

std::vector<ByteRun> ChangedRuns(const MemoryImage& before, const MemoryImage& after) {
    std::vector<ByteRun> runs;
    const auto a = before.bytes(), b = after.bytes();
    int i = 0;
    while (i < MemoryImage::Size) {
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < MemoryImage::Size && a[i] != b[i]) ++i;
        runs.push_back(
            {start, {a.begin() + start, a.begin() + i}, {b.begin() + start, b.begin() + i}});
    }
    return runs;
}

// One step of the history: the runs of bytes a change replaced, and the band before and after it.
class Document::Step : public QUndoCommand {
public:
    Step(Document& document, const QString& label, std::vector<ByteRun> runs, BandState bandBefore,
         BandState bandAfter)
        : QUndoCommand(label),
          document_(document),
          runs_(std::move(runs)),
          bandBefore_(bandBefore),
          bandAfter_(bandAfter) {}

    void undo() override { document_.put(runs_, false, bandBefore_); }
    void redo() override {
        // The change is in place when the step is pushed; only a later redo puts it back.
        if (first_) {
            first_ = false;
            return;
        }
        document_.put(runs_, true, bandAfter_);
    }

private:
    Document& document_;
    std::vector<ByteRun> runs_;
    BandState bandBefore_, bandAfter_;
    bool first_ = true;
};

Document::Document(QObject* parent) : QObject(parent), history_(new QUndoStack(this)) {
    image_ = FreshImage();
    saved_ = image_;
}

Document::~Document() {
    // The history goes with the document and clears itself on the way; nobody may hear of that,
    // since whoever listens would ask a document that is no longer there.
    QObject::disconnect(history_, nullptr, nullptr, nullptr);
}

bool Document::isModified() const {
    return !saved_ || *saved_ != image_;
}

void Document::setLocked(bool locked) {
    locked_ = locked;
}

bool Document::edit(const QString& label, const ImageChange& change) {
    return editWithBand(label, [&](MemoryImage& image, BandState&) { change(image); });
}

bool Document::editWithBand(const QString& label, const ImageAndBandChange& change) {
    if (locked_) return false;
    MemoryImage image = image_;
    BandState band = band_;
    change(image, band);
    std::vector<ByteRun> runs = ChangedRuns(image_, image);
    const bool bandMoved = band != band_;
    if (runs.empty() && !bandMoved) return false;
    const BandState before = band_;
    image_ = image;
    band_ = band;
    history_->push(new Step(*this, label, std::move(runs), before, band));
    emit changed();
    return true;
}

bool Document::takeBack(const QString& label, const ImageCopy& copy) {
    return editWithBand(label, [&](MemoryImage& image, BandState& band) {
        image = copy.image;
        band = copy.band;
    });
}

void Document::put(const std::vector<ByteRun>& runs, bool after, const BandState& band) {
    auto bytes = image_.bytes();
    for (const ByteRun& run : runs) {
        const auto& source = after ? run.after : run.before;
        std::copy(source.begin(), source.end(), bytes.begin() + run.offset);
    }
    band_ = band;
    emit changed();
}

void Document::amend(const ImageChange& change) {
    const MemoryImage before = image_;
    change(image_);
    if (image_ != before) emit changed();
}

void Document::replace(const MemoryImage& image, const LoadedBand& band, Start start) {
    image_ = image;
    band_ = band.band;
    // A custom band found earlier stays on offer until another load finds one.
    if (band.custom) custom_ = band.custom;
    if (start == Start::Saved)
        saved_ = image_;
    else
        saved_.reset();
    history_->clear();
    emit replaced();
    emit changed();
}

void Document::markSaved(const std::string& path) {
    path_ = path;
    saved_ = image_;
    emit changed();
}

void Document::forgetPath() {
    path_.clear();
    emit changed();
}

}  // namespace velquor
