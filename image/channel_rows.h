#pragma once
// Whole channels moved as the radio stores them: the 16-byte record and its bit of the scan
// bitmap travel together, byte for byte, so a moved channel keeps whatever its record holds.
// These are the row operations of the channel table (insert, move, erase).

#include "image/memory_image.h"

namespace velquor {

// True when channel n holds a channel (its receive frequency is not erased).
bool ChannelInUse(const MemoryImage& image, int n);

// Copies channel from's record and scan bit over channel to's.
void CopyChannelRecord(MemoryImage& image, int from, int to);

// Inserts an empty channel at n among the first count channels: channels n..count-2 move down by
// one. Refused (false, nothing changed) when the last of the count channels is in use, since it
// would fall off the end.
bool InsertEmptyChannel(MemoryImage& image, int n, int count);

// Moves the block of channels first..last one place up (delta -1) or down (+1) among the first
// count channels; the channel it passes over takes the block's other end. Refused (false) at the
// table's ends.
bool MoveChannelBlock(MemoryImage& image, int first, int last, int delta, int count);

}  // namespace velquor
