// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The code page 936 (GBK) table itself, generated once from glibc's CP936 converter by
// scripts/make-cp936-table.sh (image/cp936_table.cpp). Bytes 0x00-0x7F are ASCII and not in it.
// A 0 entry is a sequence that forms no character: the code page's user-defined areas stay
// unmapped, so no character of a message lands in the private use area where undecodable bytes
// are escaped.

namespace velquor::cp936 {

inline constexpr int LeadFirst = 0x81, LeadCount = 0xFE - LeadFirst + 1;
inline constexpr int TrailFirst = 0x40, TrailCount = 0xFE - TrailFirst + 1;

// The character of each single byte 0x80-0xFF (only 0x80, the euro sign, is one).
extern const char16_t SingleByte[128];

// The character of each pair: [lead - LeadFirst][trail - TrailFirst].
extern const char16_t DoubleByte[LeadCount][TrailCount];

}  // namespace velquor::cp936
