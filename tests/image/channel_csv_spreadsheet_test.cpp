// SPDX-License-Identifier: GPL-3.0-or-later
// Channel lists as CSV as spreadsheets leave them: power, skip and mode words in any case,
// autocorrected arrows, other separators and encodings, and decimal commas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/channel_csv.h"
#include "image/channel_value.h"
#include "tests/image/channel_csv_fixture.h"

namespace velquor::testing {
namespace {

// Every value not taken exactly as written is said; the layout's own words, in any case, are not.
TEST(ChannelCsvImport, PowerSkipAndModeWordsAreReadOrSaid) {
    const MemoryImage base = EmptyImage();
    const struct {
        const char* power;
        const char* skip;
        const char* mode;
        Power wantPower;
        bool wantScan;
        Bandwidth wantBandwidth;
        const char* line;  // the adjustment said, or nothing
    } cases[] = {
        {"High", "", "FM", Power::High, true, Bandwidth::Wide, nullptr},
        {"low", "s", "nfm", Power::Low, false, Bandwidth::Narrow, nullptr},
        {"H", "S", "", Power::High, false, Bandwidth::Wide, nullptr},  // empty Mode is FM
        {"l", "P", "Nfm", Power::Low, true, Bandwidth::Narrow, nullptr},
        {"HIGH", "p", "fm", Power::High, true, Bandwidth::Wide, nullptr},
        {"Mid", "", "FM", Power::High, true, Bandwidth::Wide,
         "line 2, channel 1: Power \"Mid\" is none of High, Low, H, L: set to High"},
        {"5W", "", "FM", Power::High, true, Bandwidth::Wide,
         "line 2, channel 1: Power \"5W\" is none of High, Low, H, L: set to High"},
        {"", "", "FM", Power::High, true, Bandwidth::Wide,
         "line 2, channel 1: Power \"\" is none of High, Low, H, L: set to High"},
        {"Low", "x", "FM", Power::Low, true, Bandwidth::Wide,
         "line 2, channel 1: Skip \"x\" is none of \"\", S, P: the channel is scanned"},
    };
    for (const auto& c : cases) {
        const std::string csv = std::string("Location,Frequency,Power,Skip,Mode\n1,446,") +
                                c.power + "," + c.skip + "," + c.mode + "\n";
        const auto in = ImportChannelsCsv(csv, base, BandOfImage(base), false);
        ASSERT_TRUE(in.image) << csv << ::testing::PrintToString(English(in.refusals));
        const Channel channel = *ReadChannel(*in.image, 0);
        EXPECT_EQ(channel.power, c.wantPower) << csv;
        EXPECT_EQ(channel.scan, c.wantScan) << csv;
        EXPECT_EQ(channel.bandwidth, c.wantBandwidth) << csv;
        EXPECT_EQ(English(in.adjustments),
                  c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{})
            << csv;
        // With --strict the same line refuses the import.
        const auto strict = ImportChannelsCsv(csv, base, BandOfImage(base), false, true);
        // The fifth argument turns an adjustment into a refusal. The text has to stay the same
        // word for word, and moves from adjustments to refusals; rows without an expected line
        // must still import under it.
        EXPECT_EQ(strict.image.has_value(), c.line == nullptr) << csv;
        EXPECT_EQ(English(strict.refusals),
                  c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{})
            << csv;
    }
}

// The first import covers spellings that are accepted, the second a line with several faults at
// once. In the first, the arrow character stands where the layout writes "->". Tone->DTCS then
// takes the transmit tone from rToneFreq, 67.0 stored as 670, and the receive code from
// RxDtcsCode; with no DtcsPolarity column the code is normal.
TEST(ChannelCsvImport, ReadsWhatSpreadsheetsTypeAndListsEveryUnreadableField) {
    const MemoryImage base = EmptyImage();
    // Autocorrect's arrow, and header names in another case.
    const auto arrow = ImportChannelsCsv(
        "LOCATION,frequency,TONE,CROSSMODE,rtonefreq,rxdtcscode\n1,446,Cross,Tone→DTCS,67.0,023\n",
        base, BandOfImage(base), false);
    ASSERT_TRUE(arrow.image) << ::testing::PrintToString(English(arrow.refusals));
    EXPECT_EQ(ReadChannel(*arrow.image, 0)->txTone, Tone::ctcss(670));
    EXPECT_EQ(ReadChannel(*arrow.image, 0)->rxTone, Tone::dcs(023, N));

    // Four fields of one line are unreadable, and four refusals are expected in this order. The
    // import must therefore go on checking a line after its first bad field, so that a user can
    // correct the whole line in one go.
    const auto bad =
        ImportChannelsCsv("Location,Frequency,Duplex,Tone,rToneFreq,Mode\n1,abc,?,Tone,xyz,AM\n",
                          base, BandOfImage(base), false);
    EXPECT_FALSE(bad.image);
    EXPECT_EQ(English(bad.refusals), (std::vector<std::string>{
                                         "line 2: Frequency \"abc\" cannot be read",
                                         "line 2: Duplex \"?\" is none of \"\", +, -, split, off",
                                         "line 2: rToneFreq \"xyz\" cannot be read as a tone",
                                         "line 2: Mode \"AM\" is neither FM nor NFM",
                                     }));
}

// Widens ASCII text to UTF-16 behind a byte order mark. The zero high byte goes before the
// character in big-endian order and after it in little-endian: "1" is 00 31 or 31 00. This holds
// for ASCII input only, as other bytes would come out as wrong code units.
std::string Utf16(std::string_view ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        if (bigEndian) out += '\0';
        out += c;
        if (!bigEndian) out += '\0';
    }
    return out;
}

TEST(ChannelCsvImport, ReadsSeparatorsEncodingsAndDecimalCommasAsSpreadsheetsSaveThem) {
    const MemoryImage base = EmptyImage();
    const struct {
        const char* what;
        std::string csv;
    } cases[] = {
        {"semicolons with decimal commas",
         "Location;Frequency;Tone;rToneFreq\r\n1;446,00625;Tone;88,5\r\n"},
        {"tabs with decimal commas",
         "Location\tFrequency\tTone\trToneFreq\n1\t446,00625\tTone\t88,5\n"},
        {"tabs with points", "Location\tFrequency\tTone\trToneFreq\n1\t446.00625\tTone\t88.5\n"},
        {"a sep= line", "sep=;\nLocation;Frequency;Tone;rToneFreq\n1;446,00625;Tone;88,5\n"},
        {"sep= naming a comma",
         "sep=,\nLocation,Frequency,Tone,rToneFreq\n1,446.00625,Tone,88.5\n"},
        {"UTF-16 little-endian",
         Utf16("Location,Frequency,Tone,rToneFreq\r\n1,446.00625,Tone,88.5\r\n", false)},
        {"UTF-16 big-endian",
         Utf16("Location;Frequency;Tone;rToneFreq\n1;446,00625;Tone;88,5\n", true)},
    };
    // The files all describe the same channel, 446.00625 MHz with an 88.5 Hz transmit tone, so one
    // set of checks serves them all. No adjustment may be reported either: a different separator,
    // encoding or decimal sign does not change a value.
    for (const auto& c : cases) {
        const auto in = ImportChannelsCsv(c.csv, base, BandOfImage(base), false);
        ASSERT_TRUE(in.image) << c.what << ::testing::PrintToString(English(in.refusals));
        EXPECT_TRUE(in.adjustments.empty())
            << c.what << ::testing::PrintToString(English(in.adjustments));
        const auto channel = ReadChannel(*in.image, 0);
        ASSERT_TRUE(channel) << c.what;
        // Frequencies count in steps of 10 Hz and CTCSS tones in tenths of a hertz, so "446,00625"
        // must give 44600625 and "88,5" must give 885. Dropping what follows the comma would give
        // 44600000 and 880.
        EXPECT_EQ(channel->rx, 44600625u) << c.what;
        EXPECT_EQ(channel->txTone, Tone::ctcss(885)) << c.what;
    }
    // A decimal comma in a ','-separated file is named, with how to save the file instead.
    const std::string hint =
        "has a decimal comma, which the ',' separator of this file cuts in two: save the file "
        "with ';' as the separator, or with a point as the decimal separator";
    // The first file quotes the number, so it arrives as one field with a comma in it. The second
    // does not, so it falls apart into Frequency 446 and Duplex 00625. Both must give the one
    // refusal naming "446,00625", with no further complaint about the Duplex.
    for (const char* csv :
         {"Location,Frequency\n1,\"446,00625\"\n", "Location,Frequency,Duplex\n1,446,00625\n"}) {
        const auto in = ImportChannelsCsv(csv, base, BandOfImage(base), false);
        EXPECT_FALSE(in.image) << csv;
        EXPECT_EQ(English(in.refusals),
                  std::vector<std::string>{"line 2: Frequency \"446,00625\" " + hint})
            << csv;
    }
}

}  // namespace
}  // namespace velquor::testing
