// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the CSV export and import share: the layout's columns, the splitting of text into
// records, decimal numbers and frequency texts, and the reader of one line that collects what
// the import says of it. The import's steps live in channel_csv_import.cpp, a line's channel in
// channel_csv_line.cpp, the entry of each field in channel_csv_fields.cpp and the checks for
// values a spreadsheet changed or the radio cannot keep in channel_csv_checks.cpp.
//
// A file is read in one pass, a record at a time, and only the fields of the layout's columns
// are kept: a file of any shape (a million lines, a line of a million fields, one field of
// megabytes) costs little more memory than its own text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "image/band.h"
#include "image/channel_csv_message.h"
#include "image/channel_value.h"
#include "image/display_locale.h"
#include "image/tones.h"

namespace velquor::csv {

inline constexpr int kChannels = 128;

inline constexpr std::array<std::string_view, 21> kColumns{
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};

// The name of the column the layout adds after its 21: the busy lock of the channel.
inline constexpr std::string_view kBusyLockColumn = "BusyLock";

// The columns a line is read by: the layout's 21, then BusyLock.
inline constexpr std::size_t kSlots = kColumns.size() + 1;
inline constexpr std::size_t kNoSlot = kSlots;

// The slot of a column named exactly as the layout names it; kNoSlot for any other name.
std::size_t SlotOf(std::string_view name);
// The slot of a header line's field, its name in any case and with blanks around it.
std::size_t SlotOfHeaderName(std::string_view name);

inline const DisplayLocale kPointLocale{Language::English, '.'};

using Message = ChannelCsvMessage;
using MessageKind = ChannelCsvMessage::Kind;
using Subject = ChannelCsvMessage::Subject;

// 10 Hz units as MHz with six decimals.
std::string Mhz6(std::uint32_t units);
// Hz as MHz with six decimals.
std::string MhzOfHz(std::int64_t hz);
// A DCS code as its three octal digits.
std::string DcsCodeText(const Tone& tone);

// The file's text as UTF-8: a view of bytes after a UTF-8 byte order mark, or of converted, the
// UTF-8 of UTF-16 with a byte order mark (little- or big-endian, as spreadsheets save "Unicode
// text"). Nothing for UTF-16 that ends inside a character.
std::optional<std::string_view> DecodeCsvText(std::string_view bytes, std::string& converted);

// How a spreadsheet wrote the file: its separator, from a first line "sep=X" (which is then
// taken off the text) or else the one of ',', ';' and tab the header line holds most of; with a
// separator other than ',', numbers may have a decimal comma ("446,00625").
struct CsvDialect {
    char separator = ',';
    bool decimalComma = false;
    int skippedLines = 0;  // 1 when a "sep=" line was taken off, so line numbers stay the file's
};
CsvDialect DetectDialect(std::string_view& text);

std::string_view Trim(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool IsBlank(std::string_view s);  // nothing but blanks and tabs

// Splits text into records one at a time. Fields are separated by the separator, records end at
// LF, CRLF or a carriage return alone; a field in double quotes may hold those (a doubled quote
// is one quote), and what follows its closing quote up to the separator belongs to it.
class RecordSplitter {
public:
    enum class Step { Record, End, QuoteNotClosed };

    RecordSplitter(std::string_view text, char separator, int firstLine)
        : text_(text), separator_(separator), nextLine_(firstLine) {}

    // Reads the next record and gives each of its fields to take(index, text); the text is valid
    // only during the call. QuoteNotClosed when a quoted field runs to the end of the text.
    template <typename Take>
    Step next(Take&& take) {
        if (at_ >= text_.size()) return Step::End;
        line_ = nextLine_;
        fields_ = 0;
        blank_ = true;
        for (;;) {
            std::string_view field;
            if (!readField(field)) return Step::QuoteNotClosed;
            blank_ = blank_ && IsBlank(field);
            take(fields_++, field);
            if (at_ >= text_.size()) return Step::Record;
            const char c = text_[at_++];
            if (c == separator_) continue;
            if (c == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
            ++nextLine_;
            return Step::Record;
        }
    }

    int line() const { return line_; }              // the line the record began on
    std::size_t fields() const { return fields_; }  // how many fields it has
    bool blank() const { return blank_; }     // nothing but separators and blanks: an empty row
    std::size_t done() const { return at_; }  // characters of the text read so far

private:
    bool readField(std::string_view& field);

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    int nextLine_;
    int line_ = 0;
    std::size_t fields_ = 0;
    bool blank_ = true;
    std::string unquoted_;  // a field whose quotes had to be taken out
};

// A decimal number "446.00625" as its value x 10^6, truncated; exact is false when digits beyond
// the sixth decimal are not all zero. Nothing for any other text.
struct Decimal {
    std::int64_t scaled = 0;
    bool exact = true;
};
std::optional<Decimal> ParseDecimal(std::string_view text);

// A header line: which columns of the layout it names, and where.
struct Header {
    int line = 0;
    std::size_t fields = 0;                                 // how many fields the header line has
    std::array<bool, kSlots> named{};                       // the columns it names
    std::vector<std::pair<std::size_t, std::size_t>> kept;  // (field, slot), in field order
};

// One line of the file: the fields of the layout's columns, trimmed ("" for a column the header
// does not name or the line does not reach).
struct Line {
    int line = 0;
    std::size_t fields = 0;
    std::array<std::string, kSlots> value;
    bool extra = false;  // some field past the header's holds something
};

// Reads the next record of splitter into line, keeping the header's columns. Blank for a record
// of nothing but separators and blanks, an empty row of a spreadsheet.
enum class LineStep { Line, Blank, End, QuoteNotClosed };
LineStep ReadLine(RecordSplitter& splitter, const Header& header, Line& line);

// One line of the file as the import reads it: its fields by column name, and what the import
// says of it (refusals stop the import, adjustments are values entered otherwise than given).
class LineReader {
public:
    LineReader(const Line& line, const Header& header, std::vector<Message>& refusals,
               std::vector<Message>& adjustments)
        : line_(line), header_(header), refusals_(refusals), adjustments_(adjustments) {}

    std::string_view field(std::string_view name) const;
    // A number field with a decimal comma made a point, when the file's dialect has them.
    std::string number(std::string_view name) const;
    void setDecimalComma(bool on) { decimalComma_ = on; }
    bool decimalComma() const { return decimalComma_; }
    bool has(std::string_view name) const;

    void refuse(Message why);
    // A value read for both sides (the code of "DTCS") is reported once.
    void adjust(int location, Message what);
    bool ok() const { return ok_; }
    int line() const { return line_.line; }

private:
    const Line& line_;
    const Header& header_;
    std::vector<Message>& refusals_;
    std::vector<Message>& adjustments_;
    bool ok_ = true;
    bool decimalComma_ = false;
};

// A frequency through the grid's entry rules, with a line for any change. subject and column
// say which frequency it is.
std::optional<std::uint32_t> EnterFrequency(LineReader& reader, int location, Subject subject,
                                            std::string_view column, std::string_view text,
                                            const BandState& band);

struct TonePair {
    Tone t, r;
};

// A CrossMode as the layout writes it: a spreadsheet's autocorrect types "→" for "->".
std::string CrossModeText(std::string_view field);

// The tones of the line's Tone column and the columns it names.
std::optional<TonePair> EnterTones(LineReader& reader, int location);

// The channel a line gives, entered as the grid enters typed values, base the table it goes
// into; nothing after a refusal.
std::optional<Channel> ReadChannelLine(LineReader& reader, int location, const MemoryImage& base,
                                       const BandState& band);

// What an export writes into the tone columns for a channel's tones, with fillers in the columns
// the tone mode leaves unused.
inline constexpr std::string_view kUnusedCtcss = "88.5";
inline constexpr std::string_view kUnusedDcs = "023";
inline constexpr std::string_view kUnusedCross = "Tone->Tone";
struct ToneColumns {
    std::string tone, rToneFreq{kUnusedCtcss}, cToneFreq{kUnusedCtcss}, dtcsCode{kUnusedDcs},
        dtcsPolarity = "NN", rxDtcsCode{kUnusedDcs}, crossMode{kUnusedCross};
};
ToneColumns ToneColumnsOf(const Tone& t, const Tone& r);

// Checks of what a spreadsheet may have done to a line, each said as an adjustment --------------

// A frequency or offset a spreadsheet rounded: off the raster the line's TStep names, or less
// than a 12.5 kHz step from what the channel held. column is Frequency or Offset; given is the
// value (Hz) the line gives; held, the value the table holds for it (Hz), if any; tx, for an
// Offset, the transmit frequency it gives (Hz).
void CheckRounded(LineReader& reader, int location, Subject subject, std::string_view column,
                  const Decimal& given, std::optional<std::int64_t> held,
                  std::optional<std::int64_t> tx = std::nullopt);

// Values in the tone columns the line's Tone does not use, and an Offset its Duplex does not
// use, that differ from what an export writes there.
void CheckUnusedValues(LineReader& reader, int location, const TonePair& tones);

// Rows with a value in a column the radio cannot keep (Name, Comment, the digital voice columns).
class IgnoredColumns {
public:
    void count(const Line& line, const Header& header);
    // One adjustment per column that had any, for the whole file.
    void report(std::vector<Message>& adjustments) const;

private:
    std::array<int, kSlots> rows_{};
};

}  // namespace velquor::csv
