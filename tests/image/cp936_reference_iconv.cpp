// SPDX-License-Identifier: GPL-3.0-or-later
#include <iconv.h>

#include "tests/image/cp936_reference.h"

namespace velquor::reference {

namespace {

// Owns one iconv descriptor for each direction. Both carry state between calls, so every
// conversion resets its descriptor first.
class Converter {
public:
    // Naming the byte order keeps iconv from adding a byte order mark, which would upset the
    // four-byte check in decode.
    Converter() : to_(iconv_open("CP936", "UTF-32LE")), from_(iconv_open("UTF-32LE", "CP936")) {}
    ~Converter() {
        // Either open can fail by itself, so each descriptor is checked before closing.
        if (to_ != Invalid()) iconv_close(to_);
        if (from_ != Invalid()) iconv_close(from_);
    }
    // A copy would close the same descriptors twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool open() const { return to_ != Invalid() && from_ != Invalid(); }

    int encode(char32_t c, std::uint8_t (&out)[2]) {
        // Least significant byte first, as UTF-32LE needs: U+20AC becomes AC 20 00 00.
        char in[4] = {char(c & 0xFF), char(c >> 8 & 0xFF), char(c >> 16 & 0xFF), char(c >> 24)};
        char buffer[8];
        char* inPtr = in;
        char* outPtr = buffer;
        std::size_t inLeft = sizeof in, outLeft = sizeof buffer;
        iconv(to_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(to_, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) return 0;
        const std::size_t n = sizeof buffer - outLeft;
        // On a 0 return out is left untouched, and a one-byte result leaves out[1] as it was.
        if (inLeft != 0 || n < 1 || n > 2) return 0;
        out[0] = std::uint8_t(buffer[0]);
        if (n == 2) out[1] = std::uint8_t(buffer[1]);
        return int(n);
    }

    std::optional<char32_t> decode(const std::uint8_t* bytes, std::size_t size) {
        if (size < 1 || size > 2) return std::nullopt;
        char in[2];
        for (std::size_t i = 0; i < size; ++i) in[i] = char(bytes[i]);
        unsigned char buffer[8];
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(buffer);
        std::size_t inLeft = size, outLeft = sizeof buffer;
        iconv(from_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(from_, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1))
            return std::nullopt;
        // One character is exactly four bytes of UTF-32. Two ASCII bytes convert without error but
        // give eight, so they count as no single character.
        if (inLeft != 0 || sizeof buffer - outLeft != 4) return std::nullopt;
        return char32_t(buffer[0]) | char32_t(buffer[1]) << 8 | char32_t(buffer[2]) << 16 |
               char32_t(buffer[3]) << 24;
    }

private:
    // iconv_open reports failure as -1, not as a null pointer.
    static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t to_;
    iconv_t from_;
};

Converter& TheConverter() {
    // Opened on first use and shared by all callers; concurrent conversions would disturb each
    // other's state.
    static Converter converter;
    return converter;
}

}  // namespace

const char* Cp936ConverterName() {
    return TheConverter().open() ? "iconv CP936" : "";
}

char32_t Cp936LastCodePoint() {
    return 0x10FFFF;
}

int Cp936Encode(char32_t c, std::uint8_t (&out)[2]) {
    return TheConverter().encode(c, out);
}

std::optional<char32_t> Cp936Decode(const std::uint8_t* bytes, std::size_t size) {
    return TheConverter().decode(bytes, size);
}

}  // namespace velquor::reference
