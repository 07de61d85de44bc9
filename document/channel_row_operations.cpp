// SPDX-License-Identifier: GPL-3.0-or-later
// The document's operations on whole channels: delete, insert, move, paste and copy. A channel
// moves as the radio stores it, its record and its scan bit together.

#include "document/image_document.h"
#include "image/channel_rows.h"

namespace velquor {

namespace {
ChannelEdit RefusedFor(ChannelEdit::Refusal why) {
    ChannelEdit edit;
    edit.status = EditStatus::Refused;
    edit.refusal = why;
    return edit;
}
}  // namespace

ChannelEdit ImageDocument::deleteChannels(std::span<const int> chosen) {
    return commitChannels(NameOf(Word::RowDelete), chosen, [&](MemoryImage& image) {
        for (int n : chosen)
            if (ChannelInUse(image, n)) EraseChannel(image, n);
    });
}

ChannelEdit ImageDocument::insertEmptyChannel(std::span<const int> chosen, int count) {
    // The last channel would fall off the end of the table.
    if (!locked_ && !chosen.empty() && ChannelInUse(image_, count - 1))
        return RefusedFor(ChannelEdit::Refusal::LastChannelInUse);
    // Nothing from the first chosen channel on to make room for: no change, no step.
    return commitChannels(NameOf(Word::RowInsert), chosen, [&](MemoryImage& image) {
        InsertEmptyChannel(image, chosen.front(), count);
    });
}

ChannelEdit ImageDocument::moveChannels(std::span<const int> chosen, int delta, int count) {
    bool moved = true;
    ChannelEdit edit = commitChannels(
        NameOf(delta < 0 ? Word::RowMoveUp : Word::RowMoveDown), chosen,
        [&](MemoryImage& image) { moved = MoveChannels(image, chosen, delta, count); });
    if (!moved) return RefusedFor(ChannelEdit::Refusal::LeavesTable);
    return edit;
}

PasteOutcome ImageDocument::paste(std::string_view text, int first, int count,
                                  const DisplayLocale& locale) {
    PasteOutcome outcome;
    if (locked_) {
        outcome.status = EditStatus::Locked;
        return outcome;
    }
    outcome.pasted = ParseChannelRows(text, band_, locale, {first, count, &image_});
    if (!outcome.pasted.ok()) {
        outcome.status = EditStatus::Refused;
        return outcome;
    }
    const auto& channels = outcome.pasted.channels;
    outcome.status = commitImage(NameOf(Word::RowPaste), [&](MemoryImage& image) {
        for (std::size_t k = 0; k < channels.size(); ++k)
            StoreChannel(image, first + static_cast<int>(k), channels[k]);
    });
    return outcome;
}

std::string ImageDocument::copyChannels(std::span<const int> channels,
                                        const DisplayLocale& locale) const {
    return FormatChannelRows(image_, channels, locale);
}

}  // namespace velquor
