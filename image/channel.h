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

#include "image/band.h"
#include "image/display_locale.h"
#include "image/memory_image.h"
#include "image/tones.h"

namespace velquor {

enum class FreqKind { Rx, Tx };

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

// The header of grid column 0..8 ("CH", "Rx Frequency", ... / "信道", "接收频率", ...).
std::string_view ChannelColumnHeader(int column, Language language);

// The receive or transmit frequency as "446.00625", or "" when the field is erased.
std::string GetFreq(const MemoryImage& image, FreqKind kind, int n, char decimal);
// Stores a frequency text ("0.00000" pattern, up to 999.99999) as packed BCD; "" erases the field.
// Returns false, storing nothing, for a text that is not such a frequency.
bool SetFreq(MemoryImage& image, FreqKind kind, int n, std::string_view text, char decimal);

std::string GetTone(const MemoryImage& image, FreqKind kind, int n, const DisplayLocale& locale);
bool SetTone(MemoryImage& image, FreqKind kind, int n, std::string_view text,
             const DisplayLocale& locale);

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

ChannelTexts DecodeChannel(const MemoryImage& image, int n, const DisplayLocale& locale);
void EncodeChannel(MemoryImage& image, int n, const ChannelTexts& texts,
                   const DisplayLocale& locale);
// Stores the texts of channel n only when they differ from what its bytes decode to, and says
// whether it did. A channel the user never touched keeps every byte and its scan bit, even where
// its bytes hold what no text can say exactly (a frequency digit above 9, busy-lock bits 11, a
// tone word outside the lists).
bool StoreChannelTexts(MemoryImage& image, int n, const ChannelTexts& texts,
                       const DisplayLocale& locale);

// The grid's operations on a row of texts when the user enters a receive or a transmit
// frequency. They return true when the range warning is due.
bool setChannelRx(ChannelTexts& texts, std::string_view rx, const BandState& band,
                  const DisplayLocale& locale);
bool setChannelTx(ChannelTexts& texts, std::string_view tx, const BandState& band,
                  const DisplayLocale& locale);

}  // namespace velquor
