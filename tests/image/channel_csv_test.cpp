// SPDX-License-Identifier: GPL-3.0-or-later
// Channel lists as CSV: the export of every tone, duplex and channel option, the import of the
// same lines back to the same channels, each way an import adjusts a value or refuses, and the
// lines that say so in both languages.

#include "image/channel_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/channel_value.h"

namespace velquor {
namespace {

// The layout's 21 columns in their order. The import tests build whole files on it, so rows
// written under it must keep this order; the export adds a further column, BusyLock, after these.
constexpr const char* kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

// In the file these polarities are the letters N and R. DtcsPolarity holds two of them, transmit
// first and receive second: a normal code out and an inverted code in is "NR".
constexpr auto N = Tone::Polarity::Normal;
constexpr auto I = Tone::Polarity::Inverted;

// The blank table that the tests start from. The band limits are written into the image because
// the tests pass BandOfImage(image) to the import: they decide that 500 MHz becomes 480 and 390
// MHz becomes 400. Erasing all 128 channels lets a test tell a channel the import wrote from one
// it left empty.
MemoryImage EmptyImage() {
    MemoryImage image;
    InitImage(image);
    BandState band;  // 400-480 MHz
    StoreBandLimits(band, image);
    for (int n = 0; n < 128; ++n) EraseChannel(image, n);
    return image;
}

// Messages as the command line prints them.
std::vector<std::string> English(const std::vector<ChannelCsvMessage>& messages) {
    // Called without a limit, so it gives at most 20 messages and then a closing "and N more"
    // line. A test that expects a longer list in full has to pass its own limit to
    // ChannelCsvMessageTexts.
    return ChannelCsvMessageTexts(messages, Language::English);
}

// rx counts in steps of 10 Hz, so 44600625 is 446.00625 MHz. The channel transmits where it
// receives, which the export shows as an empty Duplex and an Offset of zero.
Channel Simplex(std::uint32_t rx) {
    Channel c = NewChannel(rx);
    return c;
}

// One row serves three tests: two compare the export with line, and the third reads back the rows
// whose roundTrips is true. A row is marked false when the import is expected to change the
// channel, so that the comparison there can demand equality.
struct ExportCase {
    const char* what;
    Channel channel;
    const char* line;  // the exported line from Frequency to Power
    bool roundTrips;   // the import gives the same channel back
};

// Takes the channel by value and hands back the changed copy, so a row of the table can be written
// as a single expression and the channel passed in keeps its values.
Channel With(Channel c, auto&& change) {
    change(c);
    return c;
}

// The rows also fix what the export writes in columns that a channel does not use: 88.5 for the
// tones, 023 for the codes, NN for the polarity and Tone->Tone for CrossMode. Thus a filled
// rToneFreq does not by itself mean a tone; the Tone column decides which of these columns count.
std::vector<ExportCase> ExportCases() {
    const std::uint32_t f = 44600625;  // 446.00625 MHz
    // Builds a simplex channel with a transmit and a receive tone, in that order. The pair decides
    // the Tone word: a CTCSS tone on transmit alone gives Tone, the same one both ways TSQL, the
    // same DCS code both ways DTCS even where the polarities differ, and the other pairs in this
    // table Cross with a CrossMode.
    const auto tones = [&](Tone t, Tone r) {
        return With(Simplex(f), [&](Channel& c) {
            c.txTone = t;
            c.rxTone = r;
        });
    };
    // CTCSS tones are given in tenths of a hertz, so 670 is 67.0 Hz. DCS codes are written as
    // octal literals: 023 is the number 19, yet its digits are those the file shows. Dropping the
    // leading zero from such a literal would name another code.
    const Tone t670 = Tone::ctcss(670), t719 = Tone::ctcss(719), t885 = Tone::ctcss(885);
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
                  // Three options change at once and each reaches its own column: Mode becomes
                  // NFM, Skip becomes S because the channel is out of scan, and Power becomes Low.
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
                  // A channel without a transmit frequency has no use for a transmit tone, and the
                  // import drops one given for it. The tone is cleared here so that the channel
                  // can come back equal; the file then says "->Tone", with the default 88.5 in
                  // rToneFreq.
                  c.tx.reset();
                  c.txTone = Tone::none();
              }),
         "446.006250,off,0.000000,Cross,88.5,71.9,023,NN,023,->Tone,FM,6.25,,High", true},
    };
}

// The export's header: the common layout's 21 columns, then BusyLock.
const std::string kExportHeader = std::string(kHeader) + ",BusyLock";

// Adds what surrounds the tested columns. After the location comes an empty Name, then the 14
// columns from Frequency to Power. The six commas after those step over five empty columns,
// Comment to DVCODE, and lead into BusyLock.
std::string Line(int location, const char* middle, const char* busyLock = "Off") {
    return std::to_string(location) + ",," + middle + ",,,,,," + busyLock + "\r\n";
}

// Puts the whole table into one image and compares the complete file, which checks the header, the
// order of lines and the gaps between channels together. No row holds an unlisted tone, so no
// warning may appear.
TEST(ChannelCsvExport, WritesEachCaseAsTheLayoutHasIt) {
    const auto cases = ExportCases();
    MemoryImage image = EmptyImage();
    std::string expected = kExportHeader + "\r\n";
    for (std::size_t k = 0; k < cases.size(); ++k) {
        // Every other channel stays empty: only used channels give lines, in channel order.
        StoreChannel(image, static_cast<int>(2 * k + 1), cases[k].channel);
        // Channels count from 0 in the image and from 1 in the file: case k is stored at 2k+1 and
        // must be exported as Location 2k+2. Case 0 goes to index 1 and shows as Location 2.
        expected += Line(static_cast<int>(2 * k + 2), cases[k].line);
    }
    const auto out = ExportChannelsCsv(image);
    EXPECT_EQ(out.csv, expected);
    EXPECT_TRUE(out.warnings.empty());
}

// The same rows again, one image each, so that a failure names its case instead of showing two
// long files. Using index 127 also covers the last channel, which must be exported as Location
// 128.
TEST(ChannelCsvExport, CaseByCase) {
    for (const auto& c : ExportCases()) {
        MemoryImage image = EmptyImage();
        StoreChannel(image, 127, c.channel);
        EXPECT_EQ(ExportChannelsCsv(image).csv, kExportHeader + "\r\n" + Line(128, c.line))
            << c.what;
    }
}

// Covers a tone the file has no way to write, once in each direction. The channel must still be
// exported with the tone left out, and the loss must be reported under the channel number the user
// sees: index 6 is channel 7.
TEST(ChannelCsvExport, UnlistedToneIsNoToneWithAWarningNamingTheChannel) {
    MemoryImage image = EmptyImage();
    Channel c = NewChannel(44600625);
    c.txTone = Tone::ctcss(670);
    c.rxTone = Tone::unlisted(0x1234);
    StoreChannel(image, 6, c);
    // The channel is reused, so the receive tone has to be cleared before the transmit tone
    // becomes the unlisted one. Otherwise channel 9 would give two warnings and the test could not
    // tell the directions apart.
    c.rxTone = Tone::none();
    c.txTone = Tone::unlisted(0x5678);
    StoreChannel(image, 8, c);
    const auto out = ExportChannelsCsv(image);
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

// Exports the rows marked as round trips and imports the file over the image it came from, with
// and without merge. Nothing may be adjusted, and the 128 channels, the empty ones included, must
// compare equal afterwards.
TEST(ChannelCsvImport, ExportedChannelsComeBackTheSame) {
    const auto cases = ExportCases();
    MemoryImage image = EmptyImage();
    std::vector<int> slots;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        if (!cases[k].roundTrips) continue;
        // Spreads the cases seven channels apart, so that empty channels lie between them: case 1
        // goes to index 7 and case 17 to 119. As 7 and 128 share no factor, up to 128 cases get a
        // slot of their own.
        const int n = static_cast<int>(k * 7 % 128);
        Channel c = cases[k].channel;
        // Even cases are exported as Off and odd ones as Carrier, so both words of the BusyLock
        // column take part in the round trip.
        c.busyLock = k % 2 ? BusyLockout::Carrier : BusyLockout::Off;  // kept from the base
        StoreChannel(image, n, c);
        slots.push_back(n);
    }
    const auto csv = ExportChannelsCsv(image).csv;
    for (bool merge : {false, true}) {
        const auto in = ImportChannelsCsv(csv, image, BandOfImage(image), merge);
        ASSERT_TRUE(in.image) << ::testing::PrintToString(English(in.refusals));
        EXPECT_TRUE(in.adjustments.empty()) << ::testing::PrintToString(English(in.adjustments));
        for (int n = 0; n < 128; ++n)
            EXPECT_EQ(ReadChannel(*in.image, n), ReadChannel(image, n)) << n;
        // Exporting the result once more must give the same text, byte for byte. Repeated trips
        // through the file then do not let values drift.
        EXPECT_EQ(ExportChannelsCsv(*in.image).csv, csv);
    }
}

// The columns stand in an order of their own and one of them, Extra, is not in the layout. The
// file must still be read by column names, behind a UTF-8 byte order mark and with both kinds of
// line end mixed.
TEST(ChannelCsvImport, ReadsColumnsByNameWithQuotesBomAndEitherLineEnd) {
    const MemoryImage base = EmptyImage();
    const std::string csv =
        "\xEF\xBB\xBF"
        "Power,Extra,Tone,Frequency,cToneFreq,Location,Mode,Skip,Duplex,Offset\n"
        "low,\"a, \"\"quoted\"\"\r\nnote\",TSQL,\"446.006250\",67.0,3,NFM,P,split,440.000000\r\n"
        "\n"
        "Medium,,,435.000000,,4,FM,,,\n";
    const auto in = ImportChannelsCsv(csv, base, BandOfImage(base), false);
    ASSERT_TRUE(in.image) << ::testing::PrintToString(English(in.refusals));
    // "Medium" is no power the layout knows: High, and said.
    EXPECT_EQ(English(in.adjustments),
              std::vector<std::string>{
                  "line 5, channel 4: Power \"Medium\" is none of High, Low, H, L: set to High"});
    Channel three = NewChannel(44600625);
    // With Duplex "split" the Offset column holds the transmit frequency itself, here 440 MHz, not
    // a distance from the receive frequency. TSQL in turn takes the tone for both directions from
    // cToneFreq.
    three.tx = 44000000;
    three.txTone = three.rxTone = Tone::ctcss(670);
    three.power = Power::Low;
    three.bandwidth = Bandwidth::Narrow;
    three.scan = true;  // "P", priority scan, is scanned
    EXPECT_EQ(ReadChannel(*in.image, 2), three);
    EXPECT_EQ(ReadChannel(*in.image, 3), NewChannel(43500000));
}

// Location and Frequency are enough for an import. Other columns that are absent leave a channel
// as NewChannel makes it. "446.1" must be read as 446.100000 MHz, so missing decimals count as
// zeros.
TEST(ChannelCsvImport, MissingColumnsTakeTheNewChannelDefaults) {
    const MemoryImage base = EmptyImage();
    const auto in =
        ImportChannelsCsv("Location,Frequency\r\n5,446.1\r\n", base, BandOfImage(base), false);
    ASSERT_TRUE(in.image);
    EXPECT_EQ(ReadChannel(*in.image, 4), NewChannel(44610000));
}

// Busy lock belongs to the channel and not to its number. Without a BusyLock column the import may
// keep the base's setting only where the receive frequency is the same, as otherwise a reordered
// list would hand one channel's lock to another.
TEST(ChannelCsvImport, BusyLockTravelsWithTheChannelNeverToAnother) {
    MemoryImage base = EmptyImage();
    Channel locked = NewChannel(44000000);
    locked.busyLock = BusyLockout::Carrier;
    StoreChannel(base, 0, locked);
    // Pattern 2 of the busy-lock bits, which the radio does not know and the grid shows as Off.
    Channel odd = NewChannel(44100000);
    odd.busyLock = static_cast<BusyLockout>(2);
    StoreChannel(base, 1, odd);
    const struct {
        const char* what;
        const char* csv;
        BusyLockout one, two;
        std::vector<std::string> lines;
    } cases[] = {
        {"no column, same receive frequency: the base channel's",
         "Location,Frequency\n1,440\n2,441\n",
         BusyLockout::Carrier,
         odd.busyLock,
         {}},
        {"no column, another frequency (a renumbered row): Off, said",
         "Location,Frequency\n1,441\n2,440\n",
         BusyLockout::Off,
         BusyLockout::Off,
         {"line 2, channel 1: no BusyLock column, and the channel this replaces had another "
          "receive frequency with busy lock Carrier: busy lock set to Off"}},
        {"the column, in any case",
         "location,frequency,BUSYLOCK\n1,441,off\n2,440,CARRIER\n",
         BusyLockout::Off,
         BusyLockout::Carrier,
         {}},
        {"Off for a pattern the grid shows as Off keeps the pattern",
         "Location,Frequency,BusyLock\n1,440,Carrier\n2,441,Off\n",
         BusyLockout::Carrier,
         odd.busyLock,
         {}},
        {"a word the column does not know: Off, said",
         "Location,Frequency,BusyLock\n1,440,On\n2,441,Off\n",
         BusyLockout::Off,
         odd.busyLock,
         {"line 2, channel 1: BusyLock \"On\" is neither Off nor Carrier: set to Off"}},
    };
    // Channel 1 of the base is 440 MHz with Carrier and channel 2 is 441 MHz with pattern 2. When
    // the rows are swapped, both end as Off but one line is expected: losing Carrier changes what
    // the user sees, while pattern 2 was already shown as Off. In the rows that list 441 MHz as
    // Off at channel 2, the raw pattern must survive.
    for (const auto& c : cases) {
        const auto in = ImportChannelsCsv(c.csv, base, BandOfImage(base), false);
        ASSERT_TRUE(in.image) << c.what << ::testing::PrintToString(English(in.refusals));
        EXPECT_EQ(ReadChannel(*in.image, 0)->busyLock, c.one) << c.what;
        EXPECT_EQ(ReadChannel(*in.image, 1)->busyLock, c.two) << c.what;
        EXPECT_EQ(English(in.adjustments), c.lines) << c.what;
    }
}

// Here the BusyLock column has to carry the setting by itself. Channels 2 and 4 are exported as
// Carrier and must come back so, although the table they are read into offers no lock to keep.
TEST(ChannelCsvImport, AnExportReadBackKeepsEveryBusyLock) {
    MemoryImage base = EmptyImage();
    for (int n = 0; n < 4; ++n) {
        Channel c = NewChannel(44000000 + 10000 * n);
        c.busyLock = n % 2 ? BusyLockout::Carrier : BusyLockout::Off;
        StoreChannel(base, n, c);
    }
    // Read back over a table where every channel is somewhere else.
    MemoryImage elsewhere = EmptyImage();
    // The four channels sit at 430 MHz while the file lists 440.0 to 440.3 MHz, so no receive
    // frequency matches. Falling back on the base's setting would therefore show up as a lost
    // Carrier.
    for (int n = 0; n < 4; ++n) StoreChannel(elsewhere, n, NewChannel(43000000));
    const auto in =
        ImportChannelsCsv(ExportChannelsCsv(base).csv, elsewhere, BandOfImage(elsewhere), false);
    ASSERT_TRUE(in.image);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(ReadChannel(*in.image, n), ReadChannel(base, n)) << n;
}

// The file lists channel 2 alone. Without merge it replaces the table, so the other channels end
// up empty; with merge they keep what the base had. Channel 2 itself must come out the same either
// way.
TEST(ChannelCsvImport, WithoutMergeUnlistedChannelsEmptyWithMergeTheyStay) {
    MemoryImage base = EmptyImage();
    for (int n = 0; n < 5; ++n) StoreChannel(base, n, NewChannel(44000000 + 2500 * n));
    // Flips one bit outside the channels, so the comparison below would notice an import that
    // writes default settings instead of carrying over those of the base.
    base.at(130, 0) ^= 0x01;  // a setting the import leaves alone
    const std::string csv = "Location,Frequency\n2,460\n";
    const auto replaced = ImportChannelsCsv(csv, base, BandOfImage(base), false);
    const auto merged = ImportChannelsCsv(csv, base, BandOfImage(base), true);
    ASSERT_TRUE(replaced.image && merged.image);
    for (int n = 0; n < 128; ++n) {
        if (n == 1) continue;
        EXPECT_FALSE(ReadChannel(*replaced.image, n)) << n;
        EXPECT_EQ(ReadChannel(*merged.image, n), ReadChannel(base, n)) << n;
    }
    EXPECT_EQ(ReadChannel(*replaced.image, 1), NewChannel(46000000));
    EXPECT_EQ(ReadChannel(*merged.image, 1), NewChannel(46000000));
    // From row 128 on the bytes must match the base in both modes. Row 129 is left out because it
    // changes with the channels: emptying or adding one also changes its place in the scan bitmap.
    for (int row = 128; row < MemoryImage::Rows; ++row) {
        if (row == 129) continue;  // the scan bitmap
        for (int c = 0; c < 16; ++c) {
            EXPECT_EQ(replaced.image->at(row, c), base.at(row, c)) << row;
            EXPECT_EQ(merged.image->at(row, c), base.at(row, c)) << row;
        }
    }
}

TEST(ChannelCsvImport, AdjustsValuesAsTheGridDoesAndSaysSoLineByLine) {
    const MemoryImage base = EmptyImage();
    const std::string csv =
        std::string(kHeader) +
        "\n"
        "1,,500.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\n"
        "2,,446.006300,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\n"
        "3,,446.000000,,0.000000,Tone,300,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\n"
        "4,,446.000000,,0.000000,Cross,88.5,88.5,099,NR,19,DTCS->DTCS,FM,5.00,,High,,,,,\n"
        "5,,446.000000,off,0.000000,Tone,67.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\n"
        "6,,446.000000,+,40.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\n"
        "7,,446.000000,,0.000000,DTCS,88.5,88.5,8,RN,023,Tone->Tone,FM,5.00,,High,,,,,\n"
        "8,,446.000000,split,445.000000,Tone,67.04,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\n";
    const auto in = ImportChannelsCsv(csv, base, BandOfImage(base), false);
    ASSERT_TRUE(in.image) << ::testing::PrintToString(English(in.refusals));
    const std::vector<std::string> expected{
        "line 2, channel 1: Frequency 500.000000 MHz is outside the band, set to 480.000000 MHz",
        "line 3, channel 2: Frequency 446.006300 MHz put on the channel raster at 446.006250 MHz",
        "line 3, channel 2: Frequency 446.006300 MHz is off the 5.00 kHz raster its TStep names: "
        "probably rounded by a spreadsheet",
        "line 4, channel 3: rToneFreq 300 becomes the tone 254.1",
        "line 5, channel 4: DtcsCode 099 becomes the DCS code 077",
        "line 5, channel 4: RxDtcsCode 19 becomes the DCS code 017",
        "line 6, channel 5: the transmit tone is dropped: the channel only receives",
        "line 7, channel 6: transmit frequency 486.000000 MHz is outside the band, set to "
        "480.000000 MHz",
        "line 8, channel 7: DtcsCode 8 becomes the DCS code 007",
        "line 9, channel 8: rToneFreq 67.04 becomes the tone 67.0",
    };
    EXPECT_EQ(English(in.adjustments), expected);
    EXPECT_EQ(ReadChannel(*in.image, 0)->rx, 48000000u);
    // The transmit frequency must follow the corrected receive frequency. If it were taken from
    // the 500 MHz in the file, the channel would no longer be simplex, or would give a second
    // message.
    EXPECT_EQ(ReadChannel(*in.image, 0)->tx, 48000000u);  // transmits where it receives
    EXPECT_EQ(ReadChannel(*in.image, 1)->rx, 44600625u);
    EXPECT_EQ(ReadChannel(*in.image, 2)->txTone, Tone::ctcss(2541));
    EXPECT_EQ(ReadChannel(*in.image, 3)->txTone, Tone::dcs(077, N));
    EXPECT_EQ(ReadChannel(*in.image, 3)->rxTone, Tone::dcs(017, I));
    EXPECT_EQ(ReadChannel(*in.image, 4)->tx, std::nullopt);
    EXPECT_EQ(ReadChannel(*in.image, 4)->txTone, Tone::none());
    // The offset is added before the band check: 446 + 40 is 486 MHz, which is then set to the
    // upper limit of 480.
    EXPECT_EQ(ReadChannel(*in.image, 5)->tx, 48000000u);
    EXPECT_EQ(ReadChannel(*in.image, 6)->txTone, Tone::dcs(07, I));
    // DTCS uses DtcsCode for both directions and takes no notice of the 023 in RxDtcsCode. The
    // polarity RN makes the transmit code inverted and the receive code normal.
    EXPECT_EQ(ReadChannel(*in.image, 6)->rxTone, Tone::dcs(07, N));
    EXPECT_EQ(ReadChannel(*in.image, 7)->tx, 44500000u);
    EXPECT_EQ(ReadChannel(*in.image, 7)->txTone, Tone::ctcss(670));
}

TEST(ChannelCsvImport, ABandLimitBetweenWholeMegahertzIsEnteredWithoutAnAdjustment) {
    // The entry rules compare with the band limits rounded to whole megahertz (137.5 to 138,
    // 172.5 to 172), so a limit itself counts as outside and is set to itself. That is no change
    // to report, and an export of such channels must read back without a line.
    MemoryImage base = EmptyImage();
    // Replaces the limits that EmptyImage stored with ones that fall between whole megahertz. The
    // import gets them through BandOfImage, so they have to be in the image before that call.
    BandState band;
    band.setLimits(137.5, 172.5);
    StoreBandLimits(band, base);
    const auto in = ImportChannelsCsv(
        "Location,Frequency,Duplex,Offset\n1,137.5,,\n2,172.500000,,\n3,150,split,172.5\n"
        "4,137.2,,\n",
        base, BandOfImage(base), false);
    ASSERT_TRUE(in.image) << ::testing::PrintToString(English(in.refusals));
    EXPECT_EQ(English(in.adjustments),
              (std::vector<std::string>{"line 5, channel 4: Frequency 137.200000 MHz is outside "
                                        "the band, set to 137.500000 MHz"}));
    // The first three lines sit exactly on a limit, two by receive and one by split transmit
    // frequency, and must pass without a message. The fourth, 137.2 MHz, really changes, so it
    // shows that values outside the band are still reported here.
    EXPECT_EQ(ReadChannel(*in.image, 0), NewChannel(13750000));
    EXPECT_EQ(ReadChannel(*in.image, 1), NewChannel(17250000));
    EXPECT_EQ(ReadChannel(*in.image, 2)->tx, 17250000u);
    EXPECT_EQ(ReadChannel(*in.image, 3), NewChannel(13750000));

    const auto again = ImportChannelsCsv(ExportChannelsCsv(*in.image).csv, *in.image,
                                         BandOfImage(*in.image), false);
    ASSERT_TRUE(again.image) << ::testing::PrintToString(English(again.refusals));
    EXPECT_TRUE(again.adjustments.empty()) << ::testing::PrintToString(English(again.adjustments));
    // Compares whole images and not just channels, so reading an export back over its own image
    // must leave the settings alone as well.
    EXPECT_EQ(*again.image, *in.image);
}

TEST(ChannelCsvImport, RefusesEveryBadLineAndGivesNoImage) {
    MemoryImage base = EmptyImage();
    // The rest of a correct row, from Tone to DVCODE. Rows that use it differ just in Location,
    // Frequency, Duplex and Offset, so a refusal can come from nowhere else.
    const std::string ok = ",,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,";
    const std::string csv =
        std::string(kHeader) + "\n" + "0,,446.000000,,0.000000" + ok + "\n" +  // line 2: below 1
        "129,,446.000000,,0.000000" + ok + "\n" +                              // 3: above 128
        "x,,446.000000,,0.000000" + ok + "\n" +                                // 4: no number
        "7,,446.000000,,0.000000" + ok + "\n" +                                // 5: fine
        "7,,447.000000,,0.000000" + ok + "\n" +                                // 6: repeated
        "8,,abc,,0.000000" + ok + "\n" +                                       // 7: frequency
        "9,,,,0.000000" + ok + "\n" +  // 8: no frequency, which empties channel 9
        "10,,446.000000,+,x" + ok + "\n" +                                     // 9: offset
        "11,,446.000000,?,0.000000" + ok + "\n" +                              // 10: duplex
        "12,,446.000000,split,4x6" + ok + "\n" +  // 11: split transmit frequency
        "13,,446.000000,,0.000000,Tone,6x,88.5,023,NN,023,Tone->Tone,FM,5.00,,High\n"      // 12
        "14,,446.000000,,0.000000,DTCS,88.5,88.5,02a,NN,023,Tone->Tone,FM,5.00,,High\n"    // 13
        "15,,446.000000,,0.000000,DTCS,88.5,88.5,023,NX,023,Tone->Tone,FM,5.00,,High\n"    // 14
        "16,,446.000000,,0.000000,Cross,88.5,88.5,023,NN,023,Tone->X,FM,5.00,,High\n"      // 15
        "17,,446.000000,,0.000000,DTCS-R,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High\n"  // 16
        "18,,446.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,High\n"        // 17
        "19,,446.000000,,0.000000,TSQL,88.5,,023,NN,023,Tone->Tone,FM,5.00,,High\n";       // 18
    const auto in = ImportChannelsCsv(csv, base, BandOfImage(base), true);
    EXPECT_FALSE(in.image);
    std::vector<int> lines;
    for (const auto& r : in.refusals) lines.push_back(r.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}))
        << ::testing::PrintToString(English(in.refusals));
    ASSERT_GT(in.refusals.size(), 3u);
    EXPECT_EQ(English(in.refusals)[3], "line 6: Location 7 is already on line 5");
}

TEST(ChannelCsvImport, SkipsLinesThatHoldOnlySeparatorsOrBlanksAndReadsLinesEndedByCr) {
    // Spreadsheets save the empty rows below a table as bare separators, and some save their
    // lines ended by a carriage return alone.
    const MemoryImage base = EmptyImage();
    // The first file also has a separator line with more fields than the header, and the last one
    // ends without a line break. Channel 2 must be read in all three, so skipping blank rows must
    // not end the reading early.
    for (const char* csv : {"Location,Frequency\n1,446\n,\n  ,\t\n\n2,447\n,,,\n",
                            "Location,Frequency\r1,446\r,\r\r2,447\r",
                            "Location,Frequency\r\n1,446\r\n , \r\n2,447"}) {
        const auto in = ImportChannelsCsv(csv, base, BandOfImage(base), false);
        ASSERT_TRUE(in.image) << ::testing::PrintToString(English(in.refusals));
        EXPECT_EQ(ReadChannel(*in.image, 0), NewChannel(44600000)) << csv;
        EXPECT_EQ(ReadChannel(*in.image, 1), NewChannel(44700000)) << csv;
        EXPECT_TRUE(in.adjustments.empty()) << csv;
    }
    // A line with something in it is still a line to read: a value without its Location.
    const auto in =
        ImportChannelsCsv("Location,Frequency\n1,446\n,447\n", base, BandOfImage(base), false);
    EXPECT_FALSE(in.image);
    EXPECT_EQ(English(in.refusals),
              (std::vector<std::string>{"line 3: Location \"\" is not a channel 1..128"}));
}

TEST(ChannelCsvImport, LocationsMayCarryLeadingZerosAndBlanks) {
    const MemoryImage base = EmptyImage();
    // Leading zeros do not change the number, so "000000128" is channel 128 despite its nine
    // digits, and the blank in " 8" is ignored. A check on the length of the text would wrongly
    // turn these away.
    const auto in = ImportChannelsCsv("Location,Frequency\n007,446\n\" 8\",447\n000000128,448\n",
                                      base, BandOfImage(base), false);
    ASSERT_TRUE(in.image) << ::testing::PrintToString(English(in.refusals));
    EXPECT_EQ(ReadChannel(*in.image, 6), NewChannel(44600000));
    EXPECT_EQ(ReadChannel(*in.image, 7), NewChannel(44700000));
    EXPECT_EQ(ReadChannel(*in.image, 127), NewChannel(44800000));
    // The range check applies to the number, not to the text: 0000 is 0 and 0129 is 129, both
    // outside 1..128, and both are listed.
    const auto bad = ImportChannelsCsv("Location,Frequency\n0000,446\n0129,447\n", base,
                                       BandOfImage(base), false);
    EXPECT_EQ(bad.refusals.size(), 2u) << ::testing::PrintToString(English(bad.refusals));
}

TEST(ChannelCsvImport, DcsPolarityLeftOutIsNormalAsWhenTypedWithoutOne) {
    // The grid's tone editor makes "D023" a normal code; a file that leaves the polarity out, or
    // writes it in small letters, is read the same way.
    const MemoryImage base = EmptyImage();
    // This file has no DtcsPolarity column at all. Its first line also leaves RxDtcsCode and
    // CrossMode empty, which DTCS does not need, as it uses DtcsCode both ways; its second needs
    // both codes because of DTCS->DTCS.
    const auto absent = ImportChannelsCsv(
        "Location,Frequency,Tone,DtcsCode,RxDtcsCode,CrossMode\n"
        "1,446,DTCS,023,,\n"
        "2,446,Cross,065,754,DTCS->DTCS\n",
        base, BandOfImage(base), false);
    ASSERT_TRUE(absent.image) << ::testing::PrintToString(English(absent.refusals));
    EXPECT_EQ(ReadChannel(*absent.image, 0)->txTone, Tone::dcs(023, N));
    EXPECT_EQ(ReadChannel(*absent.image, 0)->rxTone, Tone::dcs(023, N));
    EXPECT_EQ(ReadChannel(*absent.image, 1)->txTone, Tone::dcs(065, N));
    EXPECT_EQ(ReadChannel(*absent.image, 1)->rxTone, Tone::dcs(0754, N));
    // Now the column exists. An empty cell must mean the same as a missing column, and "nr" the
    // same as "NR": normal on transmit, inverted on receive. Neither counts as an adjustment.
    const auto given = ImportChannelsCsv(
        "Location,Frequency,Tone,DtcsCode,DtcsPolarity\n"
        "1,446,DTCS,023,\n"
        "2,446,DTCS,023,nr\n",
        base, BandOfImage(base), false);
    ASSERT_TRUE(given.image) << ::testing::PrintToString(English(given.refusals));
    EXPECT_EQ(ReadChannel(*given.image, 0)->rxTone, Tone::dcs(023, N));
    EXPECT_EQ(ReadChannel(*given.image, 1)->txTone, Tone::dcs(023, N));
    EXPECT_EQ(ReadChannel(*given.image, 1)->rxTone, Tone::dcs(023, I));
    EXPECT_TRUE(given.adjustments.empty()) << ::testing::PrintToString(English(given.adjustments));
}

// The message must quote 446.0062500001 with all its decimals. Cut to the six places used for
// stored frequencies it would read "446.006250 put on the raster at 446.006250", which tells the
// user nothing.
TEST(ChannelCsvImport, MessagesNameTheValueAsTheFileGivesIt) {
    const MemoryImage base = EmptyImage();
    const auto in =
        ImportChannelsCsv("Location,Frequency\n1,446.0062500001\n", base, BandOfImage(base), false);
    ASSERT_TRUE(in.image);
    EXPECT_EQ(English(in.adjustments),
              (std::vector<std::string>{"line 2, channel 1: Frequency 446.0062500001 MHz put on "
                                        "the channel raster at 446.006250 MHz"}));
    // An offset below a receive frequency larger than it can be read; the frequency it gives
    // cannot.
    const auto below = ImportChannelsCsv("Location,Frequency,Duplex,Offset\n1,446,-,500\n", base,
                                         BandOfImage(base), false);
    EXPECT_EQ(English(below.refusals),
              (std::vector<std::string>{"line 2: Offset \"500\" puts the transmit frequency "
                                        "below 0 MHz"}));
}

// The four files are empty, without Frequency, without Location, and with a quote left open. Each
// must give exactly one refusal: a fault of the file as a whole must not be followed by complaints
// about its lines.
TEST(ChannelCsvImport, RefusesFilesItCannotRead) {
    const MemoryImage base = EmptyImage();
    const BandState band = BandOfImage(base);
    for (const char* csv :
         {"", "Location,Name\n1,x\n", "Name,Frequency\nx,446\n", "Location,Frequency\n1,\"446\n"}) {
        const auto in = ImportChannelsCsv(csv, base, band, false);
        EXPECT_FALSE(in.image) << csv;
        EXPECT_EQ(in.refusals.size(), 1u) << csv;
    }
}

// Each kind of line an import gives, from a small file that gives it, in both languages. The
// English is the command line's text, which users' scripts may look for; the Chinese keeps the
// file's column names and values as the file has them.
TEST(ChannelCsvMessages, EachImportLineInBothLanguagesWithTheFilesValues) {
    // Tells which list a row's message is expected in. A refusal row must also give no image and
    // an adjustment row must give one.
    enum class Which { Refusal, Adjustment };
    constexpr auto R = Which::Refusal;
    constexpr auto A = Which::Adjustment;
    const struct {
        const char* csv;
        Which which;
        const char* english;
        const char* chinese;
    } cases[] = {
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
        {"Location,Frequency,Duplex,Offset\n1,446,+,x5\n", R,
         "line 2: Offset \"x5\" cannot be read", "第 2 行：Offset “x5” 无法读取"},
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
    const MemoryImage base = EmptyImage();
    // Each file is built to cause one message, and comparing with a one-element vector also
    // catches extra ones. Both languages are made from the same message objects, so a new kind of
    // message needs its text in both, with the column names left as the file has them.
    for (const auto& c : cases) {
        const auto in = ImportChannelsCsv(c.csv, base, BandOfImage(base), false);
        EXPECT_EQ(in.image.has_value(), c.which == A) << c.csv;
        const auto& messages = c.which == R ? in.refusals : in.adjustments;
        EXPECT_EQ(ChannelCsvMessageTexts(messages, Language::English),
                  std::vector<std::string>{c.english})
            << c.csv;
        EXPECT_EQ(ChannelCsvMessageTexts(messages, Language::Chinese),
                  std::vector<std::string>{c.chinese})
            << c.csv;
    }
}

// Both tones of one channel are unlisted, so two warnings are due, transmit before receive. Index
// 41 must appear as channel 42 in either language.
TEST(ChannelCsvMessages, ExportWarningsInBothLanguages) {
    MemoryImage image = EmptyImage();
    Channel c = NewChannel(44600625);
    c.txTone = Tone::unlisted(0x1234);
    c.rxTone = Tone::unlisted(0x5678);
    StoreChannel(image, 41, c);
    const auto out = ExportChannelsCsv(image);
    EXPECT_EQ(English(out.warnings),
              (std::vector<std::string>{
                  "channel 42: the transmit tone is none the file can hold; exported as no tone",
                  "channel 42: the receive tone is none the file can hold; exported as no tone"}));
    EXPECT_EQ(ChannelCsvMessageTexts(out.warnings, Language::Chinese),
              (std::vector<std::string>{"信道 42：发射亚音无法写入文件，已按无亚音导出",
                                        "信道 42：接收亚音无法写入文件，已按无亚音导出"}));
}

// Checks the text alone; no file is read. The path comes first and unchanged, and the Chinese text
// uses its own full-width colon after it.
TEST(ChannelCsvMessages, TooLargeNamesTheFileAndTheLimit) {
    EXPECT_EQ(ChannelCsvTooLargeText("/tmp/list.csv", Language::English),
              "/tmp/list.csv: larger than any channel list (more than 4 MiB)");
    EXPECT_EQ(ChannelCsvTooLargeText("/tmp/list.csv", Language::Chinese),
              "/tmp/list.csv：文件过大（超过 4 MiB），不可能是信道列表");
}

// A file that lists no channel would empty the whole table without a word: it is refused.
TEST(ChannelCsvImport, AFileThatListsNoChannelIsRefused) {
    MemoryImage base = EmptyImage();
    StoreChannel(base, 0, NewChannel(44000000));
    // The first and last files hold just a header, the last behind a "sep=" line, and the others
    // add rows of bare separators, which are skipped as blank. With merge the table would survive
    // such a file, but it is refused there too, so the user learns that nothing was read.
    for (const char* csv : {"Location,Frequency\n", "Location,Frequency\r\n,\r\n,,\r\n\r\n",
                            "Location;Frequency\n;\n;;\n", "sep=;\nLocation;Frequency\n"}) {
        for (const bool merge : {false, true}) {
            const auto in = ImportChannelsCsv(csv, base, BandOfImage(base), merge);
            EXPECT_FALSE(in.image) << csv;
            EXPECT_EQ(English(in.refusals),
                      std::vector<std::string>{"the file lists no channel; nothing was imported"})
                << csv;
        }
    }
}

TEST(ChannelCsvImport, CountsTheChannelsInUseItEmptied) {
    MemoryImage base = EmptyImage();
    for (int n = 0; n < 5; ++n) StoreChannel(base, n, NewChannel(44000000));
    // Channel 2 was in use and is listed, channel 9 was empty and is listed.
    const std::string csv = "Location,Frequency\n2,441\n9,442\n";
    // Channels 1 to 5 are in use. Without merge 1, 3, 4 and 5 are lost, which makes four: channel
    // 2 is replaced and not emptied, and channel 9 held nothing before. With merge no channel is
    // emptied, so the count is zero.
    EXPECT_EQ(ImportChannelsCsv(csv, base, BandOfImage(base), false).emptied, 4);
    EXPECT_EQ(ImportChannelsCsv(csv, base, BandOfImage(base), true).emptied, 0);
}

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
    // An empty cell means different things by column: in Mode it is FM and in Skip it is "scan",
    // both without a message, while in Power it is reported and set to High. A file with no Power
    // column at all gives no such message.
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
        // Strict import must give an image exactly for the rows that had nothing to report.
        EXPECT_EQ(strict.image.has_value(), c.line == nullptr) << csv;
        EXPECT_EQ(English(strict.refusals),
                  c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{})
            << csv;
    }
}

// Header names are matched without regard to case, and the arrow that a word processor puts in
// place of "->" counts as the same CrossMode. The values must land in the same fields as with the
// plain spelling.
TEST(ChannelCsvImport, ReadsWhatSpreadsheetsTypeAndListsEveryUnreadableField) {
    const MemoryImage base = EmptyImage();
    // Autocorrect's arrow, and header names in another case.
    const auto arrow = ImportChannelsCsv(
        "LOCATION,frequency,TONE,CROSSMODE,rtonefreq,rxdtcscode\n1,446,Cross,Tone→DTCS,67.0,023\n",
        base, BandOfImage(base), false);
    ASSERT_TRUE(arrow.image) << ::testing::PrintToString(English(arrow.refusals));
    EXPECT_EQ(ReadChannel(*arrow.image, 0)->txTone, Tone::ctcss(670));
    EXPECT_EQ(ReadChannel(*arrow.image, 0)->rxTone, Tone::dcs(023, N));

    // A bad Frequency must not hide the bad Duplex, Tone and Mode of the same line. Column names
    // in the messages are the layout's own spelling.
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

// The byte order mark written first is FE FF for big-endian and FF FE for little-endian. The zero
// bytes are appended one by one because a string literal would end at the first of them.
std::string Utf16(std::string_view ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        if (bigEndian) out += '\0';
        out += c;
        if (!bigEndian) out += '\0';
    }
    return out;
}

// The separator is taken from the file itself, or from a leading "sep=" line where there is one.
// With ';' or a tab a comma can serve as the decimal sign, while the tab file with points shows
// that the separator does not force one.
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
    for (const auto& c : cases) {
        const auto in = ImportChannelsCsv(c.csv, base, BandOfImage(base), false);
        ASSERT_TRUE(in.image) << c.what << ::testing::PrintToString(English(in.refusals));
        EXPECT_TRUE(in.adjustments.empty())
            << c.what << ::testing::PrintToString(English(in.adjustments));
        const auto channel = ReadChannel(*in.image, 0);
        ASSERT_TRUE(channel) << c.what;
        EXPECT_EQ(channel->rx, 44600625u) << c.what;
        EXPECT_EQ(channel->txTone, Tone::ctcss(885)) << c.what;
    }
    // A decimal comma in a ','-separated file is named, with how to save the file instead.
    const std::string hint =
        "has a decimal comma, which the ',' separator of this file cuts in two: save the file "
        "with ';' as the separator, or with a point as the decimal separator";
    // In the unquoted file the number is already split when the fields are looked at: 446 would
    // pass as a frequency and 00625 would land in Duplex. The refusal has to put both parts
    // together again, or the user would be told about a Duplex that the file never meant.
    for (const char* csv :
         {"Location,Frequency\n1,\"446,00625\"\n", "Location,Frequency,Duplex\n1,446,00625\n"}) {
        const auto in = ImportChannelsCsv(csv, base, BandOfImage(base), false);
        EXPECT_FALSE(in.image) << csv;
        EXPECT_EQ(English(in.refusals),
                  std::vector<std::string>{"line 2: Frequency \"446,00625\" " + hint})
            << csv;
    }
}

TEST(ChannelCsvMessages, StayReadableWhateverTheFileHolds) {
    // A control character at the front, far more text than a message should show, and a line break
    // at the end. Printed as it is, such a value could upset a terminal or split one message over
    // two lines.
    const std::string huge = "\x01" + std::string(100, 'x') + "\n";
    const ChannelCsvMessage message{
        .kind = ChannelCsvMessage::Kind::ModeUnknown, .line = 2, .given = huge};
    // Forty characters of the value are kept: the control character, which counts as one although
    // it is printed as \x01, and 39 of the letters. The ellipsis marks the cut.
    EXPECT_EQ(ChannelCsvMessageText(message, Language::English),
              "line 2: Mode \"\\x01" + std::string(39, 'x') + "…\" is neither FM nor NFM");
    // Han characters count as one character each, and are never cut in two.
    const ChannelCsvMessage han{.kind = ChannelCsvMessage::Kind::ModeUnknown,
                                .line = 2,
                                .given = std::string(50 * 3, '\0')};
    std::string hanText;
    for (int k = 0; k < 50; ++k) hanText += "中";
    ChannelCsvMessage hanMessage = han;
    // Each of these characters takes three bytes in UTF-8. Counting forty bytes would stop inside
    // the fourteenth character, since thirteen take 39, and leave invalid text; counting
    // characters keeps forty whole ones, 120 bytes.
    hanMessage.given = hanText;
    std::string forty;
    for (int k = 0; k < 40; ++k) forty += "中";
    EXPECT_EQ(ChannelCsvMessageText(hanMessage, Language::English),
              "line 2: Mode \"" + forty + "…\" is neither FM nor NFM");

    // With 25 messages the default limit shows 20 and one closing line for the other 5, hence 21
    // entries. The closing line must also follow the language.
    std::vector<ChannelCsvMessage> many(25, message);
    const auto window = ChannelCsvMessageTexts(many, Language::English);
    ASSERT_EQ(window.size(), 21u);
    EXPECT_EQ(window.back(), "and 5 more");
    EXPECT_EQ(ChannelCsvMessageTexts(many, Language::Chinese).back(), "另有 5 条");
    // With a limit above the number of messages all 25 come back, and no closing line is added.
    EXPECT_EQ(ChannelCsvMessageTexts(many, Language::English, 1000).size(), 25u);
}

}  // namespace
}  // namespace velquor
