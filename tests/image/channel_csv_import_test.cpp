// SPDX-License-Identifier: GPL-3.0-or-later
// Channel lists as CSV, the import: columns by name, merging, busy lock, each way an import
// adjusts a value or refuses a line, and files it cannot read or that list no channel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/channel_csv.h"
#include "image/channel_value.h"
#include "tests/image/channel_csv_fixture.h"

namespace velquor::testing {
namespace {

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
    // With split, the Offset column holds the transmit frequency itself, not a distance from the
    // receive frequency.
    three.tx = 44000000;
    // TSQL takes both tones from cToneFreq; the file has no rToneFreq column at all.
    three.txTone = three.rxTone = Tone::ctcss(670);
    three.power = Power::Low;
    three.bandwidth = Bandwidth::Narrow;
    three.scan = true;  // "P", priority scan, is scanned
    EXPECT_EQ(ReadChannel(*in.image, 2), three);
    // High is also what a new channel has, so after the adjustment nothing sets this channel apart
    // from a fresh one.
    EXPECT_EQ(ReadChannel(*in.image, 3), NewChannel(43500000));
}

TEST(ChannelCsvImport, MissingColumnsTakeTheNewChannelDefaults) {
    const MemoryImage base = EmptyImage();
    // Location and Frequency are enough for a file to be read.
    const auto in =
        ImportChannelsCsv("Location,Frequency\r\n5,446.1\r\n", base, BandOfImage(base), false);
    ASSERT_TRUE(in.image);
    EXPECT_EQ(ReadChannel(*in.image, 4), NewChannel(44610000));
}

TEST(ChannelCsvImport, BusyLockTravelsWithTheChannelNeverToAnother) {
    MemoryImage base = EmptyImage();
    Channel locked = NewChannel(44000000);
    locked.busyLock = BusyLockout::Carrier;
    StoreChannel(base, 0, locked);
    // Pattern 2 of the busy-lock bits, which the radio does not know and the grid shows as Off.
    Channel odd = NewChannel(44100000);
    // The cast keeps a bit pattern that has no name in the enum, so the test can tell whether the
    // import preserves it or tidies it to Off.
    odd.busyLock = static_cast<BusyLockout>(2);
    StoreChannel(base, 1, odd);
    // Without the column, a lock is kept if the receive frequency in that place is unchanged. In
    // the second case the two rows have traded places, so neither keeps its lock, and one message
    // appears: losing Carrier is worth saying, losing a pattern shown as Off is not. In the last
    // case an unknown word gives Off even though the base had Carrier at the same frequency.
    const struct {
        const char* what;
        const char* csv;
        // The busy locks expected afterwards in channels 1 and 2.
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
    for (const auto& c : cases) {
        const auto in = ImportChannelsCsv(c.csv, base, BandOfImage(base), false);
        ASSERT_TRUE(in.image) << c.what << ::testing::PrintToString(English(in.refusals));
        EXPECT_EQ(ReadChannel(*in.image, 0)->busyLock, c.one) << c.what;
        EXPECT_EQ(ReadChannel(*in.image, 1)->busyLock, c.two) << c.what;
        EXPECT_EQ(English(in.adjustments), c.lines) << c.what;
    }
}

TEST(ChannelCsvImport, AnExportReadBackKeepsEveryBusyLock) {
    MemoryImage base = EmptyImage();
    for (int n = 0; n < 4; ++n) {
        // Steps of 10000 units put the channels 0.1 MHz apart, from 440.0 to 440.3, with the lock
        // on at every second one.
        Channel c = NewChannel(44000000 + 10000 * n);
        c.busyLock = n % 2 ? BusyLockout::Carrier : BusyLockout::Off;
        StoreChannel(base, n, c);
    }
    // Read back over a table where every channel is somewhere else.
    MemoryImage elsewhere = EmptyImage();
    // Different receive frequencies in the same places rule out the base as the source of the
    // locks: a file without the column would end with Off here, so Carrier can come from the
    // BusyLock column alone.
    for (int n = 0; n < 4; ++n) StoreChannel(elsewhere, n, NewChannel(43000000));
    const auto in =
        ImportChannelsCsv(ExportChannelsCsv(base).csv, elsewhere, BandOfImage(elsewhere), false);
    ASSERT_TRUE(in.image);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(ReadChannel(*in.image, n), ReadChannel(base, n)) << n;
}

TEST(ChannelCsvImport, WithoutMergeUnlistedChannelsEmptyWithMergeTheyStay) {
    MemoryImage base = EmptyImage();
    // Channels 1 to 5 are in use, 25 kHz apart, and the file below lists channel 2.
    for (int n = 0; n < 5; ++n) StoreChannel(base, n, NewChannel(44000000 + 2500 * n));
    // Flips one bit past the 128 channel records, so the check further down would notice settings
    // being reset as well as being overwritten.
    base.at(130, 0) ^= 0x01;  // a setting the import leaves alone
    const std::string csv = "Location,Frequency\n2,460\n";
    const auto replaced = ImportChannelsCsv(csv, base, BandOfImage(base), false);
    const auto merged = ImportChannelsCsv(csv, base, BandOfImage(base), true);
    ASSERT_TRUE(replaced.image && merged.image);
    for (int n = 0; n < 128; ++n) {
        // Index 1 is the listed channel, which is compared on its own after the loop.
        if (n == 1) continue;
        EXPECT_FALSE(ReadChannel(*replaced.image, n)) << n;
        EXPECT_EQ(ReadChannel(*merged.image, n), ReadChannel(base, n)) << n;
    }
    EXPECT_EQ(ReadChannel(*replaced.image, 1), NewChannel(46000000));
    EXPECT_EQ(ReadChannel(*merged.image, 1), NewChannel(46000000));
    for (int row = 128; row < MemoryImage::Rows; ++row) {
        // The bitmap may differ from the base, because emptying or adding channels changes their
        // scan bits.
        if (row == 129) continue;  // the scan bitmap
        for (int c = 0; c < 16; ++c) {
            EXPECT_EQ(replaced.image->at(row, c), base.at(row, c)) << row;
            EXPECT_EQ(merged.image->at(row, c), base.at(row, c)) << row;
        }
    }
}

TEST(ChannelCsvImport, AdjustsValuesAsTheGridDoesAndSaysSoLineByLine) {
    const MemoryImage base = EmptyImage();
    // Location n stands on line n + 1. Each row brings its own reason for an adjustment, and the
    // other columns stay valid, so a message can be traced to one value.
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
    EXPECT_EQ(ReadChannel(*in.image, 0)->tx, 48000000u);  // transmits where it receives
    // 446.006300 goes to the raster point 50 Hz below it, 446.00625.
    EXPECT_EQ(ReadChannel(*in.image, 1)->rx, 44600625u);
    EXPECT_EQ(ReadChannel(*in.image, 2)->txTone, Tone::ctcss(2541));
    // A digit above 7 becomes 7, so 099 turns into 077 and 19 into 017. The octal literals here
    // have the same digits as the messages.
    EXPECT_EQ(ReadChannel(*in.image, 3)->txTone, Tone::dcs(077, N));
    EXPECT_EQ(ReadChannel(*in.image, 3)->rxTone, Tone::dcs(017, I));
    EXPECT_EQ(ReadChannel(*in.image, 4)->tx, std::nullopt);
    EXPECT_EQ(ReadChannel(*in.image, 4)->txTone, Tone::none());
    // 446 + 40 is 486 MHz. The limit is applied to the resulting transmit frequency, not to the
    // offset.
    EXPECT_EQ(ReadChannel(*in.image, 5)->tx, 48000000u);
    // DTCS sends and expects the same code, and the polarity RN splits it: inverted on transmit,
    // normal on receive.
    EXPECT_EQ(ReadChannel(*in.image, 6)->txTone, Tone::dcs(07, I));
    EXPECT_EQ(ReadChannel(*in.image, 6)->rxTone, Tone::dcs(07, N));
    EXPECT_EQ(ReadChannel(*in.image, 7)->tx, 44500000u);
    EXPECT_EQ(ReadChannel(*in.image, 7)->txTone, Tone::ctcss(670));
}

TEST(ChannelCsvImport, ABandLimitBetweenWholeMegahertzIsEnteredWithoutAnAdjustment) {
    // The entry rules compare with the band limits rounded to whole megahertz (137.5 to 138,
    // 172.5 to 172), so a limit itself counts as outside and is set to itself. That is no change
    // to report, and an export of such channels must read back without a line.
    MemoryImage base = EmptyImage();
    BandState band;
    // Both limits lie between whole megahertz, so each is tested as a receive frequency, and the
    // upper one as a split transmit frequency too.
    band.setLimits(137.5, 172.5);
    StoreBandLimits(band, base);
    const auto in = ImportChannelsCsv(
        "Location,Frequency,Duplex,Offset\n1,137.5,,\n2,172.500000,,\n3,150,split,172.5\n"
        "4,137.2,,\n",
        base, BandOfImage(base), false);
    ASSERT_TRUE(in.image) << ::testing::PrintToString(English(in.refusals));
    // 137.2 is really below the band and has to be reported, so silence for the limits themselves
    // cannot come from dropping the band check.
    EXPECT_EQ(English(in.adjustments),
              (std::vector<std::string>{"line 5, channel 4: Frequency 137.200000 MHz is outside "
                                        "the band, set to 137.500000 MHz"}));
    EXPECT_EQ(ReadChannel(*in.image, 0), NewChannel(13750000));
    EXPECT_EQ(ReadChannel(*in.image, 1), NewChannel(17250000));
    EXPECT_EQ(ReadChannel(*in.image, 2)->tx, 17250000u);
    // The bottom of the band is used as it is, 137.5, not the rounded 138 that the comparison
    // works with.
    EXPECT_EQ(ReadChannel(*in.image, 3), NewChannel(13750000));

    // The second import takes the first result as both file and base, so a limit that moved a
    // little on each pass would show up here.
    const auto again = ImportChannelsCsv(ExportChannelsCsv(*in.image).csv, *in.image,
                                         BandOfImage(*in.image), false);
    ASSERT_TRUE(again.image) << ::testing::PrintToString(English(again.refusals));
    EXPECT_TRUE(again.adjustments.empty()) << ::testing::PrintToString(English(again.adjustments));
    // Compares the whole image, so bytes outside the channel fields must come through unchanged
    // too.
    EXPECT_EQ(*again.image, *in.image);
}

TEST(ChannelCsvImport, RefusesEveryBadLineAndGivesNoImage) {
    MemoryImage base = EmptyImage();
    // The valid rest of a row after its Offset, so that the rows built with it can fail on the
    // first five columns alone. The later rows spell out their tone columns and stop at Power,
    // which is no fault: the missing columns at the end are read as empty.
    const std::string ok = ",,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,";
    const std::string csv =
        std::string(kHeader) + "\n" + "0,,446.000000,,0.000000" + ok + "\n" +  // line 2: below 1
        "129,,446.000000,,0.000000" + ok + "\n" +                              // 3: above 128
        "x,,446.000000,,0.000000" + ok + "\n" +                                // 4: no number
        "7,,446.000000,,0.000000" + ok + "\n" +                                // 5: fine
        "7,,447.000000,,0.000000" + ok + "\n" +                                // 6: repeated
        "8,,abc,,0.000000" + ok + "\n" +                                       // 7: frequency
        "9,,,,0.000000" + ok + "\n" +              // 8: no frequency, which empties channel 9
        "10,,446.000000,+,x" + ok + "\n" +         // 9: offset
        "11,,446.000000,?,0.000000" + ok + "\n" +  // 10: duplex
        "12,,446.000000,split,4x6" + ok + "\n" +   // 11: split transmit frequency
        "13,,446.000000,,0.000000,Tone,6x,88.5,023,NN,023,Tone->Tone,FM,5.00,,High\n"      // 12
        "14,,446.000000,,0.000000,DTCS,88.5,88.5,02a,NN,023,Tone->Tone,FM,5.00,,High\n"    // 13
        "15,,446.000000,,0.000000,DTCS,88.5,88.5,023,NX,023,Tone->Tone,FM,5.00,,High\n"    // 14
        "16,,446.000000,,0.000000,Cross,88.5,88.5,023,NN,023,Tone->X,FM,5.00,,High\n"      // 15
        "17,,446.000000,,0.000000,DTCS-R,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High\n"  // 16
        "18,,446.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,High\n"        // 17
        "19,,446.000000,,0.000000,TSQL,88.5,,023,NN,023,Tone->Tone,FM,5.00,,High\n";       // 18
    // Merging is on, and still a single bad line is enough to withhold the image; the good rows
    // are not applied on their own.
    const auto in = ImportChannelsCsv(csv, base, BandOfImage(base), true);
    EXPECT_FALSE(in.image);
    std::vector<int> lines;
    for (const auto& r : in.refusals) lines.push_back(r.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}))
        << ::testing::PrintToString(English(in.refusals));
    ASSERT_GT(in.refusals.size(), 3u);
    // The first use of a Location stands and the later one is refused, with the earlier line named
    // so that the user can find both.
    EXPECT_EQ(English(in.refusals)[3], "line 6: Location 7 is already on line 5");
}

TEST(ChannelCsvImport, SkipsLinesThatHoldOnlySeparatorsOrBlanksAndReadsLinesEndedByCr) {
    // Spreadsheets save the empty rows below a table as bare separators, and some save their
    // lines ended by a carriage return alone.
    const MemoryImage base = EmptyImage();
    // The three texts end their lines with a line feed, a carriage return, and both; the last has
    // no line end after its final row. A row of separators may be wider than the header, as the
    // three commas show.
    for (const char* csv : {"Location,Frequency\n1,446\n,\n  ,\t\n\n2,447\n,,,\n",
                            "Location,Frequency\r1,446\r,\r\r2,447\r",
                            "Location,Frequency\r\n1,446\r\n , \r\n2,447"}) {
        const auto in = ImportChannelsCsv(csv, base, BandOfImage(base), false);
        ASSERT_TRUE(in.image) << ::testing::PrintToString(English(in.refusals));
        EXPECT_EQ(ReadChannel(*in.image, 0), NewChannel(44600000)) << csv;
        // Channel 2 follows the blank rows, so reading must go on past them instead of taking the
        // first one as the end of the table.
        EXPECT_EQ(ReadChannel(*in.image, 1), NewChannel(44700000)) << csv;
        EXPECT_TRUE(in.adjustments.empty()) << csv;
    }
    // A line with something in it is still a line to read: a value without its Location.
    const auto in =
        ImportChannelsCsv("Location,Frequency\n1,446\n,447\n", base, BandOfImage(base), false);
    EXPECT_FALSE(in.image);
    // An empty Location is quoted as it stands, and the row is refused instead of being given the
    // next number.
    EXPECT_EQ(English(in.refusals),
              (std::vector<std::string>{"line 3: Location \"\" is not a channel 1..128"}));
}

TEST(ChannelCsvImport, LocationsMayCarryLeadingZerosAndBlanks) {
    const MemoryImage base = EmptyImage();
    // Leading zeros do not make the number octal and do not count towards its size: nine digits
    // still give channel 128. The blank before the 8 is inside quotes and is ignored all the same.
    const auto in = ImportChannelsCsv("Location,Frequency\n007,446\n\" 8\",447\n000000128,448\n",
                                      base, BandOfImage(base), false);
    ASSERT_TRUE(in.image) << ::testing::PrintToString(English(in.refusals));
    EXPECT_EQ(ReadChannel(*in.image, 6), NewChannel(44600000));
    EXPECT_EQ(ReadChannel(*in.image, 7), NewChannel(44700000));
    EXPECT_EQ(ReadChannel(*in.image, 127), NewChannel(44800000));
    const auto bad = ImportChannelsCsv("Location,Frequency\n0000,446\n0129,447\n", base,
                                       BandOfImage(base), false);
    // With the zeros taken away these are 0 and 129, just outside both ends of 1..128.
    EXPECT_EQ(bad.refusals.size(), 2u) << ::testing::PrintToString(English(bad.refusals));
}

TEST(ChannelCsvImport, DcsPolarityLeftOutIsNormalAsWhenTypedWithoutOne) {
    // The grid's tone editor makes "D023" a normal code; a file that leaves the polarity out, or
    // writes it in small letters, is read the same way.
    const MemoryImage base = EmptyImage();
    // Without a polarity column both directions are normal. In the first row the empty RxDtcsCode
    // does no harm, since DTCS uses DtcsCode both ways; the Cross row reads the two codes
    // separately.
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
    // Here the column exists, once empty and once in small letters; nr must still split into
    // normal on transmit and inverted on receive.
    const auto given = ImportChannelsCsv(
        "Location,Frequency,Tone,DtcsCode,DtcsPolarity\n"
        "1,446,DTCS,023,\n"
        "2,446,DTCS,023,nr\n",
        base, BandOfImage(base), false);
    ASSERT_TRUE(given.image) << ::testing::PrintToString(English(given.refusals));
    EXPECT_EQ(ReadChannel(*given.image, 0)->rxTone, Tone::dcs(023, N));
    EXPECT_EQ(ReadChannel(*given.image, 1)->txTone, Tone::dcs(023, N));
    EXPECT_EQ(ReadChannel(*given.image, 1)->rxTone, Tone::dcs(023, I));
    // Reading an empty polarity as normal is a default and not an adjustment, so nothing is
    // reported.
    EXPECT_TRUE(given.adjustments.empty()) << ::testing::PrintToString(English(given.adjustments));
}

TEST(ChannelCsvImport, MessagesNameTheValueAsTheFileGivesIt) {
    const MemoryImage base = EmptyImage();
    const auto in =
        ImportChannelsCsv("Location,Frequency\n1,446.0062500001\n", base, BandOfImage(base), false);
    ASSERT_TRUE(in.image);
    // The value from the file keeps its ten decimals, while the value set is written with six.
    // Rounding the first one as well would make the message claim a change between two equal
    // numbers. Without a TStep column the line about the raster it names does not appear.
    EXPECT_EQ(English(in.adjustments),
              (std::vector<std::string>{"line 2, channel 1: Frequency 446.0062500001 MHz put on "
                                        "the channel raster at 446.006250 MHz"}));
    // An offset below a receive frequency larger than it can be read; the frequency it gives
    // cannot.
    const auto below = ImportChannelsCsv("Location,Frequency,Duplex,Offset\n1,446,-,500\n", base,
                                         BandOfImage(base), false);
    // 446 - 500 is negative. Unlike a transmit frequency outside the band, which is set to the
    // nearest limit, this one is refused.
    EXPECT_EQ(English(below.refusals),
              (std::vector<std::string>{"line 2: Offset \"500\" puts the transmit frequency "
                                        "below 0 MHz"}));
}

TEST(ChannelCsvImport, RefusesFilesItCannotRead) {
    const MemoryImage base = EmptyImage();
    const BandState band = BandOfImage(base);
    // In turn: an empty text, one without a Frequency column, one without a Location column, and
    // one whose quote is never closed. Each gives a single refusal for the file as a whole.
    for (const char* csv :
         {"", "Location,Name\n1,x\n", "Name,Frequency\nx,446\n", "Location,Frequency\n1,\"446\n"}) {
        const auto in = ImportChannelsCsv(csv, base, band, false);
        EXPECT_FALSE(in.image) << csv;
        EXPECT_EQ(in.refusals.size(), 1u) << csv;
    }
}

// A file that lists no channel would empty the whole table without a word: it is refused.
TEST(ChannelCsvImport, AFileThatListsNoChannelIsRefused) {
    MemoryImage base = EmptyImage();
    StoreChannel(base, 0, NewChannel(44000000));
    // A header alone, rows of bare separators, and the same with semicolons, which are accepted as
    // separators too. The last text names its separator on a line of its own before the header.
    for (const char* csv : {"Location,Frequency\n", "Location,Frequency\r\n,\r\n,,\r\n\r\n",
                            "Location;Frequency\n;\n;;\n", "sep=;\nLocation;Frequency\n"}) {
        // Merging would empty nothing, yet the file is refused in the same way and the user is
        // told that nothing was imported.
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
    // Channels 1 to 5 were in use and 2 is listed, so 1, 3, 4 and 5 are emptied: 4. Channel 9 does
    // not count either way, as it was empty before.
    EXPECT_EQ(ImportChannelsCsv(csv, base, BandOfImage(base), false).emptied, 4);
    // A merge keeps the channels that are not listed, so there is nothing to count.
    EXPECT_EQ(ImportChannelsCsv(csv, base, BandOfImage(base), true).emptied, 0);
}

}  // namespace
}  // namespace velquor::testing
