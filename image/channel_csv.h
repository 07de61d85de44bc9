// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Channel lists as CSV, in the column layout that spreadsheets and other radio programmers
// exchange:
//   Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,
//   RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE
// and after them one column of this radio's own, BusyLock ("Off" or "Carrier"), which readers of
// the common layout skip as they skip any column they do not know.
//
// Frequencies are MHz with six decimals. A tone is "Tone" (CTCSS on transmit only), "TSQL" (the
// same CTCSS both ways), "DTCS" (the same DCS code both ways) or "Cross" with a CrossMode that
// says what each side carries; the columns a tone mode does not use hold fixed fillers. DCS
// polarity is two letters, transmit then receive, "N" normal and "R" reversed (the radio's "I").

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/band.h"
#include "image/channel_csv_message.h"
#include "image/channel_value.h"
#include "image/memory_image.h"

namespace velquor {

// The largest CSV file read as a channel list: 128 lines of the layout take a few kilobytes,
// and this leaves room for a spreadsheet's extra columns and long comments.
inline constexpr std::uintmax_t MaxChannelCsvSize = 4u << 20;

// What to say of a file larger than that, naming it.
std::string ChannelCsvTooLargeText(std::string_view file, Language language);

struct ChannelCsvExport {
    std::string csv;                          // header and one CRLF-ended line per used channel
    std::vector<ChannelCsvMessage> warnings;  // one per tone that has no form in the layout
};

// One line per channel with a receive frequency, in channel order.
ChannelCsvExport ExportChannelsCsv(const MemoryImage& image);

struct ChannelCsvImport {
    std::optional<MemoryImage> image;            // nothing when any line was refused
    std::vector<ChannelCsvMessage> adjustments;  // values the entry rules changed, one each
    std::vector<ChannelCsvMessage> refusals;     // every line that stops the import, one each
    int emptied = 0;  // without merge: channels in use in the base that the file does not list
    int cleared = 0;  // channels in use in the base that a line without a Frequency emptied
};

// How far an import has read its text, for a window that shows it while the import runs on
// another thread: done of total characters.
struct ChannelCsvProgress {
    std::atomic<std::size_t> done{0};
    std::atomic<std::size_t> total{0};
};

// Reads a CSV of that layout into a copy of base. The file may be UTF-8 (with or without a byte
// order mark) or UTF-16 with a byte order mark; its separator is ',', ';' or tab (found from the
// header line, or named by a first line "sep=X"), and with ';' or tab numbers may have a decimal
// comma. Columns are found by header name in any case and any order, unknown columns are
// skipped, fields may be quoted, lines end in CRLF, LF or CR, and lines of nothing but
// separators are empty rows.
//
// Each channel is entered as the grid enters typed values: frequencies clamped into band or put
// on the raster, tones normalized, defaults for columns the file lacks (a DCS code without a
// polarity is normal, an empty Mode is FM). Every value not taken exactly as written is an
// adjustment: a Power other than High/Low/H/L, a Skip other than ""/S/P, a BusyLock other than
// Off/Carrier, a frequency off the raster its own TStep names. The busy lock comes from the
// BusyLock column; without one, from the base channel at that location when it has the same
// receive frequency, else Off (said when the base channel's was on).
//
// A spreadsheet's own changes are said too: a frequency or offset less than a 12.5 kHz step from
// what the base channel holds (probably rounded), an Offset off its TStep's raster, a value in
// a tone column the line's Tone does not use (or an Offset its Duplex does not use) other than
// what the export writes there, and, once for the file, each column the radio cannot keep
// (Name, Comment, URCALL ...) with the number of rows that had a value in it.
//
// Refused, with every such field of every line listed: a Location outside 1..128 or repeated, a
// frequency, tone or mode that cannot be read, a line with more fields than the header line (a
// decimal comma in a ','-separated file, say), a header line that names a column twice, a file
// that lists no channel; with strict, any adjustment too. A line whose Frequency is empty
// empties its channel (cleared counts those that were in use); without merge every channel the
// file does not list is emptied (emptied counts those that were in use). Each list keeps the
// first KeptCsvMessages messages and counts the rest (see KeepCsvMessage).
//
// progress, when given, follows the reading; the import touches nothing but its arguments, so
// it may run on any thread.
ChannelCsvImport ImportChannelsCsv(std::string_view csv, const MemoryImage& base,
                                   const BandState& band, bool merge, bool strict = false,
                                   ChannelCsvProgress* progress = nullptr);

// Lines of that layout pasted into the channel grid, its header line first: each line lands on
// the next channel from first (0-based) on, in line order, whatever its Location says, and is
// entered by the import's rules, its messages naming the channel it lands on; a line without a
// Frequency empties it. Only Frequency is required. Nothing is read when the lines run past the
// last of count channels (overflow says by how many lines) or when any line is refused.
struct ChannelCsvRows {
    std::vector<std::optional<Channel>> channels;  // in line order; empty when refused
    std::vector<ChannelCsvMessage> adjustments;    // values the entry rules changed, one each
    std::vector<ChannelCsvMessage> refusals;       // every line that stops the paste, one each
    int overflow = 0;                              // lines past the last channel
};
ChannelCsvRows ReadChannelCsvRows(std::string_view text, const MemoryImage& base, int first,
                                  int count, const BandState& band);

// True when the first line of text is a header line of that layout: one of its fields, split
// as the import splits it, is "Frequency" in any case (the grid's own header says
// "Rx Frequency").
bool IsChannelCsvHeader(std::string_view text);

// The band an image's limits give, as the import uses it.
BandState BandOfImage(const MemoryImage& image);

}  // namespace velquor
