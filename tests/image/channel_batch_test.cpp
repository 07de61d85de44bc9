// SPDX-License-Identifier: GPL-3.0-or-later
// Changes to many channels at once: a field set for chosen channels, sorting, closing gaps,
// filling a series, finding a channel by its frequency.
#include "image/channel_batch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "image/channel_rows.h"
#include "image/channel_series.h"

namespace velquor {
namespace {

// Checks the operations that change or search several channels of one memory image in a single
// call. A test builds its image with WithChannels, runs one operation on it, and reads the outcome
// back as channels through ReadChannel or as moved records through Marks. Operations that adjust
// what was asked hand back notes, which the tests turn into text to pin both the wording and the
// channel number. A series takes two steps: PlanSeries works out the channels without an image,
// then StoreSeries writes a plan. Places are indexes from 0, while notes number channels from 1.
const DisplayLocale kEnglish{Language::English, '.'};

// The limits are whole megahertz, 400 to 480, and several tests below lean on the top one: 483 MHz
// is brought down to 480.
BandState Band400To480() {
    BandState band;
    band.setLimits(400, 480);
    return band;
}

// Frequencies count in units of 10 Hz, so 44600000 is 446.00000 MHz. A tx of nullopt makes a
// channel that only receives; the fields not passed here keep what NewChannel gives them.
Channel Ch(std::uint32_t rx, std::optional<std::uint32_t> tx, Tone rxTone = Tone::none(),
           Tone txTone = Tone::none()) {
    Channel c = NewChannel(rx);
    c.tx = tx;
    c.rxTone = rxTone;
    c.txTone = txTone;
    return c;
}

// Channel n gets a used record whose byte 15 (no field of a channel) marks it, and a scan bit of
// its own, so a move shows where each record went.
MemoryImage WithChannels(const std::vector<std::optional<Channel>>& channels) {
    MemoryImage image;
    for (std::size_t n = 0; n < channels.size(); ++n) {
        const int k = static_cast<int>(n);
        StoreChannel(image, k, channels[n]);
        // Written after StoreChannel, so the mark stands whatever that call does to the record.
        // Empty places get one too, which lets a test follow an empty record as it moves.
        image.at(k, 15) = static_cast<std::uint8_t>(0xA0 + n);
        // Replaces the scan setting the channel came with: indexes 0, 3, 6 and so on are in scan,
        // the others are not.
        SetScanBit(image, k, n % 3 == 0);
    }
    return image;
}

// Gives, for each place, the index its record had when WithChannels built the image: a byte of
// 0xA2 means the record came from index 2. One byte leaves room for 96 marks, 0xA0 to 0xFF, so
// larger images would repeat them.
std::vector<int> Marks(const MemoryImage& image, int count) {
    std::vector<int> marks;
    for (int n = 0; n < count; ++n) marks.push_back(image.at(n, 15) - 0xA0);
    return marks;
}

TEST(SetForChannels, EachFieldOnUsedChannelsOnly) {
    // One channel that transmits, one empty, one that only receives: TxAsRx must give the last a
    // transmit frequency and NoTx must take it from the first.
    const MemoryImage start =
        WithChannels({Ch(44600000, 44600000), std::nullopt, Ch(44700000, std::nullopt)});
    const int all[] = {0, 1, 2};
    using F = ChannelFieldChoice::Field;
    // The second member of a choice is the value for fields that pick from a list: 0 is low power
    // or out of scan, 1 is carrier lock or narrow. A tone travels in the third member, and TxAsRx
    // and NoTx need no value.
    const struct {
        ChannelFieldChoice choice;
        std::function<bool(const Channel&)> holds;
    } cases[] = {
        {{F::Power, 0}, [](const Channel& c) { return c.power == Power::Low; }},
        {{F::BusyLock, 1}, [](const Channel& c) { return c.busyLock == BusyLockout::Carrier; }},
        {{F::Bandwidth, 1}, [](const Channel& c) { return c.bandwidth == Bandwidth::Narrow; }},
        {{F::ScanAdd, 0}, [](const Channel& c) { return !c.scan; }},
        {{F::RxTone, 0, Tone::ctcss(885)},
         [](const Channel& c) { return c.rxTone == Tone::ctcss(885); }},
        {{F::TxAsRx}, [](const Channel& c) { return c.tx == c.rx; }},
        {{F::NoTx}, [](const Channel& c) { return !c.tx; }},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy, or NoTx would be tested on what TxAsRx had left
        // behind.
        MemoryImage image = start;
        const auto notes = SetForChannels(image, all, c.choice, Band400To480(), '.');
        EXPECT_TRUE(notes.empty());
        EXPECT_TRUE(c.holds(*ReadChannel(image, 0)));
        EXPECT_TRUE(c.holds(*ReadChannel(image, 2)));
        // Compares bytes because an empty channel reads as nullopt whether or not something was
        // written into its record.
        EXPECT_TRUE(std::equal(image.row(1).begin(), image.row(1).end(),
                               start.row(1).begin()));  // empty: left alone
        // Byte 15 belongs to no field, so this fails if the record is rebuilt from the channel
        // instead of changed in place.
        EXPECT_EQ(image.at(0, 15), start.at(0, 15));
    }
}

TEST(SetForChannels, TxOffsetGoesThroughTheTypingRulesAndIsNoted) {
    // The three receive frequencies plus 5 MHz give 451, 483 and 406 MHz: the middle one leaves
    // the band, the others fit. The middle channel has no transmit frequency before the call,
    // which shows that the offset counts from the receive frequency.
    MemoryImage image = WithChannels({Ch(44600000, 44600000), Ch(47800000, std::nullopt),
                                      Ch(40100000, 40100000, Tone::none(), Tone::ctcss(670))});
    const int all[] = {0, 1, 2};
    const auto offset = ParseOffsetMHz("+5");
    // The test stops here on a failed parse, because the offset is dereferenced in the next call.
    // 5 MHz is 500000 units of 10 Hz.
    ASSERT_EQ(offset, 500000);
    const auto notes = SetForChannels(
        image, all, {ChannelFieldChoice::Field::TxOffset, 0, {}, *offset}, Band400To480(), '.');
    EXPECT_EQ(ReadChannel(image, 0)->tx, 45100000u);
    EXPECT_EQ(ReadChannel(image, 1)->tx, 48000000u);             // 483 MHz is past the band
    EXPECT_EQ(ReadChannel(image, 2)->txTone, Tone::ctcss(670));  // a channel keeps its Tx tone
    // The two channels that took the offset unchanged leave no note.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(ChannelEditNoteText(notes[0], Language::English),
              "channel 2: Tx Frequency 483.00000 MHz is outside the band, set to 480.00000 MHz");

    // Off the raster: 446.00000 + 0.00123 MHz snaps down.
    const auto notes2 =
        SetForChannels(image, std::span(all, 1), {ChannelFieldChoice::Field::TxOffset, 0, {}, 123},
                       Band400To480(), ',');
    // Tx stood at 451.00000 MHz after the first call, so ending at 446.00000 shows again that the
    // offset is added to Rx and not to the old Tx.
    EXPECT_EQ(ReadChannel(image, 0)->tx, 44600000u);
    ASSERT_EQ(notes2.size(), 1u);
    // The decimal comma comes from the separator given to SetForChannels, the language from this
    // call; the two are chosen independently.
    EXPECT_EQ(ChannelEditNoteText(notes2[0], Language::Chinese),
              "信道 1：发射频率 446,00123 MHz 已调整到信道步进上的 446,00000 MHz");

    // Comma and point both work as the decimal mark whatever the display uses. Unreadable or empty
    // text gives nullopt and not an offset of 0, which would be a valid request.
    EXPECT_EQ(ParseOffsetMHz("-0,6"), -60000);
    EXPECT_EQ(ParseOffsetMHz("abc"), std::nullopt);
    EXPECT_EQ(ParseOffsetMHz(""), std::nullopt);
}

TEST(SetForChannels, TxToneSkipsChannelsThatOnlyReceive) {
    MemoryImage image = WithChannels({Ch(44600000, std::nullopt), Ch(44700000, 44700000)});
    const int all[] = {0, 1};
    // The code 023 is an octal literal, so its digits are those a user sees in D023.
    const auto notes = SetForChannels(
        image, all, {ChannelFieldChoice::Field::TxTone, 0, Tone::dcs(023, Tone::Polarity::Normal)},
        Band400To480(), '.');
    EXPECT_EQ(ReadChannel(image, 1)->txTone, Tone::dcs(023, Tone::Polarity::Normal));
    EXPECT_EQ(ReadChannel(image, 0)->txTone, Tone::none());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, ChannelEditNote::Kind::OnlyReceives);
    // The note says 1 for the channel at index 0.
    EXPECT_EQ(notes[0].channel, 1);
}

// A channel already holding the value is not written, so odd bytes beside its fields stay.
TEST(SetForChannels, AChannelThatHoldsTheValueKeepsItsRecord) {
    MemoryImage image = WithChannels({Ch(44600000, 44600000)});
    image.at(0, 12) = 0xE7;  // bits beside the busy lock
    image.at(0, 4) = 0x0A;   // a transmit field that is no packed BCD (reads as 446.0010)
    // Copied after the odd bytes are planted, so the comparison at the end covers them.
    const MemoryImage start = image;
    const int one[] = {0};
    // Value 1 is high power, which the new channel has already. Storing the channel afresh could
    // replace the transmit bytes with clean digits for 446.0010, so the call has to compare before
    // it writes.
    SetForChannels(image, one, {ChannelFieldChoice::Field::Power, 1}, Band400To480(), '.');
    EXPECT_EQ(image, start);
}

TEST(EnterToneNoted, AdjustedAndNoToneTextsAreNotedOnce) {
    // One list serves all four calls, so the check at the end also proves that the calls append
    // and keep their order.
    std::vector<ChannelEditNote> notes;
    // Tones count in tenths of a hertz: 670 is 67.0. Typing 67 for 67.0 is no adjustment and
    // leaves no note.
    EXPECT_EQ(EnterToneNoted("67", ChannelEditNote::Subject::RxTone, kEnglish, notes),
              Tone::ctcss(670));
    EXPECT_TRUE(notes.empty());
    // 300 lies above the tone it is given, 254.1, and the change is noted with the text as typed.
    EXPECT_EQ(EnterToneNoted("300", ChannelEditNote::Subject::RxTone, kEnglish, notes),
              Tone::ctcss(2541));
    EXPECT_EQ(EnterToneNoted("Mid", ChannelEditNote::Subject::TxTone, kEnglish, notes),
              Tone::none());
    // Nullopt means the text was refused, unlike Tone::none(), which is a valid result. A refusal
    // adds no note, so the caller has to report it; the list below holds two lines for four calls.
    EXPECT_EQ(EnterToneNoted("6x", ChannelEditNote::Subject::TxTone, kEnglish, notes),
              std::nullopt);
    const auto lines = ChannelEditNoteTexts(notes, Language::English);
    EXPECT_EQ(lines, (std::vector<std::string>{"Rx tone 300 becomes the tone 254.1",
                                               "Tx tone \"Mid\" names no tone: set to no tone"}));
}

// Steps, offsets and start frequencies are read exactly, never rounded without a word.
TEST(ParseScaledNumber, WholeUnitsOrNothing) {
    // The number of decimals fixes the unit. Two decimals of a kHz step and five of a MHz
    // frequency both come to 10 Hz: 12.5 gives 1250 and 446.00625 gives 44600625. Extra digits
    // pass when they are zeros, as in 12.500, and are refused otherwise.
    const struct {
        const char* text;
        int decimals;
        std::optional<std::int64_t> units;
    } cases[] = {
        {"12.5", 2, 1250},          {"6,25", 2, 625},
        {"-25", 2, -2500},          {"+5", 5, 500000},
        {" -0.6 ", 5, -60000},      {"446.00625", 5, 44600625},
        {"12.500", 2, 1250},        {"12.505", 2, std::nullopt},  // finer than 10 Hz
        {"1.2.3", 2, std::nullopt}, {"", 2, std::nullopt},
        {"-", 2, std::nullopt},     {".", 2, std::nullopt},
        {"5x", 2, std::nullopt},    {".5", 2, 50},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseScaledNumber(c.text, c.decimals), c.units) << c.text;
}

TEST(SortChannels, ByRxThenTxThenTonesWithEmptiesLastAndRecordsWhole) {
    const Tone d23 = Tone::dcs(023, Tone::Polarity::Normal);
    const Tone d23i = Tone::dcs(023, Tone::Polarity::Inverted);
    // The expected order follows the keys one by one: Tx 445 MHz (6), then the 67.0 pair (5, 7),
    // D023 normal before inverted (4, 3), receive only (2), the higher Rx (0) and the empty place
    // (1).
    MemoryImage image = WithChannels({
        Ch(44700000, 44700000),                    // 0
        std::nullopt,                              // 1
        Ch(44600000, std::nullopt),                // 2: receive only, after 3 and 4
        Ch(44600000, 44600000, d23i),              // 3
        Ch(44600000, 44600000, d23),               // 4
        Ch(44600000, 44600000, Tone::ctcss(670)),  // 5: CTCSS before DCS
        Ch(44600000, 44500000),                    // 6: lower Tx first
        Ch(44600000, 44600000, Tone::ctcss(670)),  // 7: equal to 5, stays after it
    });
    const MemoryImage start = image;
    const int all[] = {0, 1, 2, 3, 4, 5, 6, 7};
    SortChannels(image, all);
    EXPECT_EQ(Marks(image, 8), (std::vector<int>{6, 5, 7, 4, 3, 2, 0, 1}));
    for (int n = 0; n < 8; ++n) {
        // The mark tells where the record came from, so the whole record can be compared with its
        // source.
        const int from = image.at(n, 15) - 0xA0;
        EXPECT_TRUE(std::equal(image.row(n).begin(), image.row(n).end(), start.row(from).begin()))
            << n;
        // The scan bit is kept outside the record, so the row comparison would miss a sort that
        // left it behind.
        EXPECT_EQ(ScanBit(image, n), ScanBit(start, from)) << n;
    }
    // Sorted stays sorted.
    const MemoryImage sorted = image;
    // The equal records 5 and 7 must not trade places on a second run.
    SortChannels(image, all);
    EXPECT_EQ(image, sorted);
}

TEST(SortChannels, OnlyTheChosenPlacesTakePart) {
    MemoryImage image =
        WithChannels({Ch(44900000, 44900000), Ch(44800000, 44800000), Ch(44700000, 44700000),
                      std::nullopt, Ch(44500000, 44500000)});
    // The chosen places are filled in ascending order, however they are listed. Records 4, 2, 0
    // and the empty 3 go to places 0, 2, 3 and 4, which gives 4, 1, 2, 0, 3.
    const int chosen[] = {4, 0, 3, 2};  // any order; channel 2 (index 1) stays where it is
    SortChannels(image, chosen);
    EXPECT_EQ(Marks(image, 5), (std::vector<int>{4, 1, 2, 0, 3}));
}

TEST(CloseGaps, UsedChannelsMoveUpInOrder) {
    // In the first case 1, 4 and 5 are used and move to the front, and the empties 0, 2 and 3
    // follow in their old order. In the last, places 1 to 3 take part, so 2 moves to place 1 and
    // the gap does not reach past place 3.
    const struct {
        std::vector<bool> used;
        std::vector<int> places;
        std::vector<int> after;
    } cases[] = {
        {{false, true, false, false, true, true}, {0, 1, 2, 3, 4, 5}, {1, 4, 5, 0, 2, 3}},
        {{true, true, true}, {0, 1, 2}, {0, 1, 2}},
        {{false, false}, {0, 1}, {0, 1}},
        {{true, false, true, false, true}, {1, 2, 3}, {0, 2, 1, 3, 4}},  // only the chosen
    };
    for (const auto& c : cases) {
        std::vector<std::optional<Channel>> channels;
        for (std::size_t n = 0; n < c.used.size(); ++n)
            if (c.used[n])
                channels.push_back(
                    Ch(44000000 + 100000 * static_cast<std::uint32_t>(n), std::nullopt));
            else
                channels.push_back(std::nullopt);
        MemoryImage image = WithChannels(channels);
        CloseGaps(image, c.places);
        EXPECT_EQ(Marks(image, static_cast<int>(c.used.size())), c.after);
    }
}

TEST(PlanSeries, StepsThroughTheTypingRules) {
    // The start is in MHz, the step in kHz, then come the count and the Rx and Tx tones as typed.
    // A step of 12.5 is 1250 units, so 44600625 is followed by 44601875.
    SeriesRequest request{"446.00625", "12.5", 4, "67", "D99", Power::Low, Bandwidth::Narrow};
    const SeriesPlan plan = PlanSeries(request, 10, 128, Band400To480(), kEnglish);
    ASSERT_TRUE(plan.ok());
    ASSERT_EQ(plan.channels.size(), 4u);
    const std::uint32_t expected[] = {44600625, 44601875, 44603125, 44604375};
    for (std::size_t k = 0; k < 4; ++k) {
        const Channel& c = plan.channels[k];
        EXPECT_EQ(c.rx, expected[k]);
        // A series transmits where it receives; the request has no field for a separate transmit
        // frequency.
        EXPECT_EQ(c.tx, c.rx);
        EXPECT_EQ(c.rxTone, Tone::ctcss(670));
        EXPECT_EQ(c.txTone, Tone::dcs(077, Tone::Polarity::Normal));
        EXPECT_EQ(c.power, Power::Low);
        EXPECT_EQ(c.bandwidth, Bandwidth::Narrow);
        EXPECT_EQ(c.busyLock, BusyLockout::Off);
        EXPECT_TRUE(c.scan);
    }
    // One note for four channels: the tone text is reported for the series, not again for each
    // channel that takes it.
    ASSERT_EQ(plan.notes.size(), 1u);  // no second digit above 7
    EXPECT_EQ(ChannelEditNoteText(plan.notes[0], Language::English),
              "Tx tone D99 becomes the tone D077N");

    MemoryImage image;
    // The plan is stored from the index it was checked for. Four channels from index 10 end at 13,
    // so 14 must still be empty.
    StoreSeries(image, 10, plan);
    EXPECT_EQ(ReadChannel(image, 13)->rx, 44604375u);
    EXPECT_FALSE(ReadChannel(image, 14));
}

TEST(PlanSeries, ValuesLeavingTheBandOrRasterAreNotedPerChannel) {
    // A negative step counts down: 479.990, 479.985, 479.980. The comma in the start is read like
    // a point.
    SeriesRequest request{"479,99", "-5", 3, "", "", Power::High, Bandwidth::Wide};
    const SeriesPlan down = PlanSeries(request, 0, 128, Band400To480(), {Language::English, ','});
    ASSERT_TRUE(down.ok());
    EXPECT_EQ(down.channels[0].rx, 47999000u);
    EXPECT_TRUE(down.notes.empty());

    request = {"479.995", "5", 3, "", "", Power::High, Bandwidth::Wide};
    const SeriesPlan up = PlanSeries(request, 0, 128, Band400To480(), kEnglish);
    ASSERT_TRUE(up.ok());
    // 479.995 is on the raster; 480.000 too (the band's top, whole MHz); 480.005 is past it.
    EXPECT_EQ(up.channels[2].rx, 48000000u);
    // Channels 2 and 3 both end on 480.00000, but the second of them alone was moved there, so it
    // alone is noted.
    ASSERT_EQ(up.notes.size(), 1u);
    EXPECT_EQ(ChannelEditNoteText(up.notes[0], Language::English),
              "channel 3: Rx Frequency 480.00500 MHz is outside the band, set to 480.00000 MHz");

    request = {"446.001", "1", 2, "", "", Power::High, Bandwidth::Wide};
    const SeriesPlan raster = PlanSeries(request, 0, 128, Band400To480(), kEnglish);
    ASSERT_EQ(raster.notes.size(), 2u);
    EXPECT_EQ(raster.notes[0].kind, ChannelEditNote::Kind::PutOnRaster);
    // 446.001 and 446.002 both snap to 446.00000. The note keeps the value as formatted text.
    EXPECT_EQ(raster.notes[1].set, "446.00000");
}

TEST(PlanSeries, RefusesWhatCannotBeFilled) {
    using S = SeriesPlan::Status;
    const struct {
        SeriesRequest request;
        int first;
        int count;
        S status;
        // Set when the series is too long: the places left from the first index to the end of the
        // table, so 128 - 120 = 8 and 16 - 15 = 1. It is 0 for the other outcomes, a ready plan
        // included.
        int fits;
    } cases[] = {
        {{"446", "12.5", 10, "", ""}, 120, 128, S::DoesNotFit, 8},
        {{"446", "12.5", 8, "", ""}, 120, 128, S::Ready, 0},
        {{"446", "12.5", 2, "", ""}, 15, 16, S::DoesNotFit, 1},
        {{"446", "12.5", 0, "", ""}, 0, 128, S::NoChannels, 0},
        {{"", "12.5", 1, "", ""}, 0, 128, S::StartUnreadable, 0},
        {{"446", "x", 1, "", ""}, 0, 128, S::StepUnreadable, 0},
        {{"446", "12.505", 1, "", ""}, 0, 128, S::StepUnreadable, 0},
        {{"446.000001", "12.5", 1, "", ""}, 0, 128, S::StartUnreadable, 0},
        {{"446", "12.5", 1, "6x", ""}, 0, 128, S::ToneUnreadable, 0},
    };
    for (const auto& c : cases) {
        const SeriesPlan plan = PlanSeries(c.request, c.first, c.count, Band400To480(), kEnglish);
        EXPECT_EQ(plan.status, c.status) << c.request.count << " from " << c.first;
        EXPECT_EQ(plan.fits, c.fits);
        if (!plan.ok()) {
            // A refused plan never carries part of a series, whatever the reason.
            EXPECT_TRUE(plan.channels.empty());
        }
    }
}

TEST(FindChannel, MatchesAnyPartOfRxOrTxAndWrapsAround) {
    // The empty place must be stepped over, and the third channel transmits on another frequency
    // than it receives, so that a match on Tx alone can be told apart.
    const MemoryImage image = WithChannels(
        {Ch(44600625, 44600625), std::nullopt, Ch(14652000, 14602000), Ch(44610000, std::nullopt)});
    const struct {
        const char* query;
        // The search starts at the next place and comes to this one last; -1 starts at the top of
        // the table.
        int after;
        std::optional<int> found;
    } cases[] = {
        {"446", -1, 0},
        {"446", 0, 3},
        {"446", 3, 0},  // wraps
        {"0625", -1, 0},
        {"446,1", -1, 3},
        {"146.02", -1, 2},  // Tx matches
        {"146.52", 2, 2},   // the only match is the channel it starts from
        {"447", -1, std::nullopt},
        {"", -1, std::nullopt},
        {".", -1, std::nullopt},
        {" 446.1 ", 0, 3},
    };
    // A query matches anywhere in the written frequency, so 0625 finds 446.00625. Blanks around it
    // are ignored, and one without a digit finds nothing, although a lone point occurs in each
    // frequency.
    for (const auto& c : cases)
        EXPECT_EQ(FindChannel(image, 4, c.query, c.after), c.found) << c.query << " " << c.after;
    // Channels past the table's count are not searched.
    EXPECT_EQ(FindChannel(image, 2, "446.1", -1), std::nullopt);
}

}  // namespace
}  // namespace velquor
