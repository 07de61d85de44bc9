// SPDX-License-Identifier: GPL-3.0-or-later
// What a channel list import says of a file a spreadsheet has been through: lines with more
// fields than the header (a decimal comma), a column named twice, values the radio cannot keep,
// tones the line's tone mode does not read, frequencies and offsets rounded to fewer decimals,
// channels a line without a frequency empties; and how a file of a million bad lines is told.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "image/channel_clipboard.h"
#include "image/channel_csv.h"
#include "image/channel_value.h"
#include "tests/image/channel_csv_fixture.h"

namespace velquor {
namespace {

using testing::EmptyImage;
using testing::EnglishOnCommandLine;

ChannelCsvImport Import(const std::string& csv, const MemoryImage& base, bool merge = false,
                        bool strict = false) {
    return ImportChannelsCsv(csv, base, BandOfImage(base), merge, strict);
}

constexpr const char* kDecimalComma =
    ": a decimal comma (446,1 for 446.1) may have cut a number in two; save the file with ';' as "
    "the separator, or with a point as the decimal separator";

// Fields no header names would land nowhere, or shift the ones before them: a decimal comma in
// a ','-separated file. Refused however the import is asked to go.
TEST(ChannelCsvImport, RefusesALineWithMoreFieldsThanTheHeaderLine) {
    MemoryImage base = EmptyImage();
    StoreChannel(base, 4, NewChannel(44000000));
    const struct {
        const char* csv;
        std::vector<std::string> said;  // refusals; none when the file is imported
    } cases[] = {
        {"Location,Frequency\n1,446,1\n",
         {std::string("line 2: 3 fields, but the header line has 2") + kDecimalComma}},
        // Read field by field this would land 446 MHz on channel 5.
        {"Frequency,Location\n446,5,3\n",
         {std::string("line 2: 3 fields, but the header line has 2") + kDecimalComma}},
        {"Location,Frequency,Mode\n1,446.1,FM\n2,446,2,FM\n3,447,5,NFM,x\n",
         {std::string("line 3: 4 fields, but the header line has 3") + kDecimalComma,
          std::string("line 4: 5 fields, but the header line has 3") + kDecimalComma}},
        // With ';' a decimal comma is no cause; the fields are still nobody's.
        {"Location;Frequency\n1;446,1;5\n", {"line 2: 3 fields, but the header line has 2"}},
        {"Location\tFrequency\n1\t446\tx\n", {"line 2: 3 fields, but the header line has 2"}},
        // Separators with nothing after them hold no value.
        {"Location,Frequency\n1,446,, \n2,447,\n", {}},
    };
    for (const auto& c : cases) {
        for (const bool merge : {false, true}) {
            const auto in = Import(c.csv, base, merge);
            EXPECT_EQ(in.image.has_value(), c.said.empty()) << c.csv;
            EXPECT_EQ(EnglishOnCommandLine(in.refusals), c.said) << c.csv;
        }
    }
    const auto chinese = Import("Location,Frequency\n1,446,1\n", base);
    EXPECT_EQ(ChannelCsvMessageTexts(chinese.refusals, Language::Chinese),
              std::vector<std::string>{"第 2 行：有 3 个字段，但标题行只有 2 个：可能是小数逗号"
                                       "（446,1 即 446.1）把数字分成了两段；请以 ';' 为分隔符保存，"
                                       "或以小数点保存"});
}

TEST(ChannelCsvImport, RefusesAHeaderLineThatNamesAColumnTwice) {
    const MemoryImage base = EmptyImage();
    const struct {
        const char* csv;
        std::vector<std::string> said;
    } cases[] = {
        {"Location,Frequency,frequency\n1,446,447\n",
         {"line 1: the header line names the column Frequency twice"}},
        {"sep=,\nLocation,Power,Frequency,POWER,Location,Power\n1,Low,446,High,2,High\n",
         {"line 2: the header line names the column Power twice",
          "line 2: the header line names the column Location twice"}},
        {"Location,Frequency,BusyLock,busylock\n1,446,Off,Carrier\n",
         {"line 1: the header line names the column BusyLock twice"}},
        // Columns the layout does not have are not read, whatever they are called.
        {"Location,Frequency,Notes,Notes,,\n1,446,a,b,,\n", {}},
    };
    for (const auto& c : cases) {
        const auto in = Import(c.csv, base);
        EXPECT_EQ(in.image.has_value(), c.said.empty()) << c.csv;
        EXPECT_EQ(EnglishOnCommandLine(in.refusals), c.said) << c.csv;
    }
    EXPECT_EQ(ChannelCsvMessageTexts(Import(cases[0].csv, base).refusals, Language::Chinese),
              std::vector<std::string>{"第 1 行：标题行中 Frequency 列出现了两次"});
}

// Rows copied from a spreadsheet in the CSV layout are read by the same rules.
TEST(ChannelClipboard, CsvLayoutRowsWithMoreFieldsOrAColumnTwiceAreRefused) {
    BandState band;
    const DisplayLocale english{Language::English, '.'};
    const struct {
        const char* text;
        std::string said;
    } cases[] = {
        {"Location,Frequency\n1,446,1\n",
         std::string("line 2: 3 fields, but the header line has 2") + kDecimalComma},
        {"Frequency\tMode\n446\tFM\tx\n", "line 2: 3 fields, but the header line has 2"},
        {"Frequency\tMode\tfrequency\n446\tFM\t447\n",
         "line 1: the header line names the column Frequency twice"},
    };
    for (const auto& c : cases) {
        const PastedChannels pasted = ParseChannelRows(c.text, band, english);
        EXPECT_TRUE(pasted.csvLayout) << c.text;
        EXPECT_FALSE(pasted.ok()) << c.text;
        EXPECT_TRUE(pasted.channels.empty()) << c.text;
        EXPECT_EQ(EnglishOnCommandLine(pasted.refusals), std::vector<std::string>{c.said})
            << c.text;
    }
}

// Names, comments and the digital voice columns have no place in the radio: each such column
// with any value is named once for the whole file, with the rows it had a value in.
TEST(ChannelCsvImport, NamesEachColumnTheRadioCannotKeepOnceWithItsRows) {
    const MemoryImage base = EmptyImage();
    std::string csv = "Location,Name,Frequency,Comment,URCALL,RPT1CALL,DVCODE\n";
    for (int n = 1; n <= 14; ++n) {
        const std::string name = n <= 12 ? "Ch " + std::to_string(n) : "";
        const std::string comment = n % 5 == 0 ? "repeater" : "";
        const std::string urcall = n == 7 ? "CQCQCQ" : "";
        csv += std::to_string(n) + "," + name + ",446.1," + comment + "," + urcall + ",,\n";
    }
    const auto in = Import(csv, base);
    ASSERT_TRUE(in.image) << ::testing::PrintToString(EnglishOnCommandLine(in.refusals));
    EXPECT_EQ(EnglishOnCommandLine(in.adjustments),
              (std::vector<std::string>{"Name: the radio keeps no channel names; 12 rows ignored",
                                        "Comment: the radio keeps no comments; 2 rows ignored",
                                        "URCALL: the radio keeps no digital voice settings; 1 "
                                        "rows ignored"}));
    EXPECT_EQ(ChannelCsvMessageTexts(in.adjustments, Language::Chinese).front(),
              "Name：电台不保存信道名称；已忽略 12 行");
    // The channels themselves are entered as written.
    EXPECT_EQ(ReadChannel(*in.image, 0), NewChannel(44610000));
    // --strict takes every value or nothing.
    const auto strict = Import(csv, base, false, true);
    EXPECT_FALSE(strict.image);
    EXPECT_EQ(EnglishOnCommandLine(strict.refusals).front(),
              "Name: the radio keeps no channel names; 12 rows ignored");
}

// Lines with a tone, or an Offset, that the line's tone mode or Duplex does not read.
constexpr const char* kToneColumns =
    "Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode\n";
const struct UnusedValueCase {
    const char* line;  // from Frequency on
    const char* said;  // after "line 2, channel 1: "; nothing when nullptr
} kUnusedValueCases[] = {
    {"446,,0,,88.5,88.5,023,NN,023,Tone->Tone", nullptr},
    {"446,,,,,,,,,", nullptr},
    {"446,,0,,100.0,88.5,023,NN,023,Tone->Tone",
     "rToneFreq \"100.0\" is not used with Tone \"\": ignored"},
    {"446,,0,Tone,67.0,71.9,023,NN,023,Tone->Tone",
     "cToneFreq \"71.9\" is not used with Tone \"Tone\": ignored"},
    // TSQL reads cToneFreq; an export writes the same tone into rToneFreq.
    {"446,,0,TSQL,100.0,100.0,023,NN,023,Tone->Tone", nullptr},
    {"446,,0,TSQL,88.50,100.0,023,NN,023,Tone->Tone", nullptr},
    {"446,,0,TSQL,67.0,100.0,023,NN,023,Tone->Tone",
     "rToneFreq \"67.0\" is not used with Tone \"TSQL\": ignored"},
    // DTCS reads DtcsCode both ways; RxDtcsCode is what an export writes there or said.
    {"446,,0,DTCS,88.5,88.5,754,RN,754,Tone->Tone", nullptr},
    {"446,,0,DTCS,88.5,88.5,754,RN,0754,Tone->Tone", nullptr},
    {"446,,0,DTCS,88.5,88.5,023,NN,754,Tone->Tone",
     "RxDtcsCode \"754\" is not used with Tone \"DTCS\": ignored"},
    {"446,,0,DTCS,88.5,88.5,023,NN,023,DTCS->",
     "CrossMode \"DTCS->\" is not used with Tone \"DTCS\": ignored"},
    // Cross reads each side as CrossMode says; a polarity letter of a CTCSS side is unread.
    {"446,,0,Cross,67.0,88.5,023,NR,754,Tone->DTCS", nullptr},
    {"446,,0,Cross,67.0,88.5,023,RR,754,Tone->DTCS",
     "DtcsPolarity \"RR\" is not used with CrossMode \"Tone->DTCS\": ignored"},
    {"446,,0,Cross,67.0,71.9,165,NN,023,Tone->Tone",
     "DtcsCode \"165\" is not used with CrossMode \"Tone->Tone\": ignored"},
    {"446,,0,,88.5,88.5,023,RN,023,Tone->Tone",
     "DtcsPolarity \"RN\" is not used with Tone \"\": ignored"},
    {"446,,0.600000,,88.5,88.5,023,NN,023,Tone->Tone",
     "Offset \"0.600000\" is not used with Duplex \"\": ignored"},
    {"446,off,5,,88.5,88.5,023,NN,023,Tone->Tone",
     "Offset \"5\" is not used with Duplex \"off\": ignored"},
    {"446,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone", nullptr},
};

// A tone the line's tone mode does not read is dropped; said unless the column holds what an
// export writes there, the layout's filler, or nothing. The same for an Offset without Duplex.
TEST(ChannelCsvImport, SaysValuesTheLinesToneModeOrDuplexDoesNotUse) {
    const MemoryImage base = EmptyImage();
    const char* header = kToneColumns;
    for (const auto& c : kUnusedValueCases) {
        const auto in = Import(std::string(header) + "1," + c.line + "\n", base);
        ASSERT_TRUE(in.image) << c.line
                              << ::testing::PrintToString(EnglishOnCommandLine(in.refusals));
        EXPECT_EQ(EnglishOnCommandLine(in.adjustments),
                  c.said ? std::vector<std::string>{std::string("line 2, channel 1: ") + c.said}
                         : std::vector<std::string>{})
            << c.line;
    }
    // Tones with a decimal comma compare as the numbers they are.
    const auto comma = Import(
        "Location;Frequency;Tone;rToneFreq;cToneFreq\n1;446;Tone;67,0;88,5\n2;446;TSQL;71,9;71,"
        "90\n",
        base);
    ASSERT_TRUE(comma.image);
    EXPECT_TRUE(comma.adjustments.empty())
        << ::testing::PrintToString(EnglishOnCommandLine(comma.adjustments));
    EXPECT_EQ(
        ChannelCsvMessageTexts(
            Import(std::string(header) + "1," + kUnusedValueCases[3].line + "\n", base).adjustments,
            Language::Chinese),
        std::vector<std::string>{
            "第 2 行，信道 1：Tone 为 “Tone” 时不使用 cToneFreq “71.9”：已忽略"});
}

// A value a spreadsheet rounded is less than a 12.5 kHz step from what the channel held, or off
// the raster its TStep names.
TEST(ChannelCsvImport, SaysAFrequencyOrOffsetProbablyRounded) {
    MemoryImage base = EmptyImage();
    StoreChannel(base, 0, NewChannel(44600500));  // 446.005 MHz
    Channel below = NewChannel(44000000);         // 440 MHz, transmits 125 kHz below
    below.tx = 43987500;
    StoreChannel(base, 1, below);
    Channel split = NewChannel(44600000);  // transmits on 446.00625 MHz
    split.tx = 44600625;
    StoreChannel(base, 2, split);
    StoreChannel(base, 4, NewChannel(44600625));
    const char* header = "Location,Frequency,Duplex,Offset,TStep\n";
    const struct {
        const char* line;
        std::vector<std::string> said;
    } cases[] = {
        {"1,446.01,,,5.00",
         {"line 2, channel 1: Frequency 446.010000 MHz is less than a 12.5 kHz step from the "
          "446.005000 MHz this channel held: probably rounded by a spreadsheet"}},
        {"1,446.005,,,5.00", {}},
        // A step away is another channel.
        {"5,446.01875,,,6.25", {}},
        {"1,446.02,,,5.00", {}},
        {"2,440,-,0.13,5.00",
         {"line 2, channel 2: Offset 0.130000 MHz is less than a 12.5 kHz step from the "
          "0.125000 MHz this channel held: probably rounded by a spreadsheet"}},
        {"3,446,split,446.01,5.00",
         {"line 2, channel 3: transmit frequency (Offset) 446.010000 MHz is less than a 12.5 kHz "
          "step from the 446.006250 MHz this channel held: probably rounded by a spreadsheet"}},
        // Off its TStep's raster, and a transmit frequency off the channel raster: said once as
        // rounded, then as put on the raster.
        {"4,446.00625,+,0.01,6.25",
         {"line 2, channel 4: Offset 0.010000 MHz is off the 6.25 kHz raster its TStep names: "
          "probably rounded by a spreadsheet",
          "line 2, channel 4: transmit frequency 446.016250 MHz put on the channel raster at "
          "446.015000 MHz"}},
        // Between channels on the two rasters an offset off either is as it should be.
        {"4,446.1,+,0.00625,5.00", {}},
        // Off its TStep's raster is enough said; the channel it held does not add a line.
        {"1,446.01,,,6.25",
         {"line 2, channel 1: Frequency 446.010000 MHz is off the 6.25 kHz raster its TStep "
          "names: probably rounded by a spreadsheet"}},
    };
    for (const auto& c : cases) {
        const auto in = Import(std::string(header) + c.line + "\n", base, true);
        ASSERT_TRUE(in.image) << c.line
                              << ::testing::PrintToString(EnglishOnCommandLine(in.refusals));
        EXPECT_EQ(EnglishOnCommandLine(in.adjustments), c.said) << c.line;
    }
    EXPECT_EQ(ChannelCsvMessageTexts(
                  Import(std::string(header) + cases[0].line + "\n", base, true).adjustments,
                  Language::Chinese),
              std::vector<std::string>{"第 2 行，信道 1：Frequency 446.010000 MHz 与该信道原有的 "
                                       "446.005000 MHz 相差不到一个 12.5 kHz 步进：可能已被电子表格"
                                       "四舍五入"});
}

}  // namespace
}  // namespace velquor
