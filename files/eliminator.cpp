// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/eliminator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace velquor {
namespace {

constexpr std::size_t HeadSize = 7;               // L (3 bytes), V, N (3 bytes)
constexpr std::size_t ControlHeadSize = 4;        // V and N count towards L
constexpr std::size_t MaxCount = (1u << 24) - 1;  // counts are stored in 3 bytes
constexpr std::size_t MaxAcceptedPasses = 255;    // the pass count is one byte
// From this many occurrences of V on, a pass is taken even when its block grows.
constexpr std::size_t ForcedAcceptCount = 1100;

constexpr int FlagPositions = 7;  // positions covered by one flag byte
constexpr int LongestRun = 134;   // literals behind the 0xFF code
constexpr std::uint8_t RunFlag = 0x80;
constexpr std::uint8_t FullRunCode = 0xFF;
constexpr std::uint8_t AllFlags = 0x7F;  // a group of seven V

void Put24(std::uint8_t* out, std::size_t value) {
    out[0] = static_cast<std::uint8_t>(value >> 16);
    out[1] = static_cast<std::uint8_t>(value >> 8);
    out[2] = static_cast<std::uint8_t>(value);
}

std::size_t Get24(const std::uint8_t* in) {
    return (std::size_t{in[0]} << 16) | (std::size_t{in[1]} << 8) | std::size_t{in[2]};
}

void Append24(ByteBuffer& stream, std::size_t& writePos, std::size_t value) {
    AppendByte(stream, writePos, static_cast<std::uint8_t>(value >> 16));
    AppendByte(stream, writePos, static_cast<std::uint8_t>(value >> 8));
    AppendByte(stream, writePos, static_cast<std::uint8_t>(value));
}

using ByteCounts = std::array<std::size_t, 256>;

ByteCounts CountBytes(const ByteBuffer& buffer) {
    // Four tables, so that a long stretch of one value (erased memory is all 0xFF) does not make
    // every increment wait for the one before it.
    std::array<std::array<std::uint32_t, 256>, 4> partial{};
    const std::uint8_t* data = buffer.data();
    const std::size_t length = buffer.size();
    std::size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        ++partial[0][data[i]];
        ++partial[1][data[i + 1]];
        ++partial[2][data[i + 2]];
        ++partial[3][data[i + 3]];
    }
    for (; i < length; ++i) ++partial[0][data[i]];

    ByteCounts counts;
    for (std::size_t value = 0; value < 256; ++value) {
        counts[value] = std::size_t{partial[0][value]} + partial[1][value] + partial[2][value] +
                        partial[3][value];
    }
    return counts;
}

// The two streams of a pass, kept from one pass to the next so that an encode allocates them once.
struct PassStreams {
    ByteBuffer control;
    ByteBuffer literals;
};

// One pass over `buffer`, whose byte counts are `counts`. On acceptance the counts are brought up
// to date for the block, so the next pass need not count again: the literals are the old bytes
// without V, and only the few header and control bytes are new.
// The value a pass eliminates: the most frequent one, and how often it occurs; on a tie the
// highest value wins.
std::pair<std::uint8_t, std::size_t> MostFrequent(const ByteCounts& counts) {
    std::uint8_t v = 0;
    std::size_t n = 0;
    for (std::size_t value = 0; value < 256; ++value) {
        if (counts[value] >= n) {
            n = counts[value];
            v = static_cast<std::uint8_t>(value);
        }
    }
    return {v, n};
}

// Both streams start with the codec's initial room and grow by its rule. The capacity reserved
// here only spares reallocations: each control byte stands for at least one input position, and
// there are no more literals than input bytes.
void StartStreams(PassStreams& streams, std::size_t length) {
    streams.control.clear();
    streams.literals.clear();
    streams.control.reserve(length + ControlHeadSize + StreamInitialRoom + StreamGrowth);
    streams.literals.reserve(length + StreamInitialRoom + StreamGrowth);
    streams.control.resize(StreamInitialRoom);
    streams.literals.resize(StreamInitialRoom);
}

// How much of each stream a pass filled.
struct PassSizes {
    std::size_t control = 0;
    std::size_t literals = 0;
};

// One pass over the buffer: the head (v and its count) and one control byte per group of seven
// positions or per run of literals into the control stream, every other byte into the literals.
PassSizes EliminateValue(const ByteBuffer& buffer, std::uint8_t v, std::size_t n,
                         PassStreams& streams) {
    const std::size_t length = buffer.size();
    StartStreams(streams, length);
    ByteBuffer& control = streams.control;
    ByteBuffer& literals = streams.literals;
    std::size_t controlPos = 0;
    std::size_t literalPos = 0;
    AppendByte(control, controlPos, v);
    Append24(control, controlPos, n);

    // g: position inside the current group, or length of the open run once it passes 7.
    // flags: the current group's flag byte. The walk ends with the last V.
    const std::uint8_t* in = buffer.data();
    std::size_t pos = 0;
    std::size_t placed = 0;
    int g = 0;
    std::uint8_t flags = 0;
    while (placed < n) {
        // A whole group of V, the common case in erased memory.
        if (g == 0 && n - placed >= FlagPositions && length - pos >= FlagPositions &&
            std::all_of(in + pos, in + pos + FlagPositions,
                        [v](std::uint8_t b) { return b == v; })) {
            AppendByte(control, controlPos, AllFlags);
            pos += FlagPositions;
            placed += FlagPositions;
            continue;
        }
        const std::uint8_t byte = in[pos];
        if (byte == v) {
            if (g >= FlagPositions) {
                // The open run of g literals ends with this V.
                AppendByte(control, controlPos,
                           static_cast<std::uint8_t>(RunFlag + (g - FlagPositions)));
                flags = 0;
                g = -1;
            } else {
                flags |= static_cast<std::uint8_t>(1u << (FlagPositions - 1 - g));
            }
            ++placed;
        } else {
            AppendByte(literals, literalPos, byte);
        }
        ++pos;
        ++g;
        if (g == FlagPositions && flags != 0) {
            // A group with a V is closed by its flag byte; one without stays open as a run.
            AppendByte(control, controlPos, flags);
            flags = 0;
            g = 0;
        } else if (g == LongestRun) {
            AppendByte(control, controlPos, FullRunCode);
            flags = 0;
            g = 0;
        }
    }
    if (flags != 0) AppendByte(control, controlPos, flags);
    // Everything after the last V is a literal; no control byte describes it.
    for (; pos < length; ++pos) AppendByte(literals, literalPos, in[pos]);
    return {controlPos, literalPos};
}

bool RunPass(ByteBuffer& buffer, ByteCounts& counts, PassStreams& streams) {
    const std::size_t length = buffer.size();
    // An empty buffer has nothing to eliminate; a huge one cannot be described in 24-bit counts.
    if (length == 0 || length > MaxCount) return false;
    const auto [v, n] = MostFrequent(counts);
    const PassSizes sizes = EliminateValue(buffer, v, n, streams);
    const std::size_t l = sizes.control;
    const std::size_t k = sizes.literals;
    // Keep the pass when its block (3 + l + k bytes) is at most one byte longer than the input,
    // or whenever V is frequent enough.
    if (l + k + 2 > length && n < ForcedAcceptCount) return false;
    if (l > MaxCount) return false;

    buffer.resize(3 + l + k);
    std::uint8_t* out = buffer.data();
    Put24(out, l);
    std::memcpy(out + 3, streams.control.data(), l);
    if (k != 0) std::memcpy(out + 3 + l, streams.literals.data(), k);

    counts[v] = 0;
    for (std::size_t i = 0; i < 3 + l; ++i) ++counts[out[i]];
    return true;
}

}  // namespace

bool EliminatePass(ByteBuffer& buffer) {
    ByteCounts counts = CountBytes(buffer);
    PassStreams streams;
    return RunPass(buffer, counts, streams);
}

bool EliminatorEncode(ByteBuffer& buffer) {
    ByteCounts counts = CountBytes(buffer);
    PassStreams streams;
    std::size_t accepted = 0;
    while (RunPass(buffer, counts, streams)) {
        if (++accepted > MaxAcceptedPasses) return false;
    }
    buffer.push_back(static_cast<std::uint8_t>(accepted));
    return true;
}

bool RestorePass(ByteBuffer& buffer) {
    const std::size_t size = buffer.size();
    if (size < HeadSize) return false;  // the head (L, V, N) itself lies outside the buffer
    const std::uint8_t* in = buffer.data();
    const std::size_t l = Get24(in);
    const std::uint8_t v = in[3];
    const std::size_t n = Get24(in + 4);
    if (l > size - 3) return false;  // the literals would start past the end

    // The walk reads control bytes from offset 7 and literals from offset 3 + L, each only up to
    // the end of the buffer. Nothing else is demanded of a block: a short L (the two streams then
    // overlap) or control bytes left over after the N-th V expand as the walk reads them.
    const std::size_t literalStart = 3 + l;
    const std::size_t literalCount = size - literalStart;
    // Checked before allocating, so a forged N costs nothing.
    if (literalCount + n > MaxExpandedSize) return false;

    ByteBuffer output(literalCount + n);
    // Every write below is either one of the N values V or one of the literalCount literals, each
    // bounds-checked on its read, so the output can never be overrun.
    std::uint8_t* out = output.data();
    std::size_t controlPos = HeadSize;
    std::size_t literalPos = literalStart;
    std::size_t placed = 0;
    while (placed < n) {
        if (controlPos >= size) return false;  // N claims more V than the control bytes place
        const std::uint8_t code = in[controlPos++];
        if (code & RunFlag) {
            const std::size_t run = std::size_t{code & 0x7Fu} + FlagPositions;
            if (run > size - literalPos) return false;
            std::memcpy(out, in + literalPos, run);
            out += run;
            literalPos += run;
            if (run != LongestRun) {
                *out++ = v;
                ++placed;
            }
        } else if (code == AllFlags && n - placed >= FlagPositions) {
            // Seven V in a row: the usual flag byte inside stretches of erased memory.
            std::memset(out, v, FlagPositions);
            out += FlagPositions;
            placed += FlagPositions;
        } else {
            // Bits 6..0; the walk stops at the N-th V, the bits after it are never read.
            for (int bit = FlagPositions - 1; bit >= 0 && placed < n; --bit) {
                if ((code >> bit) & 1u) {
                    *out++ = v;
                    ++placed;
                } else {
                    if (literalPos == size) return false;
                    *out++ = in[literalPos++];
                }
            }
        }
    }
    if (literalPos < size) std::memcpy(out, in + literalPos, size - literalPos);

    buffer.swap(output);
    return true;
}

bool EliminatorDecode(ByteBuffer& buffer) {
    if (buffer.empty()) return false;
    const std::size_t passes = buffer.back();
    buffer.pop_back();
    for (std::size_t p = 0; p < passes; ++p) {
        if (!RestorePass(buffer)) return false;
    }
    return true;
}

}  // namespace velquor
