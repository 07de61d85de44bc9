// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "image/channel_csv_read.h"

namespace velquor::csv {

// 10 Hz units as MHz with six decimals.
std::string Mhz6(std::uint32_t units) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%u.%05u0", units / 100000, units % 100000);
    return buffer;
}

std::string MhzOfHz(std::int64_t hz) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%lld.%06lld", static_cast<long long>(hz / 1000000),
                  static_cast<long long>(hz % 1000000));
    return buffer;
}

std::string DcsCodeText(const Tone& tone) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%03o", static_cast<unsigned>(tone.value));
    return buffer;
}

bool SplitRecords(std::string_view text, char separator, int firstLine,
                  std::vector<Record>& records, int& badLine) {
    std::size_t i = 0;
    int line = firstLine;
    while (i < text.size()) {
        Record record{line, {}};
        std::string field;
        bool endOfRecord = false;
        while (!endOfRecord) {
            if (i < text.size() && text[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        badLine = record.line;
                        return false;
                    }
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == '\n') ++line;
                    field += text[i++];
                }
            }
            // Unquoted text, or what follows a closing quote up to the separator. A line ends
            // at LF, CRLF or a carriage return alone (as some spreadsheets save).
            while (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                field += text[i++];
            record.fields.push_back(std::move(field));
            field.clear();
            if (i >= text.size()) {
                endOfRecord = true;
            } else if (text[i] == separator) {
                ++i;
            } else {
                if (text[i] == '\r') ++i;
                if (i < text.size() && text[i] == '\n') ++i;
                ++line;
                endOfRecord = true;
            }
        }
        // A line of nothing but separators and blanks is an empty row of a spreadsheet.
        const bool blank = std::all_of(
            record.fields.begin(), record.fields.end(),
            [](const std::string& f) { return f.find_first_not_of(" \t") == std::string::npos; });
        if (!blank) records.push_back(std::move(record));
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<Decimal> ParseDecimal(std::string_view text) {
    text = Trim(text);
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view frac = point == std::string_view::npos ? "" : text.substr(point + 1);
    const auto allDigits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || whole.size() > 6 || !allDigits(whole) || !allDigits(frac)) return {};
    Decimal d;
    for (char c : whole) d.scaled = d.scaled * 10 + (c - '0');
    for (std::size_t k = 0; k < 6; ++k)
        d.scaled = d.scaled * 10 + (k < frac.size() ? frac[k] - '0' : 0);
    for (std::size_t k = 6; k < frac.size(); ++k)
        if (frac[k] != '0') d.exact = false;
    return d;
}

namespace {

void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2) return std::nullopt;
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 2 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // A lone surrogate is no character: the replacement character stands for it.
        if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace

std::optional<std::string> DecodeCsvText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return Utf16ToUtf8(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return Utf16ToUtf8(bytes.substr(2), true);
    return std::string(bytes);
}

CsvDialect DetectDialect(std::string_view& text) {
    CsvDialect dialect;
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view first = text.substr(0, end);
    if (first.size() == 5 && EqualsNoCase(first.substr(0, 4), "sep=")) {
        dialect.separator = first[4];
        dialect.skippedLines = 1;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
        if (text.starts_with("\r")) text.remove_prefix(1);
        if (text.starts_with("\n")) text.remove_prefix(1);
    } else {
        // The header line holds nothing but names: the separator is what it has most of.
        std::size_t best = 0;
        for (const char candidate : {',', ';', '\t'}) {
            const auto count =
                static_cast<std::size_t>(std::count(first.begin(), first.end(), candidate));
            if (count > best) {
                best = count;
                dialect.separator = candidate;
            }
        }
    }
    dialect.decimalComma = dialect.separator != ',';
    return dialect;
}

std::string LineReader::number(std::string_view name) const {
    std::string text(field(name));
    if (decimalComma_) std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

std::string_view LineReader::field(std::string_view name) const {
    const auto it = columns_.find(name);
    if (it == columns_.end() || it->second >= record_.fields.size()) return {};
    return Trim(record_.fields[it->second]);
}

void LineReader::refuse(Message why) {
    why.line = record_.line;
    refusals_.push_back(std::move(why));
    ok_ = false;
}

void LineReader::adjust(int location, Message what) {
    what.line = record_.line;
    what.channel = location;
    if (adjustments_.empty() || adjustments_.back() != what)
        adjustments_.push_back(std::move(what));
}

}  // namespace velquor::csv
