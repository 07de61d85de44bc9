// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/image_diff.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "image/band.h"
#include "image/channel.h"
#include "image/channel_value.h"
#include "image/display_locale.h"
#include "image/function_settings.h"

namespace velquor {

namespace {
constexpr std::string_view kArrow = " → ";
constexpr DisplayLocale kEnglish{Language::English, '.'};

// The grid's column headers, with the two tone columns told apart and "W\N" spelled out.
constexpr std::array<std::string_view, ChannelTexts::Columns> kFieldNames{
    "Rx Frequency", "Rx QT/DQT", "Tx Frequency", "Tx QT/DQT",
    "Power",        "Busylock",  "Bandwidth",    "Scan Add"};

// Per image byte, the bits whose difference a line in words already tells.
using Described = std::array<std::array<std::uint8_t, MemoryImage::RowBytes>, MemoryImage::Rows>;

// The record bits grid columns 1..7 show; column 8 is the channel's bit in the scan bitmap.
struct FieldBits {
    int first, count;
    std::uint8_t mask;
};
constexpr std::array<FieldBits, 7> kColumnBits{{
    {channel_field::RxFreq, 4, 0xFF},
    {channel_field::RxTone, 2, 0xFF},
    {channel_field::TxFreq, 4, 0xFF},
    {channel_field::TxTone, 2, 0xFF},
    {channel_field::PowerBandwidth, 1, channel_field::PowerHigh},
    {channel_field::BusyLock, 1, channel_field::BusyLockMask},
    {channel_field::PowerBandwidth, 1, channel_field::BandwidthWide},
}};

// Marks the bits that grid column c (1..8) of channel n shows.
void MarkColumn(Described& described, int n, int c) {
    if (c == ChannelTexts::Columns) {
        described[rows::ScanBitmap][n / 8] |= static_cast<std::uint8_t>(1u << (n % 8));
        return;
    }
    const FieldBits& f = kColumnBits[static_cast<std::size_t>(c - 1)];
    for (int b = f.first; b < f.first + f.count; ++b) described[n][b] |= f.mask;
}

std::string Shown(const std::string& text) {
    return text.empty() ? "(empty)" : text;
}

// "Rx Frequency 446.00625, Rx QT/DQT None, ..." for a used channel; "empty" for an empty one.
std::string AllFields(const ChannelTexts& t) {
    if (t.rxFreq.empty()) return "empty";
    std::string line;
    for (int c = 1; c <= ChannelTexts::Columns; ++c) {
        if (t.column(c).empty()) continue;
        if (!line.empty()) line += ", ";
        line += std::string(kFieldNames[c - 1]) + ' ' + t.column(c);
    }
    return line;
}

void DiffChannel(const MemoryImage& before, const MemoryImage& after, int n, Described& described,
                 std::vector<ImageDifference>& out) {
    const ChannelTexts a = RenderChannel(ReadChannel(before, n), kEnglish);
    const ChannelTexts b = RenderChannel(ReadChannel(after, n), kEnglish);
    if (a == b) return;
    const std::string name = "channel " + std::to_string(n + 1);
    if (a.rxFreq.empty() != b.rxFreq.empty()) {
        // Added or emptied: one line with every field of the used side.
        out.push_back({ImageDifference::Kind::Channel, n,
                       name + ": " + AllFields(a) + std::string(kArrow) + AllFields(b)});
    } else {
        for (int c = 1; c <= ChannelTexts::Columns; ++c) {
            if (a.column(c) == b.column(c)) continue;
            out.push_back({ImageDifference::Kind::Channel, n,
                           name + ' ' + std::string(kFieldNames[c - 1]) + ": " +
                               Shown(a.column(c)) + std::string(kArrow) + Shown(b.column(c))});
        }
    }
    for (int c = 1; c <= ChannelTexts::Columns; ++c) {
        if (a.column(c) == b.column(c)) continue;
        // An emptied channel shows no scan word, so a scan bit that changed with it is left to
        // the byte lines of row 129.
        if (c == 8 && b.scanAdd.empty()) continue;
        MarkColumn(described, n, c);
    }
}

// The item text that stores value v for setting k, or "value v" when no item stores it.
std::string SettingValue(int k, std::uint8_t v) {
    const std::vector<std::string> items = FunctionSettingItems(k, kEnglish);
    for (int j = 0; j < static_cast<int>(items.size()); ++j) {
        FunctionItems chosen;
        chosen.fill(NoItem);
        chosen[k] = j;
        if (StoreFunctionItems(chosen, FunctionBytes{})[k] == v) return items[j];
    }
    return "value " + std::to_string(v);
}

void DiffSettings(const MemoryImage& before, const MemoryImage& after, Described& described,
                  std::vector<ImageDifference>& out) {
    for (int k = 0; k < FunctionSettingCount; ++k) {
        const std::uint8_t a = before.at(rows::FunctionSettings, k);
        const std::uint8_t b = after.at(rows::FunctionSettings, k);
        if (a == b) continue;
        out.push_back({ImageDifference::Kind::Setting, k,
                       FunctionSettingLabel(k, Language::English) + ": " + SettingValue(k, a) +
                           std::string(kArrow) + SettingValue(k, b)});
        described[rows::FunctionSettings][k] = 0xFF;
    }
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

std::string BandLimitsText(const MemoryImage& image) {
    const auto row = image.row(rows::ModelInfo);
    const int at = model_info::BandLimits;
    return FormatShortest(LimitFromBytes(row[at], row[at + 1]), '.') + " to " +
           FormatShortest(LimitFromBytes(row[at + 2], row[at + 3]), '.') + " MHz (" +
           Hex(row.subspan(at, 4)) + ')';
}

void DiffBandLimits(const MemoryImage& before, const MemoryImage& after, Described& described,
                    std::vector<ImageDifference>& out) {
    const auto a = before.row(rows::ModelInfo).subspan(model_info::BandLimits, 4);
    const auto b = after.row(rows::ModelInfo).subspan(model_info::BandLimits, 4);
    // Bytes that read as the same limits (not packed BCD) stay for the byte lines.
    if (LimitFromBytes(a[0], a[1]) == LimitFromBytes(b[0], b[1]) &&
        LimitFromBytes(a[2], a[3]) == LimitFromBytes(b[2], b[3]))
        return;
    out.push_back(
        {ImageDifference::Kind::BandLimits, 0,
         "band limits: " + BandLimitsText(before) + std::string(kArrow) + BandLimitsText(after)});
    for (int c = 0; c < 4; ++c) described[rows::ModelInfo][model_info::BandLimits + c] = 0xFF;
}

// "row 144 bytes 3..5: FA FA FA → 10 11 12" for every run of bytes that differ in bits no line
// has told.
void DiffBytes(const MemoryImage& before, const MemoryImage& after, int r,
               const Described& described, std::vector<ImageDifference>& out) {
    const auto a = before.row(r);
    const auto b = after.row(r);
    auto differs = [&](int c) { return ((a[c] ^ b[c]) & ~described[r][c] & 0xFF) != 0; };
    for (int c = 0; c < MemoryImage::RowBytes;) {
        if (!differs(c)) {
            ++c;
            continue;
        }
        int end = c;
        while (end + 1 < MemoryImage::RowBytes && differs(end + 1)) ++end;
        const std::size_t count = static_cast<std::size_t>(end - c + 1);
        const std::string where = count == 1
                                      ? "byte " + std::to_string(c)
                                      : "bytes " + std::to_string(c) + ".." + std::to_string(end);
        out.push_back({ImageDifference::Kind::Bytes, r,
                       "row " + std::to_string(r) + ' ' + where + ": " +
                           Hex(a.subspan(static_cast<std::size_t>(c), count)) +
                           std::string(kArrow) +
                           Hex(b.subspan(static_cast<std::size_t>(c), count))});
        c = end + 1;
    }
}
}  // namespace

std::vector<ImageDifference> DiffImages(const MemoryImage& before, const MemoryImage& after,
                                        int rowCount) {
    rowCount = std::clamp(rowCount, 0, MemoryImage::Rows);
    // Rows outside the compared range take the before side's bytes, so nothing there differs.
    MemoryImage compared = after;
    for (int r = rowCount; r < MemoryImage::Rows; ++r)
        std::copy(before.row(r).begin(), before.row(r).end(), compared.row(r).begin());

    std::vector<ImageDifference> out;
    if (before == compared) return out;
    Described described{};
    for (int r = 0; r < MemoryImage::Rows; ++r) {
        if (r < rows::ChannelCount) DiffChannel(before, compared, r, described, out);
        if (r == rows::FunctionSettings) DiffSettings(before, compared, described, out);
        if (r == rows::ModelInfo) DiffBandLimits(before, compared, described, out);
        DiffBytes(before, compared, r, described, out);
    }
    return out;
}

}  // namespace velquor
