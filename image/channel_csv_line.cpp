// SPDX-License-Identifier: GPL-3.0-or-later
// The channel one line of a CSV file gives: its frequencies, tones, mode, power, scan and busy
// lock, each entered as the grid enters typed values.
#include <algorithm>

#include "image/channel.h"
#include "image/channel_csv_read.h"
#include "image/channel_value.h"

namespace velquor::csv {
namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value the base channel holds, in Hz, for a frequency of 10 Hz units.
std::optional<std::int64_t> HeldHz(std::optional<std::uint32_t> units) {
    if (!units) return std::nullopt;
    return static_cast<std::int64_t>(*units) * 10;
}

// "+" or "-": the receive frequency plus or minus Offset.
std::optional<std::uint32_t> ReadOffset(LineReader& reader, int location, std::string_view duplex,
                                        const std::optional<Channel>& held, const BandState& band) {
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
    // The offset the base channel has, whichever way it goes.
    std::optional<std::int64_t> heldOffset;
    if (held && held->tx)
        heldOffset = 10 * static_cast<std::int64_t>(*held->tx > held->rx ? *held->tx - held->rx
                                                                         : held->rx - *held->tx);
    CheckRounded(reader, location, Subject::Column, "Offset", *offset, heldOffset, txHz);
    return EnterFrequency(reader, location, Subject::TransmitFrequency, "", MhzOfHz(txHz), band);
}

// The transmit frequency in Offset of a "split" line.
std::optional<std::uint32_t> ReadSplit(LineReader& reader, int location,
                                       const std::optional<Channel>& held, const BandState& band) {
    const std::string text = reader.number("Offset");
    const auto tx =
        EnterFrequency(reader, location, Subject::TransmitFrequencyIn, "Offset", text, band);
    const auto given = ParseDecimal(text);
    if (tx && given)
        CheckRounded(reader, location, Subject::TransmitFrequencyIn, "Offset", *given,
                     HeldHz(held ? held->tx : std::nullopt), given->scaled);
    return tx;
}

// An Offset that an empty Duplex or "off" leaves unused: said unless it is what an export writes
// there (0) or nothing.
void CheckUnusedOffset(LineReader& reader, int location, std::string_view duplex) {
    const std::string_view offset = reader.field("Offset");
    const auto value = ParseDecimal(reader.number("Offset"));
    if (offset.empty() || (value && value->scaled == 0)) return;
    reader.adjust(location, {.kind = MessageKind::UnusedByDuplex,
                             .given = std::string(offset),
                             .set = std::string(duplex)});
}

// The transmit frequency Duplex and Offset give: none for "off", the receive frequency for an
// empty Duplex, the frequency in Offset for "split", receive plus or minus Offset for "+"/"-".
void ReadTransmit(LineReader& reader, int location, std::optional<std::uint32_t> rx,
                  const std::optional<Channel>& held, const BandState& band,
                  std::optional<std::uint32_t>& tx) {
    const std::string_view duplex = reader.field("Duplex");
    if (EqualsNoCase(duplex, "off") || duplex.empty()) {
        CheckUnusedOffset(reader, location, duplex);
        // With no Duplex, as a new channel in the grid: transmit on the entered receive
        // frequency.
        tx = duplex.empty() ? rx : std::nullopt;
        return;
    }
    if (EqualsNoCase(duplex, "split"))
        tx = ReadSplit(reader, location, held, band);
    else if (duplex == "+" || duplex == "-")
        tx = ReadOffset(reader, location, duplex, held, band);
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
                         const std::optional<Channel>& old) {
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

}  // namespace

// Every field is read even when one before it could not be, so that a line says all it must.
std::optional<Channel> ReadChannelLine(LineReader& reader, int location, const MemoryImage& base,
                                       const BandState& band) {
    const std::optional<Channel> held = ReadChannel(base, location - 1);
    const std::string rxText = reader.number("Frequency");
    const auto rx = EnterFrequency(reader, location, Subject::Column, "Frequency", rxText, band);
    if (rx)
        CheckRounded(reader, location, Subject::Column, "Frequency", *ParseDecimal(rxText),
                     HeldHz(held ? std::optional<std::uint32_t>(held->rx) : std::nullopt));
    std::optional<std::uint32_t> tx;
    ReadTransmit(reader, location, rx, held, band, tx);
    const auto tones = EnterTones(reader, location);
    if (tones) CheckUnusedValues(reader, location, *tones);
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
    channel.busyLock = ReadBusyLock(reader, location, *rx, held);
    return channel;
}

}  // namespace velquor::csv
