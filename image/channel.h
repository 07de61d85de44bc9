// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A channel of the radio: a 16-byte row of the image plus one bit of the scan bitmap (row 129),
// and the eight texts the channel grid shows for it.
//
//   bytes 0..3   receive frequency, 8 packed-BCD digits in 10 Hz, most significant in byte 3
//   bytes 4..7   transmit frequency, the same, most significant in byte 7
//   bytes 8..9   transmit tone word (low, high)
//   bytes 10..11 receive tone word (low, high)
//   byte 12      busy lock in bits 3..4: 00 off, 01 carrier
//   byte 13      bit 5 power (1 high), bit 4 bandwidth (1 wide)
//   bytes 14..15 not interpreted
// A channel is empty when any byte of its receive frequency is 0xFF. A set scan bit means the
// channel is NOT in the scan list.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "image/band.h"
#include "image/display_locale.h"
#include "image/memory_image.h"
#include "image/tones.h"

namespace velquor {

namespace channel_field {
inline constexpr int RxFreq = 0;
inline constexpr int TxFreq = 4;
inline constexpr int TxTone = 8;
inline constexpr int RxTone = 10;
inline constexpr int BusyLock = 12;
inline constexpr std::uint8_t BusyLockMask = 0x18;
inline constexpr std::uint8_t BusyLockCarrier = 0x08;
inline constexpr int PowerBandwidth = 13;
inline constexpr std::uint8_t PowerHigh = 0x20;
inline constexpr std::uint8_t BandwidthWide = 0x10;
}  // namespace channel_field

// The columns of the channel grid: the channel's number, then its eight texts in ChannelTexts
// order.
enum class ChannelColumn : int {
    Number = 0,
    RxFrequency,
    RxTone,
    TxFrequency,
    TxTone,
    Power,
    BusyLock,
    Bandwidth,
    ScanAdd,
};
inline constexpr int ColumnIndex(ChannelColumn c) { return static_cast<int>(c); }

// The eight texts of a channel in grid column order (columns 1..8).
struct ChannelTexts {
    std::string rxFreq, rxTone, txFreq, txTone, power, busyLock, bandwidth, scanAdd;

    static constexpr int Columns = 8;
    // Column 1..8 as the grid numbers them.
    std::string& column(int c);
    const std::string& column(int c) const;
    bool operator==(const ChannelTexts&) const = default;
};

// The words of the two-valued columns, in the language given.
struct ChannelWords {
    std::string_view low, high;     // power: "Low" / "Hight"
    std::string_view off, carrier;  // busy lock
    std::string_view narrow, wide;  // bandwidth
    std::string_view no, yes;       // scan add
};
const ChannelWords& ChannelWordsOf(Language language);

// The two items of a two-valued column (power, busy lock, bandwidth, scan add), item 0 first, as
// its drop-down list offers them.
std::pair<std::string_view, std::string_view> ChannelListItems(ChannelColumn column, Language language);

// The header of grid column 0..8 ("CH", "Rx Frequency", ... / "信道", "接收频率", ...).
std::string_view ChannelColumnHeader(int column, Language language);

struct NormalizedFreq {
    std::string text;         // "0.00000" pattern
    bool outOfRange = false;  // the caller shows "Frequency is out of range"
    std::int64_t units = 0;   // the same frequency in 10 Hz
};
// Parses a typed frequency, clamps it into the band (with the range warning) or snaps it down onto
// the 5 kHz or 6.25 kHz raster, whichever is nearer (a tie goes to 5 kHz).
NormalizedFreq NormalizeFreq(std::string_view text, const BandState& band, char decimal);

bool ScanBit(const MemoryImage& image, int n);
void SetScanBit(MemoryImage& image, int n, bool set);

}  // namespace velquor
