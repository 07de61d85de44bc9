// SPDX-License-Identifier: GPL-3.0-or-later
// Any text through the channel list import, as a user may pick any file as a CSV.
//
// Input: the first byte chooses the import (bit 0: merge) and the image it goes onto (the rest,
// modulo the number of images in csv_bases.h); the other bytes are the file.
//
// The same file is imported with and without merge, and both must agree with each other and with
// the base:
//   - an import gives an image or refusals, never both and never neither;
//   - reading the lines does not depend on merge: the same refusals and adjustments either way;
//   - only channel rows and the scan list change; without merge a channel the file does not list
//     is emptied and keeps its scan bit, with merge it stays as the base has it, and a listed
//     channel is the same either way (a line without a frequency empties it either way);
//   - every message reads in both languages, and the English text is not empty.
// The image imported (with or without merge, as the first byte says) must then be stable: its
// export (which warns of nothing, since every tone in it is one the layout carries) imported onto
// it again without merge gives back the very same image, with no refusal and no adjustment;
// unless no channel is left, when the export is a header line alone and refused as such.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "fuzz/csv_bases.h"
#include "image/channel_csv.h"
#include "image/channel_value.h"

namespace {

using namespace velquor;

[[noreturn]] void Violated(const char* what) {
    std::fprintf(stderr, "channel CSV property violated: %s\n", what);
    __builtin_trap();
}
#define EXPECT_THAT(condition, what)      \
    do {                                  \
        if (!(condition)) Violated(what); \
    } while (0)

void CheckMessages(const std::vector<ChannelCsvMessage>& messages) {
    for (const auto& m : messages) {
        const std::string english = ChannelCsvMessageText(m, Language::English);
        const std::string chinese = ChannelCsvMessageText(m, Language::Chinese);
        EXPECT_THAT(!english.empty() && !chinese.empty(), "a message with no text");
        EXPECT_THAT(m.line >= 0 && m.channel >= 0 && m.channel <= 128, "a message out of place");
        // Quoted values are cut to 40 characters (at most 4 bytes each, escaped at most 4).
        EXPECT_THAT(english.size() < 1200 && chinese.size() < 1200, "a message grows with the file");
    }
}

void CheckShape(const ChannelCsvImport& in) {
    EXPECT_THAT(in.image.has_value() == in.refusals.empty(), "neither or both image and refusals");
    CheckMessages(in.refusals);
    CheckMessages(in.adjustments);
    for (const auto& a : in.adjustments) {
        // Only a column the radio cannot keep, and the count of messages left out, speak of the
        // whole file.
        const bool wholeFile = a.kind == ChannelCsvMessage::Kind::IgnoredColumn ||
                               a.kind == ChannelCsvMessage::Kind::More;
        EXPECT_THAT(wholeFile || (a.line >= 2 && a.channel >= 1),
                    "an adjustment without its line and channel");
    }
}

bool SameRow(const MemoryImage& a, const MemoryImage& b, int row) {
    const auto x = a.row(row), y = b.row(row);
    return std::equal(x.begin(), x.end(), y.begin());
}

const MemoryImage& ImageOf(const ChannelCsvImport& in) { return *in.image; }

// A channel as the grid shows it: busy-lock patterns the radio does not know show as Off.
std::optional<velquor::Channel> Shown(std::optional<velquor::Channel> channel) {
    if (channel && channel->busyLock != velquor::BusyLockout::Carrier)
        channel->busyLock = velquor::BusyLockout::Off;
    return channel;
}

bool IsEmptyRow(const MemoryImage& image, int row) {
    const auto r = image.row(row);
    return std::all_of(r.begin(), r.end(), [](std::uint8_t b) { return b == velquor::Erased; });
}

// Reading the lines does not depend on merge; --strict takes the file exactly as written or not
// at all.
void CheckReading(std::string_view csv, const MemoryImage& base, const BandState& band,
                  const ChannelCsvImport& merged, const ChannelCsvImport& replaced) {
    CheckShape(merged);
    CheckShape(replaced);
    EXPECT_THAT(merged.refusals == replaced.refusals && merged.adjustments == replaced.adjustments,
                "merge changed how the lines were read");
    EXPECT_THAT(merged.emptied == 0, "merge emptied channels");
    EXPECT_THAT(merged.cleared == replaced.cleared, "merge cleared other channels");
    // --strict takes the file exactly as written or not at all.
    const ChannelCsvImport strict = ImportChannelsCsv(csv, base, band, false, true);
    EXPECT_THAT(strict.image.has_value() == (replaced.image && replaced.adjustments.empty()),
                "strict took a file with a value not as written, or refused one without");
    EXPECT_THAT(!strict.image || *strict.image == *replaced.image, "strict entered otherwise");
}

// Without merge, the count of channels emptied is that of channels in use the import erased.
void CheckEmptiedCount(const ChannelCsvImport& replaced, const MemoryImage& base) {
    int emptied = 0;
    for (int n = 0; n < rows::ChannelCount; ++n)
        emptied += IsEmptyRow(ImageOf(replaced), n) && !IsEmptyRow(base, n) && ReadChannel(base, n);
    EXPECT_THAT(replaced.emptied + replaced.cleared == emptied,
                "the count of emptied channels is wrong");
}

// Only channel rows and the scan list change; with merge an unlisted channel stays as it was and a
// listed one is the same as without.
void CheckMerge(const MemoryImage& kept, const MemoryImage& fresh, const MemoryImage& base) {
    for (int row = rows::ChannelCount; row < MemoryImage::Rows; ++row) {
        if (row == rows::ScanBitmap) continue;
        EXPECT_THAT(SameRow(kept, base, row) && SameRow(fresh, base, row),
                    "an import changed a row other than the channels and the scan list");
    }
    // An erased row without merge is a channel the file does not list, or one it lists without
    // a frequency, which merge empties too.
    for (int n = 0; n < rows::ChannelCount; ++n) {
        if (IsEmptyRow(fresh, n))
            EXPECT_THAT(SameRow(kept, base, n) || IsEmptyRow(kept, n),
                        "merge changed a channel the file does not list");
        else
            EXPECT_THAT(SameRow(kept, fresh, n), "merge entered a listed channel otherwise");
    }
    EXPECT_THAT(SameRow(kept, fresh, rows::ScanBitmap), "merge changed the scan list otherwise");
    for (int n = 0; n < rows::ChannelCount; ++n) {
        if (!IsEmptyRow(fresh, n)) continue;
        const auto bit = [n](const MemoryImage& image) {
            return image.at(rows::ScanBitmap, n / 8) >> (n % 8) & 1;
        };
        EXPECT_THAT(bit(fresh) == bit(base), "emptying a channel changed its scan bit");
    }
}

// The export of an imported image imports onto it again unchanged, and travels whole onto another
// table.
void CheckExportRoundTrip(const MemoryImage& imported, const MemoryImage& other) {
    const ChannelCsvExport exported = ExportChannelsCsv(imported);
    CheckMessages(exported.warnings);
    EXPECT_THAT(exported.warnings.empty(), "an imported tone the layout cannot write");
    const ChannelCsvImport again =
        ImportChannelsCsv(exported.csv, imported, BandOfImage(imported), false);
    CheckShape(again);
    // Lines without a frequency may leave no channel at all: the export is then a header line
    // alone, which an import refuses as listing no channel.
    bool anyChannel = false;
    for (int n = 0; n < rows::ChannelCount; ++n)
        anyChannel = anyChannel || ReadChannel(imported, n).has_value();
    if (!anyChannel) {
        EXPECT_THAT(again.refusals.size() == 1 &&
                        again.refusals[0].kind == ChannelCsvMessage::Kind::NoChannelListed,
                    "the export of an empty table is not refused as listing no channel");
        return;
    }
    EXPECT_THAT(again.refusals.empty(), "the export of an import is refused");
    EXPECT_THAT(again.adjustments.empty(), "the export of an import is adjusted");
    EXPECT_THAT(*again.image == imported, "the export of an import imports otherwise");
    // Its channels, busy locks included, travel whole onto any other table.
    const ChannelCsvImport elsewhere =
        ImportChannelsCsv(exported.csv, other, BandOfImage(imported), false);
    EXPECT_THAT(elsewhere.image.has_value(), "the export of an import is refused elsewhere");
    for (int n = 0; elsewhere.image && n < rows::ChannelCount; ++n)
        EXPECT_THAT(Shown(ReadChannel(*elsewhere.image, n)) == Shown(ReadChannel(imported, n)),
                    "a channel of an export read back elsewhere changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool merge = data[0] & 1;
    const auto& bases = fuzz_csv::Bases();
    const MemoryImage& base = bases[(data[0] >> 1) % bases.size()];
    const std::string_view csv(reinterpret_cast<const char*>(data) + 1, size - 1);
    const BandState band = BandOfImage(base);

    const ChannelCsvImport merged = ImportChannelsCsv(csv, base, band, true);
    const ChannelCsvImport replaced = ImportChannelsCsv(csv, base, band, false);
    CheckReading(csv, base, band, merged, replaced);
    if (!replaced.image) return 0;
    CheckEmptiedCount(replaced, base);
    const MemoryImage& kept = *merged.image;
    const MemoryImage& fresh = *replaced.image;
    CheckMerge(kept, fresh, base);
    const MemoryImage& other = bases[(data[0] >> 1) % bases.size() == 0 ? 1 % bases.size() : 0];
    CheckExportRoundTrip(merge ? kept : fresh, other);
    return 0;
}
