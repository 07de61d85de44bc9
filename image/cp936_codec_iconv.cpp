// SPDX-License-Identifier: GPL-3.0-or-later
#include <iconv.h>

#include "image/cp936_codec.h"

namespace velquor {

namespace {

// glibc's converter for code page 936. It maps 0x80 to the euro sign as the Windows code page does
// and leaves the user-defined areas unmapped.
class Cp936Converter {
public:
    // UTF-32LE fixes the byte order that encode and decode build by hand and adds no byte order
    // mark. A failed open leaves the invalid descriptor, with which encode returns 0 and decode
    // returns nothing.
    Cp936Converter()
        : toCp936_(iconv_open("CP936", "UTF-32LE")), fromCp936_(iconv_open("UTF-32LE", "CP936")) {}
    ~Cp936Converter() {
        if (toCp936_ != invalid()) iconv_close(toCp936_);
        if (fromCp936_ != invalid()) iconv_close(fromCp936_);
    }
    // A copy would close the same descriptors a second time.
    Cp936Converter(const Cp936Converter&) = delete;
    Cp936Converter& operator=(const Cp936Converter&) = delete;

    int encode(char32_t c, std::uint8_t (&out)[2]) {
        if (toCp936_ == invalid()) return 0;
        char in[4] = {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF),
                      char((c >> 24) & 0xFF)};
        char buffer[8];
        char* inPtr = in;
        char* outPtr = buffer;
        std::size_t inLeft = sizeof in, outLeft = sizeof buffer;
        // Returns the shared descriptor to its initial state, so an earlier failed conversion
        // cannot affect this one.
        iconv(toCp936_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(toCp936_, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) return 0;
        const std::size_t n = sizeof buffer - outLeft;
        // All input must be used up and the result must fit the caller's two bytes.
        if (inLeft != 0 || n < 1 || n > 2) return 0;
        out[0] = std::uint8_t(buffer[0]);
        if (n == 2) out[1] = std::uint8_t(buffer[1]);
        return int(n);
    }

    std::optional<char32_t> decode(const std::uint8_t* bytes, std::size_t size) {
        if (fromCp936_ == invalid() || size < 1 || size > 2) return std::nullopt;
        char in[2];
        for (std::size_t i = 0; i < size; ++i) in[i] = char(bytes[i]);
        // Unsigned, so bytes from 0x80 up are not sign-extended when joined into a char32_t below.
        unsigned char buffer[8];
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(buffer);
        std::size_t inLeft = size, outLeft = sizeof buffer;
        iconv(fromCp936_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(fromCp936_, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1))
            return std::nullopt;
        // One character is exactly four bytes of UTF-32. The two bytes of "AB" convert to eight
        // and are refused, as they form two characters.
        if (inLeft != 0 || sizeof buffer - outLeft != 4) return std::nullopt;
        return char32_t(buffer[0]) | char32_t(buffer[1]) << 8 | char32_t(buffer[2]) << 16 |
               char32_t(buffer[3]) << 24;
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t toCp936_;
    iconv_t fromCp936_;
};

// The descriptors are opened on first use and shared by later calls. They carry conversion state,
// so calls must not overlap.
Cp936Converter& Converter() {
    static Cp936Converter converter;
    return converter;
}

}  // namespace

int SystemEncodeCp936(char32_t c, std::uint8_t (&out)[2]) {
    return Converter().encode(c, out);
}

std::optional<char32_t> SystemDecodeCp936(const std::uint8_t* bytes, std::size_t size) {
    return Converter().decode(bytes, size);
}

}  // namespace velquor
