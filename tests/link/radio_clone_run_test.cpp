// SPDX-License-Identifier: GPL-3.0-or-later
// The clone run against the virtual radio, unpaced: whole reads and writes byte for byte, and
// every fault the radio can inject, with what the user is told and what the image (the program's
// and the radio's) holds afterwards.

#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "tests/link/radio_link_fixture.h"

namespace velquor::testing {
namespace {

// Whole runs ------------------------------------------------------------------------------------

TEST_F(RadioLink, ReadTakesRows0To131ByteForByte) {
    const MemoryImage memory = PatternImage(kBand136To174);
    Radio radio(dir, {}, &memory);
    request.direction = CloneDirection::Read;
    const Result r = Clone(request, radio.pty(), prompts);

    EXPECT_EQ(r.outcome, CloneOutcome::Completed);
    EXPECT_TRUE(r.imageRead);
    EXPECT_EQ(r.resends, 0);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Reading completed!"});
    EXPECT_TRUE(RowsEqual(r.image, memory, 0, 131));
    EXPECT_TRUE(RowsEqual(r.image, before, 132, 511));
    EXPECT_EQ(r.band.ConfirmedBandIndex, 1);
    EXPECT_EQ(radio.stopAndLoad(), memory);  // a read changes nothing in the radio
    EXPECT_EQ(radio.counter("reads"), 33);
    EXPECT_EQ(radio.counter("ends"), 1);
}

TEST_F(RadioLink, WriteSendsRows0To129ByteForByte) {
    const MemoryImage radioMemory = PatternImage({0x40, 0x00, 0x48, 0x00});
    Radio radio(dir, {}, &radioMemory);
    for (int r = 0; r <= 129; ++r)
        for (int c = 0; c < 16; ++c)
            request.image.at(r, c) = static_cast<std::uint8_t>(r ^ (c * 17));
    request.direction = CloneDirection::Write;
    const Result r = Clone(request, radio.pty(), prompts);

    EXPECT_EQ(r.outcome, CloneOutcome::Completed);
    EXPECT_FALSE(r.imageRead);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Writing completed!"});
    const MemoryImage after = radio.stopAndLoad();
    EXPECT_TRUE(RowsEqual(after, r.image, 0, 129));  // the scan list too
    EXPECT_TRUE(RowsEqual(after, radioMemory, 130, 511));
    EXPECT_EQ(radio.counter("writes"), 130);
    EXPECT_EQ(radio.counter("ends"), 1);
}

// Faults the run gets over ----------------------------------------------------------------------

struct Survivable {
    const char* name;
    int direction;
    QStringList faults;
    int resends;  // automatic resends the fault costs
    friend void PrintTo(const Survivable& c, std::ostream* os) { *os << c.name; }
};

class SurvivableFault : public RadioLink, public ::testing::WithParamInterface<Survivable> {};

TEST_P(SurvivableFault, TheRunCompletesByteForByte) {
    const auto& c = GetParam();
    const MemoryImage memory = PatternImage({0x40, 0x00, 0x48, 0x00});
    Radio radio(dir, c.faults, &memory);
    if (c.direction == 1)
        for (int r = 0; r <= 129; ++r) request.image.at(r, 3) = static_cast<std::uint8_t>(r);
    request.direction = c.direction == 1 ? CloneDirection::Write : CloneDirection::Read;
    const Result r = Clone(request, radio.pty(), prompts);

    EXPECT_EQ(r.outcome, CloneOutcome::Completed);
    // At least what the fault costs; a machine that stalls for 300 ms may add one (the unit tests
    // pin the exact counts on fake time).
    EXPECT_GE(r.resends, c.resends);
    EXPECT_EQ(prompts.asked.size(), 1u);  // only the completion
    const MemoryImage after = radio.stopAndLoad();
    if (c.direction == 0)
        EXPECT_TRUE(RowsEqual(r.image, memory, 0, 131));
    else
        EXPECT_TRUE(RowsEqual(after, r.image, 0, 129));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SurvivableFault,
    ::testing::Values(Survivable{"ReadSilentRequest", 0, {"--silent", "10"}, 1},
                      Survivable{"ReadJunkForABlock", 0, {"--junk", "12"}, 1},
                      Survivable{"ReadAckWithAnExtraByte", 0, {"--reply", "3:0606"}, 1},
                      // The halves of a block come 100 ms apart: within the reply timer.
                      Survivable{"ReadSplitBlock", 0, {"--split", "4:100"}, 0},
                      Survivable{"WriteSilentWFrame", 1, {"--silent", "50"}, 1},
                      Survivable{"WriteJunkForAnAck", 1, {"--junk", "70"}, 1},
                      Survivable{"WriteSplitIdentify", 1, {"--split", "2:50"}, 0},
                      Survivable{"WriteSevenSilences", 1, {"--silent", "20:7"}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioLink, StrayAnswersToTheProgrammingCommandAreLetPass) {
    const MemoryImage memory = PatternImage(kBand136To174);
    Radio radio(dir, {"--stray", "5", "--stray-gap", "20"}, &memory);
    const Result r = Clone(request, radio.pty(), prompts);
    EXPECT_EQ(r.outcome, CloneOutcome::Completed);
    EXPECT_GE(r.strays, 1);  // stray bytes that come close together count as one answer
    EXPECT_LE(r.strays, 5);
    EXPECT_TRUE(RowsEqual(r.image, memory, 0, 131));
}

// Faults that need the user -----------------------------------------------------------------------

TEST_F(RadioLink, EightMissingAnswersAskAndCancelLeavesTheImageAlone) {
    Radio radio(dir, {"--silent", "20:8"});
    const Result r = Clone(request, radio.pty(), prompts);  // Cancel
    EXPECT_EQ(r.outcome, CloneOutcome::ConnectionCancelled);
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{"Check Connection. Retry or Cancel?",
                                        "The radio did not answer. Nothing was read."}));
    EXPECT_EQ(r.image, before);
    EXPECT_EQ(radio.counter("ends"), 1);  // the radio was told to leave programming mode
}

TEST_F(RadioLink, RetryAfterEightMissingAnswersStartsOverAndCompletes) {
    const MemoryImage memory = PatternImage(kBand136To174);
    Radio radio(dir, {"--silent", "20:8"}, &memory);
    prompts.answers = {Answer::Retry};
    const Result r = Clone(request, radio.pty(), prompts);
    EXPECT_EQ(r.outcome, CloneOutcome::Completed);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"Check Connection. Retry or Cancel?",
                                                         "Reading completed!"}));
    EXPECT_TRUE(RowsEqual(r.image, memory, 0, 131));
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST_F(RadioLink, ARadioThatHangsUpEndsWithTheConnectionQuestionAndNoBusyLoop) {
    Radio radio(dir, {"--hang-up-at", "30"});
    double cpuWhileAsking = -1;
    prompts.whileOpen = [&](const Message& m) {
        if (m.buttons != Buttons::RetryCancel) return;
        // The user takes a moment over the box while the event loop turns, as under a modal box.
        const double start = CpuSeconds();
        QEventLoop wait;
        QTimer::singleShot(500, &wait, &QEventLoop::quit);
        wait.exec();
        cpuWhileAsking = CpuSeconds() - start;
    };
    const Result r = Clone(request, radio.pty(), prompts);  // Cancel
    EXPECT_EQ(r.outcome, CloneOutcome::ConnectionCancelled);
    ASSERT_EQ(prompts.texts().size(), 2u);  // the question, then why the run failed
    EXPECT_EQ(prompts.texts()[0], "Check Connection. Retry or Cancel?");
    EXPECT_GE(cpuWhileAsking, 0);
    EXPECT_LT(cpuWhileAsking, 0.25);  // a dead line that kept signalling would burn the whole 0.5 s
    EXPECT_EQ(r.image, before);
}

TEST_F(RadioLink, APortThatIsGoneIsReportedWithItsPath) {
    // The port is named by a link of this radio's own, which goes with it: the terminal's own
    // number may already belong to another test's radio the moment this one has exited.
    const QString link = dir.filePath("gone-radio");
    Radio radio(dir, {"--link", link});
    radio.counter("frames");  // the radio has exited and taken its link with it
    ASSERT_FALSE(QFileInfo::exists(link));
    const Result gone = Clone(request, link, prompts);
    EXPECT_FALSE(gone.started);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, "Error");
    EXPECT_NE(prompts.asked[0].text.find(link.toStdString()), std::string::npos);
}

TEST_F(RadioLink, RetryAfterAHangUpInTheMiddleReportsTheLostPort) {
    Radio radio(dir, {"--hang-up-at", "12"});
    prompts.answers = {Answer::Retry};
    const Result r = Clone(request, radio.pty(), prompts);
    EXPECT_EQ(r.outcome, CloneOutcome::PortFailed);
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0].text, "Check Connection. Retry or Cancel?");
    EXPECT_EQ(prompts.asked[1].title, "Error");  // the platform's text for the vanished device
    EXPECT_EQ(r.image, before);
}

TEST_F(RadioLink, AWriteToARadioOfAnotherBandIsRefused) {
    const MemoryImage memory = PatternImage(kBand136To174);
    Radio radio(dir, {}, &memory);
    request.direction = CloneDirection::Write;  // our band: 400 to 480
    prompts.answers = {Answer::Ok};
    const Result r = Clone(request, radio.pty(), prompts);
    EXPECT_EQ(r.outcome, CloneOutcome::ModelMismatch);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Model type is wrong."});
    EXPECT_EQ(radio.stopAndLoad(), memory);
    EXPECT_EQ(radio.counter("writes"), 0);
    EXPECT_EQ(radio.counter("ends"), 0);
}

TEST_F(RadioLink, AWriteToARadioWithOneLimitInCommonGoesAhead) {
    Radio radio(dir, {"--band", "400-520"});
    request.direction = CloneDirection::Write;
    const Result r = Clone(request, radio.pty(), prompts);
    EXPECT_EQ(r.outcome, CloneOutcome::Completed);
    EXPECT_EQ(radio.counter("writes"), 130);
}

TEST_F(RadioLink, APortInUseIsReported) {
    Radio radio(dir, {});
    SerialLinkPort holder(radio.pty());
    ASSERT_TRUE(holder.open().ok);
    const Result r = Clone(request, radio.pty(), prompts);
    EXPECT_FALSE(r.started);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].title, "Error");
    EXPECT_NE(prompts.asked[0].text.find("Another program"), std::string::npos)
        << prompts.asked[0].text;
}

}  // namespace
}  // namespace velquor::testing
