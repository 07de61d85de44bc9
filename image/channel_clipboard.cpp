// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/channel_clipboard.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "image/channel.h"
#include "image/channel_csv.h"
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

// A line of the grid's layout as split: its first cells, how many it has, and its last.
struct GridLine {
    std::vector<std::string> cells;  // at most kKeptCells
    std::size_t count = 0;           // all its cells
    std::string last;                // its last cell
    bool blank() const { return count == 0 || (count == 1 && last.empty()); }
};

// A row has at most nine cells (the number and the eight texts); one more tells a line too long.
constexpr std::size_t kKeptCells = 10;

// Splits text into lines of cells: tabs between cells, CRLF or LF between lines, double quotes
// around a cell that holds either (a doubled quote inside is one quote). Only the first `kept`
// lines are kept, the others counted in lineCount, and of each line only its first cells and its
// last: text of any size costs no more than the rows a paste can take.
std::vector<GridLine> SplitCells(std::string_view text, std::size_t kept, std::size_t& lineCount) {
    std::vector<GridLine> lines;
    GridLine line;
    std::string cell;
    std::size_t linesSeen = 0, lastFilled = 0;  // lines so far, and up to the last not blank
    bool quoted = false, cellStarted = false;
    const auto endCell = [&] {
        if (line.count++ < kKeptCells && linesSeen < kept) line.cells.push_back(cell);
        line.last.swap(cell);
        cell.clear();
        cellStarted = false;
    };
    const auto endLine = [&] {
        ++linesSeen;
        if (!line.blank()) lastFilled = linesSeen;
        if (lines.size() < kept) lines.push_back(std::move(line));
        line = GridLine{};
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
            endLine();
        } else {
            cell += ch;
            cellStarted = true;
        }
    }
    if (cellStarted || !cell.empty() || line.count > 0) endCell();
    if (line.count > 0) endLine();
    // Trailing blank lines (a final line break) carry nothing.
    lineCount = lastFilled;
    if (lines.size() > lineCount) lines.resize(lineCount);
    return lines;
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

std::vector<std::string> TrimmedCells(const std::vector<std::string>& line) {
    std::vector<std::string> cells;
    cells.reserve(line.size());
    for (const std::string& cell : line) cells.push_back(Trimmed(cell));
    return cells;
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

// The grid's words compare in any case; the Chinese ones have none.
bool SameWord(std::string_view cell, std::string_view word) {
    return cell.size() == word.size() &&
           std::equal(cell.begin(), cell.end(), word.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// A tone cell: empty or either language's no-tone word is no tone; a CTCSS or DCS text goes
// through the tone editor's normalization.
std::optional<Tone> ToneCell(const std::string& cell, const DisplayLocale& locale) {
    if (cell.empty()) return Tone{};
    for (Language language : kLanguages)
        if (SameWord(cell, NoToneText(language))) return Tone{};
    std::string text = cell;
    std::transform(text.begin(), text.end(), text.begin(), [](char ch) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    });
    if (!((text[0] >= '0' && text[0] <= '9') || text[0] == 'D')) return std::nullopt;
    if (text[0] != 'D')
        std::replace(text.begin(), text.end(), locale.decimal == '.' ? ',' : '.', locale.decimal);
    return EnterToneText(text, locale);
}

// One of a two-valued column's words in either language, in any case; an empty cell gives the
// default. extra is one more word for the second value ("High" beside the grid's "Hight").
template <typename T>
std::optional<T> WordCell(const std::string& cell, std::string_view ChannelWords::*first,
                          std::string_view ChannelWords::*second, T firstValue, T secondValue,
                          T fallback, std::string_view extra = {}) {
    if (cell.empty()) return fallback;
    if (!extra.empty() && SameWord(cell, extra)) return secondValue;
    for (Language language : kLanguages) {
        const ChannelWords& w = ChannelWordsOf(language);
        if (SameWord(cell, w.*first)) return firstValue;
        if (SameWord(cell, w.*second)) return secondValue;
    }
    return std::nullopt;
}

// What reading one line of the grid's layout gives: the channel, or the cell that cannot be read.
struct LineRead {
    std::optional<Channel> slot;
    std::optional<std::string> bad;
};

// A frequency clamped into the band, as a line of the range warning.
ChannelCsvMessage ClampMessage(int line, int channel, int column, const std::string& given,
                               std::uint32_t set, const DisplayLocale& locale) {
    return {.kind = ChannelCsvMessage::Kind::OutsideBand,
            .line = line,
            .channel = channel,
            .column = std::string(ChannelColumnHeader(column, locale.language)),
            .given = given,
            .set = FreqText(set, locale.decimal)};
}

// The frequencies and tones of a line. Cells the line lacks take a new channel's defaults: no Tx
// cell at all transmits on the receive frequency; an empty Tx cell receives only.
std::optional<std::string> ReadFrequencies(const std::vector<std::string>& cells, std::size_t given,
                                           Channel& channel, const BandState& band,
                                           const DisplayLocale& locale,
                                           const std::function<void(int, std::uint32_t)>& clamped) {
    const auto rxTone = ToneCell(cells[1], locale);
    if (!rxTone) return cells[1];
    channel.rxTone = *rxTone;
    if (given <= 2) return std::nullopt;  // Tx = Rx, as NewChannel made it
    if (cells[2].empty()) {
        ApplyTxEntry(channel, std::nullopt);
        return std::nullopt;
    }
    const auto tx = FrequencyText(cells[2], locale.decimal);
    if (!tx) return cells[2];
    if (EnterTxText(channel, *tx, band, locale.decimal)) clamped(3, *channel.tx);
    const auto txTone = ToneCell(cells[3], locale);
    if (!txTone) return cells[3];
    channel.txTone = *txTone;
    return std::nullopt;
}

// One line of the grid's layout, its number column already gone and its cells trimmed.
LineRead ReadGridLine(std::vector<std::string> cells, const BandState& band,
                      const DisplayLocale& locale,
                      const std::function<void(int, std::uint32_t)>& clamped) {
    LineRead out;
    const std::size_t given = cells.size();
    cells.resize(8);
    if (cells[0].empty()) return out;  // an empty channel
    const auto rx = FrequencyText(cells[0], locale.decimal);
    if (!rx) return {{}, cells[0]};
    if (EnterRxText(out.slot, *rx, band, locale.decimal)) clamped(1, out.slot->rx);
    Channel& channel = *out.slot;
    if (auto bad = ReadFrequencies(cells, given, channel, band, locale, clamped)) return {{}, bad};
    const auto power = WordCell(cells[4], &ChannelWords::low, &ChannelWords::high, Power::Low,
                                Power::High, Power::High, "High");
    if (!power) return {{}, cells[4]};
    const auto busy = WordCell(cells[5], &ChannelWords::off, &ChannelWords::carrier,
                               BusyLockout::Off, BusyLockout::Carrier, BusyLockout::Off);
    if (!busy) return {{}, cells[5]};
    const auto bandwidth = WordCell(cells[6], &ChannelWords::narrow, &ChannelWords::wide,
                                    Bandwidth::Narrow, Bandwidth::Wide, Bandwidth::Wide);
    if (!bandwidth) return {{}, cells[6]};
    const auto scan = WordCell(cells[7], &ChannelWords::no, &ChannelWords::yes, false, true, true);
    if (!scan) return {{}, cells[7]};
    channel.power = *power;
    channel.busyLock = *busy;
    channel.bandwidth = *bandwidth;
    channel.scan = *scan;
    return out;
}

// Rows of the CSV layout, through the import's rules.
PastedChannels ParseCsvRows(std::string_view text, const BandState& band,
                            const PasteTarget& target) {
    static const MemoryImage kEmpty;
    ChannelCsvRows rows = ReadChannelCsvRows(text, target.image ? *target.image : kEmpty,
                                             target.first, target.count, band);
    PastedChannels out;
    out.csvLayout = true;
    out.overflow = rows.overflow;
    out.refusals = std::move(rows.refusals);
    out.adjustments = std::move(rows.adjustments);
    out.rangeWarning = std::any_of(out.adjustments.begin(), out.adjustments.end(), [](auto& m) {
        return m.kind == ChannelCsvMessage::Kind::OutsideBand;
    });
    out.channels = std::move(rows.channels);
    return out;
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
                                const DisplayLocale& locale, const PasteTarget& target) {
    if (IsChannelCsvHeader(text)) return ParseCsvRows(text, band, target);
    PastedChannels result;
    // The rows that fit from the first channel on, a header line, and one more to tell a paste
    // that does not fit.
    const std::size_t room = static_cast<std::size_t>(std::max(0, target.count - target.first));
    std::size_t lineCount = 0;
    const auto lines = SplitCells(text, room + 2, lineCount);
    const std::size_t from = !lines.empty() && IsHeader(TrimmedCells(lines[0].cells)) ? 1 : 0;
    // A paste is whole or nothing: lines past the last channel refuse it before any is read.
    result.overflow = std::max(0, target.first + static_cast<int>(lineCount - from) - target.count);
    if (result.overflow > 0) return result;
    for (std::size_t i = from; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const int channel = target.first + static_cast<int>(i - from) + 1;
        std::vector<std::string> cells = TrimmedCells(lines[i].cells);
        auto refuse = [&](const std::string& what) {
            result = PastedChannels{};
            result.badLine = lineNumber;
            result.badText = what;
            return result;
        };
        // Nine cells begin with the channel number, which says nothing about where they go.
        if (lines[i].count == 9) {
            if (!cells[0].empty() && !std::all_of(cells[0].begin(), cells[0].end(),
                                                  [](char ch) { return ch >= '0' && ch <= '9'; }))
                return refuse(cells[0]);
            cells.erase(cells.begin());
        }
        if (lines[i].count > 9) return refuse(lines[i].last);
        const auto clamped = [&](int column, std::uint32_t set) {
            result.rangeWarning = true;
            const std::string& given = cells[column == 1 ? 0 : 2];
            result.adjustments.push_back(
                ClampMessage(lineNumber, channel, column, given, set, locale));
        };
        LineRead read = ReadGridLine(cells, band, locale, clamped);
        if (read.bad) return refuse(*read.bad);
        result.channels.push_back(std::move(read.slot));
    }
    return result;
}

}  // namespace velquor
