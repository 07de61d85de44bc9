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
    std::ranges::copy(image.row(n), r.bytes.begin());
    r.scanBit = ScanBit(image, n);
    return r;
}

void Put(MemoryImage& image, int n, const Record& r) {
    std::ranges::copy(r.bytes, image.row(n).begin());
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
    for (int k = count - 1; k > n; --k) CopyChannelRecord(image, k - 1, k);
    // The new empty channel is erased memory and, as a channel typed in later would be, in the
    // scan list.
    for (auto& byte : image.row(n)) byte = Erased;
    SetScanBit(image, n, false);
    return true;
}

bool MoveChannelBlock(MemoryImage& image, int first, int last, int delta, int count) {
    if (first > last || (delta != -1 && delta != 1)) return false;
    if (first + delta < 0 || last + delta >= count) return false;
    std::vector<Record> block;
    for (int k = first; k <= last; ++k) block.push_back(Take(image, k));
    const int passed = delta < 0 ? first - 1 : last + 1;
    const Record other = Take(image, passed);
    for (int k = first; k <= last; ++k)
        Put(image, k + delta, block[static_cast<std::size_t>(k - first)]);
    Put(image, delta < 0 ? last : first, other);
    return true;
}

}  // namespace velquor
