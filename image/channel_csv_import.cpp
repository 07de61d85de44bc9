#include <algorithm>
#include <array>

#include "image/catalogue.h"
#include "image/channel.h"
#include "image/channel_csv.h"
#include "image/channel_csv_read.h"
#include "image/channel_value.h"

namespace velquor {
namespace {

using namespace csv;

// The columns of the layout the header line names, each at its first place; nothing when a
// column the import cannot do without is missing.
std::optional<Columns> ReadHeader(const Record& header, std::vector<Message>& refusals) {
    Columns columns;
    for (std::size_t c = 0; c < header.fields.size(); ++c) {
        const std::string_view name = Trim(header.fields[c]);
        const auto known = std::find(kColumns.begin(), kColumns.end(), name);
        if (known != kColumns.end() && !columns.count(*known)) columns[*known] = c;
    }
    for (std::string_view required : {"Location", "Frequency"}) {
        if (!columns.count(required))
            refusals.push_back({.kind = MessageKind::NoColumn, .column = std::string(required)});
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

// The transmit frequency Duplex and Offset give: none for "off", the receive frequency for an
// empty Duplex, the frequency in Offset for "split", receive plus or minus Offset for "+"/"-".
// False after a refusal.
bool ReadTransmit(LineReader& reader, int location, std::uint32_t rx, const BandState& band,
                  std::optional<std::uint32_t>& tx) {
    const std::string_view duplex = reader.field("Duplex");
    const std::string_view offsetText = reader.field("Offset");
    if (EqualsNoCase(duplex, "off")) {
        tx.reset();
    } else if (duplex.empty()) {
        tx = rx;  // as a new channel in the grid: transmit on the entered receive frequency
    } else if (EqualsNoCase(duplex, "split")) {
        tx = EnterFrequency(reader, location, Subject::TransmitFrequencyIn, "Offset", offsetText,
                            band);
    } else if (duplex == "+" || duplex == "-") {
        const auto rxExact = ParseDecimal(reader.field("Frequency"));
        const auto offset = ParseDecimal(offsetText);
        if (!offset) {
            reader.refuse({.kind = MessageKind::Unreadable,
                           .column = "Offset",
                           .given = std::string(offsetText)});
            return false;
        }
        const std::int64_t txHz =
            rxExact->scaled + (duplex == "+" ? offset->scaled : -offset->scaled);
        if (txHz < 0) {
            reader.refuse({.kind = MessageKind::OffsetBelowZero, .given = std::string(offsetText)});
            return false;
        }
        tx = EnterFrequency(reader, location, Subject::TransmitFrequency, "", MhzOfHz(txHz), band);
    } else {
        reader.refuse({.kind = MessageKind::DuplexUnknown, .given = std::string(duplex)});
        return false;
    }
    return reader.ok();
}

// The bandwidth Mode gives: "NFM" narrow, "FM" wide; wide when the file has no Mode column.
std::optional<Bandwidth> ReadMode(LineReader& reader) {
    const std::string_view mode = reader.field("Mode");
    if (mode == "NFM") return Bandwidth::Narrow;
    if (mode == "FM" || !reader.has("Mode")) return Bandwidth::Wide;
    reader.refuse({.kind = MessageKind::ModeUnknown, .given = std::string(mode)});
    return std::nullopt;
}

// The channel a line gives, entered as the grid enters typed values; nothing after a refusal.
std::optional<Channel> ReadChannelLine(LineReader& reader, int location, const MemoryImage& base,
                                       const BandState& band) {
    const auto rx = EnterFrequency(reader, location, Subject::Column, "Frequency",
                                   reader.field("Frequency"), band);
    if (!rx) return std::nullopt;
    std::optional<std::uint32_t> tx;
    if (!ReadTransmit(reader, location, *rx, band, tx)) return std::nullopt;
    const auto tones = EnterTones(reader, location);
    const auto bandwidth = ReadMode(reader);
    if (!tones || !bandwidth || !reader.ok()) return std::nullopt;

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
    channel.power = EqualsNoCase(reader.field("Power"), "low") ? Power::Low : Power::High;
    const std::string_view skip = reader.field("Skip");
    channel.scan = !(skip == "S" || skip == "P");
    const auto old = ReadChannel(base, location - 1);
    channel.busyLock = old ? old->busyLock : BusyLockout::Off;
    return channel;
}

}  // namespace

ChannelCsvImport ImportChannelsCsv(std::string_view text, const MemoryImage& base,
                                   const BandState& band, bool merge) {
    ChannelCsvImport out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::vector<Record> records;
    int badLine = 0;
    if (!SplitRecords(text, records, badLine)) {
        out.refusals.push_back({.kind = MessageKind::QuoteNotClosed, .line = badLine});
        return out;
    }
    if (records.empty()) {
        out.refusals.push_back({.kind = MessageKind::NoHeaderLine});
        return out;
    }
    const auto columns = ReadHeader(records.front(), out.refusals);
    if (!columns) return out;

    MemoryImage image = base;
    std::array<int, kChannels> listedOn{};  // the line that gave each channel, 0 for none
    for (std::size_t k = 1; k < records.size(); ++k) {
        LineReader reader(records[k], *columns, out.refusals, out.adjustments);
        const auto location = ReadLocation(reader, listedOn);
        if (!location) continue;
        const auto channel = ReadChannelLine(reader, *location, base, band);
        if (channel) StoreChannel(image, *location - 1, *channel);
    }
    if (!out.refusals.empty()) return out;
    if (!merge) {
        for (int n = 0; n < kChannels; ++n)
            if (!listedOn[n]) EraseChannel(image, n);
    }
    out.image = std::move(image);
    return out;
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
