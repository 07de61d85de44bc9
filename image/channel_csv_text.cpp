// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "image/channel_csv_read.h"

namespace velquor::csv {

// 10 Hz units as MHz with six decimals.
std::string Mhz6(std::uint32_t units) {
    char buffer[32];
    // One unit is 10 Hz, so 100000 units make a MHz and the remainder fills five decimals; the 0
    // in the format is the sixth. 44600625 gives "446.006250".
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
    // The three digits are the value in octal, zero-padded: a value of 19 prints as "023".
    std::snprintf(buffer, sizeof buffer, "%03o", static_cast<unsigned>(tone.value));
    return buffer;
}

// BusyLock takes slot 21, right after the layout's columns. kNoSlot is one past the last valid
// index, so a result must be compared with it before it indexes an array of kSlots.
std::size_t SlotOf(std::string_view name) {
    for (std::size_t slot = 0; slot < kColumns.size(); ++slot)
        if (kColumns[slot] == name) return slot;
    return name == kBusyLockColumn ? kColumns.size() : kNoSlot;
}

std::size_t SlotOfHeaderName(std::string_view name) {
    name = Trim(name);
    for (std::size_t slot = 0; slot < kColumns.size(); ++slot)
        if (EqualsNoCase(name, kColumns[slot])) return slot;
    return EqualsNoCase(name, kBusyLockColumn) ? kColumns.size() : kNoSlot;
}

// Reads the field that starts at at_ and leaves at_ on the separator or line end after it, which
// next() then consumes. The view points into text_ or into unquoted_, and the next quoted field
// overwrites the latter. False means a quote was never closed.
bool RecordSplitter::readField(std::string_view& field) {
    const std::size_t size = text_.size();
    // Unquoted text runs to the separator or the end of the line.
    const auto endOfText = [&](std::size_t from) {
        while (from < size && text_[from] != separator_ && text_[from] != '\n' &&
               text_[from] != '\r')
            ++from;
        return from;
    };
    // A quote opens a quoted field only as its very first character; after a blank or other text
    // it is an ordinary character. A separator at the very end of the text also comes through here
    // and yields one last empty field.
    if (at_ >= size || text_[at_] != '"') {
        const std::size_t end = endOfText(at_);
        field = text_.substr(at_, end - at_);
        at_ = end;
        return true;
    }
    // A quoted field: taken as a view of the text unless a doubled quote or text after the
    // closing quote makes a copy necessary.
    std::size_t from = ++at_;
    bool copied = false;
    unquoted_.clear();
    for (;;) {
        const std::size_t quote = text_.find('"', at_);
        const std::size_t stop = quote == std::string_view::npos ? size : quote;
        // Line feeds inside the quotes move nextLine_ on, so later records keep the file's line
        // numbers, while line() still gives the line this record began on.
        nextLine_ +=
            static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(at_),
                                        text_.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
        if (quote == std::string_view::npos) {
            // Moving to the end makes any further next() return End.
            at_ = size;
            return false;
        }
        if (quote + 1 < size && text_[quote + 1] == '"') {
            // Takes the piece up to and including the first quote of the pair and then skips the
            // second. For "a""b" this appends a", the next round appends b, and the field reads
            // a"b.
            unquoted_.append(text_.substr(from, quote + 1 - from));
            copied = true;
            at_ = from = quote + 2;
            continue;
        }
        // Only the piece after the last doubled quote is still to be added. When nothing was
        // copied, the view set on the next line is already the whole of the quoted text.
        if (copied) unquoted_.append(text_.substr(from, quote - from));
        field = text_.substr(from, quote - from);
        at_ = quote + 1;
        break;
    }
    const std::size_t end = endOfText(at_);
    if (end > at_) {
        // The quoted part has to go into the buffer before the text that follows it: "ab"c gives
        // abc.
        if (!copied) unquoted_.assign(field);
        unquoted_.append(text_.substr(at_, end - at_));
        copied = true;
        at_ = end;
    }
    // Set only now, because each append may move the buffer and leave an earlier view of it
    // dangling.
    if (copied) field = unquoted_;
    return true;
}

// The same Line can be reused for record after record, provided the header stays the same: only
// the slots in header.kept are cleared, so values stored under another header would remain.
LineStep ReadLine(RecordSplitter& splitter, const Header& header, Line& line) {
    // Only the header's columns are ever given a value.
    for (const auto& [field, slot] : header.kept) line.value[slot].clear();
    line.extra = false;
    std::size_t next = 0;  // the next of the header's columns
    const auto step = splitter.next([&](std::size_t field, std::string_view text) {
        // One cursor is enough because header.kept is sorted by field. If it were out of order, a
        // column whose field had already gone by would never match, and the columns after it would
        // stay empty too.
        if (next < header.kept.size() && header.kept[next].first == field) {
            line.value[header.kept[next].second].assign(Trim(text));
            ++next;
        } else if (field >= header.fields && !line.extra) {
            // Empty trailing fields, which spreadsheets often add, do not count as extra; one
            // field with content is enough to set the flag for the whole line.
            line.extra = !IsBlank(text);
        }
    });
    // At End the splitter still holds the previous record's numbers, so line and fields describe a
    // new record only for the other results.
    line.line = splitter.line();
    line.fields = splitter.fields();
    switch (step) {
        case RecordSplitter::Step::End:
            return LineStep::End;
        case RecordSplitter::Step::QuoteNotClosed:
            return LineStep::QuoteNotClosed;
        case RecordSplitter::Step::Record:
            break;
    }
    return splitter.blank() ? LineStep::Blank : LineStep::Line;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsBlank(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are needed because std::tolower is undefined for negative values, which
               // bytes above 0x7F are where char is signed.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Works on digits alone, with no floating point, so nothing is rounded. "446.00625" reads 446,
// then the decimals 0, 0, 6, 2, 5 and a filled-in 0, giving 446006250. A sign, a comma or a second
// point gives nothing.
std::optional<Decimal> ParseDecimal(std::string_view text) {
    text = Trim(text);
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view frac = point == std::string_view::npos ? "" : text.substr(point + 1);
    const auto allDigits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // At least one digit must stand before the point, so "446." passes and ".5" does not. The
    // limit of six whole digits keeps scaled below 10^12, far inside 64 bits.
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

// Expects a code point up to 0x10FFFF that is no surrogate, which Utf16ToUtf8 ensures. 0x2192
// takes the three-byte branch and becomes E2 86 92.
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

bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& out) {
    // An odd number of bytes is the one failure. It also guarantees that unit() can read a second
    // byte at every even index.
    if (bytes.size() % 2) return false;
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<std::uint32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    out.clear();
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t c = unit(i);
        // A high surrogate and the low one after it make one character: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. The extra step of i skips the low half, which would
        // otherwise be read again as a lone surrogate.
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
    return true;
}

}  // namespace

// The result is a view, so bytes and converted must both outlive it. Text with no byte order mark
// comes back as it is, with no check that it is UTF-8.
std::optional<std::string_view> DecodeCsvText(std::string_view bytes, std::string& converted) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
    const bool little = bytes.starts_with("\xFF\xFE");
    if (!little && !bytes.starts_with("\xFE\xFF")) return bytes;
    if (!Utf16ToUtf8(bytes.substr(2), !little, converted)) return std::nullopt;
    return std::string_view(converted);
}

CsvDialect DetectDialect(std::string_view& text) {
    CsvDialect dialect;
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view first = text.substr(0, end);
    // The line must be exactly five characters, and the fifth may be any character, including a
    // tab.
    if (first.size() == 5 && EqualsNoCase(first.substr(0, 4), "sep=")) {
        dialect.separator = first[4];
        dialect.skippedLines = 1;
        // Takes off the line and just one line ending, be it CRLF, LF or CR, so that an empty line
        // after it still counts as a line of the file.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
        if (text.starts_with("\r")) text.remove_prefix(1);
        if (text.starts_with("\n")) text.remove_prefix(1);
    } else {
        // The header line holds nothing but names: the separator is what it has most of.
        std::size_t best = 0;
        for (const char candidate : {',', ';', '\t'}) {
            const auto count =
                static_cast<std::size_t>(std::count(first.begin(), first.end(), candidate));
            // Only a higher count wins, so a tie goes to the earlier candidate, and a line with
            // none of the three keeps the comma.
            if (count > best) {
                best = count;
                dialect.separator = candidate;
            }
        }
    }
    dialect.decimalComma = dialect.separator != ',';
    return dialect;
}

std::string CrossModeText(std::string_view field) {
    constexpr std::string_view kArrow = "\u2192";
    std::string text;
    text.reserve(field.size());
    for (std::size_t at = 0; at < field.size();) {
        const std::size_t arrow = field.find(kArrow, at);
        // With no arrow left, arrow is npos and the length is far too large; substr cuts it to the
        // rest of the field.
        text += field.substr(at, arrow - at);
        if (arrow == std::string_view::npos) break;
        text += "->";
        at = arrow + kArrow.size();
    }
    return text;
}

std::string LineReader::number(std::string_view name) const {
    std::string text(field(name));
    // Makes "446,00625" readable for ParseDecimal. A number that also has a point, such as
    // "1,234.5", ends up with two points, which ParseDecimal rejects.
    if (decimalComma_) std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

// An unknown name, a column the header lacks and an empty field all give an empty view; has()
// tells whether the header names the column. The view refers to the Line and does not outlast its
// next change.
std::string_view LineReader::field(std::string_view name) const {
    const std::size_t slot = SlotOf(name);
    return slot == kNoSlot ? std::string_view() : std::string_view(line_.value[slot]);
}

bool LineReader::has(std::string_view name) const {
    const std::size_t slot = SlotOf(name);
    return slot != kNoSlot && header_.named[slot];
}

void LineReader::refuse(Message why) {
    why.line = line_.line;
    KeepCsvMessage(refusals_, std::move(why));
    // Nothing sets this back to true, so one refusal marks the line for good, even when the full
    // list merely counts the message.
    ok_ = false;
}

void LineReader::adjust(int location, Message what) {
    what.line = line_.line;
    what.channel = location;
    // The comparison covers every member, so line and channel must be filled in first. It looks
    // only at the last message: an equal one further back does not stop a second entry.
    if (adjustments_.empty() || adjustments_.back() != what)
        KeepCsvMessage(adjustments_, std::move(what));
}

}  // namespace velquor::csv
