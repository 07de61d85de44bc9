// SPDX-License-Identifier: GPL-3.0-or-later
// The document's operations that take a channel list from outside: a CSV file imported, a channel
// plan placed. Both go through the CSV import's rules and take only the channel rows and the scan
// bitmap from what those rules made; the settings, tuning and messages stay.

#include "document/image_document.h"
#include "image/channel_rows.h"

namespace velquor {

namespace {
// The channels and the scan bitmap of made, into image.
void TakeChannelRows(MemoryImage& image, const MemoryImage& made) {
    RestoreRows(image, CopyRows(made, rows::FirstChannel, rows::ScanBitmap));
}

bool SameChannel(const MemoryImage& a, const MemoryImage& b, int n) {
    for (int c = 0; c < MemoryImage::RowBytes; ++c)
        if (a.at(n, c) != b.at(n, c)) return false;
    return ScanBit(a, n) == ScanBit(b, n);
}
}  // namespace

CsvImportOutcome ImageDocument::importCsv(std::string_view text, bool merge, bool strict) {
    if (locked_) {
        CsvImportOutcome outcome;
        outcome.status = EditStatus::Locked;
        return outcome;
    }
    return importCsv(ImportChannelsCsv(text, image_, band_, merge, strict));
}

CsvImportOutcome ImageDocument::importCsv(ChannelCsvImport imported) {
    CsvImportOutcome outcome;
    outcome.import = std::move(imported);
    if (locked_) {
        outcome.status = EditStatus::Locked;
    } else if (!outcome.import.image) {
        outcome.status = EditStatus::Refused;
    } else {
        outcome.status = commitImage(NameOf(Word::MenuFileImportCsv), [&](MemoryImage& image) {
            TakeChannelRows(image, *outcome.import.image);
        });
    }
    return outcome;
}

PlanOutcome ImageDocument::placePlan(std::string_view csv, std::string_view name, int first,
                                     int count) {
    PlanOutcome outcome;
    if (locked_) {
        outcome.status = EditStatus::Locked;
        return outcome;
    }
    outcome.placement = PlaceChannelPlan(csv, image_, band_, first, count);
    if (!outcome.placement.image) {
        outcome.status = EditStatus::Refused;
        return outcome;
    }
    const MemoryImage before = image_;
    const StepName step = NameOf([name = std::string(name)](Language language) {
        return Fill(Word::PlanStep, language, name);
    });
    outcome.status = commitImage(
        step, [&](MemoryImage& image) { TakeChannelRows(image, *outcome.placement.image); });
    // What became of the channels in use before: replaced by one of the plan's, or emptied by a
    // place of its run that the plan leaves out.
    for (int n = 0; n < rows::ChannelCount; ++n) {
        if (!ChannelInUse(before, n) || SameChannel(before, image_, n)) continue;
        ++(ChannelInUse(image_, n) ? outcome.replaced : outcome.emptied);
    }
    return outcome;
}

}  // namespace velquor
