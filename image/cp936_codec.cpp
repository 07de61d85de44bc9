// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/cp936_codec.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "image/cp936_table.h"

namespace velquor {

namespace {

// A character and its code: the single byte itself, or lead << 8 | trail (always 0x8140 or more).
using Mapping = std::pair<char16_t, std::uint16_t>;

// The encoder: the table turned round, sorted by character, built on first use.
std::vector<Mapping> MakeInverse() {
    std::vector<Mapping> inverse;
    inverse.reserve(22000);
    for (int b = 0x80; b <= 0xFF; ++b)
        if (const char16_t c = cp936::SingleByte[b - 0x80]) inverse.emplace_back(c, b);
    for (int lead = 0; lead < cp936::LeadCount; ++lead) {
        for (int trail = 0; trail < cp936::TrailCount; ++trail) {
            const char16_t c = cp936::DoubleByte[lead][trail];
            if (c == 0) continue;
            inverse.emplace_back(
                c, std::uint16_t((lead + cp936::LeadFirst) << 8 | (trail + cp936::TrailFirst)));
        }
    }
    std::sort(inverse.begin(), inverse.end());
    return inverse;
}

const std::vector<Mapping>& Inverse() {
    static const std::vector<Mapping> inverse = MakeInverse();
    return inverse;
}

}  // namespace

int Cp936Encode(char32_t c, std::uint8_t (&out)[2]) {
    if (c < 0x80) {
        out[0] = std::uint8_t(c);
        return 1;
    }
    if (c > 0xFFFF) return 0;  // the code page has characters of the basic plane only
    const std::vector<Mapping>& inverse = Inverse();
    const auto at = std::lower_bound(inverse.begin(), inverse.end(), Mapping(char16_t(c), 0));
    if (at == inverse.end() || at->first != c) return 0;
    if (at->second < 0x100) {
        out[0] = std::uint8_t(at->second);
        return 1;
    }
    out[0] = std::uint8_t(at->second >> 8);
    out[1] = std::uint8_t(at->second & 0xFF);
    return 2;
}

std::optional<char32_t> Cp936Decode(const std::uint8_t* bytes, std::size_t size) {
    char16_t c = 0;
    if (size == 1) {
        if (bytes[0] < 0x80) return char32_t(bytes[0]);
        c = cp936::SingleByte[bytes[0] - 0x80];
    } else if (size == 2) {
        const int lead = bytes[0] - cp936::LeadFirst, trail = bytes[1] - cp936::TrailFirst;
        if (lead >= 0 && lead < cp936::LeadCount && trail >= 0 && trail < cp936::TrailCount)
            c = cp936::DoubleByte[lead][trail];
    }
    if (c == 0) return std::nullopt;
    return char32_t(c);
}

}  // namespace velquor
