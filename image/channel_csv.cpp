/*
 * Turns the channel table of a memory image into comma-separated text and reads such text back
 * into a new image. Export reads the channels in order and writes one line for each that is in
 * use, with frequencies as MHz text and the two tones spread over several columns. Import splits
 * the text into records, finds columns by their header names, and passes each line's values
 * through the grid's own normalizing functions before storing them in a copy of the base image. A
 * LineReader per line collects refusals, which stop the import, and adjustments, which only report
 * a changed value. The copy is handed out only when no line was refused.
 */
#include "image/channel_csv.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

#include "image/catalogue.h"
#include "image/channel.h"
#include "image/channel_value.h"
#include "image/tones.h"

namespace velquor {
namespace {

// Bounds the export loop, the accepted Location numbers (1 to 128) and the table of lines already
// seen, so these change together.
constexpr int kChannels = 128;

// Export writes its cells in this order, so the fields array in ExportChannelsCsv must match it
// position by position. Import looks columns up by name, in exactly this spelling and case, and
// takes them in any order.
constexpr std::array<std::string_view, 21> kColumns{
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};

// Fillers for the tone columns a tone mode leaves unused.
constexpr std::string_view kUnusedCtcss = "88.5";
constexpr std::string_view kUnusedDcs = "023";

// The file has a decimal point whatever language the grid is shown in, so tone texts are
// normalized and parsed with this locale, not the user's.
const DisplayLocale kPointLocale{Language::English, '.'};

// 10 Hz units as MHz with six decimals.
std::string Mhz6(std::uint32_t units) {
    char buffer[32];
    // The five-digit padding keeps the zeros after the point, and the last 0 is literal because a
    // unit is 10 Hz: 44600625 gives 446 and 00625, so "446.006250".
    std::snprintf(buffer, sizeof buffer, "%u.%05u0", units / 100000, units % 100000);
    return buffer;
}

// Hz as MHz with six decimals: 431400000 gives "431.400000". The value must not be negative, since
// the remainder would then carry a sign of its own into the decimals.
std::string MhzOfHz(std::int64_t hz) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%lld.%06lld", static_cast<long long>(hz / 1000000),
                  static_cast<long long>(hz % 1000000));
    return buffer;
}

// A CTCSS value is held in tenths of a hertz: 885 gives "88.5".
std::string CtcssText(const Tone& tone) {
    return std::to_string(tone.value / 10) + "." + std::to_string(tone.value % 10);
}

// A DCS code is written as its octal digits, padded to three: the value 19 gives "023".
std::string DcsCodeText(const Tone& tone) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%03o", static_cast<unsigned>(tone.value));
    return buffer;
}

// A side without a DCS tone counts as N, so both letters of the polarity column can be filled
// whatever the tones are.
char PolarityLetter(const Tone& tone) {
    return tone.kind == Tone::Kind::Dcs && tone.polarity == Tone::Polarity::Inverted ? 'R' : 'N';
}

// Only a field with a comma, a quote or a line break is wrapped in quotes, and a quote inside it
// is doubled, which SplitRecords undoes when reading.
std::string QuoteField(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Starts out as the cells of a channel without tones; ToneColumnsOf then overwrites only what the
// tone mode uses, so the other cells keep valid fillers.
struct ToneColumns {
    std::string tone, rToneFreq{kUnusedCtcss}, cToneFreq{kUnusedCtcss}, dtcsCode{kUnusedDcs},
        dtcsPolarity = "NN", rxDtcsCode{kUnusedDcs}, crossMode = "Tone->Tone";
};

// Picks the simplest tone mode that can carry the pair, t for transmit and r for receive. The
// cases run from special to general: "Cross" could express nearly all of them, so it has to come
// last.
ToneColumns ToneColumnsOf(const Tone& t, const Tone& r) {
    using K = Tone::Kind;
    ToneColumns c;
    if (t.kind == K::None && r.kind == K::None) return c;
    if (t.kind == K::Ctcss && r.kind == K::None) {
        c.tone = "Tone";
        c.rToneFreq = CtcssText(t);
        return c;
    }
    if (t.kind == K::Ctcss && r == t) {
        c.tone = "TSQL";
        c.rToneFreq = c.cToneFreq = CtcssText(t);
        return c;
    }
    // Set before the DTCS test because both remaining modes need it. Two sides with the same code
    // but opposite polarity still count as "DTCS", told apart by "NR" or "RN" here.
    c.dtcsPolarity = {PolarityLetter(t), PolarityLetter(r)};
    if (t.kind == K::Dcs && r.kind == K::Dcs && t.value == r.value) {
        c.tone = "DTCS";
        c.dtcsCode = c.rxDtcsCode = DcsCodeText(t);
        return c;
    }
    // Each side fills its own column: transmit 100.0 with receive code 023 gives rToneFreq
    // "100.0", rxDtcsCode "023" and the mode "Tone->DTCS". A side without a tone is an empty word,
    // as in "DTCS->"; a bare "->" cannot arise, since two empty sides returned at the top.
    c.tone = "Cross";
    if (t.kind == K::Ctcss) c.rToneFreq = CtcssText(t);
    if (t.kind == K::Dcs) c.dtcsCode = DcsCodeText(t);
    if (r.kind == K::Ctcss) c.cToneFreq = CtcssText(r);
    if (r.kind == K::Dcs) c.rxDtcsCode = DcsCodeText(r);
    const auto side = [](const Tone& tone) -> std::string_view {
        return tone.kind == K::Ctcss ? "Tone" : tone.kind == K::Dcs ? "DTCS" : "";
    };
    c.crossMode = std::string(side(t)) + "->" + std::string(side(r));
    return c;
}

using Message = ChannelCsvMessage;
using MessageKind = ChannelCsvMessage::Kind;
using Subject = ChannelCsvMessage::Subject;

// A tone the layout can carry, or None with a warning (kind says which side it was).
Tone ExportableTone(const Tone& tone, int n, MessageKind kind, std::vector<Message>& warnings) {
    if (tone.kind == Tone::Kind::None) return tone;
    if (tone.kind == Tone::Kind::Ctcss || (tone.kind == Tone::Kind::Dcs && ToneHasText(tone)))
        return tone;
    // The channel is still exported, only without this tone. Messages number channels from 1,
    // while n counts from 0.
    warnings.push_back({.kind = kind, .channel = n + 1});
    return Tone::none();
}

// CSV reading --------------------------------------------------------------------------------

struct Record {
    int line = 0;  // the line the record begins on
    std::vector<std::string> fields;
};

// Splits the text into records; false when a quoted field runs to the end of the text.
bool SplitRecords(std::string_view text, std::vector<Record>& records, int& badLine) {
    // One pass over the text, with i as the only position. Each turn of the inner loop reads one
    // field and its separator, and line counts the line breaks passed, so that messages can name a
    // line of the text.
    std::size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        Record record{line, {}};
        std::string field;
        bool endOfRecord = false;
        while (!endOfRecord) {
            // A quote opens a quoted field only as the very first character; anywhere later it is
            // ordinary text.
            if (i < text.size() && text[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        badLine = record.line;
                        return false;
                    }
                    if (text[i] == '"') {
                        // Two quotes in a row stand for one inside the field, while a single one
                        // closes it: "a""b" in quotes reads as a"b.
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // A line feed inside quotes belongs to the field but still moves the count on,
                    // so later records keep their right line numbers. The record itself keeps the
                    // line it began on.
                    if (text[i] == '\n') ++line;
                    field += text[i++];
                }
            }
            // Unquoted text, or what follows a closing quote up to the separator. A line ends
            // at LF, CRLF or a carriage return alone (as some spreadsheets save).
            while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                field += text[i++];
            record.fields.push_back(std::move(field));
            // A moved-from string has no guaranteed content, so it is cleared before the next
            // field is gathered.
            field.clear();
            // Reached after a last comma too: "1," at the end of the text gives two fields, the
            // second one empty.
            if (i >= text.size()) {
                endOfRecord = true;
            } else if (text[i] == ',') {
                ++i;
            } else {
                // CR followed by LF is taken as one line ending, so the count goes up by one and
                // no empty record appears between them.
                if (text[i] == '\r') ++i;
                if (i < text.size() && text[i] == '\n') ++i;
                ++line;
                endOfRecord = true;
            }
        }
        // A line of nothing but separators and blanks is an empty row of a spreadsheet.
        const bool blank = std::all_of(record.fields.begin(), record.fields.end(),
                                       [](const std::string& f) {
                                           return f.find_first_not_of(" \t") == std::string::npos;
                                       });
        // Blank rows are dropped only after their lines were counted, so the header may follow
        // blank lines and the reported line numbers still fit the text.
        if (!blank) records.push_back(std::move(record));
    }
    return true;
}

// Gives a view into the same characters, so the text behind it must outlive the result. Only
// blanks and tabs go.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal is given no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A decimal number "446.00625" in Hz (MHz x 10^6); exact is false when digits beyond the sixth
// decimal are not all zero. Nothing for any other text.
struct Decimal {
    std::int64_t scaled = 0;  // the value x 10^6, truncated
    bool exact = true;
};
// Works on digits alone, without floating point, so "446.00625" gives exactly 446006250. Signs,
// exponents and a decimal comma yield nothing.
std::optional<Decimal> ParseDecimal(std::string_view text) {
    text = Trim(text);
    const auto point = text.find('.');
    // Without a point, find gives npos and the whole text is the integer part. "446." is accepted
    // as 446, while ".5" is refused for its empty integer part.
    const std::string_view whole = text.substr(0, point);
    const std::string_view frac = point == std::string_view::npos ? "" : text.substr(point + 1);
    const auto allDigits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Six integer digits at most keep the scaled value below 10^12, far within 64 bits, even when
    // an offset is added later.
    if (whole.empty() || whole.size() > 6 || !allDigits(whole) || !allDigits(frac)) return {};
    Decimal d;
    for (char c : whole) d.scaled = d.scaled * 10 + (c - '0');
    // Takes exactly six decimals, with zeros for those not written: "7.6" becomes 7600000.
    for (std::size_t k = 0; k < 6; ++k)
        d.scaled = d.scaled * 10 + (k < frac.size() ? frac[k] - '0' : 0);
    // Digits past the sixth are not rounded in; they only clear exact, so that callers report the
    // value as changed.
    for (std::size_t k = 6; k < frac.size(); ++k)
        if (frac[k] != '0') d.exact = false;
    return d;
}

// One record seen through the header's columns, made anew for each line. The two message lists
// belong to the whole import and are held by reference, as are the record and the column map,
// which must all outlive the reader.
class LineReader {
public:
    LineReader(const Record& record, const std::map<std::string_view, std::size_t>& columns,
               std::vector<Message>& refusals, std::vector<Message>& adjustments)
        : record_(record), columns_(columns), refusals_(refusals), adjustments_(adjustments) {}

    std::string_view field(std::string_view name) const {
        const auto it = columns_.find(name);
        // A column the header lacks and a cell the line is too short for both read as empty, so
        // callers treat them like a cell left blank.
        if (it == columns_.end() || it->second >= record_.fields.size()) return {};
        return Trim(record_.fields[it->second]);
    }

    // Stamps the line number and marks the line as failed. The caller has to stop by itself,
    // through an empty result or ok(), since nothing is thrown.
    void refuse(Message why) {
        why.line = record_.line;
        refusals_.push_back(std::move(why));
        ok_ = false;
    }
    // A value read for both sides (the code of "DTCS") is reported once.
    void adjust(int location, Message what) {
        what.line = record_.line;
        what.channel = location;
        // Compared after line and channel are filled in, so equal changes on different lines both
        // stay. Only the latest message is checked, which suffices because the two sides of a tone
        // are read one right after the other.
        if (adjustments_.empty() || adjustments_.back() != what)
            adjustments_.push_back(std::move(what));
    }
    bool ok() const { return ok_; }
    int line() const { return record_.line; }

private:
    const Record& record_;
    const std::map<std::string_view, std::size_t>& columns_;
    std::vector<Message>& refusals_;
    std::vector<Message>& adjustments_;
    bool ok_ = true;
};

// A frequency through the grid's entry rules, with a line for any change. subject and column
// say which frequency it is.
std::optional<std::uint32_t> EnterFrequency(LineReader& reader, int location, Subject subject,
                                            std::string_view column, std::string_view text,
                                            const BandState& band) {
    // The text must be a plain decimal number before the grid's rules see it, so other spellings
    // those rules might take are refused here.
    const auto exact = ParseDecimal(text);
    if (!exact) {
        reader.refuse({.kind = MessageKind::Unreadable,
                       .subject = subject,
                       .column = std::string(column),
                       .given = std::string(text)});
        return {};
    }
    const NormalizedFreq normalized = NormalizeFreq(MhzOfHz(exact->scaled), band, '.');
    // Units are 10 Hz, hence the factor 10 in the comparison with the scaled value below.
    const auto units = static_cast<std::uint32_t>(normalized.units);
    // Six decimals as the file layout writes them, or the text itself when it has more.
    const std::string given = exact->exact ? MhzOfHz(exact->scaled) : std::string(Trim(text));
    const auto changed = [&](MessageKind kind) {
        return Message{.kind = kind,
                       .subject = subject,
                       .column = std::string(column),
                       .given = given,
                       .set = Mhz6(units)};
    };
    // A band limit between whole megahertz counts as outside by the grid's test, which compares
    // with the limits rounded to whole megahertz, and is set to itself: nothing to report.
    if (exact->exact && static_cast<std::int64_t>(units) * 10 == exact->scaled) return units;
    reader.adjust(location, changed(normalized.outOfRange ? MessageKind::OutsideBand
                                                          : MessageKind::PutOnRaster));
    return units;
}

std::optional<Tone> EnterCtcss(LineReader& reader, int location, std::string_view column,
                               std::string_view text) {
    // Parsed as a number first, so a DCS code text cannot pass for a CTCSS tone. The normalizing
    // and parsing steps run only when the one before gave a result.
    const auto exact = ParseDecimal(text);
    const auto normalized = exact ? NormalizeToneText(Trim(text), kPointLocale) : std::nullopt;
    const auto tone = normalized ? ParseToneText(*normalized, kPointLocale) : std::nullopt;
    if (!tone || tone->kind != Tone::Kind::Ctcss) {
        reader.refuse({.kind = MessageKind::ToneUnreadable,
                       .column = std::string(column),
                       .given = std::string(text)});
        return {};
    }
    // Tenths of a hertz times 100000 are on the same scale as the parsed number: 885 gives
    // 88500000, as do "88.5" and "88.50", so a mere difference in writing is not reported.
    if (!exact->exact || static_cast<std::int64_t>(tone->value) * 100000 != exact->scaled)
        reader.adjust(location, {.kind = MessageKind::ToneBecomes,
                                 .column = std::string(column),
                                 .given = std::string(Trim(text)),
                                 .set = *normalized});
    return tone;
}

std::optional<Tone> EnterDcs(LineReader& reader, int location, std::string_view column,
                             std::string_view code, std::string_view polarities, int side) {
    // The limit of three digits also keeps the padding further down, 3 minus the length, from
    // going below zero.
    const bool digits =
        !code.empty() && code.size() <= 3 &&
        std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        reader.refuse({.kind = MessageKind::DcsCodeUnreadable,
                       .column = std::string(column),
                       .given = std::string(code)});
        return {};
    }
    // No polarity at all is normal both ways, as a code typed into the grid without "I" is;
    // the letters may come in either case.
    const char letter = polarities.empty()      ? 'N'
                        : polarities.size() == 2 ? static_cast<char>(std::toupper(
                                                       static_cast<unsigned char>(polarities[side])))
                                                 : '?';
    if (letter != 'N' && letter != 'R') {
        reader.refuse({.kind = MessageKind::PolarityUnreadable, .given = std::string(polarities)});
        return {};
    }
    // Builds the text as it would be typed into the grid, so that the same rules decide on the
    // code: "23" with polarity "NR" gives "D23N" for side 0 and "D23I" for side 1.
    const std::string typed = "D" + std::string(code) + (letter == 'R' ? "I" : "N");
    const auto normalized = NormalizeToneText(typed, kPointLocale);
    const auto tone = normalized ? ParseToneText(*normalized, kPointLocale) : std::nullopt;
    if (!tone || tone->kind != Tone::Kind::Dcs) {
        reader.refuse({.kind = MessageKind::DcsCodeUnreadable,
                       .column = std::string(column),
                       .given = std::string(code)});
        return {};
    }
    // Padded before comparing so that "23" for code 023 is not reported as a change.
    const std::string padded = std::string(3 - code.size(), '0') + std::string(code);
    if (DcsCodeText(*tone) != padded)
        reader.adjust(location, {.kind = MessageKind::DcsCodeBecomes,
                                 .column = std::string(column),
                                 .given = std::string(code),
                                 .set = DcsCodeText(*tone)});
    return tone;
}

struct TonePair {
    Tone t, r;
};

// Reads only the columns the tone mode names, so the fillers in the others are never judged. Gives
// nothing once a value was refused; the reason is then already in the list. Mode names must match
// in case.
std::optional<TonePair> EnterTones(LineReader& reader, int location) {
    const std::string_view mode = reader.field("Tone");
    const std::string_view polarity = reader.field("DtcsPolarity");
    const auto ctcss = [&](std::string_view column) {
        return [&reader, location, column] {
            return EnterCtcss(reader, location, column, reader.field(column));
        };
    };
    const auto dcs = [&](std::string_view column, int side) {
        return [&reader, location, column, polarity, side] {
            return EnterDcs(reader, location, column, reader.field(column), polarity, side);
        };
    };
    // The transmit side is read first, so its lines come first; the receive side is read only
    // when the transmit side could be.
    const auto pair = [](auto&& t, auto&& r) -> std::optional<TonePair> {
        const std::optional<Tone> tx = t();
        if (!tx) return {};
        const std::optional<Tone> rx = r();
        if (!rx) return {};
        return TonePair{*tx, *rx};
    };
    const auto none = [] { return std::optional<Tone>(Tone::none()); };
    if (mode.empty()) return TonePair{};
    if (mode == "Tone") return pair(ctcss("rToneFreq"), none);
    if (mode == "TSQL") {
        // Read once and used for both sides, so an unreadable tone gives a single refusal.
        const auto tone = ctcss("cToneFreq")();
        return pair([&] { return tone; }, [&] { return tone; });
    }
    // The same code column serves both sides, with the first polarity letter for transmit and the
    // second for receive. RxDtcsCode is not read in this mode.
    if (mode == "DTCS") return pair(dcs("DtcsCode", 0), dcs("DtcsCode", 1));
    if (mode == "Cross") {
        const std::string_view cross = reader.field("CrossMode");
        if (cross == "Tone->Tone") return pair(ctcss("rToneFreq"), ctcss("cToneFreq"));
        if (cross == "DTCS->DTCS") return pair(dcs("DtcsCode", 0), dcs("RxDtcsCode", 1));
        if (cross == "Tone->DTCS") return pair(ctcss("rToneFreq"), dcs("RxDtcsCode", 1));
        if (cross == "DTCS->Tone") return pair(dcs("DtcsCode", 0), ctcss("cToneFreq"));
        if (cross == "DTCS->") return pair(dcs("DtcsCode", 0), none);
        if (cross == "->Tone") return pair(none, ctcss("cToneFreq"));
        if (cross == "->DTCS") return pair(none, dcs("RxDtcsCode", 1));
        reader.refuse(
            {.kind = MessageKind::NotInLayout, .column = "CrossMode", .given = std::string(cross)});
        return {};
    }
    reader.refuse({.kind = MessageKind::NotInLayout, .column = "Tone", .given = std::string(mode)});
    return {};
}

}  // namespace

ChannelCsvExport ExportChannelsCsv(const MemoryImage& image) {
    ChannelCsvExport out;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
        if (c) out.csv += ',';
        out.csv += kColumns[c];
    }
    out.csv += "\r\n";
    for (int n = 0; n < kChannels; ++n) {
        const auto channel = ReadChannel(image, n);
        // An empty channel gets no line; the Location number, not the position in the file, ties a
        // line to its channel.
        if (!channel) continue;
        std::string duplex = "off", offset = "0.000000";
        if (channel->tx) {
            const std::uint32_t rx = channel->rx, tx = *channel->tx;
            // The offset is the distance without sign, the smaller taken from the larger because
            // the values are unsigned: receive 439.0 and transmit 431.4 give "-" and "7.600000".
            duplex = tx == rx ? "" : tx > rx ? "+" : "-";
            offset = Mhz6(tx > rx ? tx - rx : rx - tx);
        }
        // Without a transmit frequency the transmit tone has no use, so it is left out and no
        // warning is given.
        const Tone t = channel->tx
                           ? ExportableTone(channel->txTone, n,
                                            MessageKind::TransmitToneNotExported, out.warnings)
                           : Tone::none();
        const Tone r =
            ExportableTone(channel->rxTone, n, MessageKind::ReceiveToneNotExported, out.warnings);
        const ToneColumns tones = ToneColumnsOf(t, r);
        // The largest of three steps that the receive frequency is a multiple of, in 10 Hz units:
        // 44600625 leaves 125 when divided by 500 but nothing by 625, so "6.25".
        const std::string_view step = channel->rx % 500 == 0   ? "5.00"
                                      : channel->rx % 625 == 0 ? "6.25"
                                                               : "2.50";
        // In the order of kColumns. The empty strings hold the places of columns the channel has
        // no value for, and removing one would shift those after it.
        const std::array<std::string, 21> fields{
            std::to_string(n + 1),
            "",
            Mhz6(channel->rx),
            duplex,
            offset,
            tones.tone,
            tones.rToneFreq,
            tones.cToneFreq,
            tones.dtcsCode,
            tones.dtcsPolarity,
            tones.rxDtcsCode,
            tones.crossMode,
            channel->bandwidth == Bandwidth::Narrow ? "NFM" : "FM",
            std::string(step),
            channel->scan ? "" : "S",
            channel->power == Power::Low ? "Low" : "High",
            "",
            "",
            "",
            "",
            ""};
        for (std::size_t c = 0; c < fields.size(); ++c) {
            if (c) out.csv += ',';
            out.csv += QuoteField(fields[c]);
        }
        out.csv += "\r\n";
    }
    return out;
}

// Keeps base untouched and sets out.image only on success. With merge, channels the text does not
// list stay as they are; without it they are erased.
ChannelCsvImport ImportChannelsCsv(std::string_view csv, const MemoryImage& base,
                                   const BandState& band, bool merge) {
    ChannelCsvImport out;
    // Spreadsheets may put a UTF-8 byte order mark in front, which would otherwise stick to the
    // first header name and hide that column.
    if (csv.substr(0, 3) == "\xEF\xBB\xBF") csv.remove_prefix(3);

    std::vector<Record> records;
    int badLine = 0;
    if (!SplitRecords(csv, records, badLine)) {
        out.refusals.push_back({.kind = MessageKind::QuoteNotClosed, .line = badLine});
        return out;
    }
    if (records.empty()) {
        out.refusals.push_back({.kind = MessageKind::NoHeaderLine});
        return out;
    }
    // Maps known header names to their position. Unknown names are ignored, and of a repeated name
    // the first one counts. The keys are views into kColumns, not into the text.
    std::map<std::string_view, std::size_t> columns;
    const Record& header = records.front();
    for (std::size_t c = 0; c < header.fields.size(); ++c) {
        const std::string_view name = Trim(header.fields[c]);
        const auto known = std::find(kColumns.begin(), kColumns.end(), name);
        if (known != kColumns.end() && !columns.count(*known)) columns[*known] = c;
    }
    for (std::string_view required : {"Location", "Frequency"}) {
        if (!columns.count(required))
            out.refusals.push_back(
                {.kind = MessageKind::NoColumn, .column = std::string(required)});
    }
    // Without these columns every line would fail, so only the missing ones are reported.
    if (!out.refusals.empty()) return out;

    MemoryImage image = base;
    std::array<int, kChannels> listedOn{};  // the line that gave each channel, 0 for none
    for (std::size_t k = 1; k < records.size(); ++k) {
        // Reading goes on after a refused line, so the user gets the problems of all lines at
        // once.
        LineReader reader(records[k], columns, out.refusals, out.adjustments);

        const std::string_view locationText = reader.field("Location");
        int location = 0;
        // Leading zeros ("007") are the same channel; the number itself is at most three digits.
        std::string_view number = locationText;
        while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
        // Three digits at most keep std::stoi within range. "000" is cut down to "0", passes here
        // and is then refused as below 1.
        const bool digits = !number.empty() && number.size() <= 3 &&
                            std::all_of(number.begin(), number.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
        if (digits) location = std::stoi(std::string(number));
        if (!digits || location < 1 || location > kChannels) {
            reader.refuse(
                {.kind = MessageKind::LocationNotChannel, .given = std::string(locationText)});
            continue;
        }
        const int n = location - 1;
        if (listedOn[n]) {
            reader.refuse({.kind = MessageKind::LocationRepeated,
                           .channel = location,
                           .earlierLine = listedOn[n]});
            continue;
        }
        // Noted before the rest of the line is read, so a second line for this channel counts as
        // repeated even if this one is refused.
        listedOn[n] = reader.line();

        const auto rx = EnterFrequency(reader, location, Subject::Column, "Frequency",
                                       reader.field("Frequency"), band);
        if (!rx) continue;

        const std::string_view duplex = reader.field("Duplex");
        const std::string_view offsetText = reader.field("Offset");
        std::optional<std::uint32_t> tx;
        if (EqualsNoCase(duplex, "off")) {
        } else if (duplex.empty()) {
            tx = rx;  // as a new channel in the grid: transmit on the entered receive frequency
        } else if (EqualsNoCase(duplex, "split")) {
            // An unreadable frequency leaves tx empty, which looks the same as "off"; the ok()
            // check after this chain tells them apart.
            tx = EnterFrequency(reader, location, Subject::TransmitFrequencyIn, "Offset",
                                offsetText, band);
        } else if (duplex == "+" || duplex == "-") {
            // The offset counts from the frequency as written, not from the clamped or rastered
            // one. The same cell was just read with success, so rxExact has a value. Example:
            // 439.0 with "-" and 7.6 gives 439000000 - 7600000 = 431400000 Hz.
            const auto rxExact = ParseDecimal(reader.field("Frequency"));
            const auto offset = ParseDecimal(offsetText);
            const std::int64_t txHz =
                offset ? rxExact->scaled + (duplex == "+" ? offset->scaled : -offset->scaled) : -1;
            // Tested before the sign, because the -1 that stands for a missing offset would
            // otherwise be reported as an offset below zero.
            if (!offset) {
                reader.refuse({.kind = MessageKind::Unreadable,
                               .column = "Offset",
                               .given = std::string(offsetText)});
                continue;
            }
            if (txHz < 0) {
                reader.refuse(
                    {.kind = MessageKind::OffsetBelowZero, .given = std::string(offsetText)});
                continue;
            }
            tx = EnterFrequency(reader, location, Subject::TransmitFrequency, "", MhzOfHz(txHz),
                                band);
        } else {
            reader.refuse({.kind = MessageKind::DuplexUnknown, .given = std::string(duplex)});
            continue;
        }
        if (!reader.ok()) continue;

        const auto tones = EnterTones(reader, location);
        bool narrow = false;
        // Read even when the tones failed, so one line can report both. Without a Mode column
        // channels are wide, but where the column exists an empty cell is refused.
        const std::string_view mode = reader.field("Mode");
        if (mode == "NFM") {
            narrow = true;
        } else if (mode != "FM" && columns.count("Mode")) {
            reader.refuse({.kind = MessageKind::ModeUnknown, .given = std::string(mode)});
        }
        if (!tones || !reader.ok()) continue;

        // Starts from an empty slot, so the line replaces the channel outright and nothing of the
        // old one shows through except the busy lock set below.
        std::optional<Channel> slot;
        ApplyRxEntry(slot, *rx);
        Channel& channel = *slot;
        ApplyTxEntry(channel, tx);
        channel.rxTone = tones->r;
        if (tx) {
            channel.txTone = tones->t;
        } else if (tones->t.kind != Tone::Kind::None) {
            reader.adjust(location, {.kind = MessageKind::TransmitToneDropped});
        }
        channel.bandwidth = narrow ? Bandwidth::Narrow : Bandwidth::Wide;
        // Anything but "low", a missing column included, means high power.
        channel.power = EqualsNoCase(reader.field("Power"), "low") ? Power::Low : Power::High;
        const std::string_view skip = reader.field("Skip");
        // Both letters take the channel out of the scan. Export knows only "S", so a "P" does not
        // survive a round trip.
        channel.scan = !(skip == "S" || skip == "P");
        // The layout has no busy lock column, so the setting of the channel being replaced is
        // kept.
        const auto old = ReadChannel(base, n);
        channel.busyLock = old ? old->busyLock : BusyLockout::Off;
        StoreChannel(image, n, channel);
    }
    // Leaves without an image, but with the refusals and the adjustments found so far.
    if (!out.refusals.empty()) return out;
    // Depends on listedOn being complete, so it follows the loop. A text with just a header line
    // empties the whole table here.
    if (!merge) {
        for (int n = 0; n < kChannels; ++n)
            if (!listedOn[n]) EraseChannel(image, n);
    }
    out.image = std::move(image);
    return out;
}

std::string ChannelCsvTooLargeText(std::string_view file, Language language) {
    // The shift by 20 bits turns bytes into whole mebibytes, rounded down.
    return Fill(Word::CsvTooLarge, language, {file, std::to_string(MaxChannelCsvSize >> 20)});
}

BandState BandOfImage(const MemoryImage& image) {
    BandState band;
    DetectBand(band, image, kPointLocale);
    return band;
}

}  // namespace velquor
