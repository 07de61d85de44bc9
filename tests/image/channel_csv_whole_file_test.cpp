// SPDX-License-Identifier: GPL-3.0-or-later
// Channel list imports of whole files: a full table a spreadsheet rounded to two decimals, lines
// that empty channels, a file of thousands of bad lines, and how far a reading has come.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "image/channel_csv.h"
#include "image/channel_value.h"
#include "tests/image/channel_csv_fixture.h"

namespace velquor {
namespace {

using testing::EmptyImage;
using testing::EnglishOnCommandLine;

// All 128 channels as a user keeps them, 200 kHz apart: on a whole 10 kHz, and on the 6.25 kHz,
// 12.5 kHz and 5 kHz rasters between; simplex, with repeater offsets up and down (some of them
// not whole 10 kHz), and receive only.
MemoryImage FullTable() {
    MemoryImage image = EmptyImage();
    const std::uint32_t fine[] = {0, 625, 1250, 500};  // 10 Hz units
    const std::int32_t offsets[] = {0, 60000, -60000, 500000, -12500, 1250, -625, 760000};
    for (int n = 0; n < 128; ++n) {
        Channel c = NewChannel(43000000 + 20000 * static_cast<std::uint32_t>(n) + fine[n % 4]);
        // The grid keeps every transmit frequency on the raster: an offset that would leave it
        // takes the next in the list.
        const auto onRaster = [](std::uint32_t f) { return f % 500 == 0 || f % 625 == 0; };
        std::size_t k = (n / 4) % 8;
        while (!onRaster(static_cast<std::uint32_t>(static_cast<std::int32_t>(c.rx) + offsets[k])))
            k = (k + 1) % 8;
        if (n % 11 == 6)
            c.tx.reset();
        else
            c.tx = static_cast<std::uint32_t>(static_cast<std::int32_t>(c.rx) + offsets[k]);
        StoreChannel(image, n, c);
    }
    return image;
}

// A number of the file as a spreadsheet shows and saves it with two decimals, halves away from
// zero: "446.006250" becomes "446.01".
std::string TwoDecimals(const std::string& field) {
    long long whole = 0, micro = 0;
    char tail = 0;
    if (std::sscanf(field.c_str(), "%lld.%6lld%c", &whole, &micro, &tail) != 2) return field;
    const long long hundredths = (whole * 1000000 + micro + 5000) / 10000;
    char out[32];
    std::snprintf(out, sizeof out, "%lld.%02lld", hundredths / 100, hundredths % 100);
    return out;
}

// The export with every Frequency and Offset rounded to two decimals.
std::string RoundedExport(const MemoryImage& image) {
    std::istringstream lines(ExportChannelsCsv(image).csv);
    std::string line, out;
    bool header = true;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
        if (!header) fields[2] = TwoDecimals(fields[2]), fields[4] = TwoDecimals(fields[4]);
        header = false;
        for (std::size_t k = 0; k < fields.size(); ++k) out += (k ? "," : "") + fields[k];
        out += "\r\n";
    }
    return out;
}

// The import names every channel the rounding changed, so that no channel moves without a word.
TEST(ChannelCsvImport, NamesEveryChannelASpreadsheetsTwoDecimalsChanged) {
    const MemoryImage table = FullTable();
    const std::string rounded = RoundedExport(table);
    ASSERT_NE(rounded, ExportChannelsCsv(table).csv);
    const auto in = ImportChannelsCsv(rounded, table, BandOfImage(table), false);
    ASSERT_TRUE(in.image) << ::testing::PrintToString(EnglishOnCommandLine(in.refusals));
    std::set<int> named;
    for (const auto& m : in.adjustments) named.insert(m.channel);
    std::set<int> changed;
    for (int n = 0; n < 128; ++n)
        if (ReadChannel(*in.image, n) != ReadChannel(table, n)) changed.insert(n + 1);
    // The fixture changes channels of each kind: a 5 kHz channel, and one only by its offset.
    EXPECT_TRUE(changed.count(3 + 1)) << "a 5 kHz channel rounded";
    EXPECT_TRUE(changed.count(16 + 1)) << "an offset of 125 kHz rounded";
    for (const int channel : changed)
        EXPECT_TRUE(named.count(channel)) << "channel " << channel << " changed without a word";
    // The same table exported as it is reads back without a word.
    const auto exact =
        ImportChannelsCsv(ExportChannelsCsv(table).csv, table, BandOfImage(table), false);
    ASSERT_TRUE(exact.image);
    EXPECT_TRUE(exact.adjustments.empty())
        << ::testing::PrintToString(EnglishOnCommandLine(exact.adjustments));
    EXPECT_EQ(*exact.image, table);
}

// A line without a frequency is an empty channel, as an empty Rx cell in the grid: with --merge
// too, and counted when the channel was in use.
TEST(ChannelCsvImport, ALineWithoutAFrequencyEmptiesItsChannelAndIsCounted) {
    MemoryImage base = EmptyImage();
    for (int n = 0; n < 3; ++n) StoreChannel(base, n, NewChannel(44000000 + 2500 * n));
    Channel outOfScan = NewChannel(44100000);
    outOfScan.scan = false;
    StoreChannel(base, 1, outOfScan);
    const std::string csv = "Location,Frequency,Mode\n2,,AM\n5, ,\n";
    for (const bool merge : {true, false}) {
        const auto in = ImportChannelsCsv(csv, base, BandOfImage(base), merge);
        ASSERT_TRUE(in.image) << merge
                              << ::testing::PrintToString(EnglishOnCommandLine(in.refusals));
        EXPECT_TRUE(in.adjustments.empty()) << merge;
        EXPECT_FALSE(ReadChannel(*in.image, 1)) << merge;
        EXPECT_FALSE(ReadChannel(*in.image, 4)) << merge;
        EXPECT_EQ(in.image->at(129, 0) & 0x02, base.at(129, 0) & 0x02) << "its scan bit stays";
        EXPECT_EQ(in.cleared, 1) << merge;  // channel 5 was empty already
        // Without merge the channels the file does not list are emptied and counted apart.
        EXPECT_EQ(in.emptied, merge ? 0 : 2) << merge;
        EXPECT_EQ(ReadChannel(*in.image, 0).has_value(), merge);
        EXPECT_EQ(ReadChannel(*in.image, 2).has_value(), merge);
    }
    // Counted once more, the refused import empties nothing.
    const auto refused =
        ImportChannelsCsv("Location,Frequency\n2,\n3,abc\n", base, BandOfImage(base), true);
    EXPECT_FALSE(refused.image);
    EXPECT_EQ(refused.cleared, 0);
}

// A file of thousands of bad lines keeps the first thousand messages and counts the rest, so
// that its reading takes little memory and every list still says how many there were.
TEST(ChannelCsvMessages, AListKeepsAThousandAndCountsTheRest) {
    const MemoryImage base = EmptyImage();
    std::string csv = "Location,Frequency\n";
    for (int k = 0; k < 4500; ++k) csv += "x" + std::to_string(k) + ",446\n";
    const auto in = ImportChannelsCsv(csv, base, BandOfImage(base), false);
    EXPECT_FALSE(in.image);
    ASSERT_EQ(in.refusals.size(), KeptCsvMessages + 1);
    EXPECT_EQ(CsvMessageCount(in.refusals), 4500u);
    EXPECT_EQ(ChannelCsvMessageText(in.refusals[999], Language::English),
              "line 1001: Location \"x999\" is not a channel 1..128");
    const auto window = ChannelCsvMessageTexts(in.refusals, Language::English);
    ASSERT_EQ(window.size(), ShownMessagesInWindow + 1);
    EXPECT_EQ(window.back(), "and 4480 more");
    const auto terminal = EnglishOnCommandLine(in.refusals);
    ASSERT_EQ(terminal.size(), 1001u);
    EXPECT_EQ(terminal[999], "line 1001: Location \"x999\" is not a channel 1..128");
    EXPECT_EQ(terminal.back(), "and 3500 more");

    // A value is kept as far as a message shows it, and shows the same as the whole would.
    std::vector<ChannelCsvMessage> list;
    const ChannelCsvMessage huge{.kind = ChannelCsvMessage::Kind::ModeUnknown,
                                 .line = 2,
                                 .given = std::string(1 << 20, 'm')};
    KeepCsvMessage(list, huge);
    EXPECT_LT(list.front().given.size(), 100u);
    EXPECT_EQ(ChannelCsvMessageText(list.front(), Language::English),
              ChannelCsvMessageText(huge, Language::English));
}

TEST(ChannelCsvImport, FollowsItsReadingInTheProgressGiven) {
    const MemoryImage base = EmptyImage();
    const std::string csv =
        "\xEF\xBB\xBF"
        "Location,Frequency\n1,446\n2,447\n";
    ChannelCsvProgress progress;
    const auto in = ImportChannelsCsv(csv, base, BandOfImage(base), false, false, &progress);
    ASSERT_TRUE(in.image);
    EXPECT_EQ(progress.total.load(), csv.size() - 3);  // the text after its byte order mark
    EXPECT_EQ(progress.done.load(), progress.total.load());
}

}  // namespace
}  // namespace velquor
