// SPDX-License-Identifier: GPL-3.0-or-later
// The channel plans that come with the program, against the public band plans written out here by
// hand, and the placing of a plan into a table: where it lands, what it leaves alone, what it
// refuses.

#include "image/channel_plan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "image/channel_csv.h"
#include "image/channel_value.h"

namespace velquor {
namespace {

// One channel of a public plan: receive MHz, transmit MHz (0 for receive only), narrow or wide.
struct PlanChannel {
    double rx;
    double tx;
    Bandwidth bandwidth;
};
constexpr auto N = Bandwidth::Narrow;
constexpr auto W = Bandwidth::Wide;

// Each plan as its band plan publishes it, channel by channel.
const std::map<std::string, std::vector<PlanChannel>>& PublicPlans() {
    static const std::map<std::string, std::vector<PlanChannel>> plans{
        {"PMR446",
         {{446.00625, 446.00625, N},
          {446.01875, 446.01875, N},
          {446.03125, 446.03125, N},
          {446.04375, 446.04375, N},
          {446.05625, 446.05625, N},
          {446.06875, 446.06875, N},
          {446.08125, 446.08125, N},
          {446.09375, 446.09375, N},
          {446.10625, 446.10625, N},
          {446.11875, 446.11875, N},
          {446.13125, 446.13125, N},
          {446.14375, 446.14375, N},
          {446.15625, 446.15625, N},
          {446.16875, 446.16875, N},
          {446.18125, 446.18125, N},
          {446.19375, 446.19375, N}}},
        {"FRS", {{462.5625, 462.5625, N}, {462.5875, 462.5875, N}, {462.6125, 462.6125, N},
                 {462.6375, 462.6375, N}, {462.6625, 462.6625, N}, {462.6875, 462.6875, N},
                 {462.7125, 462.7125, N}, {467.5625, 467.5625, N}, {467.5875, 467.5875, N},
                 {467.6125, 467.6125, N}, {467.6375, 467.6375, N}, {467.6625, 467.6625, N},
                 {467.6875, 467.6875, N}, {467.7125, 467.7125, N}, {462.5500, 462.5500, N},
                 {462.5750, 462.5750, N}, {462.6000, 462.6000, N}, {462.6250, 462.6250, N},
                 {462.6500, 462.6500, N}, {462.6750, 462.6750, N}, {462.7000, 462.7000, N},
                 {462.7250, 462.7250, N}}},
        {"MURS",
         {{151.820, 151.820, N},
          {151.880, 151.880, N},
          {151.940, 151.940, N},
          {154.570, 154.570, W},
          {154.600, 154.600, W}}},
        {"NOAA weather",
         {{162.400, 0, W},
          {162.425, 0, W},
          {162.450, 0, W},
          {162.475, 0, W},
          {162.500, 0, W},
          {162.525, 0, W},
          {162.550, 0, W}}},
        {"LPD433", [] {
             // 69 channels from 433.075 MHz, 25 kHz apart: 433.075, 433.100, ... 434.775.
             std::vector<PlanChannel> lpd;
             for (int i = 0; i < 69; ++i) {
                 const double f = (433075 + 25 * i) / 1000.0;
                 lpd.push_back({f, f, N});
             }
             EXPECT_EQ(lpd.back().rx, 434.775);
             return lpd;
         }()}};
    return plans;
}

std::uint32_t Units(double mhz) {
    return static_cast<std::uint32_t>(mhz * 1e5 + 0.5);  // 10 Hz units
}

std::string PlanText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

BandState Band(int index) {
    BandState band;
    band.setLimits(BandTable[index].low, BandTable[index].high);
    return band;
}
const std::filesystem::path kPlans = VELQUOR_PLANS_SOURCE;

TEST(ChannelPlans, EveryFileIsAPublicPlanReadWithoutAWord) {
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(kPlans)) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const auto expected = PublicPlans().find(name);
        ASSERT_NE(expected, PublicPlans().end()) << "a plan file without its table";
        seen.insert(name);
        const std::string text = PlanText(entry.path());
        const ChannelPlanInfo info = ReadChannelPlanInfo(text);
        ASSERT_TRUE(info.readable());
        const int bandIndex = info.low > 400 ? 0 : 1;
        const ChannelCsvImport imported =
            ImportChannelsCsv(text, MemoryImage{}, Band(bandIndex), /*merge=*/true);
        ASSERT_TRUE(imported.image);
        const auto& channels = expected->second;
        // The names label the channels for whoever reads the file. An import says once that the
        // radio keeps none; placing the plan says nothing.
        ASSERT_EQ(imported.adjustments.size(), 1u);
        EXPECT_EQ(ChannelCsvMessageText(imported.adjustments.front(), Language::English),
                  "Name: the radio keeps no channel names; " + std::to_string(channels.size()) +
                      " rows ignored");
        const ChannelPlanPlacement placed =
            PlaceChannelPlan(text, MemoryImage{}, Band(bandIndex), 0, 128);
        ASSERT_TRUE(placed.image);
        EXPECT_TRUE(placed.adjustments.empty())
            << ChannelCsvMessageText(placed.adjustments.front(), Language::English);
        EXPECT_EQ(info.channels, static_cast<int>(channels.size()));
        for (int n = 0; n < 128; ++n) {
            const auto channel = ReadChannel(*imported.image, n);
            if (n >= static_cast<int>(channels.size())) {
                EXPECT_FALSE(channel) << "channel " << n + 1;
                continue;
            }
            ASSERT_TRUE(channel) << "channel " << n + 1;
            const PlanChannel& want = channels[n];
            EXPECT_EQ(channel->rx, Units(want.rx)) << "channel " << n + 1;
            if (want.tx == 0)
                EXPECT_FALSE(channel->tx) << "channel " << n + 1;
            else
                EXPECT_EQ(channel->tx, Units(want.tx)) << "channel " << n + 1;
            EXPECT_EQ(channel->bandwidth, want.bandwidth) << "channel " << n + 1;
            EXPECT_EQ(channel->power, Power::Low) << "channel " << n + 1;
            EXPECT_EQ(channel->rxTone.kind, Tone::Kind::None);
            EXPECT_EQ(channel->busyLock, BusyLockout::Off);
            EXPECT_TRUE(channel->scan);
        }
    }
    EXPECT_EQ(seen.size(), PublicPlans().size()) << "a plan of the table has no file";
}

TEST(ChannelPlans, NeedTheBandThatHoldsThem) {
    const struct {
        const char* plan;
        const char* band;
        bool in400, in136;
    } cases[] = {
        {"PMR446", "400-480MHz", true, false},       {"FRS", "400-480MHz", true, false},
        {"LPD433", "400-480MHz", true, false},       {"MURS", "136-174MHz", false, true},
        {"NOAA weather", "136-174MHz", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plan);
        const ChannelPlanInfo info =
            ReadChannelPlanInfo(PlanText(kPlans / (std::string(c.plan) + ".csv")));
        EXPECT_EQ(PlanBandText(info), c.band);
        EXPECT_EQ(PlanFitsBand(info, Band(0)), c.in400);
        EXPECT_EQ(PlanFitsBand(info, Band(1)), c.in136);
        EXPECT_EQ(PlanFitsBand(info, Band(3)), c.in400);  // 400-520 holds what 400-480 holds
    }
}

// A plan no band of the table holds is told by the lines of its file that lie outside the band
// holding most of its channels, never by a range no radio has ("145.5-180MHz").
TEST(ChannelPlans, ThatFitNoBandNameTheirLinesOutsideTheNearestBand) {
    std::string many = "Location,Frequency\n1,440.000000\n";
    for (int n = 2; n <= 13; ++n) many += std::to_string(n) + ",300.000000\n";
    const struct {
        const char* what;
        std::string csv;
        const char* english;
        const char* chinese;
    } cases[] = {
        {"one line beyond the band", "Location,Frequency\n1,145.5\n2,146\n3,180\n",
         "fits no band: line 4 outside 136-174MHz", "不适合任何频段：第 4 行超出 136-174MHz"},
        {"a transmit frequency beyond it",
         "Location,Frequency,Duplex,Offset\n1,150,,0\n2,173.9,+,0.6\n3,160,,0\n",
         "fits no band: line 3 outside 136-174MHz", "不适合任何频段：第 3 行超出 136-174MHz"},
        {"no line in any band", "Location,Frequency\n1,350.000000\n2,390.500000\n",
         "fits no band: lines 2, 3 outside every band", "不适合任何频段：第 2、3 行不在任何频段内"},
        {"ten lines and more", many,
         "fits no band: lines 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, … outside 400-480MHz",
         "不适合任何频段：第 3、4、5、6、7、8、9、10、11、12、… 行超出 400-480MHz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChannelPlanInfo info = ReadChannelPlanInfo(c.csv);
        ASSERT_TRUE(info.readable());
        EXPECT_FALSE(info.fitsABand);
        EXPECT_EQ(PlanBandText(info, Language::English), c.english);
        EXPECT_EQ(PlanBandText(info, Language::Chinese), c.chinese);
        for (int b = 0; b < 4; ++b) EXPECT_FALSE(PlanFitsBand(info, Band(b)));
    }
    // Placing one says so beside the band in force, and places nothing.
    const std::string mixed = cases[0].csv;
    const ChannelPlanPlacement refused = PlaceChannelPlan(mixed, MemoryImage{}, Band(0), 0, 128);
    EXPECT_EQ(refused.outcome, ChannelPlanPlacement::Outcome::OutsideBand);
    EXPECT_FALSE(refused.image);
    EXPECT_EQ(PlanRefusalText("Mix\x1b", refused, Band(0), 0, Language::English),
              "The channel plan Mix\\x1B fits no band: line 4 outside 136-174MHz; the band in "
              "force is 400-480MHz.");
}

// A table with every channel used and each scan bit set apart, so that what the plan must leave
// alone can be seen to stay.
MemoryImage FullTable() {
    MemoryImage image;
    for (int n = 0; n < 128; ++n) {
        Channel channel = NewChannel(Units(410.0 + n * 0.1));
        channel.power = Power::High;
        channel.busyLock = BusyLockout::Carrier;
        channel.scan = n % 3 != 0;
        StoreChannel(image, n, channel);
    }
    return image;
}

TEST(ChannelPlans, PlaceFromTheChosenChannelAndLeaveTheRest) {
    const std::string pmr = PlanText(kPlans / "PMR446.csv");
    const MemoryImage table = FullTable();
    const ChannelPlanPlacement placed = PlaceChannelPlan(pmr, table, Band(0), 9, 128);
    ASSERT_EQ(placed.outcome, ChannelPlanPlacement::Outcome::Placed);
    ASSERT_TRUE(placed.image);
    for (int n = 0; n < 128; ++n) {
        const auto channel = ReadChannel(*placed.image, n);
        ASSERT_TRUE(channel);
        if (n < 9 || n >= 25) {
            EXPECT_EQ(*channel, *ReadChannel(table, n)) << "channel " << n + 1;
        } else {
            EXPECT_EQ(channel->rx, Units(446.00625 + (n - 9) * 0.0125)) << "channel " << n + 1;
            EXPECT_EQ(channel->busyLock, BusyLockout::Off);  // the plan's, not the old one's
            EXPECT_TRUE(channel->scan);
        }
    }
    // Rows beyond the channels (settings, tuning) are not the plan's business.
    for (int row = 130; row < MemoryImage::Rows; ++row)
        for (int c = 0; c < 16; ++c) ASSERT_EQ(placed.image->at(row, c), table.at(row, c));

    // The plan right up to the last channel fits; one channel later does not, and says how many
    // would.
    EXPECT_EQ(PlaceChannelPlan(pmr, table, Band(0), 112, 128).outcome,
              ChannelPlanPlacement::Outcome::Placed);
    const ChannelPlanPlacement late = PlaceChannelPlan(pmr, table, Band(0), 113, 128);
    EXPECT_EQ(late.outcome, ChannelPlanPlacement::Outcome::DoesNotFit);
    EXPECT_FALSE(late.image);
    EXPECT_EQ(PlanRefusalText("PMR446", late, Band(0), 113, Language::English),
              "The channel plan PMR446 has 16 channels: from channel 114 only 15 fit before the "
              "last channel.");
    // The 16-channel layout ends at channel 16.
    EXPECT_EQ(PlaceChannelPlan(pmr, table, Band(0), 1, 16).fit, 15);

    const ChannelPlanPlacement murs =
        PlaceChannelPlan(PlanText(kPlans / "MURS.csv"), table, Band(0), 0, 128);
    EXPECT_EQ(murs.outcome, ChannelPlanPlacement::Outcome::OutsideBand);
    EXPECT_FALSE(murs.image);
    EXPECT_EQ(PlanRefusalText("MURS", murs, Band(0), 0, Language::Chinese),
              "信道方案 MURS 需要 136-174MHz 频段，当前频段为 400-480MHz。");
}

TEST(ChannelPlans, AUsersPlanGoesThroughTheImportRules) {
    // Location 3 is left out (it empties the run's third channel), a Power the layout lacks and
    // a frequency off its raster are said at the channels they land on.
    const std::string own =
        "Location,Frequency,Mode,Power\n"
        "1,446.100000,NFM,Medium\n"
        "2,446.103000,FM,Low\n"
        "4,446.200000,FM,High\n";
    const MemoryImage table = FullTable();
    const ChannelPlanPlacement placed = PlaceChannelPlan(own, table, Band(0), 20, 128);
    ASSERT_TRUE(placed.image);
    EXPECT_EQ(placed.info.channels, 4);
    EXPECT_TRUE(ReadChannel(*placed.image, 20));
    EXPECT_FALSE(ReadChannel(*placed.image, 22));
    EXPECT_EQ(ReadChannel(*placed.image, 24), ReadChannel(table, 24));
    ASSERT_EQ(placed.adjustments.size(), 2u);
    EXPECT_EQ(placed.adjustments[0].kind, ChannelCsvMessage::Kind::PowerBecomes);
    EXPECT_EQ(placed.adjustments[0].channel, 21);
    EXPECT_EQ(placed.adjustments[1].kind, ChannelCsvMessage::Kind::PutOnRaster);
    EXPECT_EQ(placed.adjustments[1].channel, 22);

    // A file that is no channel list is refused with the import's reasons.
    const ChannelPlanPlacement broken =
        PlaceChannelPlan("Location,Frequency\n1,abc\n", table, Band(0), 0, 128);
    EXPECT_EQ(broken.outcome, ChannelPlanPlacement::Outcome::Unreadable);
    EXPECT_FALSE(broken.refusals.empty());
    EXPECT_NE(PlanRefusalText("mine", broken, Band(0), 0, Language::English)
                  .find("The channel plan mine cannot be read:\nline 2"),
              std::string::npos);
}

}  // namespace
}  // namespace velquor
