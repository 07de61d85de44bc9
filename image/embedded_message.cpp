// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/embedded_message.h"

#include <iconv.h>

#include <cerrno>
#include <optional>

namespace velquor {

namespace {

// glibc's converter for code page 936. It maps 0x80 to the euro sign as the Windows code page does
// and leaves the user-defined areas unmapped, so no real character lands in the escape range.
class Cp936Converter {
public:
    Cp936Converter()
        : toCp936_(iconv_open("CP936", "UTF-32LE")), fromCp936_(iconv_open("UTF-32LE", "CP936")) {}
    ~Cp936Converter() {
        if (toCp936_ != invalid()) iconv_close(toCp936_);
        if (fromCp936_ != invalid()) iconv_close(fromCp936_);
    }
    Cp936Converter(const Cp936Converter&) = delete;
    Cp936Converter& operator=(const Cp936Converter&) = delete;

    Cp936Char encode(char32_t c) {
        Cp936Char out;
        if (toCp936_ == invalid()) return out;
        char in[4] = {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF),
                      char((c >> 24) & 0xFF)};
        char buffer[8];
        char* inPtr = in;
        char* outPtr = buffer;
        std::size_t inLeft = sizeof in, outLeft = sizeof buffer;
        iconv(toCp936_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(toCp936_, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) return out;
        const std::size_t n = sizeof buffer - outLeft;
        if (inLeft != 0 || n < 1 || n > 2) return out;
        out.size = int(n);
        out.bytes[0] = std::uint8_t(buffer[0]);
        if (n == 2) out.bytes[1] = std::uint8_t(buffer[1]);
        return out;
    }

    // The one character that exactly these bytes form, if they form one.
    std::optional<char32_t> decode(const std::uint8_t* bytes, std::size_t size) {
        if (fromCp936_ == invalid()) return std::nullopt;
        char in[2];
        for (std::size_t i = 0; i < size; ++i) in[i] = char(bytes[i]);
        unsigned char buffer[8];
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(buffer);
        std::size_t inLeft = size, outLeft = sizeof buffer;
        iconv(fromCp936_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(fromCp936_, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1))
            return std::nullopt;
        if (inLeft != 0 || sizeof buffer - outLeft != 4) return std::nullopt;
        return char32_t(buffer[0]) | char32_t(buffer[1]) << 8 | char32_t(buffer[2]) << 16 |
               char32_t(buffer[3]) << 24;
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t toCp936_;
    iconv_t fromCp936_;
};

Cp936Converter& Converter() {
    static Cp936Converter converter;
    return converter;
}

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
        if (auto c = Converter().decode(&b, 1)) return *c;  // 0x80, the euro sign
    }
    return ByteEscapeBase + b;
}

}  // namespace

Cp936Char EncodeCp936(char32_t c) {
    Cp936Char out;
    if (c >= ByteEscapeBase && c <= ByteEscapeBase + 0xFF) {
        const auto b = std::uint8_t(c - ByteEscapeBase);
        if (IsEscapedByte(b)) out = {{b, 0}, 1};
        return out;
    }
    if (IsControl(c)) return out;
    if (c < 0x80) return {{std::uint8_t(c), 0}, 1};
    return Converter().encode(c);
}

int ByteLength(std::u32string_view text) {
    int n = 0;
    for (char32_t c : text) n += CharByteLength(c);
    return n;
}

std::u32string DecodeMessage(std::span<const std::uint8_t, MessageCapacity> b) {
    std::u32string text;
    int i = 0;
    while (i <= MessageCapacity - 2) {
        if (IsLeadByte(b[i])) {
            if (auto c = Converter().decode(&b[i], 2)) {
                text += *c;
                i += 2;
                continue;
            }
        }
        if (b[i] != Erased) text += SingleByteChar(b[i]);
        ++i;
    }
    // The last byte, unless it was the trail of a pair.
    if (i == MessageCapacity - 1 && b[i] != Erased) text += SingleByteChar(b[i]);
    return text;
}

std::array<std::uint8_t, MessageCapacity> EncodeMessage(std::u32string_view text) {
    std::array<std::uint8_t, MessageCapacity> out;
    out.fill(Erased);
    int p = 0;
    for (char32_t c : text) {
        const Cp936Char e = EncodeCp936(c);
        if (e.size == 0) continue;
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
