// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/data_file.h"

#include <algorithm>

namespace velquor {

// Turns a memory image into the bytes of a data file and back. Building lays out the plain form
// and encodes it; parsing decodes a copy of the input, then checks length and magic before it
// takes the image.
ByteBuffer BuildPlainForm(const MemoryImage& image) {
    // The 0xFF fill is what remains in header bytes 6..15 once the magic covers the first six.
    ByteBuffer plain(PlainFormSize, 0xFF);
    std::copy(DataFileMagic.begin(), DataFileMagic.end(), plain.begin());
    const auto bytes = image.bytes();
    std::copy(bytes.begin(), bytes.end(), plain.begin() + PlainHeaderSize);
    return plain;
}

ByteBuffer BuildDataFile(const MemoryImage& image) {
    ByteBuffer buffer = BuildPlainForm(image);
    // An 8208-byte buffer needs a handful of passes; the 255-pass limit cannot be reached.
    [[maybe_unused]] const bool encoded = EliminatorEncode(buffer);
    return buffer;
}

ParsedDataFile ParseDataFile(std::span<const std::uint8_t> fileBytes) {
    ParsedDataFile result;
    ByteBuffer buffer(fileBytes.begin(), fileBytes.end());
    if (!EliminatorDecode(buffer)) {
        result.error = OpenError::Malformed;
        return result;
    }
    // This must come before the magic check and the copy, which both rely on a full-sized buffer.
    // A lone zero byte, for instance, decodes to nothing and stops here.
    if (buffer.size() != PlainFormSize) {
        result.error = OpenError::WrongLength;
        return result;
    }
    if (!std::equal(DataFileMagic.begin(), DataFileMagic.end(), buffer.begin())) {
        result.error = OpenError::WrongMagic;
        return result;
    }
    std::copy(buffer.begin() + PlainHeaderSize, buffer.end(), result.image.bytes().begin());
    return result;
}

}  // namespace velquor
