// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A channel of the radio as values: frequencies in 10 Hz, tones, power, busy lock, bandwidth and
// scan list membership, read from and stored into its 16-byte record (see image/channel.h for the
// layout) and its bit of the scan bitmap. The grid's eight texts are a rendering of a Channel in a
// language; nothing in a Channel depends on the language or the decimal separator.
//
// Reading and storing are exact: a Channel read from any record and stored back into that record
// changes no byte. A channel owns only its fields; storing writes those and leaves every other bit
// of the record (bits 0..2 and 5..7 of byte 12, bits 0..3 and 6..7 of byte 13, bytes 14..15) as the
// record holds it.
//
// A record whose receive frequency is erased (any of bytes 0..3 is 0xFF) holds no channel: reading
// it gives nothing, and an empty channel is stored with EraseChannel.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "image/band.h"
#include "image/channel.h"
#include "image/display_locale.h"
#include "image/memory_image.h"
#include "image/tones.h"

namespace velquor {

enum class Power : std::uint8_t { Low, High };
enum class Bandwidth : std::uint8_t { Narrow, Wide };

// Busy-channel lockout, bits 3..4 of byte 12 as a number. The radio knows 0 (off) and 1 (carrier:
// no transmitting while a carrier is heard); the patterns 2 and 3 are kept as read
// (static_cast<BusyLockout>(2)) and show as off.
enum class BusyLockout : std::uint8_t { Off = 0, Carrier = 1 };

// The four bytes of a frequency field in record order: byte 0 holds the two least significant
// BCD digits.
using FreqBytes = std::array<std::uint8_t, 4>;

struct Channel {
    std::uint32_t rx = 0;             // receive frequency, 10 Hz units (44600625 = 446.00625 MHz)
    std::optional<std::uint32_t> tx;  // transmit frequency; none: the channel only receives
    Tone rxTone;
    Tone txTone;  // kept also while there is no transmit frequency, though nothing shows it
    Power power = Power::High;
    BusyLockout busyLock = BusyLockout::Off;
    Bandwidth bandwidth = Bandwidth::Wide;
    bool scan = true;  // in the scan list (its bit in row 129 clear)

    // A frequency field whose bytes are not the packed BCD of its value (a nibble above 9, or a
    // transmit field erased in part) keeps them here. Storing writes them back as long as the field
    // still holds the value they read as, so such a record survives a read and a store unchanged;
    // any other value is stored as packed BCD. The entry rules below drop them.
    std::optional<FreqBytes> rxBytes;
    std::optional<FreqBytes> txBytes;

    bool operator==(const Channel&) const = default;
};

// Frequency fields ----------------------------------------------------------------------------

inline constexpr std::uint32_t MaxFreqUnits = 99999999;  // eight BCD digits: 999.99999 MHz

// The value of a field, or nothing when any byte is 0xFF. Each byte counts as high nibble x 10 +
// low nibble, so a nibble above 9 carries into the next digit (0x6A reads as 70): the value the
// grid has always shown for such bytes.
std::optional<std::uint32_t> FreqFieldValue(const FreqBytes& bytes);

// The packed BCD of a value up to MaxFreqUnits (a larger value is stored as MaxFreqUnits).
FreqBytes FreqFieldBytes(std::uint32_t units);

// "446.00625": a frequency in MHz with five decimals.
std::string FreqText(std::uint32_t units, char decimal);

// The value of a text of the "0.00000" form (up to three whole digits, up to five decimals, the
// locale's separator); nothing for any other text.
std::optional<std::uint32_t> ParseFreqText(std::string_view text, char decimal);

// Record <-> Channel --------------------------------------------------------------------------

// Channel n (0..127): row n and bit n of the scan bitmap. Nothing when the receive frequency is
// erased.
std::optional<Channel> ReadChannel(const MemoryImage& image, int n);

// Stores the channel's fields into row n and its scan bit.
void StoreChannel(MemoryImage& image, int n, const Channel& channel);

// An empty channel: all 16 bytes of row n become 0xFF; the scan bit stays as it is.
void EraseChannel(MemoryImage& image, int n);

// StoreChannel, or EraseChannel for nothing.
void StoreChannel(MemoryImage& image, int n, const std::optional<Channel>& channel);

// Channel <-> the grid's texts ----------------------------------------------------------------

// The eight texts of a channel in a language, as the grid shows them.
ChannelTexts RenderChannel(const Channel& channel, const DisplayLocale& locale);
// An empty channel: eight empty texts.
ChannelTexts RenderChannel(const std::optional<Channel>& channel, const DisplayLocale& locale);

struct ChannelParse {
    std::optional<Channel> channel;  // nothing for an empty receive frequency: an empty channel
    int badColumn = 0;               // 1..8: the first text that is none of its column's forms

    bool ok() const { return badColumn == 0; }
};

// The channel that eight texts of one language describe. Each text must be one of its column's
// forms in that language: frequencies as ParseFreqText reads them, tones as ParseToneText, and the
// two words of each two-valued column. An empty receive frequency is an empty channel, whatever
// the other texts hold; an empty transmit frequency a channel that only receives. For texts of
// these forms, a channel rendered and parsed again is the channel it was.
ChannelParse ParseChannelTexts(const ChannelTexts& texts, const DisplayLocale& locale);

// Item `item` of a two-valued column's list (ChannelListItems) chosen for a channel.
void ChooseListItem(Channel& channel, ChannelColumn column, int item);

// Entering frequencies ------------------------------------------------------------------------

// A channel the user has just given its receive frequency: it transmits on it, has no tones, high
// power, busy lock off, wide bandwidth and is in the scan list.
Channel NewChannel(std::uint32_t rx);

// A receive frequency entered for channel slot: nothing empties the channel. A used channel takes
// the new frequency and keeps everything else; an empty channel, or one whose receive tone shows
// no text (an unlisted tone word), becomes NewChannel.
void ApplyRxEntry(std::optional<Channel>& slot, std::optional<std::uint32_t> rx);

// A transmit frequency entered for a channel: nothing leaves the channel receive-only, with no
// transmit tone. A frequency on a channel that had none, or whose transmit tone shows no text,
// comes with no tone; otherwise the channel keeps its transmit tone.
void ApplyTxEntry(Channel& channel, std::optional<std::uint32_t> tx);

// The same for a typed text, through NormalizeFreq (band clamp and raster); "" is nothing.
// Return true when the range warning is due ("Frequency is out of range").
bool EnterRxText(std::optional<Channel>& slot, std::string_view text, const BandState& band,
                 char decimal);
bool EnterTxText(Channel& channel, std::string_view text, const BandState& band, char decimal);

}  // namespace velquor
