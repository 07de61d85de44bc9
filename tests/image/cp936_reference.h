// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's own code page 936 converter, which the program no longer uses: the tests hold the
// generated table against it. glibc's iconv on POSIX systems (cp936_reference_iconv.cpp), the
// code page API on Windows (cp936_reference_windows.cpp). WebAssembly has none: emscripten's
// iconv cannot encode GBK at all.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace velquor::reference {

// The converter's name, for messages; empty when the system offers none.
const char* Cp936ConverterName();

// The last code point the converter takes one at a time.
char32_t Cp936LastCodePoint();

// The one or two bytes of c, as the system writes them; 0 when it has none.
int Cp936Encode(char32_t c, std::uint8_t (&out)[2]);

// The one character exactly these bytes form, as the system reads them.
std::optional<char32_t> Cp936Decode(const std::uint8_t* bytes, std::size_t size);

}  // namespace velquor::reference
