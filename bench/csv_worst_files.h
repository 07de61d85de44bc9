// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The worst channel lists of the largest size the program reads (4 MiB): each shape that once
// cost the import most time or memory, or might. Used by csv_import_bench, ui_bench and, through
// make_worst_csv, by bench/csv_worst.sh.

#include <string>
#include <string_view>
#include <vector>

#include "image/channel_csv.h"

namespace velquor::bench {

// Builds a list of named texts in memory, each close to the size limit. Filled repeats a line
// between a head and a tail, Utf16 widens ASCII text, and WorstCsvFiles gathers the results.
// Callers depend on the names: make_worst_csv turns them into file names, and csv_import_bench
// registers no import for a name that begins with grid_, so a new entry needs a unique name
// without that prefix.
struct WorstCsv {
    std::string name;
    std::string text;
};

namespace worst_detail {

inline constexpr std::size_t kSize = MaxChannelCsvSize;

inline constexpr std::string_view kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,BusyLock\n";

// head, then line as often as it fits, then tail.
inline std::string Filled(std::string_view head, std::string_view line,
                          std::string_view tail = {}) {
    // Stops before the line that would pass kSize, so no line is cut and the tail always follows
    // whole. The line must not be empty, or the loop would never end.
    std::string text(head);
    while (text.size() + line.size() + tail.size() <= kSize) text += line;
    return text += tail;
}

// ASCII text as UTF-16 little-endian with its byte order mark, cut to the size.
inline std::string Utf16(std::string_view ascii) {
    std::string out = "\xFF\xFE";
    for (const char c : ascii) {
        // Each character takes two bytes after the two of the mark, so only about half of a
        // full-size input is kept, and its last line may be cut short.
        if (out.size() + 2 > kSize) break;
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace worst_detail

inline std::vector<WorstCsv> WorstCsvFiles() {
    using namespace worst_detail;
    std::vector<WorstCsv> files;
    const auto add = [&files](const char* name, std::string text) {
        files.push_back({name, std::move(text)});
    };
    add("one_huge_field", "Location,Frequency,Mode\n1,446," + std::string(kSize - 40, 'x') + "\n");
    add("quote_spanning_the_file", Filled("Location,Frequency,Mode\n1,446,\"", "x\"\"\n", "\"\n"));
    add("quote_never_closed", Filled("Location,Frequency,Mode\n1,446,\"", "x\n"));
    add("every_line_refused",
        Filled("Location,Frequency,Duplex,Tone,rToneFreq,Mode\n", "999,abc,?,Tone,xyz,AM\n"));
    add("a_million_tiny_lines", Filled("Location,Frequency\n", "x\n"));
    add("one_location_repeated", Filled("Location,Frequency\n", "1,4\n"));
    add("decimal_commas", Filled("Location,Frequency\n", "1,446,1\n"));
    add("blank_rows", Filled("Location,Frequency\n1,446\n", ",\n"));
    add("many_columns_in_the_header", Filled("Location,Frequency", ",x", "\n1,446\n"));
    add("one_line_of_many_fields", Filled("Location,Frequency\n1,446", ",", "\n"));
    add("many_fields_on_every_line",
        Filled("Location,Frequency\n", "1,446" + std::string(100, ',') + "1\n"));
    {
        std::string text(kHeader);
        // Each row's share is 32768 bytes. The 120 held back cover at most 81 characters around
        // the comment; the 39 or more left over, at least 4992 across 128 rows, make room for the
        // header.
        const std::size_t pad = kSize / 128 - 120;
        for (int n = 1; n <= 128; ++n)
            text += std::to_string(n) +
                    ",,446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,"
                    "FM,6.25,,Mid," +
                    std::string(pad, 'c') + ",,,,,Off\n";
        add("long_comments", std::move(text));
    }
    add("every_column_adjusted",
        Filled(kHeader,
               "1,N,500.000000,+,40.000000,Tone,300,88.5,099,NN,19,Tone->Tone,FM,5.00,x,Mid,c,u,"
               "r,r,d,On\n"));
    add("cross_mode_of_arrows",
        Filled("Location,Frequency,Tone,CrossMode\n1,446,Cross,", "\u2192", "\n"));
    add("quoted_fields_everywhere", Filled("Location,Frequency\n", "\"1\",\"4\"\"4\"\"6\"\n"));
    add("utf16_every_line_refused", Utf16(Filled("Location,Frequency,Duplex,Tone,rToneFreq,Mode\n",
                                                 "999,abc,?,Tone,xyz,AM\n")));
    {
        // These are 62 bytes, the mark and 30 characters, and the loop adds two at a time up to
        // exactly kSize. In UTF-8 the field grows by half, to about 6.3 million bytes.
        std::string text = Utf16("Location,Frequency,Mode\n1,446,");
        while (text.size() + 2 <= kSize) text += "\x2D\x4E";  // U+4E2D, three bytes in UTF-8
        add("utf16_one_field_of_han", std::move(text));
    }
    return files;
}

}  // namespace velquor::bench
