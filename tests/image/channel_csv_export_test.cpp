// SPDX-License-Identifier: GPL-3.0-or-later
// Channel lists as CSV, the export: every tone, duplex and channel option as the layout writes it,
// the warning for a tone the layout cannot name, and the same channels read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/channel_csv.h"
#include "image/channel_value.h"
#include "tests/image/channel_csv_fixture.h"

namespace velquor::testing {
namespace {

// Pins the text the export writes for a channel and checks that the import turns it back into the
// same channel. ExportCases pairs channels with their expected lines, and the tests use that table
// three ways: all in one image, one at a time, and as a round trip through ExportChannelsCsv and
// ImportChannelsCsv. A separate test covers tones the layout has no way to write, which come out
// as no tone with a warning. Channels are stored by index from 0 and appear in the file by number
// from 1.
struct ExportCase {
    const char* what;
    Channel channel;
    const char* line;  // the exported line from Frequency to Power
    // False for 446.0025 MHz: the export writes it as it is, but an import would put it on the
    // channel raster.
    bool roundTrips;   // the import gives the same channel back
};

std::vector<ExportCase> ExportCases() {
    const std::uint32_t f = 44600625;  // 446.00625 MHz
    // Takes the transmit tone first, then the receive tone. In the exported line the transmit tone
    // is rToneFreq or DtcsCode, and the receive tone is cToneFreq or RxDtcsCode.
    const auto tones = [&](Tone t, Tone r) {
        return With(Simplex(f), [&](Channel& c) {
            c.txTone = t;
            c.rxTone = r;
        });
    };
    const Tone t670 = Tone::ctcss(670), t719 = Tone::ctcss(719), t885 = Tone::ctcss(885);
    // Columns that a tone mode does not use still hold fillers: 88.5, 023 and NN. The Tone and
    // CrossMode columns therefore decide which values count; with an empty Tone none does. In the
    // polarity the first letter is for transmit and the second for receive, with R for inverted.
    // TStep follows the frequency: 6.25 for 446.00625, 5.00 for 435.
    return {
        {"simplex, no tones", Simplex(f),
         "446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High", true},
        {"receive only", With(Simplex(f), [](Channel& c) { c.tx.reset(); }),
         "446.006250,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High", true},
        {"transmit above", With(Simplex(43500000), [](Channel& c) { c.tx = 44000000; }),
         "435.000000,+,5.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High", true},
        {"transmit below", With(Simplex(44000000), [](Channel& c) { c.tx = 43987500; }),
         "440.000000,-,0.125000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High", true},
        {"off the raster", Simplex(44600250),
         "446.002500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,2.50,,High", false},
        {"narrow, out of scan, low power",
         With(Simplex(f),
              [](Channel& c) {
                  // These three fields show up as NFM, S in the Skip column and Low.
                  c.bandwidth = Bandwidth::Narrow;
                  c.scan = false;
                  c.power = Power::Low;
              }),
         "446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,S,Low", true},
        {"CTCSS transmit only", tones(t670, Tone::none()),
         "446.006250,,0.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone,FM,6.25,,High", true},
        {"same CTCSS both ways", tones(Tone::ctcss(1000), Tone::ctcss(1000)),
         "446.006250,,0.000000,TSQL,100.0,100.0,023,NN,023,Tone->Tone,FM,6.25,,High", true},
        {"same DCS code both ways", tones(Tone::dcs(023, N), Tone::dcs(023, I)),
         "446.006250,,0.000000,DTCS,88.5,88.5,023,NR,023,Tone->Tone,FM,6.25,,High", true},
        {"two CTCSS tones", tones(t670, t719),
         "446.006250,,0.000000,Cross,67.0,71.9,023,NN,023,Tone->Tone,FM,6.25,,High", true},
        {"two DCS codes", tones(Tone::dcs(0754, I), Tone::dcs(025, N)),
         "446.006250,,0.000000,Cross,88.5,88.5,754,RN,025,DTCS->DTCS,FM,6.25,,High", true},
        {"CTCSS out, DCS in", tones(t885, Tone::dcs(047, I)),
         "446.006250,,0.000000,Cross,88.5,88.5,023,NR,047,Tone->DTCS,FM,6.25,,High", true},
        {"DCS out, CTCSS in", tones(Tone::dcs(065, N), Tone::ctcss(1109)),
         "446.006250,,0.000000,Cross,88.5,110.9,065,NN,023,DTCS->Tone,FM,6.25,,High", true},
        {"DCS out only", tones(Tone::dcs(0411, I), Tone::none()),
         "446.006250,,0.000000,Cross,88.5,88.5,411,RN,023,DTCS->,FM,6.25,,High", true},
        {"CTCSS in only", tones(Tone::none(), Tone::ctcss(1230)),
         "446.006250,,0.000000,Cross,88.5,123.0,023,NN,023,->Tone,FM,6.25,,High", true},
        {"DCS in only", tones(Tone::none(), Tone::dcs(0754, I)),
         "446.006250,,0.000000,Cross,88.5,88.5,023,NR,754,->DTCS,FM,6.25,,High", true},
        {"CTCSS both ways, one not in the list", tones(Tone::ctcss(600), Tone::ctcss(2541)),
         "446.006250,,0.000000,Cross,60.0,254.1,023,NN,023,Tone->Tone,FM,6.25,,High", true},
        {"receive only keeps no transmit tone",
         With(tones(t670, t719),
              [](Channel& c) {
                  c.tx.reset();
                  // Needed for the round trip: the import drops the transmit tone of a channel
                  // that only receives, so one left here would not come back.
                  c.txTone = Tone::none();
              }),
         "446.006250,off,0.000000,Cross,88.5,71.9,023,NN,023,->Tone,FM,6.25,,High", true},
    };
}

TEST(ChannelCsvExport, WritesEachCaseAsTheLayoutHasIt) {
    const auto cases = ExportCases();
    MemoryImage image = EmptyImage();
    std::string expected = kExportHeader + "\r\n";
    for (std::size_t k = 0; k < cases.size(); ++k) {
        // Every other channel stays empty: only used channels give lines, in channel order.
        StoreChannel(image, static_cast<int>(2 * k + 1), cases[k].channel);
        // Index 2k + 1 is channel 2k + 2 in the file: the first case is stored at index 1 and
        // exported as Location 2.
        expected += Line(static_cast<int>(2 * k + 2), cases[k].line);
    }
    const auto out = ExportChannelsCsv(image);
    EXPECT_EQ(out.csv, expected);
    EXPECT_TRUE(out.warnings.empty());
}

TEST(ChannelCsvExport, CaseByCase) {
    for (const auto& c : ExportCases()) {
        MemoryImage image = EmptyImage();
        // Index 127 is the last place of the table, so this also covers the end of the export's
        // range, as Location 128.
        StoreChannel(image, 127, c.channel);
        EXPECT_EQ(ExportChannelsCsv(image).csv, kExportHeader + "\r\n" + Line(128, c.line))
            << c.what;
    }
}

TEST(ChannelCsvExport, UnlistedToneIsNoToneWithAWarningNamingTheChannel) {
    MemoryImage image = EmptyImage();
    Channel c = NewChannel(44600625);
    c.txTone = Tone::ctcss(670);
    c.rxTone = Tone::unlisted(0x1234);
    StoreChannel(image, 6, c);
    // Swaps the sides: the first channel has the unlisted tone on receive beside a valid 67.0, the
    // second has it on transmit with nothing else.
    c.rxTone = Tone::none();
    c.txTone = Tone::unlisted(0x5678);
    StoreChannel(image, 8, c);
    const auto out = ExportChannelsCsv(image);
    // The unlisted tone does not take the other one with it: channel 7 still exports its 67.0 as
    // Tone.
    EXPECT_EQ(
        out.csv,
        kExportHeader + "\r\n" +
            Line(7, "446.006250,,0.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone,FM,6.25,,High") +
            Line(9, "446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High"));
    EXPECT_EQ(English(out.warnings),
              (std::vector<std::string>{
                  "channel 7: the receive tone is none the file can hold; exported as no tone",
                  "channel 9: the transmit tone is none the file can hold; exported as no tone"}));
}

TEST(ChannelCsvImport, ExportedChannelsComeBackTheSame) {
    const auto cases = ExportCases();
    MemoryImage image = EmptyImage();
    std::vector<int> slots;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        if (!cases[k].roundTrips) continue;
        // Scatters the cases over the table. Because 7 and 128 share no factor, no two cases land
        // on the same index; case 3 goes to 21.
        const int n = static_cast<int>(k * 7 % 128);
        Channel c = cases[k].channel;
        c.busyLock = k % 2 ? BusyLockout::Carrier : BusyLockout::Off;  // kept from the base
        StoreChannel(image, n, c);
        slots.push_back(n);
    }
    const auto csv = ExportChannelsCsv(image).csv;
    // The file lists each used channel, so merging and replacing must give the same table.
    for (bool merge : {false, true}) {
        const auto in = ImportChannelsCsv(csv, image, BandOfImage(image), merge);
        ASSERT_TRUE(in.image) << ::testing::PrintToString(English(in.refusals));
        EXPECT_TRUE(in.adjustments.empty()) << ::testing::PrintToString(English(in.adjustments));
        // Runs over all 128 places, so a channel that appears where the image had none is caught
        // as well.
        for (int n = 0; n < 128; ++n)
            EXPECT_EQ(ReadChannel(*in.image, n), ReadChannel(image, n)) << n;
        // Exporting again must give the same bytes, which also covers columns that ReadChannel
        // would not show.
        EXPECT_EQ(ExportChannelsCsv(*in.image).csv, csv);
    }
}

}  // namespace
}  // namespace velquor::testing
