// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two embedded messages of the radio and their byte form, without any widget.
//
// Each message is a 32-byte field made of two image rows (message 0: rows 48 and 49, message 1:
// rows 50 and 51). The radio shows the text in code page 936 (GBK): ASCII takes one byte, a
// Chinese character two (lead byte first), characters follow one another from byte 0 and every
// byte after the last is 0xFF. There is no length byte and no terminator.
//
// Texts are sequences of Unicode code points. A byte that stands for no printable character (a
// control byte, or a lead byte without a valid trail) is shown as the private-use code point
// U+F700 + byte, which code page 936 does not use, and is written back as that same byte; so a
// message holding such bytes survives opening and closing the window unchanged.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "image/memory_image.h"

namespace velquor {

inline constexpr int MessageCapacity = 32;
inline constexpr int MessageCount = 2;
inline constexpr char32_t ByteEscapeBase = 0xF700;

// The first of the two image rows of message index (0 or 1).
constexpr int MessageFirstRow(int index) {
    return rows::EmbeddedMessage + 2 * index;
}

// The code page 936 form of one character: one or two bytes, or size 0 when the code page cannot
// represent it (also control characters, which the radio cannot show).
struct Cp936Char {
    std::array<std::uint8_t, 2> bytes{};
    int size = 0;
};
Cp936Char EncodeCp936(char32_t c);

// The byte length of a character in a message: 1 or 2, or 0 when it cannot be stored.
inline int CharByteLength(char32_t c) {
    return EncodeCp936(c).size;
}

// The byte length of a text; characters that cannot be stored count 0.
int ByteLength(std::u32string_view text);

// Reads 32 bytes: a lead byte and a trail byte that form a character of the code page give that
// character, 0xFF bytes are skipped wherever they stand, any other byte stands alone.
std::u32string DecodeMessage(std::span<const std::uint8_t, MessageCapacity> bytes);

// Writes a text from byte 0, filling the rest with 0xFF. Characters the code page cannot
// represent are left out; the text is cut at the last whole character that fits 32 bytes.
std::array<std::uint8_t, MessageCapacity> EncodeMessage(std::u32string_view text);

// What of a text a message can hold: the same two rules as EncodeMessage, as a text.
std::u32string FitMessage(std::u32string_view text, int capacity = MessageCapacity);

std::u32string ReadMessage(const MemoryImage& image, int index);
void StoreMessage(MemoryImage& image, int index, std::u32string_view text);

}  // namespace velquor
