// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/channel_rows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "image/channel.h"

namespace velquor {

namespace {
struct Record {
    std::array<std::uint8_t, MemoryImage::RowBytes> bytes{};
    bool scanBit = false;
};

Record Take(const MemoryImage& image, int n) {
    Record r;
    std::copy(image.row(n).begin(), image.row(n).end(), r.bytes.begin());
    r.scanBit = ScanBit(image, n);
    return r;
}

void Put(MemoryImage& image, int n, const Record& r) {
    std::copy(r.bytes.begin(), r.bytes.end(), image.row(n).begin());
    SetScanBit(image, n, r.scanBit);
}
}  // namespace

bool ChannelInUse(const MemoryImage& image, int n) {
    for (int c = channel_field::RxFreq; c < channel_field::RxFreq + 4; ++c)
        if (image.at(n, c) == Erased) return false;
    return true;
}

void CopyChannelRecord(MemoryImage& image, int from, int to) {
    Put(image, to, Take(image, from));
}

bool InsertEmptyChannel(MemoryImage& image, int n, int count) {
    if (n < 0 || n >= count || ChannelInUse(image, count - 1)) return false;
    bool anyUsed = false;
    for (int k = n; k < count && !anyUsed; ++k) anyUsed = ChannelInUse(image, k);
    if (!anyUsed) return false;
    for (int k = count - 1; k > n; --k) CopyChannelRecord(image, k - 1, k);
    // The new empty channel is erased memory and, as a channel typed in later would be, in the
    // scan list.
    for (auto& byte : image.row(n)) byte = Erased;
    SetScanBit(image, n, false);
    return true;
}

bool MoveChannels(MemoryImage& image, std::span<const int> channels, int delta, int count) {
    if (channels.empty() || (delta != -1 && delta != 1)) return false;
    std::vector<int> order(channels.begin(), channels.end());
    std::sort(order.begin(), order.end());
    if (std::adjacent_find(order.begin(), order.end()) != order.end()) return false;
    if (order.front() + delta < 0 || order.back() + delta >= count) return false;
    // Up: from the top down, so each listed channel swaps with the one above it before that one
    // (if listed) moves; down: the other way round.
    if (delta > 0) std::reverse(order.begin(), order.end());
    for (int n : order) {
        const Record moving = Take(image, n);
        Put(image, n, Take(image, n + delta));
        Put(image, n + delta, moving);
    }
    return true;
}

}  // namespace velquor
