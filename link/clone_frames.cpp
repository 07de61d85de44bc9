// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/clone_frames.h"

#include "image/band.h"

namespace velquor {

// Goes out as seven bare ASCII bytes, with no terminator or length; the engine takes a lone 06 as
// its acknowledge.
Frame ProgrammingModeCommand() {
    return {'P', 'R', 'O', 'G', 'K', '3', '7'};
}
Frame IdentifyRequestFrame() {
    return {wire::IdentifyRequest};
}
Frame AcknowledgeFrame() {
    return {wire::Acknowledge};
}
Frame EndFrame() {
    return {wire::End};
}

// Row 129 is address 2064 (0x0810), sent as 08 10. Rows past 4095 would not fit the two bytes and
// would wrap.
std::array<std::uint8_t, 2> RowAddress(int row) {
    const int address = row * MemoryImage::RowBytes;
    return {static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF)};
}

// The last block of a read, firstRow 128, goes out as 52 08 00 40 and covers rows 128 to 131.
Frame ReadRequest(int firstRow) {
    const auto address = RowAddress(firstRow);
    Frame frame;
    frame.push_back(wire::Read);
    frame.push_back(address[0]);
    frame.push_back(address[1]);
    frame.push_back(wire::ReadLength);
    return frame;
}

// The 16 row bytes fill frame[4] to frame[19], so RowBytes has to equal WriteLength.
std::array<std::uint8_t, wire::WriteFrameSize> BuildWriteFrame(const MemoryImage& image, int row) {
    const auto address = RowAddress(row);
    std::array<std::uint8_t, wire::WriteFrameSize> frame{};
    frame[0] = wire::Write;
    frame[1] = address[0];
    frame[2] = address[1];
    frame[3] = wire::WriteLength;
    const auto bytes = image.row(row);
    for (int c = 0; c < MemoryImage::RowBytes; ++c) frame[4 + c] = bytes[c];
    return frame;
}

RadioLimits LimitsFromIdentifyBlock(std::span<const std::uint8_t> block) {
    RadioLimits limits;
    // A short block leaves both limits 0, and bytes 6 to 9 are not touched.
    if (block.size() < wire::IdentifyBlockSize) return limits;
    limits.low = LimitFromBytes(block[wire::IdentifyLowLimit], block[wire::IdentifyLowLimit + 1]);
    limits.high =
        LimitFromBytes(block[wire::IdentifyHighLimit], block[wire::IdentifyHighLimit + 1]);
    return limits;
}

}  // namespace velquor
