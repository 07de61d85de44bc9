// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes through Open. Whatever opens must save and open again to the very same image.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velquor;
    const ParsedDataFile opened = ParseDataFile(std::span<const std::uint8_t>(data, size));
    if (opened.error != OpenError::None) return 0;

    const ByteBuffer saved = BuildDataFile(opened.image);
    const ParsedDataFile reopened = ParseDataFile(saved);
    if (reopened.error != OpenError::None || !(reopened.image == opened.image)) __builtin_trap();
    return 0;
}
