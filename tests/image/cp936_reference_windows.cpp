// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "tests/image/cp936_reference.h"

namespace velquor::reference {

namespace {

constexpr UINT kCodePage = 936;

// Windows maps the code page's user-defined areas (and the lone byte 0xFF) into the private use
// area, where glibc leaves them unmapped and the program keeps its escaped bytes. Those are the
// one known difference between the two systems' tables; everything else must agree.
bool PrivateUse(char32_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

}  // namespace

const char* Cp936ConverterName() {
    CPINFO info;
    return GetCPInfo(kCodePage, &info) ? "Windows code page 936" : "";
}

// One wide character is one UTF-16 unit: the code page's characters are all in the basic plane.
char32_t Cp936LastCodePoint() {
    return 0xFFFF;
}

int Cp936Encode(char32_t c, std::uint8_t (&out)[2]) {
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

std::optional<char32_t> Cp936Decode(const std::uint8_t* bytes, std::size_t size) {
    if (size < 1 || size > 2) return std::nullopt;
    wchar_t wide[2];
    const int n = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS,
                                      reinterpret_cast<const char*>(bytes), int(size), wide, 2);
    if (n != 1 || PrivateUse(wide[0])) return std::nullopt;
    return char32_t(wide[0]);
}

}  // namespace velquor::reference
