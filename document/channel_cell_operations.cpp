// SPDX-License-Identifier: GPL-3.0-or-later
// The document's operations on one cell of the channel table: a frequency or tone entered as
// typed, an item of a two-valued list chosen. Each is one step named after its column.

#include "document/image_document.h"
#include "image/channel_value.h"
#include "image/tones.h"

namespace velquor {

namespace {
// Which cells show text does not depend on the language or the separator.
constexpr DisplayLocale kAnyLocale{Language::English, '.'};

StepName ColumnStep(ChannelColumn column) {
    return NameOf(
        [column](Language language) { return ChannelColumnHeader(ColumnIndex(column), language); });
}

bool IsListColumn(ChannelColumn column) {
    return column == ChannelColumn::Power || column == ChannelColumn::BusyLock ||
           column == ChannelColumn::Bandwidth || column == ChannelColumn::ScanAdd;
}
}  // namespace

bool CellTakesEntry(const MemoryImage& image, int channel, ChannelColumn column) {
    if (channel < 0 || channel >= rows::ChannelCount) return false;
    const ChannelTexts texts = RenderChannel(ReadChannel(image, channel), kAnyLocale);
    switch (column) {
        case ChannelColumn::Number:
            return false;
        case ChannelColumn::RxFrequency:
            return true;
        case ChannelColumn::TxTone:
            return !texts.txFreq.empty() && !texts.txTone.empty();
        case ChannelColumn::RxTone:
            return !texts.rxTone.empty();
        default:
            return !texts.rxFreq.empty();
    }
}

ChannelColumn EntryColumn(const MemoryImage& image, int channel, ChannelColumn column) {
    const ChannelTexts shown = RenderChannel(ReadChannel(image, channel), kAnyLocale);
    if (shown.rxFreq.empty()) return ChannelColumn::RxFrequency;
    if (column == ChannelColumn::TxTone && shown.txFreq.empty()) return ChannelColumn::TxFrequency;
    return column;
}

CellEntry ImageDocument::enterCell(int channel, ChannelColumn column, std::string_view text,
                                   const DisplayLocale& locale) {
    if (locked_) return {{EditStatus::Locked}};
    if (IsListColumn(column) || !CellTakesEntry(image_, channel, column))
        return {{EditStatus::Refused}};
    CellEntry entry;
    std::optional<Tone> tone;
    if (column == ChannelColumn::RxTone || column == ChannelColumn::TxTone) {
        // Clamped CTCSS, a DCS code made valid, or no tone; a text that is no number keeps the
        // cell, and a tone that shows as the cell does already keeps an odd tone word.
        tone = EnterToneText(text, locale);
        const ChannelTexts shown = RenderChannel(ReadChannel(image_, channel), locale);
        if (!tone) return {{EditStatus::Refused}};
        if (ToneText(*tone, locale) == shown.column(ColumnIndex(column))) return entry;
    }
    const BandState band = band_;
    entry.status = commitImage(ColumnStep(column), [&](MemoryImage& image) {
        std::optional<Channel> slot = ReadChannel(image, channel);
        const std::optional<Channel> before = slot;
        if (column == ChannelColumn::RxFrequency)
            entry.outOfRange = EnterRxText(slot, text, band, locale.decimal);
        else if (column == ChannelColumn::TxFrequency && slot)
            entry.outOfRange = EnterTxText(*slot, text, band, locale.decimal);
        else if (slot)
            (column == ChannelColumn::RxTone ? slot->rxTone : slot->txTone) = *tone;
        // A channel that did not change is not stored at all, so its record stays exactly as it
        // was, odd bytes included.
        if (slot != before) StoreChannel(image, channel, slot);
    });
    return entry;
}

CellEntry ImageDocument::chooseListItem(int channel, ChannelColumn column, int item,
                                        Language language) {
    if (locked_) return {{EditStatus::Locked}};
    if (!IsListColumn(column) || !CellTakesEntry(image_, channel, column) || item < 0 || item > 1)
        return {{EditStatus::Refused}};
    // Choosing the word the cell shows already is no edit (an odd busy-lock pattern shows "Off"
    // and stays as it is).
    const auto [first, second] = ChannelListItems(column, language);
    const ChannelTexts shown = RenderChannel(ReadChannel(image_, channel), {language, '.'});
    if ((item == 0 ? first : second) == shown.column(ColumnIndex(column))) return {};
    return {{commitImage(ColumnStep(column), [&](MemoryImage& image) {
        std::optional<Channel> slot = ReadChannel(image, channel);
        const std::optional<Channel> before = slot;
        if (slot) ChooseListItem(*slot, column, item);
        if (slot != before) StoreChannel(image, channel, slot);
    })}};
}

}  // namespace velquor
