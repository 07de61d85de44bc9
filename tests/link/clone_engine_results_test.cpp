// SPDX-License-Identifier: GPL-3.0-or-later
// The clone engine's result, its questions (Check Connection, the band check of a write, a port
// that does not open), closing the run and losing the line, and its texts.

#include <deque>
#include <optional>
#include <set>
#include <tuple>

#include "tests/link/clone_engine_fixture.h"

namespace velquor::testing {
namespace {

// The result a run ends with ---------------------------------------------------------------

struct ResultCase {
    // Becomes part of the test name through the suite's name function, so googletest needs it
    // unique within the suite and free of spaces and punctuation.
    const char* name;
    CloneDirection direction;
    // Counted from 1 over the frames the host sends, resends and later attempts included. One
    // request that stays unheard through its seven resends therefore takes eight numbers, such as
    // 30 to 37.
    std::set<int> silent;
    std::array<std::uint8_t, 4> radioBand;
    std::deque<Answer> answers;
    CloneOutcome outcome;
    // A read counts 4 rows per block, a write 1 row per W frame. After Retry the rows start over
    // (132 in ReadRetried, not 52 + 132), while the resends add up: 7 before the question and 1
    // for frame 50 make 8.
    int rowsMoved, resends;
    // Empty when the run ends without a closing message. In WriteRefused the model question is the
    // sole box.
    std::optional<std::string> message;
    // googletest finds this by argument-dependent lookup and prints the case name in failure
    // output instead of the raw bytes of the struct.
    friend void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }
};

class CloneResultTest : public CloneEngineTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(CloneResultTest, TellsTheOutcomeTheRowsTheResendsAndTheReport) {
    const auto& c = GetParam();
    sim::RadioFaults faults;
    faults.silent = c.silent;
    make(c.direction, faults, c.radioBand);
    // Taken in the order the boxes appear, so the first entry answers the first question of the
    // run.
    host->answers = c.answers;
    ASSERT_TRUE(runToEnd());
    const CloneResult result = engine->result();
    EXPECT_EQ(result.direction, c.direction);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.completed(), c.outcome == CloneOutcome::Completed);
    EXPECT_EQ(result.rowsMoved, c.rowsMoved);
    EXPECT_EQ(result.resends, c.resends);
    // Has to be an ASSERT: if just one side held a message, the block below would dereference an
    // empty optional.
    ASSERT_EQ(result.message.has_value(), c.message.has_value());
    if (c.message) {
        EXPECT_EQ(result.message->text, *c.message);
        // The closing message of a cancelled run is a warning. The error icon belongs to the
        // connection question that came before it.
        EXPECT_EQ(result.message->icon, result.completed() ? Icon::Information : Icon::Warning);
        EXPECT_EQ(result.message->buttons, Buttons::Ok);
    }
    // The host was handed the same result when the run ended.
    ASSERT_EQ(host->results.size(), 1u);
    EXPECT_EQ(host->results[0].outcome, result.outcome);
    EXPECT_EQ(host->results[0].rowsMoved, result.rowsMoved);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Runs, CloneResultTest,
    ::testing::Values(
        ResultCase{"Read", CloneDirection::Read, {}, kBand136To174, {},
                   CloneOutcome::Completed, 132, 0, "Reading completed!"},
        ResultCase{"Write", CloneDirection::Write, {}, kBand400To480, {},
                   CloneOutcome::Completed, 130, 0, "Writing completed!"},
        ResultCase{"ReadWithResends", CloneDirection::Read, {1, 9, 20, 31, 45, 60, 69},
                   kBand136To174, {}, CloneOutcome::Completed, 132, 7, "Reading completed!"},
        // The budget starts over after Retry; the result counts the resends of both attempts.
        ResultCase{"ReadRetried", CloneDirection::Read, {30, 31, 32, 33, 34, 35, 36, 37, 50},
                   kBand136To174, {Answer::Retry}, CloneOutcome::Completed, 132, 8,
                   "Reading completed!"},
        // Blocks up to rows 120..123 came in before the radio fell silent.
        ResultCase{"ReadCancelledLate", CloneDirection::Read, {66, 67, 68, 69, 70, 71, 72, 73},
                   kBand136To174, {Answer::Cancel}, CloneOutcome::ConnectionCancelled, 124, 7,
                   "The radio did not answer. Nothing was read."},
        ResultCase{"WriteRefused", CloneDirection::Write, {}, kBand136To174, {Answer::Ok},
                   CloneOutcome::ModelMismatch, 0, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A read that does not complete leaves the image as it was.
TEST_F(CloneEngineTest, AReadThatFailsLateLeavesTheImageUntouched) {
    sim::RadioFaults faults;
    // From frame 4 on, even frames request a block and odd ones acknowledge it, so frame 66 asks
    // for rows 124..127. That request and its seven resends use up 66 to 73, and the numbers
    // beyond also swallow the E that follows Cancel.
    for (int f = 66; f < 80; ++f) faults.silent.insert(f);  // the last blocks never come
    make(CloneDirection::Read, faults);
    host->answers = {Answer::Cancel};
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(engine->outcome(), CloneOutcome::ConnectionCancelled);
    // By now 31 blocks, rows 0..123, had arrived. They must stay out of the image until the whole
    // read is in, or a failed read would leave a mix of two radios' data.
    EXPECT_EQ(image(), imageBefore);
    EXPECT_FALSE(engine->result().image.has_value());  // a failed read hands back nothing
}

// While a question is open ------------------------------------------------------------------

TEST_F(CloneEngineTest, NothingMovesWhileTheConnectionQuestionIsOpen) {
    sim::RadioFaults faults;
    // Frame 1 is the programming command and 2 to 8 are its resends. The eighth failure in a row
    // exceeds the budget of seven and opens the question.
    for (int f = 1; f <= 8; ++f) faults.silent.insert(f);
    make(CloneDirection::Read, faults);
    host->answers = {Answer::Retry};
    host->whileOpen = [&](const Message&) {
        const auto sent = host->sent.size();
        // Plain auto takes a copy, so a change the engine makes behind the box shows up in the
        // comparisons below.
        const auto before = engine->runState();
        // A late acknowledge and a long wait behind the box.
        host->deliver(kAck);
        // Far beyond the 300 ms reply timer, so a timer left running would have expired and caused
        // a resend or another failure.
        clock.advance(5000);
        EXPECT_EQ(host->sent.size(), sent);
        EXPECT_EQ(engine->runState().CloneStep, before.CloneStep);
        EXPECT_EQ(engine->runState().AckPhase, before.AckPhase);
        EXPECT_EQ(clock.activeTimers(), 0);
        EXPECT_TRUE(engine->waitingForAnswer());
    };
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
    EXPECT_EQ(host->asked.size(), 2u);  // the question once, then the completion
}

// The band check of a write ------------------------------------------------------------------

struct BandCase {
    const char* name;
    // Two bytes per limit, lower limit first, read as decimal digits with the last one in tenths:
    // 13 60 is 136.0 and 17 40 is 174.0.
    std::array<std::uint8_t, 4> radioBytes;  // the identification block's bytes 6..9
    bool refused;
    friend void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }
};

// Each band is paired with both answers, which shows that the answer to the model question has no
// influence on the outcome.
class WriteBandCheckTest : public CloneEngineTest,
                           public ::testing::WithParamInterface<std::tuple<BandCase, Answer>> {};

TEST_P(WriteBandCheckTest, RefusesOnlyARadioWhoseLimitsBothDiffer) {
    const auto& [c, answer] = GetParam();
    make(CloneDirection::Write, {}, c.radioBytes);  // our band: 400 to 480
    // An accepted radio brings up no model question, so the answer stays unused there and both
    // variants of such a band run alike.
    if (c.refused) host->answers = {answer};
    ASSERT_TRUE(runToEnd());

    // Worked out before the branch because both outcomes depend on it: an accepted write must have
    // sent W frames, a refused one none.
    const bool anyWFrame = std::any_of(host->sent.begin(), host->sent.end(),
                                       [](const Frame& f) { return StartsWith(f, 'W'); });
    if (!c.refused) {
        EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
        EXPECT_TRUE(anyWFrame);
        return;
    }
    ASSERT_EQ(host->asked.size(), 1u);
    EXPECT_EQ(host->asked[0].text, "Model type is wrong.");
    EXPECT_EQ(host->asked[0].title, "Warning");
    // Two buttons, yet Ok does not mean "write anyway": either answer ends the run as a mismatch.
    EXPECT_EQ(host->asked[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(host->asked[0].icon, Icon::Warning);
    EXPECT_EQ(host->sent, (std::vector<Frame>{kProg, kIdentify}));  // no W frame, no E
    EXPECT_FALSE(anyWFrame);
    EXPECT_EQ(engine->outcome(), CloneOutcome::ModelMismatch);
    ASSERT_EQ(host->results.size(), 1u);
    EXPECT_FALSE(host->isOpen());
    // Covers all 512 rows, not just the 130 a write sends, so a stray change anywhere in the radio
    // would show.
    EXPECT_TRUE(RowsEqual(radio->memory(), radioMemory, 0, 511));
}

// One matching limit is enough to be accepted. OddByteStillMatches depends on that: its upper
// limit, 470.0, differs from 480.0, so if 40 0A were read as anything but 400.0, both limits would
// differ and the radio would be refused.
INSTANTIATE_TEST_SUITE_P(
    Bands, WriteBandCheckTest,
    ::testing::Combine(
        ::testing::Values(BandCase{"Same", {0x40, 0x00, 0x48, 0x00}, false},
                          BandCase{"OtherBand", {0x13, 0x60, 0x17, 0x40}, true},
                          BandCase{"OnlyUpperDiffers", {0x40, 0x00, 0x52, 0x00}, false},
                          BandCase{"OnlyLowerDiffers", {0x39, 0x00, 0x48, 0x00}, false},
                          // Erased memory reads as 0 to 0 MHz by the digit rule: refused, no error.
                          BandCase{"Erased", {0xFF, 0xFF, 0xFF, 0xFF}, true},
                          // 0x0A has no leading decimal digit: 40 0A reads as 400.0.
                          BandCase{"OddByteStillMatches", {0x40, 0x0A, 0x47, 0x00}, false}),
        ::testing::Values(Answer::Ok, Answer::Cancel)),
    [](const auto& info) {
        // The answer has to be in the name, since each band occurs twice and googletest rejects
        // duplicate names.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Answer::Ok ? "_Ok" : "_Cancel");
    });

TEST_F(CloneEngineTest, NothingMovesWhileTheModelQuestionIsOpen) {
    make(CloneDirection::Write, {}, kBand136To174);
    host->answers = {Answer::Ok};
    host->whileOpen = [&](const Message&) {
        host->deliver(kAck);
        clock.advance(2000);
        // The two frames are the programming command and the identify request. The acknowledge
        // delivered above must not be taken as leave to send the first W frame.
        EXPECT_EQ(host->sent.size(), 2u);
        EXPECT_EQ(clock.activeTimers(), 0);
        // The host gets its result after the question is answered, not when the mismatch is found.
        EXPECT_TRUE(host->results.empty());
    };
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(host->sent.size(), 2u);
}

// Closing, losing the port, opening it --------------------------------------------------------

TEST_F(CloneEngineTest, ClosingInTheMiddleStopsEverything) {
    make(CloneDirection::Read);
    engine->start();
    // Frame 20 requests the ninth block, so the close falls in the middle of a run that already
    // holds rows 0..31.
    ASSERT_TRUE(clock.runUntil([this] { return host->sent.size() == 20; }, 10'000));
    engine->close();
    const auto sent = host->sent.size();
    clock.advance(10'000);
    EXPECT_EQ(host->sent.size(), sent);  // no resend, no "E"
    EXPECT_FALSE(host->isOpen());
    EXPECT_EQ(host->opens, 1);  // not opened again
    EXPECT_EQ(clock.activeTimers(), 0);
    EXPECT_TRUE(host->asked.empty());
    // Closing is the caller's own act: it brings neither a box nor a result, and the outcome has
    // to be read from the engine.
    EXPECT_TRUE(host->results.empty());
    EXPECT_EQ(engine->outcome(), CloneOutcome::Closed);
    EXPECT_EQ(image(), imageBefore);
    engine->close();  // twice is harmless
    engine->start();  // and a closed run does not start again
    EXPECT_EQ(host->opens, 1);
}

// A lost port skips the resend budget and goes straight to the question, as repeating a frame on a
// dead line is pointless. A silent radio, by contrast, gets seven resends first and an E after
// Cancel.
TEST_F(CloneEngineTest, ALostPortAsksOnceAndCancelEndsWithThePortClosed) {
    sim::RadioFaults faults;
    // The number of the last frame that still goes out; the line dies with it.
    faults.hangUpAt = 25;
    make(CloneDirection::Read, faults);
    host->answers = {Answer::Cancel};
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(askedTexts(), (std::vector<std::string>{
                                "Check Connection. Retry or Cancel?",
                                "The connection to the radio was lost. Nothing was read."}));
    EXPECT_EQ(host->sent.size(), 25u);  // nothing after the loss: no "E" into a dead line
    EXPECT_FALSE(host->isOpen());
    EXPECT_EQ(engine->outcome(), CloneOutcome::ConnectionCancelled);
    EXPECT_EQ(image(), imageBefore);
}

TEST_F(CloneEngineTest, RetryAfterALostPortThatStaysAwayTellsWhyAndEnds) {
    sim::RadioFaults faults;
    faults.hangUpAt = 5;
    makeWrite(faults);
    // One entry per attempt to open the port: the start succeeds, and the reopening that Retry
    // causes fails with the given reason.
    host->openResults = {{true, {}}, {false, "No such file or directory (/dev/fake)"}};
    host->answers = {Answer::Retry};
    ASSERT_TRUE(runToEnd());
    // The connection question, then the reason the port gave. That reason stands in for the usual
    // report on a failed run.
    ASSERT_EQ(host->asked.size(), 2u);
    EXPECT_EQ(host->asked[1].text, "No such file or directory (/dev/fake)");
    EXPECT_EQ(host->asked[1].title, "Error");
    EXPECT_EQ(engine->outcome(), CloneOutcome::PortFailed);
    EXPECT_FALSE(host->isOpen());
}

TEST_F(CloneEngineTest, RetryAfterTheRadioCameBackStartsOver) {
    sim::RadioFaults faults;
    faults.hangUpAt = 40;
    make(CloneDirection::Read, faults);
    // Same memory but no faults. The callback below holds it by reference, so it has to live until
    // the run has ended.
    sim::VirtualRadio replugged(radioMemory);
    host->answers = {Answer::Retry};
    host->whileOpen = [&](const Message& m) {
        // The swap happens while the question is open, so that the reopening after Retry already
        // meets the working radio. The check on the buttons keeps other boxes from triggering it.
        if (m.buttons == Buttons::RetryCancel) *radio = replugged;  // the cable is back in
    };
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(host->opens, 2);
    // Index 40 is the 41st frame. Retry begins again with the programming command instead of
    // repeating the block request that was lost.
    EXPECT_EQ(host->sent[40], kProg);  // frames 1..40 went out before the line died
    EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
    EXPECT_TRUE(RowsEqual(image(), radioMemory, 0, 131));
}

TEST_F(CloneEngineTest, APortThatDoesNotOpenIsReportedAndTheRunCanStartAgain) {
    make(CloneDirection::Read);
    const std::string why = "Permission denied (/dev/ttyUSB0).\nAdd your user to the group dialout";
    host->openResults = {{false, why}};
    engine->start();
    // No time has passed on the clock: a port that fails to open is reported before start returns.
    EXPECT_FALSE(engine->running());
    // The engine is ready for another start, unlike after close, which ends it for good.
    EXPECT_TRUE(engine->idle());
    ASSERT_EQ(host->asked.size(), 1u);
    EXPECT_EQ(host->asked[0].text, why);
    EXPECT_EQ(host->asked[0].title, "Error");
    EXPECT_EQ(host->asked[0].icon, Icon::Warning);
    clock.advance(1000);
    EXPECT_TRUE(host->sent.empty());
    EXPECT_EQ(clock.activeTimers(), 0);

    ASSERT_TRUE(runToEnd());  // cmdOK again
    EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
}

// Texts ----------------------------------------------------------------------------------------

TEST_F(CloneEngineTest, TextsFollowTheLanguageInForceWhenShown) {
    request.locale.language = Language::Chinese;
    make(CloneDirection::Write, {}, kBand136To174);
    EXPECT_EQ(engine->captions().window, "向对讲机写入数据");
    EXPECT_EQ(engine->captions().okButton, "写频");
    // Captions and progress text are already available before the run is started.
    EXPECT_EQ(engine->progressText(), "完成进度:  0%");
    host->answers = {Answer::Ok};
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(askedTexts(), std::vector<std::string>{"机型类型错误。"});
    EXPECT_EQ(host->asked[0].title, "警告");
}

TEST(CloneTexts, CaptionsAndProgressInBothLanguages) {
    const DisplayLocale en{Language::English, '.'}, zh{Language::Chinese, '.'};
    const auto readEn = CloneWindowCaptions(CloneDirection::Read, en);
    EXPECT_EQ(readEn.window, "Read data from radio");
    EXPECT_EQ(readEn.okButton, "Read");
    // The ampersand marks the access key. The Chinese caption has no Latin letter to mark, so it
    // carries the C in brackets.
    EXPECT_EQ(readEn.cancelButton, "&Cancel");
    const auto readZh = CloneWindowCaptions(CloneDirection::Read, zh);
    EXPECT_EQ(readZh.window, "从对讲机读取数据");
    EXPECT_EQ(readZh.okButton, "读频");
    EXPECT_EQ(readZh.cancelButton, "取消(&C)");
    EXPECT_EQ(CloneWindowCaptions(CloneDirection::Write, en).window, "Write data to radio");
    EXPECT_EQ(CloneWindowCaptions(CloneDirection::Write, en).okButton, "Write");

    // Percentages are rounded to the nearest whole number: 126/129 is 97.7 and gives 98, 17/33 is
    // 51.5 and gives 52. Cutting off the fraction would give 97 and 51.
    EXPECT_EQ(ProgressText(126, 129, en), "Completion percentage: 98%");
    EXPECT_EQ(ProgressText(1, 33, en), "Completion percentage: 3%");
    EXPECT_EQ(ProgressText(17, 33, zh), "完成进度: 52%");
    // The start text has two spaces before the 0, whereas a computed single digit such as the 3%
    // above has one.
    EXPECT_EQ(ProgressStartText(en), "Completion percentage:  0%");
    EXPECT_EQ(CompletedMessage(CloneDirection::Read, zh).text, "成功读完！");
    EXPECT_EQ(CompletedMessage(CloneDirection::Write, zh).text, "成功写完！");
    EXPECT_EQ(ConnectionQuestion(zh).text, "检测连接。重试或取消？");
    EXPECT_EQ(ConnectionQuestion(zh).title, "错误");
}

}  // namespace
}  // namespace velquor::testing
