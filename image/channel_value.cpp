// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/channel_value.h"

namespace velquor {

namespace {

// Converts a channel between its record bytes, a Channel value and the grid's texts, and applies
// frequencies entered by the user. ReadChannel yields the value that RenderChannel turns into
// texts; ParseChannelTexts goes from texts to a value, and StoreChannel writes a value into the
// record. The original bytes of an unusual frequency field travel beside its value in rxBytes and
// txBytes, and storing uses them only while they still read as that value. Storing changes single
// bits in the flag bytes, so it needs the record's present content.
constexpr FreqBytes kErasedField{Erased, Erased, Erased, Erased};

FreqBytes ReadField(const MemoryImage& image, int n, int at) {
    return {image.at(n, at), image.at(n, at + 1), image.at(n, at + 2), image.at(n, at + 3)};
}

void WriteField(MemoryImage& image, int n, int at, const FreqBytes& bytes) {
    for (int b = 0; b < 4; ++b) image.at(n, at + b) = bytes[b];
}

ToneWord ReadTone(const MemoryImage& image, int n, int at) {
    return {image.at(n, at), image.at(n, at + 1)};
}

void WriteTone(MemoryImage& image, int n, int at, const Tone& tone) {
    const ToneWord word = WordOfTone(tone);
    // The low byte comes first in the record, in the order ReadTone picks the two up.
    image.at(n, at) = word.low;
    image.at(n, at + 1) = word.high;
}

// The bytes a field must keep beside its value: nothing when they are what storing the value
// writes anyway.
std::optional<FreqBytes> OddBytes(const FreqBytes& bytes, std::optional<std::uint32_t> value) {
    // Bytes 6A 00 00 00 read as 70, whose packed BCD is 70 00 00 00, so they differ and are kept.
    // A partly erased field has no value, is compared with four erased bytes and is kept too.
    const FreqBytes plain = value ? FreqFieldBytes(*value) : kErasedField;
    if (plain == bytes) return std::nullopt;
    return bytes;
}

// What storing writes into a field: the kept bytes while they still read as the field's value.
FreqBytes FieldToStore(std::optional<std::uint32_t> value, const std::optional<FreqBytes>& kept) {
    // Two empty optionals compare equal, so a partly erased transmit field also keeps its bytes
    // while the channel has no transmit frequency.
    if (kept && FreqFieldValue(*kept) == value) return *kept;
    return value ? FreqFieldBytes(*value) : kErasedField;
}

// Only an exact match counts: other case or added blanks give nothing, and ParseChannelTexts then
// reports the column.
template <typename T>
std::optional<T> WordOf(const std::string& text, std::string_view first, T firstValue,
                        std::string_view second, T secondValue) {
    if (text == first) return firstValue;
    if (text == second) return secondValue;
    return std::nullopt;
}

}  // namespace

// Frequency fields ----------------------------------------------------------------------------

std::optional<std::uint32_t> FreqFieldValue(const FreqBytes& bytes) {
    std::uint32_t units = 0;
    // Byte 3 holds the highest digits, so the loop runs downwards: 25 06 60 44 gives 44, 4460,
    // 446006 and then 44600625.
    for (int b = 3; b >= 0; --b) {
        if (bytes[b] == Erased) return std::nullopt;
        // Four bytes of 0xFE would give 165656564, which fits 32 bits but exceeds MaxFreqUnits.
        // FreqFieldBytes clamps such a value, so its bytes differ and OddBytes keeps them.
        units = units * 100 + (bytes[b] >> 4) * 10 + (bytes[b] & 0x0F);
    }
    return units;
}

FreqBytes FreqFieldBytes(std::uint32_t units) {
    // Without the clamp the loop would drop the ninth digit, and 100000000 would be written as 0.
    if (units > MaxFreqUnits) units = MaxFreqUnits;
    FreqBytes bytes;
    for (int b = 0; b < 4; ++b) {
        // Takes two decimal digits at a time from the low end: 44600625 gives the pairs 25, 06, 60
        // and 44, stored as 0x25, 0x06, 0x60 and 0x44.
        const std::uint32_t pair = units % 100;
        units /= 100;
        bytes[b] = static_cast<std::uint8_t>((pair / 10) << 4 | (pair % 10));
    }
    return bytes;
}

std::string FreqText(std::uint32_t units, char decimal) {
    return FormatScaled(units, 5, decimal);
}

std::optional<std::uint32_t> ParseFreqText(std::string_view text, char decimal) {
    const auto sep = text.find(decimal);
    const std::string_view whole = text.substr(0, sep);
    const std::string_view fraction = sep == std::string_view::npos ? "" : text.substr(sep + 1);
    // At least one whole digit is needed, so ".5" is refused while "446" and "446." pass. Three
    // plus five digits also keep the result within MaxFreqUnits.
    if (whole.empty() || whole.size() > 3 || fraction.size() > 5) return std::nullopt;
    std::uint32_t units = 0;
    for (char ch : whole) {
        if (ch < '0' || ch > '9') return std::nullopt;
        units = units * 10 + static_cast<std::uint32_t>(ch - '0');
    }
    for (std::size_t i = 0; i < 5; ++i) {
        // Missing decimals count as zeros: "446.5" becomes 44650000.
        const char ch = i < fraction.size() ? fraction[i] : '0';
        if (ch < '0' || ch > '9') return std::nullopt;
        units = units * 10 + static_cast<std::uint32_t>(ch - '0');
    }
    return units;
}

// Record <-> Channel --------------------------------------------------------------------------

namespace field = channel_field;

std::optional<Channel> ReadChannel(const MemoryImage& image, int n) {
    const FreqBytes rxField = ReadField(image, n, field::RxFreq);
    const auto rx = FreqFieldValue(rxField);
    if (!rx) return std::nullopt;

    Channel c;
    c.rx = *rx;
    c.rxBytes = OddBytes(rxField, c.rx);
    const FreqBytes txField = ReadField(image, n, field::TxFreq);
    // Unlike the receive field, an erased transmit field is a valid state: the channel only
    // receives.
    c.tx = FreqFieldValue(txField);
    c.txBytes = OddBytes(txField, c.tx);
    c.rxTone = ToneFromWord(ReadTone(image, n, field::RxTone));
    c.txTone = ToneFromWord(ReadTone(image, n, field::TxTone));
    const std::uint8_t flags = image.at(n, field::PowerBandwidth);
    c.power = flags & field::PowerHigh ? Power::High : Power::Low;
    c.bandwidth = flags & field::BandwidthWide ? Bandwidth::Wide : Bandwidth::Narrow;
    // The mask and shift give 0 to 3. The cast keeps 2 and 3 although they have no enumerator, so
    // storing can write the same bits back.
    c.busyLock =
        static_cast<BusyLockout>((image.at(n, field::BusyLock) & field::BusyLockMask) >> 3);
    // The bitmap is inverted: a set bit means the channel is not in the scan list.
    c.scan = !ScanBit(image, n);
    return c;
}

void StoreChannel(MemoryImage& image, int n, const Channel& c) {
    WriteField(image, n, field::RxFreq, FieldToStore(c.rx, c.rxBytes));
    WriteField(image, n, field::TxFreq, FieldToStore(c.tx, c.txBytes));
    WriteTone(image, n, field::RxTone, c.rxTone);
    // Written even without a transmit frequency, so a receive-only record keeps its tone word.
    WriteTone(image, n, field::TxTone, c.txTone);

    // A reference into the image: each assignment replaces one bit and leaves its neighbours as
    // the record holds them.
    std::uint8_t& flags = image.at(n, field::PowerBandwidth);
    flags = c.power == Power::High ? (flags | field::PowerHigh) : (flags & ~field::PowerHigh);
    flags = c.bandwidth == Bandwidth::Wide ? (flags | field::BandwidthWide)
                                           : (flags & ~field::BandwidthWide);
    std::uint8_t& busy = image.at(n, field::BusyLock);
    // Clears the two lockout bits before setting them; masking the shifted value keeps it from
    // spilling into bits the channel does not own.
    busy =
        static_cast<std::uint8_t>((busy & ~field::BusyLockMask) |
                                  ((static_cast<unsigned>(c.busyLock) << 3) & field::BusyLockMask));
    SetScanBit(image, n, !c.scan);
}

void EraseChannel(MemoryImage& image, int n) {
    for (auto& byte : image.row(n)) byte = Erased;
}

void StoreChannel(MemoryImage& image, int n, const std::optional<Channel>& channel) {
    if (channel)
        StoreChannel(image, n, *channel);
    else
        EraseChannel(image, n);
}

// Channel <-> the grid's texts ----------------------------------------------------------------

ChannelTexts RenderChannel(const Channel& c, const DisplayLocale& locale) {
    const ChannelWords& w = ChannelWordsOf(locale.language);
    ChannelTexts t;
    t.rxFreq = FreqText(c.rx, locale.decimal);
    t.rxTone = ToneText(c.rxTone, locale);
    // Without a transmit frequency both transmit texts stay empty, even if txTone holds a tone.
    if (c.tx) {
        t.txFreq = FreqText(*c.tx, locale.decimal);
        t.txTone = ToneText(c.txTone, locale);
    }
    t.power = std::string(c.power == Power::High ? w.high : w.low);
    // The busy-lock patterns 2 and 3 have no word of their own and show as off.
    t.busyLock = std::string(c.busyLock == BusyLockout::Carrier ? w.carrier : w.off);
    t.bandwidth = std::string(c.bandwidth == Bandwidth::Wide ? w.wide : w.narrow);
    t.scanAdd = std::string(c.scan ? w.yes : w.no);
    return t;
}

ChannelTexts RenderChannel(const std::optional<Channel>& channel, const DisplayLocale& locale) {
    return channel ? RenderChannel(*channel, locale) : ChannelTexts{};
}

ChannelParse ParseChannelTexts(const ChannelTexts& t, const DisplayLocale& locale) {
    ChannelParse result;
    // This is a success: no channel and badColumn 0, so ok() is true.
    if (t.rxFreq.empty()) return result;

    const ChannelWords& w = ChannelWordsOf(locale.language);
    const auto rx = ParseFreqText(t.rxFreq, locale.decimal);
    const auto rxTone = ParseToneText(t.rxTone, locale);
    const auto tx = ParseFreqText(t.txFreq, locale.decimal);
    // ParseFreqText gives nothing for an empty text as well as for a bad one, so the empty case is
    // let through here.
    const bool txOk = t.txFreq.empty() || tx;
    const auto txTone = ParseToneText(t.txTone, locale);
    const auto power = WordOf(t.power, w.low, Power::Low, w.high, Power::High);
    const auto busy = WordOf(t.busyLock, w.off, BusyLockout::Off, w.carrier, BusyLockout::Carrier);
    const auto bandwidth =
        WordOf(t.bandwidth, w.narrow, Bandwidth::Narrow, w.wide, Bandwidth::Wide);
    const auto scan = WordOf(t.scanAdd, w.no, false, w.yes, true);

    // The order must follow the grid's columns, since the index gives the reported number: a bad
    // power text at index 4 is reported as column 5.
    const bool fine[ChannelTexts::Columns] = {bool(rx),        bool(rxTone), txOk,
                                              bool(txTone),    bool(power),  bool(busy),
                                              bool(bandwidth), bool(scan)};
    for (int c = 0; c < ChannelTexts::Columns; ++c) {
        if (!fine[c]) {
            result.badColumn = c + 1;
            return result;
        }
    }
    // Created only after all the checks, so a failed parse carries no channel and the dereferences
    // below have values.
    Channel& c = result.channel.emplace();
    c.rx = *rx;
    c.tx = tx;
    c.rxTone = *rxTone;
    c.txTone = *txTone;
    c.power = *power;
    c.busyLock = *busy;
    c.bandwidth = *bandwidth;
    c.scan = *scan;
    return result;
}

// Entering frequencies ------------------------------------------------------------------------

Channel NewChannel(std::uint32_t rx) {
    Channel c;
    c.rx = rx;
    c.tx = rx;
    c.rxTone = c.txTone = Tone::none();
    c.power = Power::High;
    c.busyLock = BusyLockout::Off;
    c.bandwidth = Bandwidth::Wide;
    c.scan = true;
    return c;
}

void ApplyRxEntry(std::optional<Channel>& slot, std::optional<std::uint32_t> rx) {
    if (!rx) {
        slot.reset();
        return;
    }
    if (slot && ToneHasText(slot->rxTone)) {
        slot->rx = *rx;
        // The kept bytes go even if the same frequency is entered again; otherwise storing would
        // bring them back instead of packed BCD.
        slot->rxBytes.reset();
        return;
    }
    slot = NewChannel(*rx);
}

void ApplyTxEntry(Channel& c, std::optional<std::uint32_t> tx) {
    // Must run before c.tx is assigned, because it asks whether the channel had a transmit
    // frequency until now.
    if (!tx || !c.tx || !ToneHasText(c.txTone)) c.txTone = Tone::none();
    c.tx = tx;
    c.txBytes.reset();
}

bool EnterRxText(std::optional<Channel>& slot, std::string_view text, const BandState& band,
                 char decimal) {
    if (text.empty()) {
        ApplyRxEntry(slot, std::nullopt);
        return false;
    }
    const NormalizedFreq f = NormalizeFreq(text, band, decimal);
    // The normalized frequency is applied even when outOfRange is set; the return value only tells
    // the caller to warn.
    ApplyRxEntry(slot, static_cast<std::uint32_t>(f.units));
    return f.outOfRange;
}

bool EnterTxText(Channel& channel, std::string_view text, const BandState& band, char decimal) {
    if (text.empty()) {
        ApplyTxEntry(channel, std::nullopt);
        return false;
    }
    const NormalizedFreq f = NormalizeFreq(text, band, decimal);
    ApplyTxEntry(channel, static_cast<std::uint32_t>(f.units));
    return f.outOfRange;
}

void ChooseListItem(Channel& channel, ChannelColumn column, int item) {
    switch (column) {
        case ChannelColumn::Power: channel.power = item == 0 ? Power::Low : Power::High; break;
        case ChannelColumn::BusyLock: channel.busyLock = item == 0 ? BusyLockout::Off : BusyLockout::Carrier; break;
        // The first item here is Wide, whereas the power list starts with its lower value, so the
        // two tests cannot share one pattern.
        case ChannelColumn::Bandwidth: channel.bandwidth = item == 0 ? Bandwidth::Wide : Bandwidth::Narrow; break;
        case ChannelColumn::ScanAdd: channel.scan = item == 1; break;
        default: break;
    }
}

}  // namespace velquor
