// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ".tw" data file: the 8208-byte plain form ("SLQFEO", ten 0xFF, the 8192 image bytes in
// radio address order) compressed with the Eliminator codec, and nothing else.

#include <cstdint>
#include <span>
#include <string_view>

#include "files/eliminator.h"
#include "image/memory_image.h"

namespace velquor {

inline constexpr std::string_view DataFileMagic = "SLQFEO";
inline constexpr std::size_t PlainHeaderSize = 16;
inline constexpr std::size_t PlainFormSize = PlainHeaderSize + MemoryImage::Size;  // 8208
// No data file comes near this; anything larger is refused before it is read whole.
inline constexpr std::uintmax_t MaxDataFileSize = 1u << 20;

ByteBuffer BuildPlainForm(const MemoryImage& image);
ByteBuffer BuildDataFile(const MemoryImage& image);

enum class OpenError {
    None,
    WrongLength,  // expanded, but not 8208 bytes
    WrongMagic,   // 8208 bytes that do not begin with "SLQFEO"
    Malformed,    // does not expand at all
};

struct ParsedDataFile {
    OpenError error = OpenError::None;
    MemoryImage image;  // valid only when error is None
};

// Expands the bytes of a stored file and checks them. Bytes 6..15 of the plain form are not
// examined.
ParsedDataFile ParseDataFile(std::span<const std::uint8_t> fileBytes);

}  // namespace velquor
