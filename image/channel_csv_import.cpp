// SPDX-License-Identifier: GPL-3.0-or-later
// The import's steps: the file's text and dialect, its header line, then line by line each
// channel; and the same for lines of the layout pasted into the grid.
#include <algorithm>
#include <array>
#include <initializer_list>

#include "image/catalogue.h"
#include "image/channel.h"
#include "image/channel_csv.h"
#include "image/channel_csv_read.h"
#include "image/channel_value.h"

namespace velquor {
namespace {

using namespace csv;

// The text of a file as the import reads it: decoded, its dialect found, and split a record at a
// time. Holds the converted text of a UTF-16 file, so it stays where it is made.
class Reading {
public:
    Reading(std::string_view bytes, std::vector<Message>& refusals) {
        const auto text = DecodeCsvText(bytes, converted_);
        if (!text) {
            refusals.push_back({.kind = MessageKind::NotDecoded});
            return;
        }
        text_ = *text;
        dialect_ = DetectDialect(text_);
        splitter_.emplace(text_, dialect_.separator, 1 + dialect_.skippedLines);
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

    bool ok() const { return splitter_.has_value(); }
    RecordSplitter& splitter() { return *splitter_; }
    const CsvDialect& dialect() const { return dialect_; }
    std::size_t size() const { return text_.size(); }

private:
    std::string converted_;
    std::string_view text_;
    CsvDialect dialect_;
    std::optional<RecordSplitter> splitter_;
};

// The header line, the first that is not blank: the columns it names in any case, each at its
// first place. Nothing, with the reasons, when it names a column of the layout twice or lacks a
// required one.
std::optional<Header> ReadHeader(RecordSplitter& splitter, std::vector<Message>& refusals,
                                 std::initializer_list<std::string_view> required) {
    Header header;
    std::vector<std::size_t> repeated;  // each slot named again, once, in header order
    RecordSplitter::Step step;
    do {
        header.named.fill(false);
        header.kept.clear();
        repeated.clear();
        step = splitter.next([&](std::size_t field, std::string_view name) {
            const std::size_t slot = SlotOfHeaderName(name);
            if (slot == kNoSlot) return;
            if (!header.named[slot]) {
                header.named[slot] = true;
                header.kept.emplace_back(field, slot);
            } else if (std::find(repeated.begin(), repeated.end(), slot) == repeated.end()) {
                repeated.push_back(slot);
            }
        });
    } while (step == RecordSplitter::Step::Record && splitter.blank());
    if (step != RecordSplitter::Step::Record) {
        if (step == RecordSplitter::Step::End)
            refusals.push_back({.kind = MessageKind::NoHeaderLine});
        else
            refusals.push_back({.kind = MessageKind::QuoteNotClosed, .line = splitter.line()});
        return std::nullopt;
    }
    header.line = splitter.line();
    header.fields = splitter.fields();
    const auto nameOf = [](std::size_t slot) {
        return std::string(slot < kColumns.size() ? kColumns[slot] : kBusyLockColumn);
    };
    for (const std::size_t slot : repeated)
        refusals.push_back(
            {.kind = MessageKind::ColumnRepeated, .line = header.line, .column = nameOf(slot)});
    for (std::string_view column : required) {
        if (!header.named[SlotOf(column)])
            refusals.push_back({.kind = MessageKind::NoColumn, .column = std::string(column)});
    }
    if (!refusals.empty()) return std::nullopt;
    return header;
}

// Calls read(line) for each line after the header that is not blank, and follows the reading in
// progress. False, with that alone said, when a quoted field is not closed: nothing after it can
// be told apart.
template <typename Read>
bool ForEachLine(Reading& reading, const Header& header, std::vector<Message>& refusals,
                 std::vector<Message>& adjustments, ChannelCsvProgress* progress, Read&& read) {
    Line line;
    for (;;) {
        const LineStep step = ReadLine(reading.splitter(), header, line);
        if (progress) progress->done.store(reading.splitter().done(), std::memory_order_relaxed);
        switch (step) {
            case LineStep::End:
                return true;
            case LineStep::QuoteNotClosed:
                refusals.clear();
                adjustments.clear();
                refusals.push_back({.kind = MessageKind::QuoteNotClosed, .line = line.line});
                return false;
            case LineStep::Blank:
                break;
            case LineStep::Line:
                read(line);
                break;
        }
    }
}

// A line with something in a field past the header's has values no column names; in a
// ','-separated file most likely a decimal comma ("446,1") cut a number in two.
bool RefuseExtraFields(LineReader& reader, const Line& line, const Header& header,
                       const CsvDialect& dialect) {
    if (!line.extra) return false;
    reader.refuse({.kind = dialect.separator == ',' ? MessageKind::MoreFieldsComma
                                                    : MessageKind::MoreFields,
                   .count = static_cast<int>(line.fields),
                   .total = static_cast<int>(header.fields)});
    return true;
}

// The channel a line's Location names (1..128), listed on no earlier line.
std::optional<int> ReadLocation(LineReader& reader, std::array<int, kChannels>& listedOn) {
    const std::string_view locationText = reader.field("Location");
    // Leading zeros ("007") are the same channel; the number itself is at most three digits.
    std::string_view number = locationText;
    while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
    const bool digits =
        !number.empty() && number.size() <= 3 &&
        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int location = digits ? std::stoi(std::string(number)) : 0;
    if (location < 1 || location > kChannels) {
        reader.refuse(
            {.kind = MessageKind::LocationNotChannel, .given = std::string(locationText)});
        return std::nullopt;
    }
    if (listedOn[location - 1]) {
        reader.refuse({.kind = MessageKind::LocationRepeated,
                       .channel = location,
                       .earlierLine = listedOn[location - 1]});
        return std::nullopt;
    }
    listedOn[location - 1] = reader.line();
    return location;
}

// Without merge, every channel the file does not list is emptied; the count of those that were
// in use is what the user is told.
int EraseUnlisted(MemoryImage& image, const std::array<int, kChannels>& listedOn) {
    int emptied = 0;
    for (int n = 0; n < kChannels; ++n) {
        if (listedOn[n]) continue;
        if (ReadChannel(image, n)) ++emptied;
        EraseChannel(image, n);
    }
    return emptied;
}

}  // namespace

ChannelCsvImport ImportChannelsCsv(std::string_view csv, const MemoryImage& base,
                                   const BandState& band, bool merge, bool strict,
                                   ChannelCsvProgress* progress) {
    ChannelCsvImport out;
    Reading reading(csv, out.refusals);
    if (!reading.ok()) return out;
    if (progress) progress->total.store(reading.size());
    const auto header = ReadHeader(reading.splitter(), out.refusals, {"Location", "Frequency"});
    if (!header) return out;

    MemoryImage image = base;
    std::array<int, kChannels> listedOn{};  // the line that gave each channel, 0 for none
    IgnoredColumns ignored;
    int lines = 0;
    const bool read = ForEachLine(
        reading, *header, out.refusals, out.adjustments, progress, [&](const Line& line) {
            ++lines;
            LineReader reader(line, *header, out.refusals, out.adjustments);
            reader.setDecimalComma(reading.dialect().decimalComma);
            if (RefuseExtraFields(reader, line, *header, reading.dialect())) return;
            const auto location = ReadLocation(reader, listedOn);
            if (!location) return;
            ignored.count(line, *header);
            if (reader.field("Frequency").empty()) {
                // A channel listed without a frequency is an empty channel, as in the grid.
                if (ReadChannel(base, *location - 1)) ++out.cleared;
                EraseChannel(image, *location - 1);
                return;
            }
            const auto channel = ReadChannelLine(reader, *location, base, band);
            if (channel) StoreChannel(image, *location - 1, *channel);
        });
    if (!read) return out;
    // A header and nothing else would empty the whole table without a word.
    if (lines == 0) out.refusals.push_back({.kind = MessageKind::NoChannelListed});
    ignored.report(out.adjustments);
    // With strict, a value not taken as written stops the import like one that cannot be read.
    if (strict && out.refusals.empty()) out.refusals = std::move(out.adjustments);
    if (!out.refusals.empty()) {
        out.adjustments.clear();
        out.cleared = 0;
        return out;
    }
    if (!merge) out.emptied = EraseUnlisted(image, listedOn);
    out.image = std::move(image);
    return out;
}

ChannelCsvRows ReadChannelCsvRows(std::string_view text, const MemoryImage& base, int first,
                                  int count, const BandState& band) {
    ChannelCsvRows out;
    Reading reading(text, out.refusals);
    if (!reading.ok()) return out;
    const auto header = ReadHeader(reading.splitter(), out.refusals, {"Frequency"});
    if (!header) return out;
    IgnoredColumns ignored;
    int lines = 0;
    const bool read = ForEachLine(
        reading, *header, out.refusals, out.adjustments, nullptr, [&](const Line& line) {
            // Lines past the last channel are only counted: the paste is refused whole.
            const int channel = first + ++lines;
            if (channel > count) return;
            LineReader reader(line, *header, out.refusals, out.adjustments);
            reader.setDecimalComma(reading.dialect().decimalComma);
            if (RefuseExtraFields(reader, line, *header, reading.dialect())) return;
            ignored.count(line, *header);
            // The channel the line lands on, whatever its Location says; empty without a frequency.
            if (reader.field("Frequency").empty()) {
                out.channels.emplace_back();
                return;
            }
            if (auto entered = ReadChannelLine(reader, channel, base, band))
                out.channels.emplace_back(std::move(*entered));
        });
    out.overflow = read ? std::max(0, first + lines - count) : 0;
    ignored.report(out.adjustments);
    // A header line alone pastes nothing, as an empty clipboard does.
    if (!out.refusals.empty() || out.overflow > 0) {
        out.channels.clear();
        out.adjustments.clear();
    }
    if (out.overflow > 0) out.refusals.clear();
    return out;
}

bool IsChannelCsvHeader(std::string_view text) {
    std::string converted;
    const auto decoded = DecodeCsvText(text.substr(0, text.find_first_of("\r\n")), converted);
    if (!decoded) return false;
    std::string_view line = *decoded;
    const CsvDialect dialect = DetectDialect(line);
    RecordSplitter splitter(line, dialect.separator, 1);
    bool frequency = false;
    const auto step = splitter.next([&frequency](std::size_t, std::string_view field) {
        frequency = frequency || EqualsNoCase(Trim(field), "Frequency");
    });
    return step == RecordSplitter::Step::Record && frequency;
}

std::string ChannelCsvTooLargeText(std::string_view file, Language language) {
    return Fill(Word::CsvTooLarge, language, {file, std::to_string(MaxChannelCsvSize >> 20)});
}

BandState BandOfImage(const MemoryImage& image) {
    BandState band;
    DetectBand(band, image, kPointLocale);
    return band;
}

}  // namespace velquor
