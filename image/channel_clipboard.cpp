// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/channel_clipboard.h"

#include <algorithm>
#include <cctype>

#include "image/channel.h"
#include "image/tones.h"

namespace velquor {

namespace {
constexpr Language kLanguages[] = {Language::English, Language::Chinese};

std::string Quoted(const std::string& cell) {
    if (cell.find_first_of("\t\"\r\n") == std::string::npos) return cell;
    std::string out = "\"";
    for (char ch : cell) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

// Splits text into lines of cells: tabs between cells, CRLF or LF between lines, double quotes
// around a cell that holds either (a doubled quote inside is one quote).
std::vector<std::vector<std::string>> SplitCells(std::string_view text) {
    std::vector<std::vector<std::string>> lines(1);
    std::string cell;
    bool quoted = false, cellStarted = false;
    auto endCell = [&] {
        lines.back().push_back(cell);
        cell.clear();
        cellStarted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                cell += ch;
            }
        } else if (ch == '"' && !cellStarted) {
            quoted = cellStarted = true;
        } else if (ch == '\t') {
            endCell();
        } else if (ch == '\n' || ch == '\r') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endCell();
            lines.emplace_back();
        } else {
            cell += ch;
            cellStarted = true;
        }
    }
    if (cellStarted || !cell.empty() || !lines.back().empty()) endCell();
    // Trailing blank lines (a final line break) carry nothing.
    while (!lines.empty() &&
           (lines.back().empty() || (lines.back().size() == 1 && lines.back()[0].empty())))
        lines.pop_back();
    return lines;
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

bool IsHeader(const std::vector<std::string>& cells) {
    for (Language language : kLanguages) {
        const int offset = cells.size() == 9 ? 0 : 1;
        bool all = cells.size() == 8 || cells.size() == 9;
        for (std::size_t i = 0; all && i < cells.size(); ++i)
            all = Trimmed(cells[i]) == ChannelColumnHeader(static_cast<int>(i) + offset, language);
        if (all) return true;
    }
    return false;
}

// A frequency as typed: digits with at most one decimal separator, either '.' or ','; given back
// with the locale's separator.
std::optional<std::string> FrequencyText(const std::string& cell, char decimal) {
    std::string text;
    bool separator = false, digits = false;
    for (char ch : cell) {
        if (ch >= '0' && ch <= '9') {
            text += ch;
            digits = true;
        } else if ((ch == '.' || ch == ',') && !separator) {
            text += decimal;
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return text;
}

// A tone cell: empty or either language's no-tone word is no tone; a CTCSS or DCS text goes
// through the tone editor's normalization.
std::optional<Tone> ToneCell(const std::string& cell, const DisplayLocale& locale) {
    if (cell.empty()) return Tone{};
    for (Language language : kLanguages)
        if (cell == NoToneText(language)) return Tone{};
    if (!((cell[0] >= '0' && cell[0] <= '9') || cell[0] == 'D')) return std::nullopt;
    std::string text = cell;
    if (text[0] != 'D')
        std::replace(text.begin(), text.end(), locale.decimal == '.' ? ',' : '.', locale.decimal);
    return EnterToneText(text, locale);
}

// One of a two-valued column's words in either language; an empty cell gives the default.
template <typename T>
std::optional<T> WordCell(const std::string& cell, std::string_view ChannelWords::*first,
                          std::string_view ChannelWords::*second, T firstValue, T secondValue,
                          T fallback) {
    if (cell.empty()) return fallback;
    for (Language language : kLanguages) {
        const ChannelWords& w = ChannelWordsOf(language);
        if (cell == w.*first) return firstValue;
        if (cell == w.*second) return secondValue;
    }
    return std::nullopt;
}
}  // namespace

std::string FormatChannelRows(const MemoryImage& image, std::span<const int> channels,
                              const DisplayLocale& locale) {
    std::string out;
    for (int c = 0; c <= ChannelTexts::Columns; ++c) {
        if (c) out += '\t';
        out += Quoted(std::string(ChannelColumnHeader(c, locale.language)));
    }
    out += "\r\n";
    for (int n : channels) {
        const ChannelTexts texts = RenderChannel(ReadChannel(image, n), locale);
        out += std::to_string(n + 1);
        for (int c = 1; c <= ChannelTexts::Columns; ++c) out += '\t' + Quoted(texts.column(c));
        out += "\r\n";
    }
    return out;
}

PastedChannels ParseChannelRows(std::string_view text, const BandState& band,
                                const DisplayLocale& locale) {
    PastedChannels result;
    const auto lines = SplitCells(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        std::vector<std::string> cells;
        for (const std::string& cell : lines[i]) cells.push_back(Trimmed(cell));
        auto refuse = [&](const std::string& what) {
            result = PastedChannels{};
            result.badLine = lineNumber;
            result.badText = what;
            return result;
        };
        if (i == 0 && IsHeader(cells)) continue;
        // Nine cells begin with the channel number, which says nothing about where they go.
        if (cells.size() == 9) {
            if (!cells[0].empty() && !std::all_of(cells[0].begin(), cells[0].end(),
                                                  [](char ch) { return ch >= '0' && ch <= '9'; }))
                return refuse(cells[0]);
            cells.erase(cells.begin());
        }
        if (cells.size() > 8) return refuse(lines[i].back());
        cells.resize(8);

        std::optional<Channel> slot;
        if (cells[0].empty()) {
            result.channels.push_back(slot);  // an empty channel
            continue;
        }
        const auto rx = FrequencyText(cells[0], locale.decimal);
        if (!rx) return refuse(cells[0]);
        result.rangeWarning |= EnterRxText(slot, *rx, band, locale.decimal);
        Channel& channel = *slot;
        const auto rxTone = ToneCell(cells[1], locale);
        if (!rxTone) return refuse(cells[1]);
        channel.rxTone = *rxTone;
        if (cells[2].empty()) {
            ApplyTxEntry(channel, std::nullopt);
        } else {
            const auto tx = FrequencyText(cells[2], locale.decimal);
            if (!tx) return refuse(cells[2]);
            result.rangeWarning |= EnterTxText(channel, *tx, band, locale.decimal);
            const auto txTone = ToneCell(cells[3], locale);
            if (!txTone) return refuse(cells[3]);
            channel.txTone = *txTone;
        }
        const auto power = WordCell(cells[4], &ChannelWords::low, &ChannelWords::high, Power::Low,
                                    Power::High, Power::High);
        if (!power) return refuse(cells[4]);
        const auto busy = WordCell(cells[5], &ChannelWords::off, &ChannelWords::carrier,
                                   BusyLockout::Off, BusyLockout::Carrier, BusyLockout::Off);
        if (!busy) return refuse(cells[5]);
        const auto bandwidth = WordCell(cells[6], &ChannelWords::narrow, &ChannelWords::wide,
                                        Bandwidth::Narrow, Bandwidth::Wide, Bandwidth::Wide);
        if (!bandwidth) return refuse(cells[6]);
        const auto scan =
            WordCell(cells[7], &ChannelWords::no, &ChannelWords::yes, false, true, true);
        if (!scan) return refuse(cells[7]);
        channel.power = *power;
        channel.busyLock = *busy;
        channel.bandwidth = *bandwidth;
        channel.scan = *scan;
        result.channels.push_back(slot);
    }
    return result;
}

}  // namespace velquor
