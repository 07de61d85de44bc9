// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Buffers for the Eliminator codec's tests: runs, ascending bytes, pass blocks written field by
// field, a data file's plain form, seeded random buffers of several shapes, and the codec's two
// directions as values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>

#include "files/data_file.h"
#include "files/eliminator.h"
#include "tests/support/filled_image.h"

namespace velquor::testing {

inline ByteBuffer Repeat(std::uint8_t value, std::size_t count) {
    return ByteBuffer(count, value);
}

inline ByteBuffer Concat(std::initializer_list<ByteBuffer> parts) {
    ByteBuffer all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// first, first + 1, ... (count bytes)
inline ByteBuffer Ascending(std::uint8_t first, std::size_t count) {
    ByteBuffer b(count);
    for (std::size_t i = 0; i < count; ++i) b[i] = static_cast<std::uint8_t>(first + i);
    return b;
}

// A pass block written out field by field: L, V, N, control bytes, literals.
inline ByteBuffer Block(std::uint8_t v, std::size_t n, const ByteBuffer& control,
                        const ByteBuffer& literals) {
    const std::size_t l = 4 + control.size();
    ByteBuffer b{static_cast<std::uint8_t>(l >> 16), static_cast<std::uint8_t>(l >> 8),
                 static_cast<std::uint8_t>(l),       v,
                 static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
                 static_cast<std::uint8_t>(n)};
    b.insert(b.end(), control.begin(), control.end());
    b.insert(b.end(), literals.begin(), literals.end());
    return b;
}

inline std::string Hex(const ByteBuffer& b) {
    std::string s;
    const std::size_t shown = std::min<std::size_t>(b.size(), 48);
    for (std::size_t i = 0; i < shown; ++i) {
        char h[4];
        std::snprintf(h, sizeof h, "%02X ", b[i]);
        s += h;
    }
    if (shown < b.size()) s += "... (" + std::to_string(b.size()) + " bytes)";
    return s;
}

inline std::optional<ByteBuffer> Decoded(ByteBuffer b) {
    if (!EliminatorDecode(b)) return std::nullopt;
    return b;
}

inline ByteBuffer Encoded(ByteBuffer b) {
    EXPECT_TRUE(EliminatorEncode(b));
    return b;
}

// The plain form of a data file as Save builds it: magic, ten 0xFF, then the default image with
// `channels` channels entered the way the grid enters them.
inline ByteBuffer DataFilePlainForm(int channels) {
    return BuildPlainForm(testing::FilledImage(channels));
}

// Groups of seven with V in front: one flag byte 0x40 per V, so the block is 7 bytes longer than
// its input, and only the frequency of V gets it accepted.
inline ByteBuffer VEverySeventh(std::size_t groups) {
    ByteBuffer b;
    for (std::size_t g = 0; g < groups; ++g) {
        b.push_back(0x00);
        for (int i = 0; i < 6; ++i) b.push_back(static_cast<std::uint8_t>((g * 6 + i) % 255 + 1));
    }
    return b;
}

// Seeded generators for buffers of the kinds the codec meets and some it should survive.
enum class Shape { Uniform, Dominant, FewValues, Runs, Erased, Periodic };

inline ByteBuffer RandomBuffer(std::mt19937& rng, Shape shape, std::size_t size) {
    ByteBuffer b(size);
    const auto byte = [&] { return static_cast<std::uint8_t>(rng()); };
    switch (shape) {
        case Shape::Uniform:
            for (auto& x : b) x = byte();
            break;
        case Shape::Dominant: {
            const std::uint8_t common = byte();
            const unsigned percent = 50 + rng() % 50;
            for (auto& x : b) x = rng() % 100 < percent ? common : byte();
            break;
        }
        case Shape::FewValues: {
            const std::uint8_t values[3] = {byte(), byte(), byte()};
            for (auto& x : b) x = values[rng() % 3];
            break;
        }
        case Shape::Runs:
            for (std::size_t i = 0; i < size;) {
                const std::size_t run = std::min<std::size_t>(1 + rng() % 300, size - i);
                std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(i), run, byte());
                i += run;
            }
            break;
        case Shape::Erased:
            for (std::size_t i = 0; i < size; ++i) b[i] = rng() % 16 == 0 ? byte() : 0xFF;
            break;
        case Shape::Periodic: {
            const std::size_t period = 2 + rng() % 150;
            for (std::size_t i = 0; i < size; ++i) b[i] = i % period == 0 ? 0x55 : byte();
            break;
        }
    }
    return b;
}

}  // namespace velquor::testing
