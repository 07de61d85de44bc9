// SPDX-License-Identifier: GPL-3.0-or-later
// The document's core: new starting points, the lock, the history, and the operations on the
// image as a whole (band, settings, model, a hidden window's copy, the write marker).

#include "document/image_document.h"

#include "image/function_settings.h"
#include "image/program_state.h"
#include "image/radio_model.h"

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

ImageDocument::ImageDocument() : image_(FreshImage()), saved_(image_) {}

void ImageDocument::notify(Event event) const {
    if (listener_) listener_(event);
}

void ImageDocument::setLocked(bool locked) {
    if (locked == locked_) return;
    locked_ = locked;
    notify(Event::LockChanged);
}

// New starting points -------------------------------------------------------------------------

void ImageDocument::replace(const MemoryImage& image, const LoadedBand& band, Start start) {
    image_ = image;
    band_ = band.band;
    // A custom band found earlier stays on offer until another load finds one.
    if (band.custom) custom_ = band.custom;
    if (start == Start::Saved)
        saved_ = image_;
    else
        saved_.reset();
    history_.clear();
    notify(Event::Replaced);
    notify(Event::Changed);
}

void ImageDocument::newFile() {
    MemoryImage image = image_;
    ClearChannels(image);
    replace(image, {band_, std::nullopt}, Start::Saved);
}

void ImageDocument::loadFile(const MemoryImage& image, const std::string& path) {
    replace(image, BandOfLoadedImage(image), Start::Saved);
    markSaved(path);
}

void ImageDocument::loadRead(const MemoryImage& image) {
    // The image is the radio's now: earlier edits cannot be taken back into it, and a Save asks
    // where to keep it instead of writing over the file that was open before.
    replace(image, BandOfLoadedImage(image), Start::Unsaved);
    forgetPath();
}

EditOutcome ImageDocument::changeBand(int index) {
    if (index < 0 || index > CustomBandIndex) return {EditStatus::Refused};
    if (index == band_.ConfirmedBandIndex) return {EditStatus::Unchanged};
    if (locked_) return {EditStatus::Locked};
    BandState band = band_;
    band.BandIndex = static_cast<std::uint8_t>(index);
    // The custom item stands for the limits the last load found.
    if (index == CustomBandIndex && custom_) band.setLimits(custom_->low, custom_->high);
    MemoryImage image = image_;
    ApplyBand(band, image);
    // Nothing of the old band can be undone into the new one: its channels go, and the history
    // starts again here.
    ClearChannels(image);
    band.ConfirmedBandIndex = band.BandIndex;
    replace(image, {band, std::nullopt}, Start::Saved);
    return {EditStatus::Done};
}

void ImageDocument::markSaved(const std::string& path) {
    path_ = path;
    saved_ = image_;
    notify(Event::Changed);
}

void ImageDocument::forgetPath() {
    path_.clear();
    notify(Event::Changed);
}

// The history ---------------------------------------------------------------------------------

EditStatus ImageDocument::commit(const StepName& name, const Change& change) {
    if (locked_) return EditStatus::Locked;
    MemoryImage image = image_;
    BandState band = band_;
    change(image, band);
    std::vector<ByteRun> runs = ChangedRuns(image_, image);
    if (runs.empty() && band == band_) return EditStatus::Unchanged;
    history_.push({name, std::move(runs), band_, band});
    image_ = image;
    band_ = band;
    notify(Event::Changed);
    return EditStatus::Done;
}

EditStatus ImageDocument::commitImage(const StepName& name,
                                      const std::function<void(MemoryImage&)>& change) {
    return commit(name, [&](MemoryImage& image, BandState&) { change(image); });
}

EditOutcome ImageDocument::walk(const HistoryStep* step, bool forward) {
    if (!step) return {EditStatus::Unchanged};
    PutRuns(image_, step->runs, forward);
    band_ = forward ? step->bandAfter : step->bandBefore;
    notify(Event::Changed);
    return {EditStatus::Done};
}

EditOutcome ImageDocument::undo() {
    if (locked_) return {EditStatus::Locked};
    return walk(history_.stepBack(), false);
}

EditOutcome ImageDocument::redo() {
    if (locked_) return {EditStatus::Locked};
    return walk(history_.stepForward(), true);
}

// The image as a whole ------------------------------------------------------------------------

EditOutcome ImageDocument::chooseSetting(int setting, int item) {
    if (setting < 0 || setting >= static_cast<int>(FunctionSettingWords.size()))
        return {EditStatus::Refused};
    const StepName name =
        NameOf([setting](Language language) { return FunctionSettingLabel(setting, language); });
    return {commitImage(name, [&](MemoryImage& image) {
        WriteFunctionBytes(image, StoreFunctionChoice(ReadFunctionBytes(image), setting, item));
    })};
}

EditOutcome ImageDocument::chooseModel(std::uint8_t model) {
    return {commitImage(NameOf(Word::Model),
                        [&](MemoryImage& image) { StoreChannelCount(image, model); })};
}

EditOutcome ImageDocument::takeBack(const ImageCopy& copy, Word name) {
    return {commit(NameOf(name), [&](MemoryImage& image, BandState& band) {
        image = copy.image;
        band = copy.band;
    })};
}

bool ImageDocument::markWrite() {
    const MemoryImage before = image_;
    PrepareImageForWrite(image_);
    if (image_ == before) return false;
    notify(Event::Changed);
    return true;
}

}  // namespace velquor
