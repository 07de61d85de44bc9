// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole channels moved as the radio stores them: the 16-byte record and its bit of the scan
// bitmap travel together, byte for byte, so a moved channel keeps whatever its record holds.
// These are the row operations of the channel table (insert, move, erase).

#include <span>

#include "image/memory_image.h"

namespace velquor {

// True when channel n holds a channel (its receive frequency is not erased).
bool ChannelInUse(const MemoryImage& image, int n);

// Copies channel from's record and scan bit over channel to's.
void CopyChannelRecord(MemoryImage& image, int from, int to);

// Inserts an empty channel at n among the first count channels: channels n..count-2 move down by
// one. Refused (false, nothing changed) when the last of the count channels is in use, since it
// would fall off the end, and when no channel from n on is in use, since there is nothing to make
// room for.
bool InsertEmptyChannel(MemoryImage& image, int n, int count);

// Moves each of the channels listed one place up (delta -1) or down (+1) among the first count
// channels; the unlisted channel it passes over takes its place, so a run of listed channels
// moves as a block and a listed channel never passes another. Refused (false, nothing changed)
// when a listed channel would leave the table.
bool MoveChannels(MemoryImage& image, std::span<const int> channels, int delta, int count);

}  // namespace velquor
