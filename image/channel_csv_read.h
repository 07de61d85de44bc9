// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the CSV export and import share: the layout's columns, the splitting of text into
// records, decimal numbers and frequency texts, and the reader of one line that collects what
// the import says of it. The import's steps live in channel_csv_import.cpp, the entry of each
// field in channel_csv_fields.cpp.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/band.h"
#include "image/channel_csv_message.h"
#include "image/display_locale.h"
#include "image/tones.h"

namespace velquor::csv {

inline constexpr int kChannels = 128;

inline constexpr std::array<std::string_view, 21> kColumns{
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};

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

struct Record {
    int line = 0;  // the line the record begins on
    std::vector<std::string> fields;
};

// The name of the column the layout adds after its 21: the busy lock of the channel.
inline constexpr std::string_view kBusyLockColumn = "BusyLock";

// The file's text as UTF-8: a UTF-8 byte order mark is dropped, UTF-16 with a byte order mark
// (little- or big-endian, as spreadsheets save "Unicode text") is converted. Nothing for UTF-16
// that ends inside a character.
std::optional<std::string> DecodeCsvText(std::string_view bytes);

// How a spreadsheet wrote the file: its separator, from a first line "sep=X" (which is then
// taken off the text) or else the one of ',', ';' and tab the header line holds most of; with a
// separator other than ',', numbers may have a decimal comma ("446,00625").
struct CsvDialect {
    char separator = ',';
    bool decimalComma = false;
    int skippedLines = 0;  // 1 when a "sep=" line was taken off, so line numbers stay the file's
};
CsvDialect DetectDialect(std::string_view& text);

// Splits the text into records; false when a quoted field runs to the end of the text, with
// badLine the line it began on. Lines of nothing but separators and blanks are left out.
bool SplitRecords(std::string_view text, char separator, int firstLine,
                  std::vector<Record>& records, int& badLine);

std::string_view Trim(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);

// A decimal number "446.00625" as its value x 10^6, truncated; exact is false when digits beyond
// the sixth decimal are not all zero. Nothing for any other text.
struct Decimal {
    std::int64_t scaled = 0;
    bool exact = true;
};
std::optional<Decimal> ParseDecimal(std::string_view text);

// Column name -> field index, for the columns of the layout the header line names.
using Columns = std::map<std::string_view, std::size_t>;

// One line of the file as the import reads it: its fields by column name, and what the import
// says of it (refusals stop the import, adjustments are values entered otherwise than given).
class LineReader {
public:
    LineReader(const Record& record, const Columns& columns, std::vector<Message>& refusals,
               std::vector<Message>& adjustments)
        : record_(record), columns_(columns), refusals_(refusals), adjustments_(adjustments) {}

    std::string_view field(std::string_view name) const;
    // A number field with a decimal comma made a point, when the file's dialect has them.
    std::string number(std::string_view name) const;
    void setDecimalComma(bool on) { decimalComma_ = on; }
    bool decimalComma() const { return decimalComma_; }
    bool has(std::string_view name) const { return columns_.count(name) != 0; }

    void refuse(Message why);
    // A value read for both sides (the code of "DTCS") is reported once.
    void adjust(int location, Message what);
    bool ok() const { return ok_; }
    int line() const { return record_.line; }

private:
    const Record& record_;
    const Columns& columns_;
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

// The tones of the line's Tone column and the columns it names.
std::optional<TonePair> EnterTones(LineReader& reader, int location);

}  // namespace velquor::csv
