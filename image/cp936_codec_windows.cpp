// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "image/cp936_codec.h"

namespace velquor {

namespace {

constexpr UINT kCodePage = 936;

// Windows maps the code page's user-defined areas (and the lone byte 0xFF) into the private use
// area; iconv leaves them unmapped. They are refused here too, so a message reads the same on
// every system and its undecodable bytes keep their escapes.
bool PrivateUse(char32_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

}  // namespace

int SystemEncodeCp936(char32_t c, std::uint8_t (&out)[2]) {
    // Code page 936 has characters of the basic plane only.
    if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) || PrivateUse(c)) return 0;
    const wchar_t wide = wchar_t(c);
    char buffer[4];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &wide, 1, buffer,
                                      sizeof buffer, nullptr, &usedDefault);
    if (n < 1 || n > 2 || usedDefault) return 0;
    out[0] = std::uint8_t(buffer[0]);
    if (n == 2) out[1] = std::uint8_t(buffer[1]);
    return n;
}

std::optional<char32_t> SystemDecodeCp936(const std::uint8_t* bytes, std::size_t size) {
    if (size < 1 || size > 2) return std::nullopt;
    wchar_t wide[2];
    const int n = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS,
                                      reinterpret_cast<const char*>(bytes), int(size), wide, 2);
    if (n != 1 || PrivateUse(wide[0])) return std::nullopt;
    return char32_t(wide[0]);
}

}  // namespace velquor
