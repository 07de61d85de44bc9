// SPDX-License-Identifier: GPL-3.0-or-later
// The clone engine against the virtual radio's protocol model, with fake time: whole reads and
// writes byte for byte, the answers that are not answers, the resend budget and the connection
// question, and what a failed run says.

#include <set>

#include "tests/link/clone_engine_fixture.h"

namespace velquor::testing {
namespace {

// Whole runs ---------------------------------------------------------------------------------

TEST_F(CloneEngineTest, ReadFetchesRows0To131AndDetectsTheRadiosBand) {
    make(CloneDirection::Read);
    ASSERT_TRUE(runToEnd());

    ASSERT_EQ(host->sent.size(), 70u);  // PROGK37, 02, 06, 33 x (R, 06), E
    EXPECT_EQ(host->sent, ExpectedReadFrames());
    EXPECT_EQ(host->sent[3], Bytes({0x52, 0x00, 0x00, 0x40}));
    EXPECT_EQ(host->sent[67], Bytes({0x52, 0x08, 0x00, 0x40}));  // step 130: rows 128..131
    EXPECT_EQ(host->traced, host->sent);

    EXPECT_TRUE(RowsEqual(image(), radioMemory, 0, 131));
    EXPECT_TRUE(RowsEqual(image(), imageBefore, 132, 511));
    ASSERT_EQ(host->results.size(), 1u);
    EXPECT_TRUE(host->results[0].completed());
    EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
    EXPECT_FALSE(host->isOpen());
    EXPECT_EQ(clock.activeTimers(), 0);

    ASSERT_EQ(host->asked.size(), 1u);
    EXPECT_EQ(host->asked[0].text, "Reading completed!");
    EXPECT_EQ(host->asked[0].title, "Velquor");
    EXPECT_EQ(host->asked[0].icon, Icon::Information);

    // The band comes from the rows just read, and the read counts as a change until saved.
    const CloneResult result = engine->result();
    EXPECT_EQ(result.band.ConfirmedBandIndex, 1);
    EXPECT_EQ(result.detectedBand.index, 1);
    EXPECT_EQ(result.band.BandLow, 136);
    EXPECT_TRUE(result.image.has_value());

    ASSERT_FALSE(host->progress.empty());
    EXPECT_EQ(host->progress.back().value, 33);
    EXPECT_EQ(host->progress.back().maximum, 33);
    EXPECT_EQ(host->progress.back().text, "Completion percentage: 100%");
}

TEST_F(CloneEngineTest, WriteSendsRows0To129AndEndsWithE) {
    for (int c = 0; c < 16; ++c) {
        request.image.at(5, c) = static_cast<std::uint8_t>(0xA0 + c);  // a channel
        request.image.at(rows::ScanBitmap, c) = static_cast<std::uint8_t>(0x11 * (c % 3));
    }
    makeWrite();
    ASSERT_TRUE(runToEnd());

    ASSERT_EQ(host->sent.size(), 134u);  // PROGK37, 02, 06, 130 W frames, E
    EXPECT_EQ(host->sent, ExpectedWriteFrames(image()));
    const Frame& row128 = host->sent[3 + 128];
    const Frame& scanList = host->sent[3 + 129];
    EXPECT_EQ(Frame(row128.begin(), row128.begin() + 4), Bytes({0x57, 0x08, 0x00, 0x10}));
    EXPECT_EQ(Frame(scanList.begin(), scanList.begin() + 4), Bytes({0x57, 0x08, 0x10, 0x10}));

    const MemoryImage& written = radio->memory();
    EXPECT_TRUE(RowsEqual(written, image(), 0, 129));
    EXPECT_TRUE(RowsEqual(written, radioMemory, 130, 511));
    EXPECT_FALSE(engine->result().image.has_value());  // a write hands back no image
    EXPECT_EQ(askedTexts(), std::vector<std::string>{"Writing completed!"});
    ASSERT_EQ(host->results.size(), 1u);
    EXPECT_EQ(host->results[0].direction, CloneDirection::Write);
    EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
    EXPECT_FALSE(host->isOpen());
}

TEST_F(CloneEngineTest, WriteProgressMovesFromRow3sAcknowledgeAndStandsFullAtTheEnd) {
    makeWrite();
    ASSERT_TRUE(runToEnd());

    std::vector<FakeHost::ProgressShown> moves;
    for (const auto& p : host->progress)
        if (p.value > 0) moves.push_back(p);
    ASSERT_EQ(moves.size(), 127u);
    // The first step comes with the acknowledge of the W frame of row 3 (step 5), sent 7th.
    EXPECT_EQ(moves.front().value, 1);
    EXPECT_EQ(moves.front().framesSent, 7u);
    // The frames count up to 126 of 129 (98%); the completed write then shows the bar full
    // beside its message.
    EXPECT_EQ(moves[125].value, 126);
    EXPECT_EQ(moves[125].text, "Completion percentage: 98%");
    EXPECT_EQ(moves.back().value, 129);
    EXPECT_EQ(moves.back().maximum, 129);
    EXPECT_EQ(moves.back().text, "Completion percentage: 100%");
    EXPECT_EQ(engine->progressValue(), 129);
}

TEST_F(CloneEngineTest, EveryFrameGoesOutRightAfterWaitingInputIsDiscarded) {
    make(CloneDirection::Read);
    ASSERT_TRUE(runToEnd());
    int sends = 0;
    for (std::size_t i = 0; i < host->log.size(); ++i) {
        if (host->log[i] != "send") continue;
        ++sends;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(host->log[i - 1], "discard-in") << "send #" << sends;
    }
    EXPECT_EQ(sends, 70);
}

// Answers that are not the awaited answer ----------------------------------------------------

struct WrongAnswerCase {
    const char* name;
    CloneDirection direction;
    int frame;           // the frame (1-based) that gets the wrong answer
    Frame answer;        // what comes instead
    long resendAfterMs;  // failed at once (a few ms) or only when the reply timer runs out
    friend void PrintTo(const WrongAnswerCase& c, std::ostream* os) { *os << c.name; }
};

class WrongAnswerTest : public CloneEngineTest,
                        public ::testing::WithParamInterface<WrongAnswerCase> {};

TEST_P(WrongAnswerTest, CountsAsAFailedStepAndTheSameFrameGoesOutAgain) {
    const auto& c = GetParam();
    sim::RadioFaults faults;
    faults.replace[c.frame] = c.answer;
    make(c.direction, faults, c.direction == CloneDirection::Write ? kBand400To480 : kBand136To174);
    ASSERT_TRUE(runToEnd());

    const std::size_t k = static_cast<std::size_t>(c.frame);  // index of the resend
    ASSERT_GT(host->sent.size(), k);
    EXPECT_EQ(host->sent[k], host->sent[k - 1]);
    const long gap = host->sentAt[k] - host->sentAt[k - 1];
    if (c.resendAfterMs > 10) {
        EXPECT_GE(gap, c.resendAfterMs);
        EXPECT_LE(gap, c.resendAfterMs + 3);
    } else {
        EXPECT_LE(gap, c.resendAfterMs);
    }
    EXPECT_EQ(engine->runState().TimeoutRetries, 1);
    EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);  // one resend is well within the budget
    if (c.direction == CloneDirection::Read) {
        EXPECT_TRUE(RowsEqual(image(), radioMemory, 0, 131));
    } else {
        EXPECT_TRUE(RowsEqual(radio->memory(), image(), 0, 129));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WrongAnswerTest,
    ::testing::Values(
        // Frame 3 is the first 06; an acknowledge that comes with another byte is no acknowledge.
        WrongAnswerCase{"AckWithAnExtraByte", CloneDirection::Read, 3, Bytes({0x06, 0x06}), 5},
        WrongAnswerCase{"AckReplacedByNak", CloneDirection::Write, 10, Bytes({0x15}), 5},
        WrongAnswerCase{"IdentifyBlockTooLong", CloneDirection::Read, 2, Repeated(12, 'x'), 5},
        // Too short never makes a whole answer: only the reply timer notices.
        WrongAnswerCase{"IdentifyBlockTooShort", CloneDirection::Write, 2, Repeated(10, 'x'), 300},
        WrongAnswerCase{"ReadBlockTooLong", CloneDirection::Read, 20, Repeated(69, 'x'), 5},
        WrongAnswerCase{"ReadBlockTooShort", CloneDirection::Read, 20, Repeated(67, 'x'), 300},
        WrongAnswerCase{"ScanListNotAcknowledged", CloneDirection::Write, 133, Bytes({0x00}), 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloneEngineTest, AResendStartsTheProgressDisplayOver) {
    sim::RadioFaults faults;
    faults.silent = {40};  // a read request in the middle
    make(CloneDirection::Read, faults);
    ASSERT_TRUE(runToEnd());
    const auto* reset = progressAtFrame(40);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->value, 0);
    EXPECT_EQ(reset->text, "Completion percentage:  0%");
    EXPECT_TRUE(RowsEqual(image(), radioMemory, 0, 131));
    // The count started over, yet the completed read stands full beside "Reading completed!".
    EXPECT_EQ(host->progress.back().value, host->progress.back().maximum);
    EXPECT_EQ(host->progress.back().text, "Completion percentage: 100%");
}

TEST_F(CloneEngineTest, TwentyStrayAnswersToTheProgrammingCommandAreLetPass) {
    sim::RadioFaults faults;
    faults.strayReplies = 20;
    make(CloneDirection::Read, faults);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(engine->runState().StrayReplies, 20);
    EXPECT_EQ(engine->runState().TimeoutRetries, 0);
    EXPECT_EQ(host->sent, ExpectedReadFrames());
}

TEST_F(CloneEngineTest, TheTwentyFirstStrayAnswerFailsTheStep) {
    sim::RadioFaults faults;
    faults.strayReplies = 21;
    make(CloneDirection::Read, faults);
    engine->start();
    ASSERT_TRUE(clock.runUntil([this] { return host->sent.size() == 2; }, 1000));
    EXPECT_EQ(host->sent[1], kProg);  // sent again, not the identify request
    EXPECT_EQ(engine->runState().StrayReplies, 20);
    EXPECT_EQ(engine->runState().TimeoutRetries, 1);
    EXPECT_LT(clock.now(), 300);  // a failure, not a timeout
}

TEST_F(CloneEngineTest, StrayAnswersCountOnlyAtTheProgrammingCommand) {
    sim::RadioFaults faults;
    faults.replace[3] = {0x00};  // the first 06 answered by a stray byte
    make(CloneDirection::Read, faults);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(engine->runState().StrayReplies, 0);
    EXPECT_EQ(engine->runState().TimeoutRetries, 1);
}

// The resend budget and the connection question ---------------------------------------------

struct BudgetCase {
    const char* name;
    CloneDirection direction;
    std::set<int> silent;  // frames the radio does not hear
    bool asks;             // the eighth failure brings up the question
    friend void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }
};

class ResendBudgetTest : public CloneEngineTest,
                         public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(ResendBudgetTest, SevenResendsPerRunWhereverTheyFall) {
    const auto& c = GetParam();
    sim::RadioFaults faults;
    faults.silent = c.silent;
    make(c.direction, faults, c.direction == CloneDirection::Write ? kBand400To480 : kBand136To174);
    host->answers = {Answer::Cancel};
    ASSERT_TRUE(runToEnd());

    if (!c.asks) {
        EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
        EXPECT_EQ(engine->runState().TimeoutRetries, 7);
        EXPECT_EQ(host->asked.size(), 1u);  // only the completion message
        return;
    }
    ASSERT_EQ(host->asked.size(), 2u);  // the question, then the report of the failed run
    EXPECT_EQ(host->asked[1].text.rfind("The radio did not answer. ", 0), 0u);
    const Message& box = host->asked[0];
    EXPECT_EQ(box.text, "Check Connection. Retry or Cancel?");
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.buttons, Buttons::RetryCancel);
    EXPECT_EQ(box.icon, Icon::Error);
    // Cancel tells the radio to leave programming mode and ends the run.
    EXPECT_EQ(host->sent.back(), kEnd);
    EXPECT_EQ(engine->outcome(), CloneOutcome::ConnectionCancelled);
    ASSERT_EQ(host->results.size(), 1u);
    EXPECT_FALSE(host->isOpen());
    EXPECT_EQ(image(), imageBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Silences, ResendBudgetTest,
    ::testing::Values(
        BudgetCase{"ReadSevenSpread", CloneDirection::Read, {1, 9, 20, 31, 45, 60, 69}, false},
        BudgetCase{"ReadEightSpread", CloneDirection::Read, {1, 9, 20, 31, 45, 60, 69, 75}, true},
        BudgetCase{"ReadEightInARow", CloneDirection::Read, {30, 31, 32, 33, 34, 35, 36, 37}, true},
        BudgetCase{"WriteSevenSpread", CloneDirection::Write, {2, 4, 50, 90, 120, 130, 137}, false},
        BudgetCase{
            "WriteEightSpread", CloneDirection::Write, {2, 4, 50, 90, 120, 130, 137, 139}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloneEngineTest, RetryStartsOverFromTheProgrammingCommandWithAFreshBudget) {
    sim::RadioFaults faults;
    for (int f = 30; f < 38; ++f) faults.silent.insert(f);
    make(CloneDirection::Read, faults);
    host->answers = {Answer::Retry};
    std::size_t sentAtQuestion = 0;
    host->whileOpen = [&](const Message& m) {
        if (m.buttons == Buttons::RetryCancel) sentAtQuestion = host->sent.size();
    };
    ASSERT_TRUE(runToEnd());

    ASSERT_GT(host->sent.size(), sentAtQuestion);
    EXPECT_EQ(host->sent[sentAtQuestion], kProg);
    EXPECT_EQ(host->sent[sentAtQuestion + 1], kIdentify);
    const auto* restart = progressAtFrame(sentAtQuestion);
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(restart->value, 0);
    EXPECT_EQ(engine->runState().TimeoutRetries, 0);
    EXPECT_EQ(askedTexts(), (std::vector<std::string>{"Check Connection. Retry or Cancel?",
                                                      "Reading completed!"}));
    EXPECT_TRUE(RowsEqual(image(), radioMemory, 0, 131));
    EXPECT_EQ(host->progress.back().value, 33);
}

// A run given up at "Check Connection" says why: silence, a NAK, or bytes that are no answer. A
// write says the radio may hold part of the file only once the radio acknowledged a W frame.
TEST_F(CloneEngineTest, AFailedRunTellsNakFromSilenceAndWhetherTheRadioHoldsPartOfTheFile) {
    const Frame nak = Bytes({0x15}), junk = Bytes({0x41, 0x42});
    const struct {
        const char* name;
        CloneDirection direction;
        int from;             // the first of eight failed frames in a row
        const Frame* answer;  // nothing: silence
        CloneFailure failure;
        const char* text;
        int rowsMoved;
    } cases[] = {
        {"write, silent before any W", CloneDirection::Write, 1, nullptr, CloneFailure::NoAnswer,
         "The radio did not answer.", 0},
        {"write, first W refused", CloneDirection::Write, 4, &nak, CloneFailure::Refused,
         "The radio refused a frame (NAK).", 0},
        {"write, W refused after rows went in", CloneDirection::Write, 40, &nak,
         CloneFailure::Refused,
         "The radio refused a frame (NAK). The radio may hold part of the file: write it again.",
         36},
        {"write, silent after rows went in", CloneDirection::Write, 40, nullptr,
         CloneFailure::NoAnswer,
         "The radio did not answer. The radio may hold part of the file: write it again.", 36},
        {"write, junk after rows went in", CloneDirection::Write, 40, &junk,
         CloneFailure::Unreadable,
         "The radio's answer could not be read. The radio may hold part of the file: write it "
         "again.",
         36},
        // A NAK in place of a block is too short to be taken as one: the reply timer finds it.
        {"read, refused", CloneDirection::Read, 2, &nak, CloneFailure::Refused,
         "The radio refused a frame (NAK). Nothing was read.", 0},
        {"read, silent", CloneDirection::Read, 30, nullptr, CloneFailure::NoAnswer,
         "The radio did not answer. Nothing was read.", 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::RadioFaults faults;
        for (int f = c.from; f < c.from + 8; ++f) {
            if (c.answer)
                faults.replace[f] = *c.answer;
            else
                faults.silent.insert(f);
        }
        make(c.direction, faults,
             c.direction == CloneDirection::Write ? kBand400To480 : kBand136To174);
        host->answers = {Answer::Cancel};
        ASSERT_TRUE(runToEnd());
        const CloneResult result = engine->result();
        EXPECT_EQ(result.outcome, CloneOutcome::ConnectionCancelled);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.rowsMoved, c.rowsMoved);
        EXPECT_EQ(askedTexts(),
                  (std::vector<std::string>{"Check Connection. Retry or Cancel?", c.text}));
        // The same facts in Chinese, each its own sentence.
        const std::string chinese =
            CloneFailureText(c.direction, result.failure, result.rowsMoved, Language::Chinese);
        EXPECT_EQ(chinese.find("可能只有部分数据") != std::string::npos,
                  c.rowsMoved > 0 && c.direction == CloneDirection::Write);
        EXPECT_EQ(chinese.find("NAK") != std::string::npos, c.failure == CloneFailure::Refused);
    }
}

}  // namespace
}  // namespace velquor::testing
