// SPDX-License-Identifier: GPL-3.0-or-later
// The lines a channel list import or export says, in both languages, and how they stay readable
// whatever the file holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/channel_csv.h"
#include "image/channel_value.h"
#include "tests/image/channel_csv_fixture.h"

namespace velquor::testing {
namespace {

// Checks the exact wording of channel list messages in English and Chinese. One test runs every
// row of a table through an import onto an empty image and compares the refusals or adjustments
// that come back. Another stores a channel whose tones the file cannot hold and reads the warnings
// of its export. The rest call the text functions directly, with a path or with messages built by
// hand, to pin how long or unprintable values and long lists are shown. Each test builds its own
// data, so they can run in any order.
enum class Which { Refusal, Adjustment };
constexpr auto R = Which::Refusal;
constexpr auto A = Which::Adjustment;

// One import and the single message it must give. A row has to provoke exactly one message in its
// chosen list, because the test compares the whole list with one string.
struct ImportLineCase {
    const char* csv;
    // Picks the list to compare and also says whether the import must still produce an image: an
    // adjustment does, a refusal does not.
    Which which;
    // Numbers here may be worked out rather than copied from the file: "3,446,+,40" transmits on
    // 446 + 40 = 486 MHz, which is outside the band, so the line names 486 and the 480 it was set
    // to.
    const char* english;
    const char* chinese;
};

// A small file for each kind of line, with the line it gives in each language.
const ImportLineCase kImportLineCases[] = {
    {"Location,Frequency\n1,\"446\n", R,
     "line 2: a quoted field is not closed before the end of the file",
     "第 2 行：引号中的字段到文件末尾仍未结束"},
    {"", R, "the file has no header line", "文件没有标题行"},
    {"Location,Name\n1,x\n", R, "the header line has no Frequency column",
     "标题行中没有 Frequency 列"},
    // A value with a pattern's place mark in it goes in as it is.
    {"Location,Frequency\n%2x,446\n", R, "line 2: Location \"%2x\" is not a channel 1..128",
     "第 2 行：Location “%2x” 不是 1 至 128 之间的信道"},
    {"Location,Frequency\n7,446\n007,447\n", R, "line 3: Location 7 is already on line 2",
     "第 3 行：Location 7 已在第 2 行出现过"},
    {"Location,Frequency\n1,44x6\n", R, "line 2: Frequency \"44x6\" cannot be read",
     "第 2 行：Frequency “44x6” 无法读取"},
    {"Location,Frequency,Duplex,Offset\n1,446,split,4x5\n", R,
     "line 2: transmit frequency (Offset) \"4x5\" cannot be read",
     "第 2 行：发射频率（Offset） “4x5” 无法读取"},
    {"Location,Frequency,Duplex,Offset\n1,446,+,x5\n", R, "line 2: Offset \"x5\" cannot be read",
     "第 2 行：Offset “x5” 无法读取"},
    {"Location,Frequency,Duplex,Offset\n1,446,-,500\n", R,
     "line 2: Offset \"500\" puts the transmit frequency below 0 MHz",
     "第 2 行：Offset “500” 使发射频率低于 0 MHz"},
    {"Location,Frequency,Duplex,Offset\n1,446,dup,0\n", R,
     "line 2: Duplex \"dup\" is none of \"\", +, -, split, off",
     "第 2 行：Duplex “dup” 不是 \"\"、+、-、split、off 中的任何一个"},
    {"Location,Frequency,Tone,rToneFreq\n1,446,Tone,6x7\n", R,
     "line 2: rToneFreq \"6x7\" cannot be read as a tone",
     "第 2 行：rToneFreq “6x7” 无法识别为亚音"},
    {"Location,Frequency,Tone,DtcsCode\n1,446,DTCS,02a\n", R,
     "line 2: DtcsCode \"02a\" cannot be read as a DCS code",
     "第 2 行：DtcsCode “02a” 无法识别为 DCS 码"},
    {"Location,Frequency,Tone,DtcsCode,DtcsPolarity\n1,446,DTCS,023,NX\n", R,
     "line 2: DtcsPolarity \"NX\" is not two of N and R",
     "第 2 行：DtcsPolarity “NX” 不是由 N、R 组成的两个字母"},
    {"Location,Frequency,Tone\n1,446,DCS\n", R,
     "line 2: Tone \"DCS\" is none this file layout knows",
     "第 2 行：Tone “DCS” 不是此文件格式支持的值"},
    {"Location,Frequency,Tone,CrossMode\n1,446,Cross,Tone->X\n", R,
     "line 2: CrossMode \"Tone->X\" is none this file layout knows",
     "第 2 行：CrossMode “Tone->X” 不是此文件格式支持的值"},
    {"Location,Frequency,Mode\n1,446,AM\n", R, "line 2: Mode \"AM\" is neither FM nor NFM",
     "第 2 行：Mode “AM” 既不是 FM 也不是 NFM"},
    {"Location,Frequency\n5,500\n", A,
     "line 2, channel 5: Frequency 500.000000 MHz is outside the band, set to 480.000000 MHz",
     "第 2 行，信道 5：Frequency 500.000000 MHz 超出频段，已设为 480.000000 MHz"},
    {"Location,Frequency\n5,446.0063\n", A,
     "line 2, channel 5: Frequency 446.006300 MHz put on the channel raster at 446.006250 "
     "MHz",
     "第 2 行，信道 5：Frequency 446.006300 MHz 已调整到信道步进上的 446.006250 MHz"},
    {"Location,Frequency,Duplex,Offset\n3,446,split,390\n", A,
     "line 2, channel 3: transmit frequency (Offset) 390.000000 MHz is outside the band, set "
     "to 400.000000 MHz",
     "第 2 行，信道 3：发射频率（Offset） 390.000000 MHz 超出频段，已设为 400.000000 MHz"},
    {"Location,Frequency,Duplex,Offset\n3,446,+,40\n", A,
     "line 2, channel 3: transmit frequency 486.000000 MHz is outside the band, set to "
     "480.000000 MHz",
     "第 2 行，信道 3：发射频率 486.000000 MHz 超出频段，已设为 480.000000 MHz"},
    {"Location,Frequency,Tone,rToneFreq\n4,446,Tone,67.04\n", A,
     "line 2, channel 4: rToneFreq 67.04 becomes the tone 67.0",
     "第 2 行，信道 4：rToneFreq 67.04 已改为亚音 67.0"},
    {"Location,Frequency,Tone,DtcsCode\n4,446,DTCS,8\n", A,
     "line 2, channel 4: DtcsCode 8 becomes the DCS code 007",
     "第 2 行，信道 4：DtcsCode 8 已改为 DCS 码 007"},
    {"Location,Frequency,Duplex,Tone,rToneFreq\n6,446,off,Tone,67.0\n", A,
     "line 2, channel 6: the transmit tone is dropped: the channel only receives",
     "第 2 行，信道 6：发射亚音已去掉（该信道只接收）"},
};

// Each kind of line an import gives, from a small file that gives it, in both languages. The
// English is the command line's text, which users' scripts may look for; the Chinese keeps the
// file's column names and values as the file has them.
TEST(ChannelCsvMessages, EachImportLineInBothLanguagesWithTheFilesValues) {
    // Const and shared by all rows, so nothing one row imports can reach the next.
    const MemoryImage base = EmptyImage();
    for (const auto& c : kImportLineCases) {
        // The band limits come from the same base image the channels go onto. The last argument
        // turns merging off.
        const auto in = ImportChannelsCsv(c.csv, base, BandOfImage(base), false);
        EXPECT_EQ(in.image.has_value(), c.which == A) << c.csv;
        const auto& messages = c.which == R ? in.refusals : in.adjustments;
        // Comparing whole vectors makes a missing or an extra message fail the row, as well as
        // wrong wording.
        EXPECT_EQ(ChannelCsvMessageTexts(messages, Language::English),
                  std::vector<std::string>{c.english})
            << c.csv;
        EXPECT_EQ(ChannelCsvMessageTexts(messages, Language::Chinese),
                  std::vector<std::string>{c.chinese})
            << c.csv;
    }
}

TEST(ChannelCsvMessages, ExportWarningsInBothLanguages) {
    MemoryImage image = EmptyImage();
    // Frequencies are counted in units of 10 Hz, so 44600625 is 446.00625 MHz.
    Channel c = NewChannel(44600625);
    // Both sides get a tone the file cannot hold, so that each gives its own warning.
    c.txTone = Tone::unlisted(0x1234);
    c.rxTone = Tone::unlisted(0x5678);
    // The index is zero-based while messages count from 1: index 41 is reported as channel 42.
    StoreChannel(image, 41, c);
    const auto out = ExportChannelsCsv(image);
    // The order matters too: the transmit side is reported before the receive side.
    EXPECT_EQ(English(out.warnings),
              (std::vector<std::string>{
                  "channel 42: the transmit tone is none the file can hold; exported as no tone",
                  "channel 42: the receive tone is none the file can hold; exported as no tone"}));
    EXPECT_EQ(ChannelCsvMessageTexts(out.warnings, Language::Chinese),
              (std::vector<std::string>{"信道 42：发射亚音无法写入文件，已按无亚音导出",
                                        "信道 42：接收亚音无法写入文件，已按无亚音导出"}));
}

TEST(ChannelCsvMessages, TooLargeNamesTheFileAndTheLimit) {
    EXPECT_EQ(ChannelCsvTooLargeText("/tmp/list.csv", Language::English),
              "/tmp/list.csv: larger than any channel list (more than 4 MiB)");
    EXPECT_EQ(ChannelCsvTooLargeText("/tmp/list.csv", Language::Chinese),
              "/tmp/list.csv：文件过大（超过 4 MiB），不可能是信道列表");
}

TEST(ChannelCsvMessages, StayReadableWhateverTheFileHolds) {
    // 102 bytes: a control character, 100 letters and a line break.
    const std::string huge = "\x01" + std::string(100, 'x') + "\n";
    const ChannelCsvMessage message{
        .kind = ChannelCsvMessage::Kind::ModeUnknown, .line = 2, .given = huge};
    // The value is cut after 40 characters. The control character counts as one of them though it
    // is printed as the four characters \x01, which leaves room for 39 letters before the
    // ellipsis. The line break lies past the cut and never shows.
    EXPECT_EQ(ChannelCsvMessageText(message, Language::English),
              "line 2: Mode \"\\x01" + std::string(39, 'x') + "…\" is neither FM nor NFM");
    // Han characters count as one character each, and are never cut in two.
    const ChannelCsvMessage han{.kind = ChannelCsvMessage::Kind::ModeUnknown,
                                .line = 2,
                                .given = std::string(50 * 3, '\0')};
    // Each of these characters takes three bytes in UTF-8, so 50 of them make 150 bytes. A limit
    // counted in bytes would stop at byte 40, inside the 14th character.
    std::string hanText;
    for (int k = 0; k < 50; ++k) hanText += "中";
    ChannelCsvMessage hanMessage = han;
    hanMessage.given = hanText;
    std::string forty;
    for (int k = 0; k < 40; ++k) forty += "中";
    EXPECT_EQ(ChannelCsvMessageText(hanMessage, Language::English),
              "line 2: Mode \"" + forty + "…\" is neither FM nor NFM");

    // Identical messages are not merged: all 25 count towards the limit.
    std::vector<ChannelCsvMessage> many(25, message);
    const auto window = ChannelCsvMessageTexts(many, Language::English);
    // Stops the test here on a wrong size, since calling back() on an empty vector is undefined.
    ASSERT_EQ(window.size(), 21u);
    // By default 20 messages are written out and one closing line counts the rest: 25 - 20 = 5,
    // giving 21 lines.
    EXPECT_EQ(window.back(), "and 5 more");
    EXPECT_EQ(ChannelCsvMessageTexts(many, Language::Chinese).back(), "另有 5 条");
    // The third argument raises the limit. With 25 messages under a limit of 1000, no closing line
    // is added.
    EXPECT_EQ(ChannelCsvMessageTexts(many, Language::English, 1000).size(), 25u);
}

}  // namespace
}  // namespace velquor::testing
