// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The radio's whole memory as one byte image: 512 rows of 16 bytes, row r byte c = address r*16+c.
// 0xFF is erased memory everywhere.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velquor {

// Rows of the memory map that the program interprets.
namespace rows {
inline constexpr int FirstChannel = 0;        // channel n is row n
inline constexpr int ChannelCount = 128;      // rows 0..127
inline constexpr int FunctionSettings = 128;  // bytes 0..12
inline constexpr int ScanBitmap = 129;
inline constexpr int ModelInfo = 130;       // ModelId 0..5, BandLimitBytes 6..9, ChannelCount 10
inline constexpr int LastRadioRead = 131;   // a read from the radio fills rows 0..131
inline constexpr int EmbeddedMessage = 48;  // rows 48..51, two 32-byte messages
inline constexpr int TuningTable = 144;     // rows 144..147
inline constexpr int DeviationTable = 148;  // bytes 0..7; byte 8 marks a write to the radio
}  // namespace rows

namespace model_info {
inline constexpr int ModelId = 0;        // six ASCII characters
inline constexpr int BandLimits = 6;     // bytes 6..9
inline constexpr int ChannelCount = 10;  // 0x80 or 0x10
}  // namespace model_info

inline constexpr std::uint8_t Erased = 0xFF;

class MemoryImage {
public:
    static constexpr int Rows = 512;
    static constexpr int RowBytes = 16;
    static constexpr int Size = Rows * RowBytes;  // 8192

    MemoryImage() { bytes_.fill(Erased); }

    std::uint8_t at(int row, int col) const { return bytes_[index(row, col)]; }
    std::uint8_t& at(int row, int col) { return bytes_[index(row, col)]; }

    std::span<std::uint8_t, RowBytes> row(int r) {
        return std::span<std::uint8_t, RowBytes>(bytes_.data() + index(r, 0), RowBytes);
    }
    std::span<const std::uint8_t, RowBytes> row(int r) const {
        return std::span<const std::uint8_t, RowBytes>(bytes_.data() + index(r, 0), RowBytes);
    }

    // The whole image in radio address order.
    std::span<const std::uint8_t, Size> bytes() const { return bytes_; }
    std::span<std::uint8_t, Size> bytes() { return bytes_; }

    void fill(std::uint8_t value) { bytes_.fill(value); }

    bool operator==(const MemoryImage&) const = default;

private:
    static constexpr std::size_t index(int row, int col) {
        return static_cast<std::size_t>(row) * RowBytes + static_cast<std::size_t>(col);
    }
    std::array<std::uint8_t, Size> bytes_;
};

// The content of a new image: settings, model row, tuning and deviation defaults; every channel
// erased.
void InitImage(MemoryImage& image);

// Erases channel rows 0..127 (the scan bitmap and every row from 128 on stay).
void ClearChannels(MemoryImage& image);

// Rows first..last as they stand, kept to be put back later: the undo and redo of an edit.
struct ImageRows {
    int first = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const ImageRows&) const = default;
};
ImageRows CopyRows(const MemoryImage& image, int first, int last);
void RestoreRows(MemoryImage& image, const ImageRows& rows);

}  // namespace velquor
