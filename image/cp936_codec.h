// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The code page 936 (GBK) converter of the radio's embedded messages, one character at a time,
// over the generated table in image/cp936_table.h. The same table serves every system, so a
// message reads and writes the same wherever the programmer runs: the euro sign is the single
// byte 0x80, and the code page's user-defined areas stay unmapped.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace velquor {

// Writes the one or two code page bytes of c into out and returns their number; 0 when the code
// page has no form for c.
int Cp936Encode(char32_t c, std::uint8_t (&out)[2]);

// The one character that exactly these bytes (one or two) form, if they form one.
std::optional<char32_t> Cp936Decode(const std::uint8_t* bytes, std::size_t size);

}  // namespace velquor
