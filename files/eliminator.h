// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Eliminator codec: the lossless compressor that the ".tw" data files are stored with.
//
// It works in passes. A pass finds the most frequent byte value V, removes every occurrence of it
// and records where they stood in a control stream. The pass block is
//
//   offset 0      3 bytes  L, the length of the control block starting at offset 3 (head included)
//   offset 3      1 byte   V
//   offset 4      3 bytes  N, how many input bytes were V
//   offset 7      L - 4    control bytes
//   offset 3 + L           the input with every V removed (the literals), in order
//
// All counts are 24-bit, most significant byte first. Control bytes walk the input in groups:
//   0x01..0x7F  flag byte for up to 7 positions, bit 6 first: set = V, clear = next literal
//   0x80..0xFE  run: (code - 0x80) + 7 literals, then one V
//   0xFF        run: 134 literals, no V
// A group whose first seven positions hold no V stays open as a run until the next V or its 134th
// byte. The walk stops once all N values are placed; everything after the last V is a literal.
//
// Passes repeat while they pay off (or V is very frequent); the encoded buffer is the last pass
// block followed by one byte holding the number of accepted passes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velquor {

using ByteBuffer = std::vector<std::uint8_t>;

// Largest buffer one expansion pass may produce. A data file expands to 8208 bytes; anything that
// claims more is damaged or hostile, and is refused before any memory is reserved for it.
inline constexpr std::size_t MaxExpandedSize = 1u << 20;  // 1 MiB

// The pass streams start with room for this many bytes...
inline constexpr std::size_t StreamInitialRoom = 501;
// ...and grow to this many bytes past the write position whenever a write falls past their end.
inline constexpr std::size_t StreamGrowth = 500;

// Stores value at writePos, growing the stream first when writePos lies past its end, and advances
// writePos. The stream's size is its room, not its content: the content is [0, writePos).
inline void AppendByte(ByteBuffer& buffer, std::size_t& writePos, std::uint8_t value) {
    if (writePos >= buffer.size()) buffer.resize(writePos + StreamGrowth + 1);
    buffer[writePos++] = value;
}

// Compresses in place: accepted passes, then one byte holding their number. False (buffer
// unspecified) only on more than 255 accepted passes. An empty buffer encodes to the single byte
// 0x00.
[[nodiscard]] bool EliminatorEncode(ByteBuffer& buffer);

// One pass; true when accepted (buffer replaced by the pass block), false when rejected (buffer
// untouched). A pass is accepted when its block is at most one byte longer than its input, and
// always when V occurs 1100 times or more. A pass whose counts would not fit in 24 bits is
// rejected, so that whatever the encoder writes can be read back.
[[nodiscard]] bool EliminatePass(ByteBuffer& buffer);

// Expands in place. False on any malformed input (buffer unspecified): every read is
// bounds-checked, and a pass whose output would exceed MaxExpandedSize is refused.
[[nodiscard]] bool EliminatorDecode(ByteBuffer& buffer);

// Undoes one pass; true with the buffer replaced by the pass's input, false (buffer untouched)
// when the block is malformed: shorter than its 7-byte head, L below 4 or past the end, a control
// byte or literal missing, control bytes left over once all N values are placed, or an output
// above MaxExpandedSize.
[[nodiscard]] bool RestorePass(ByteBuffer& buffer);

}  // namespace velquor
