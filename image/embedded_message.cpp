// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/embedded_message.h"

#include "image/cp936_codec.h"

namespace velquor {

namespace {

// Converts embedded messages between their fixed run of code page 936 bytes in the image and
// UTF-32 text. ReadMessage gathers the bytes for DecodeMessage, and StoreMessage writes what
// EncodeMessage returns. A byte that forms no printable character becomes ByteEscapeBase plus its
// value, which EncodeCp936 turns back into that byte. Erased bytes yield no character.
bool IsLeadByte(std::uint8_t b) {
    return b >= 0x81 && b <= 0xFE;
}
bool IsControl(char32_t c) {
    return c < 0x20 || c == 0x7F;
}

// Bytes that show as no printable character on their own: the decoder escapes them.
bool IsEscapedByte(std::uint8_t b) {
    return IsControl(b) || IsLeadByte(b);
}

char32_t SingleByteChar(std::uint8_t b) {
    if (b < 0x80 && !IsControl(b)) return b;
    if (!IsEscapedByte(b)) {
        if (auto c = Cp936Decode(&b, 1)) return *c;  // 0x80, the euro sign
    }
    return ByteEscapeBase + b;
}

}  // namespace

Cp936Char EncodeCp936(char32_t c) {
    Cp936Char out;
    if (c >= ByteEscapeBase && c <= ByteEscapeBase + 0xFF) {
        const auto b = std::uint8_t(c - ByteEscapeBase);
        // Only bytes the decoder escapes are accepted. ByteEscapeBase + 0x41 has no form, because
        // that byte is already the character A.
        if (IsEscapedByte(b)) out = {{b, 0}, 1};
        return out;
    }
    // A bare control character has size 0 and is dropped; only its escaped form is written.
    if (IsControl(c)) return out;
    if (c < 0x80) return {{std::uint8_t(c), 0}, 1};
    std::uint8_t bytes[2] = {};
    out.size = Cp936Encode(c, bytes);
    out.bytes = {bytes[0], bytes[1]};
    return out;
}

int ByteLength(std::u32string_view text) {
    int n = 0;
    for (char32_t c : text) n += CharByteLength(c);
    return n;
}

std::u32string DecodeMessage(std::span<const std::uint8_t, MessageCapacity> b) {
    std::u32string text;
    int i = 0;
    // Stops one short of the last byte so that a pair can always be read.
    while (i <= MessageCapacity - 2) {
        if (IsLeadByte(b[i])) {
            if (auto c = Cp936Decode(&b[i], 2)) {
                text += *c;
                i += 2;
                continue;
            }
        }
        // A lead byte without a valid trail is escaped alone, and the next byte is then examined
        // afresh.
        if (b[i] != Erased) text += SingleByteChar(b[i]);
        ++i;
    }
    // The last byte, unless it was the trail of a pair.
    if (i == MessageCapacity - 1 && b[i] != Erased) text += SingleByteChar(b[i]);
    return text;
}

std::array<std::uint8_t, MessageCapacity> EncodeMessage(std::u32string_view text) {
    std::array<std::uint8_t, MessageCapacity> out;
    // Unused bytes at the end must be erased so that they decode to nothing.
    out.fill(Erased);
    int p = 0;
    for (char32_t c : text) {
        const Cp936Char e = EncodeCp936(c);
        if (e.size == 0) continue;
        // Ends the message instead of skipping: with one byte left, a two-byte character also
        // shuts out a one-byte character after it.
        if (p + e.size > MessageCapacity) break;
        for (int k = 0; k < e.size; ++k) out[p++] = e.bytes[k];
    }
    return out;
}

std::u32string FitMessage(std::u32string_view text, int capacity) {
    std::u32string kept;
    int used = 0;
    for (char32_t c : text) {
        const int n = CharByteLength(c);
        if (n == 0) continue;
        if (used + n > capacity) break;
        kept += c;
        used += n;
    }
    return kept;
}

std::u32string ReadMessage(const MemoryImage& image, int index) {
    std::array<std::uint8_t, MessageCapacity> bytes;
    const int first = MessageFirstRow(index);
    // The message runs on across rows: with 16-byte rows, byte 17 is column 1 of the second row.
    for (int k = 0; k < MessageCapacity; ++k)
        bytes[k] = image.at(first + k / MemoryImage::RowBytes, k % MemoryImage::RowBytes);
    return DecodeMessage(bytes);
}

void StoreMessage(MemoryImage& image, int index, std::u32string_view text) {
    const auto bytes = EncodeMessage(text);
    const int first = MessageFirstRow(index);
    for (int k = 0; k < MessageCapacity; ++k)
        image.at(first + k / MemoryImage::RowBytes, k % MemoryImage::RowBytes) = bytes[k];
}

}  // namespace velquor
