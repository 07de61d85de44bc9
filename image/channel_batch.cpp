// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/channel_batch.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

#include "image/channel.h"
#include "image/channel_value.h"

namespace velquor {

namespace {

using Field = ChannelFieldChoice::Field;

// Applies one change to a list of channels in the memory image. Setting a field decodes each used
// channel, edits the decoded copy and stores it only if it differs, collecting notes on the way.
// Sorting and closing gaps never re-encode: they copy the raw rows and scan bits out, reorder the
// copies and write them back to the same places. The decoded channel kept with each copy serves
// only to decide the order.
constexpr std::int64_t kMaxOffset = 100'000'000;  // 1000 MHz: past any band either way

// SetField calls this for the four list fields only, so the default case stands for ScanAdd.
ChannelColumn ListColumn(Field field) {
    switch (field) {
        case Field::Power:
            return ChannelColumn::Power;
        case Field::BusyLock:
            return ChannelColumn::BusyLock;
        case Field::Bandwidth:
            return ChannelColumn::Bandwidth;
        default:
            return ChannelColumn::ScanAdd;
    }
}

// One channel's field set; notes for what was not taken as chosen.
void SetField(Channel& c, int number, const ChannelFieldChoice& choice, const BandState& band,
              char decimal, std::vector<ChannelEditNote>& notes) {
    switch (choice.field) {
        case Field::Power:
        case Field::BusyLock:
        case Field::Bandwidth:
        case Field::ScanAdd:
            ChooseListItem(c, ListColumn(choice.field), choice.item);
            break;
        case Field::RxTone:
            c.rxTone = choice.tone;
            break;
        case Field::TxTone:
            // The tone is left alone without a transmit frequency, and the note carries the
            // 1-based channel number.
            if (c.tx)
                c.txTone = choice.tone;
            else
                notes.push_back({ChannelEditNote::Kind::OnlyReceives, number});
            break;
        case Field::TxAsRx:
            // An absent transmit frequency compares unequal to any value, so a channel that only
            // receives gains one here.
            if (c.tx != c.rx) ApplyTxEntry(c, c.rx);
            break;
        case Field::TxOffset: {
            // The offset counts from the receive frequency, not the present transmit one, so
            // repeating the change does not add up. The sum is signed 64-bit: a large negative
            // offset goes below zero instead of wrapping round.
            const std::uint32_t tx =
                EnterFreqUnits(static_cast<std::int64_t>(c.rx) + choice.offset,
                               ChannelEditNote::Subject::TxFrequency, number, band, decimal, notes);
            if (c.tx != tx) ApplyTxEntry(c, tx);
            break;
        }
        case Field::NoTx:
            if (c.tx) ApplyTxEntry(c, std::nullopt);
            break;
    }
}

// A record with its scan bit, as the row operations move it.
struct Record {
    std::array<std::uint8_t, MemoryImage::RowBytes> bytes{};
    bool scanBit = false;
    std::optional<Channel> channel;  // what it holds, for ordering
};

// Sorted order makes the lowest place receive the first record, and std::unique needs it to find
// repeats. {5, 2, 5} becomes {2, 5}; a repeated place would be taken twice and its copy would
// overwrite another channel.
std::vector<int> Places(std::span<const int> channels) {
    std::vector<int> places(channels.begin(), channels.end());
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

// All records are copied out before any is written back, so PutRecords can't overwrite a row that
// is still needed.
std::vector<Record> TakeRecords(const MemoryImage& image, const std::vector<int>& places) {
    std::vector<Record> records;
    records.reserve(places.size());
    for (int n : places) {
        Record r;
        std::copy(image.row(n).begin(), image.row(n).end(), r.bytes.begin());
        r.scanBit = ScanBit(image, n);
        r.channel = ReadChannel(image, n);
        records.push_back(std::move(r));
    }
    return records;
}

// Record k goes to place k, so both vectors must have the same length. The scan bit lies outside
// the row and has to be moved separately.
void PutRecords(MemoryImage& image, const std::vector<int>& places,
                const std::vector<Record>& records) {
    for (std::size_t k = 0; k < places.size(); ++k) {
        std::copy(records[k].bytes.begin(), records[k].bytes.end(), image.row(places[k]).begin());
        SetScanBit(image, places[k], records[k].scanBit);
    }
}

auto ToneKey(const Tone& t) {
    return std::tuple(t.kind, t.value, t.polarity);
}

// The order of used channels: receive frequency, transmit frequency (none last), the tones.
bool Before(const Channel& a, const Channel& b) {
    // False sorts before true, which puts transmitting channels first. A channel that only
    // receives gets a neutral transmit tone in its key, so a tone left in it cannot affect the
    // order.
    const auto key = [](const Channel& c) {
        return std::tuple(c.rx, !c.tx.has_value(), c.tx.value_or(0), ToneKey(c.rxTone),
                          c.tx ? ToneKey(c.txTone) : ToneKey(Tone::none()));
    };
    return key(a) < key(b);
}

}  // namespace

std::vector<ChannelEditNote> SetForChannels(MemoryImage& image, std::span<const int> channels,
                                            const ChannelFieldChoice& choice, const BandState& band,
                                            char decimal) {
    std::vector<ChannelEditNote> notes;
    for (int n : channels) {
        std::optional<Channel> slot = ReadChannel(image, n);
        if (!slot) continue;  // an empty channel takes no field
        // This copy shows afterwards whether SetField changed anything.
        const Channel before = *slot;
        SetField(*slot, n + 1, choice, band, decimal, notes);
        // An unchanged channel keeps its record exactly, odd bytes included.
        if (*slot != before) StoreChannel(image, n, *slot);
    }
    return notes;
}

std::optional<std::int64_t> ParseOffsetMHz(std::string_view text) {
    const auto units = ParseScaledNumber(text, 5);  // MHz in 10 Hz
    // Both limits are inclusive: "1000" gives 100000000 and is accepted, one unit more is refused.
    if (!units || *units > kMaxOffset || *units < -kMaxOffset) return std::nullopt;
    return units;
}

void SortChannels(MemoryImage& image, std::span<const int> channels) {
    const std::vector<int> places = Places(channels);
    std::vector<Record> records = TakeRecords(image, places);
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        // Used goes before empty, and two empty channels count as equal, which the sort needs for
        // a consistent order.
        if (!a.channel || !b.channel) return a.channel.has_value() && !b.channel.has_value();
        return Before(*a.channel, *b.channel);
    });
    PutRecords(image, places, records);
}

// Unlike SortChannels, this compares no frequencies: places 2, 4 and 6 holding empty, 446 MHz and
// 145 MHz end up as 446 MHz, 145 MHz and empty.
void CloseGaps(MemoryImage& image, std::span<const int> channels) {
    const std::vector<int> places = Places(channels);
    std::vector<Record> records = TakeRecords(image, places);
    std::stable_partition(records.begin(), records.end(),
                          [](const Record& r) { return r.channel.has_value(); });
    PutRecords(image, places, records);
}

}  // namespace velquor
