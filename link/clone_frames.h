// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio's clone protocol on the wire: the frames the tool sends and the lengths of the
// answers it waits for. The radio speaks half-duplex at 9600 baud, 8 data bits, no parity, 2 stop
// bits: the tool sends one frame, the radio answers with the acknowledge byte or a data block.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "image/memory_image.h"

namespace velquor {

using Frame = std::vector<std::uint8_t>;

namespace wire {
inline constexpr std::uint8_t Acknowledge = 0x06;
inline constexpr std::uint8_t IdentifyRequest = 0x02;
inline constexpr std::uint8_t Read = 0x52;   // 'R'
inline constexpr std::uint8_t Write = 0x57;  // 'W'
inline constexpr std::uint8_t End = 0x45;    // 'E'
inline constexpr int ReadLength = 0x40;      // 64 bytes = four rows per read request
inline constexpr int WriteLength = 0x10;     // one row per W frame

inline constexpr int IdentifyBlockSize = 11;
inline constexpr int ReadBlockSize = 4 + ReadLength;  // four header bytes the tool skips, 64 data
inline constexpr int WriteFrameSize = 4 + WriteLength;

// The identification block carries the radio's band limits in the layout of the image's
// BandLimitBytes: lower limit at bytes 6 and 7, upper at 8 and 9.
inline constexpr int IdentifyLowLimit = 6;
inline constexpr int IdentifyHighLimit = 8;
}  // namespace wire

// "PROGK37": puts the radio into programming mode.
Frame ProgrammingModeCommand();
Frame IdentifyRequestFrame();
Frame AcknowledgeFrame();
Frame EndFrame();

// A memory address as the frames carry it, most significant byte first. Address = row x 16.
std::array<std::uint8_t, 2> RowAddress(int row);

// R, address of firstRow, 0x40: asks for rows firstRow to firstRow + 3.
Frame ReadRequest(int firstRow);

// W, address of the row, 0x10, then the row's 16 bytes.
std::array<std::uint8_t, wire::WriteFrameSize> BuildWriteFrame(const MemoryImage& image, int row);

struct RadioLimits {
    double low = 0;
    double high = 0;
};
// The radio's band limits from its identification block, read with the digit rule of the band
// bytes (LimitFromBytes), so the odd bytes of an erased or foreign radio read as 0, never fail.
RadioLimits LimitsFromIdentifyBlock(std::span<const std::uint8_t> block);

}  // namespace velquor
