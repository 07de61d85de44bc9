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

bool SplitRecords(std::string_view text, std::vector<Record>& records, int& badLine) {
    std::size_t i = 0;
    int line = 1;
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
            while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                field += text[i++];
            record.fields.push_back(std::move(field));
            field.clear();
            if (i >= text.size()) {
                endOfRecord = true;
            } else if (text[i] == ',') {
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
