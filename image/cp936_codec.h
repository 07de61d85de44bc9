// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's converter for code page 936 (GBK), the code page of the radio's embedded
// messages, one character at a time. POSIX systems convert with iconv, Windows with its own code
// page tables (cp936_codec_iconv.cpp, cp936_codec_windows.cpp). Both give the same answers: the
// euro sign is the single byte 0x80, and the code page's user-defined areas stay unmapped, so no
// character of a message ever lands in the private use area where undecodable bytes are escaped.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace velquor {

// Writes the one or two code page bytes of c into out and returns their number; 0 when the code
// page has no form for c.
int SystemEncodeCp936(char32_t c, std::uint8_t (&out)[2]);

// The one character that exactly these bytes (one or two) form, if they form one.
std::optional<char32_t> SystemDecodeCp936(const std::uint8_t* bytes, std::size_t size);

}  // namespace velquor
