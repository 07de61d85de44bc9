// SPDX-License-Identifier: GPL-3.0-or-later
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

// The columns the header line names, found in any case, each at its first place; nothing when
// one of the required columns is missing.
std::optional<Columns> ReadHeader(const Record& header, std::vector<Message>& refusals,
                                  std::initializer_list<std::string_view> required) {
    Columns columns;
    for (std::size_t c = 0; c < header.fields.size(); ++c) {
        const std::string_view name = Trim(header.fields[c]);
        const auto same = [name](std::string_view known) { return EqualsNoCase(name, known); };
        const auto known = std::find_if(kColumns.begin(), kColumns.end(), same);
        if (known != kColumns.end() && !columns.count(*known)) columns[*known] = c;
        if (same(kBusyLockColumn) && !columns.count(kBusyLockColumn)) columns[kBusyLockColumn] = c;
    }
    for (std::string_view column : required) {
        if (!columns.count(column))
            refusals.push_back({.kind = MessageKind::NoColumn, .column = std::string(column)});
    }
    if (!refusals.empty()) return std::nullopt;
    return columns;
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

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "+" or "-": the receive frequency plus or minus Offset.
std::optional<std::uint32_t> ReadOffset(LineReader& reader, int location, std::string_view duplex,
                                        const BandState& band) {
    const std::string offsetText = reader.number("Offset");
    const auto rxExact = ParseDecimal(reader.number("Frequency"));
    const auto offset = ParseDecimal(offsetText);
    if (!offset) {
        reader.refuse({.kind = MessageKind::Unreadable,
                       .column = "Offset",
                       .given = std::string(reader.field("Offset"))});
        return std::nullopt;
    }
    if (!rxExact) return std::nullopt;  // the receive frequency's own line says why
    const std::int64_t txHz = rxExact->scaled + (duplex == "+" ? offset->scaled : -offset->scaled);
    if (txHz < 0) {
        reader.refuse({.kind = MessageKind::OffsetBelowZero, .given = offsetText});
        return std::nullopt;
    }
    return EnterFrequency(reader, location, Subject::TransmitFrequency, "", MhzOfHz(txHz), band);
}

// The transmit frequency Duplex and Offset give: none for "off", the receive frequency for an
// empty Duplex, the frequency in Offset for "split", receive plus or minus Offset for "+"/"-".
void ReadTransmit(LineReader& reader, int location, std::optional<std::uint32_t> rx,
                  const BandState& band, std::optional<std::uint32_t>& tx) {
    const std::string_view duplex = reader.field("Duplex");
    if (EqualsNoCase(duplex, "off")) {
        tx.reset();
        return;
    }
    if (duplex.empty()) {
        tx = rx;  // as a new channel in the grid: transmit on the entered receive frequency
        return;
    }
    if (EqualsNoCase(duplex, "split"))
        tx = EnterFrequency(reader, location, Subject::TransmitFrequencyIn, "Offset",
                            reader.number("Offset"), band);
    else if (duplex == "+" || duplex == "-")
        tx = ReadOffset(reader, location, duplex, band);
    else if (!reader.decimalComma() && AllDigits(duplex) && AllDigits(reader.field("Frequency")))
        // "446,00625" unquoted in a ','-separated file: the decimals landed in Duplex.
        reader.refuse(
            {.kind = MessageKind::DecimalComma,
             .column = "Frequency",
             .given = std::string(reader.field("Frequency")) + "," + std::string(duplex)});
    else
        reader.refuse({.kind = MessageKind::DuplexUnknown, .given = std::string(duplex)});
}

// The bandwidth Mode gives: "NFM" narrow, "FM" (or empty, or no Mode column) wide.
std::optional<Bandwidth> ReadMode(LineReader& reader) {
    const std::string_view mode = reader.field("Mode");
    if (EqualsNoCase(mode, "NFM")) return Bandwidth::Narrow;
    if (EqualsNoCase(mode, "FM") || mode.empty()) return Bandwidth::Wide;
    reader.refuse({.kind = MessageKind::ModeUnknown, .given = std::string(mode)});
    return std::nullopt;
}

// High or Low as "High"/"Low"/"H"/"L" in any case; High, said, for anything else in the column.
Power ReadPower(LineReader& reader, int location) {
    const std::string_view power = reader.field("Power");
    if (EqualsNoCase(power, "low") || EqualsNoCase(power, "l")) return Power::Low;
    if (EqualsNoCase(power, "high") || EqualsNoCase(power, "h") || !reader.has("Power"))
        return Power::High;
    reader.adjust(location,
                  {.kind = MessageKind::PowerBecomes, .given = std::string(power), .set = "High"});
    return Power::High;
}

// Scanned for an empty Skip and for "P" (priority scan, which this radio scans as any other);
// not for "S"; scanned, said, for anything else.
bool ReadScan(LineReader& reader, int location) {
    const std::string_view skip = reader.field("Skip");
    if (EqualsNoCase(skip, "s")) return false;
    if (skip.empty() || EqualsNoCase(skip, "p")) return true;
    reader.adjust(location, {.kind = MessageKind::SkipBecomes, .given = std::string(skip)});
    return true;
}

// The busy lock of the BusyLock column; without one, the base channel's when it has the same
// receive frequency (it is the same channel), else Off. A renumbered row thus never carries a
// busy lock to another channel. A column word the base channel shows already keeps its pattern.
BusyLockout ReadBusyLock(LineReader& reader, int location, std::uint32_t rx,
                         const MemoryImage& base) {
    const auto old = ReadChannel(base, location - 1);
    const bool sameChannel = old && old->rx == rx;
    if (!reader.has(kBusyLockColumn)) {
        if (sameChannel) return old->busyLock;
        if (old && old->busyLock == BusyLockout::Carrier)
            reader.adjust(location, {.kind = MessageKind::BusyLockNotCarried});
        return BusyLockout::Off;
    }
    const std::string_view word = reader.field(kBusyLockColumn);
    const bool carrier = EqualsNoCase(word, "carrier");
    if (!carrier && !EqualsNoCase(word, "off"))
        reader.adjust(location, {.kind = MessageKind::BusyLockBecomes, .given = std::string(word)});
    const BusyLockout chosen = carrier ? BusyLockout::Carrier : BusyLockout::Off;
    // Patterns the radio does not know show as Off; an "Off" for such a channel keeps it.
    const bool showsOff = sameChannel && old->busyLock != BusyLockout::Carrier;
    return chosen == BusyLockout::Off && showsOff ? old->busyLock : chosen;
}

// A frequency a spreadsheet rounded is off the raster its own TStep names ("446.0063" with
// 6.25): said, whatever the entry rules then made of it.
void CheckStep(LineReader& reader, int location) {
    const auto step = ParseDecimal(reader.number("TStep"));
    const auto frequency = ParseDecimal(reader.number("Frequency"));
    if (!step || !frequency || !frequency->exact) return;
    const std::int64_t stepHz = step->scaled / 1000;  // kHz x 10^6 -> Hz
    if (stepHz <= 0 || frequency->scaled % stepHz == 0) return;
    reader.adjust(location, {.kind = MessageKind::OffStepRaster,
                             .column = "Frequency",
                             .given = MhzOfHz(frequency->scaled),
                             .set = std::string(reader.field("TStep"))});
}

// The channel a line gives, entered as the grid enters typed values; nothing after a refusal.
// Every field is read even when one before it could not be, so that a line says all it must.
std::optional<Channel> ReadChannelLine(LineReader& reader, int location, const MemoryImage& base,
                                       const BandState& band) {
    const auto rx = EnterFrequency(reader, location, Subject::Column, "Frequency",
                                   reader.number("Frequency"), band);
    if (rx) CheckStep(reader, location);
    std::optional<std::uint32_t> tx;
    ReadTransmit(reader, location, rx, band, tx);
    const auto tones = EnterTones(reader, location);
    const auto bandwidth = ReadMode(reader);
    const Power power = ReadPower(reader, location);
    const bool scan = ReadScan(reader, location);
    if (!rx || !tones || !bandwidth || !reader.ok()) return std::nullopt;

    std::optional<Channel> slot;
    ApplyRxEntry(slot, *rx);
    Channel& channel = *slot;
    ApplyTxEntry(channel, tx);
    channel.rxTone = tones->r;
    if (tx) {
        channel.txTone = tones->t;
    } else if (tones->t.kind != Tone::Kind::None) {
        reader.adjust(location, {.kind = MessageKind::TransmitToneDropped});
    }
    channel.bandwidth = *bandwidth;
    channel.power = power;
    channel.scan = scan;
    channel.busyLock = ReadBusyLock(reader, location, *rx, base);
    return channel;
}

// The records of the file's text, after its encoding and dialect; nothing after a refusal.
std::optional<std::vector<Record>> ReadRecords(std::string_view bytes, bool& decimalComma,
                                               std::vector<Message>& refusals) {
    const std::optional<std::string> decoded = DecodeCsvText(bytes);
    if (!decoded) {
        refusals.push_back({.kind = MessageKind::NotDecoded});
        return std::nullopt;
    }
    std::string_view text = *decoded;
    const CsvDialect dialect = DetectDialect(text);
    decimalComma = dialect.decimalComma;
    std::vector<Record> records;
    int badLine = 0;
    if (!SplitRecords(text, dialect.separator, 1 + dialect.skippedLines, records, badLine)) {
        refusals.push_back({.kind = MessageKind::QuoteNotClosed, .line = badLine});
        return std::nullopt;
    }
    if (records.empty()) {
        refusals.push_back({.kind = MessageKind::NoHeaderLine});
        return std::nullopt;
    }
    // A header and nothing else would empty the whole table without a word.
    if (records.size() == 1) {
        refusals.push_back({.kind = MessageKind::NoChannelListed});
        return std::nullopt;
    }
    return records;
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
                                   const BandState& band, bool merge, bool strict) {
    ChannelCsvImport out;
    bool decimalComma = false;
    const auto records = ReadRecords(csv, decimalComma, out.refusals);
    if (!records) return out;
    const auto columns = ReadHeader(records->front(), out.refusals, {"Location", "Frequency"});
    if (!columns) return out;

    MemoryImage image = base;
    std::array<int, kChannels> listedOn{};  // the line that gave each channel, 0 for none
    for (std::size_t k = 1; k < records->size(); ++k) {
        LineReader reader((*records)[k], *columns, out.refusals, out.adjustments);
        reader.setDecimalComma(decimalComma);
        const auto location = ReadLocation(reader, listedOn);
        if (!location) continue;
        const auto channel = ReadChannelLine(reader, *location, base, band);
        if (channel) StoreChannel(image, *location - 1, *channel);
    }
    // With strict, a value not taken as written stops the import like one that cannot be read.
    if (strict && out.refusals.empty()) out.refusals = std::move(out.adjustments);
    if (!out.refusals.empty()) {
        out.adjustments.clear();
        return out;
    }
    if (!merge) out.emptied = EraseUnlisted(image, listedOn);
    out.image = std::move(image);
    return out;
}

ChannelCsvRows ReadChannelCsvRows(std::string_view text, const MemoryImage& base, int first,
                                  int count, const BandState& band) {
    ChannelCsvRows out;
    bool decimalComma = false;
    auto records = ReadRecords(text, decimalComma, out.refusals);
    // A header line alone pastes nothing, as an empty clipboard does.
    if (out.refusals.size() == 1 && out.refusals[0].kind == MessageKind::NoChannelListed)
        out.refusals.clear();
    if (!records) return out;
    const auto columns = ReadHeader(records->front(), out.refusals, {"Frequency"});
    if (!columns) return out;
    const int lines = static_cast<int>(records->size()) - 1;
    out.overflow = std::max(0, first + lines - count);
    if (out.overflow > 0) return out;
    for (int k = 0; k < lines; ++k) {
        LineReader reader((*records)[static_cast<std::size_t>(k) + 1], *columns, out.refusals,
                          out.adjustments);
        reader.setDecimalComma(decimalComma);
        // The channel the line lands on, whatever its Location says.
        const auto channel = ReadChannelLine(reader, first + k + 1, base, band);
        if (channel) out.channels.push_back(*channel);
    }
    if (!out.refusals.empty()) {
        out.channels.clear();
        out.adjustments.clear();
    }
    return out;
}

bool IsChannelCsvHeader(std::string_view text) {
    const auto decoded = DecodeCsvText(text.substr(0, text.find_first_of("\r\n")));
    if (!decoded) return false;
    std::string_view line = *decoded;
    const CsvDialect dialect = DetectDialect(line);
    std::vector<Record> records;
    int badLine = 0;
    if (!SplitRecords(line, dialect.separator, 1, records, badLine) || records.empty())
        return false;
    const auto& fields = records.front().fields;
    return std::any_of(fields.begin(), fields.end(),
                       [](const std::string& f) { return EqualsNoCase(Trim(f), "Frequency"); });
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
