// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Eliminator pass written as plainly as it can be: one input position at a time, no
// shortcuts, no reuse between passes. The codec takes shortcuts (whole groups of V at once, byte
// counts carried from pass to pass); the tests and the fuzzer hold it to this version byte for
// byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "files/eliminator.h"

namespace velquor {

// The block of one pass over input, or nothing when the pass is rejected.
inline std::optional<ByteBuffer> PlainPass(const ByteBuffer& input) {
    if (input.empty()) return std::nullopt;
    std::size_t count[256] = {};
    for (std::uint8_t b : input) ++count[b];
    int v = 0;
    for (int value = 0; value < 256; ++value)
        if (count[value] >= count[v]) v = value;
    const std::size_t n = count[v];

    ByteBuffer control{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(n >> 16),
                       static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
    ByteBuffer literals;
    std::size_t pos = 0, placed = 0;
    int g = 0, flags = 0;
    while (placed < n) {
        if (input[pos] == v) {
            if (g >= 7) {
                control.push_back(static_cast<std::uint8_t>(0x80 + g - 7));
                flags = 0;
                g = -1;
            } else {
                flags |= 1 << (6 - g);
            }
            ++placed;
        } else {
            literals.push_back(input[pos]);
        }
        ++pos;
        ++g;
        if (g == 7) {
            if (flags > 0) {
                control.push_back(static_cast<std::uint8_t>(flags));
                flags = 0;
                g = 0;
            }
        } else if (g == 134) {
            control.push_back(0xFF);
            flags = 0;
            g = 0;
        }
    }
    if (flags > 0) control.push_back(static_cast<std::uint8_t>(flags));
    literals.insert(literals.end(), input.begin() + static_cast<std::ptrdiff_t>(pos), input.end());

    const long long last = static_cast<long long>(input.size()) - 1;
    if (static_cast<long long>(control.size() + literals.size()) + 1 > last && n < 1100)
        return std::nullopt;
    ByteBuffer block{static_cast<std::uint8_t>(control.size() >> 16),
                     static_cast<std::uint8_t>(control.size() >> 8),
                     static_cast<std::uint8_t>(control.size())};
    block.insert(block.end(), control.begin(), control.end());
    block.insert(block.end(), literals.begin(), literals.end());
    return block;
}

// Passes until one is rejected, then the pass count; nothing after more than 255 passes.
inline std::optional<ByteBuffer> PlainEncode(ByteBuffer buffer) {
    std::size_t passes = 0;
    while (auto block = PlainPass(buffer)) {
        if (++passes > 255) return std::nullopt;
        buffer = std::move(*block);
    }
    buffer.push_back(static_cast<std::uint8_t>(passes));
    return buffer;
}

}  // namespace velquor
