// SPDX-License-Identifier: GPL-3.0-or-later
// The clone engine with hosts of every kind: bytes in any pieces, a port that opens later, an
// answer that comes before ask() returns or long after, an answer nobody waits for, timers that
// fire while a question waits, and a line that answers before the frame's send has returned.

#include "tests/link/clone_engine_fixture.h"

namespace velquor::testing {
namespace {

// Bytes in pieces ----------------------------------------------------------------------------

struct ChunkCase {
    const char* name;
    CloneDirection direction;
    std::size_t chunkBytes;
    friend void PrintTo(const ChunkCase& c, std::ostream* os) { *os << c.name; }
};

class ChunkedLineTest : public CloneEngineTest, public ::testing::WithParamInterface<ChunkCase> {};

// Whatever pieces the host hands the bytes over in, an answer is taken once it is whole.
TEST_P(ChunkedLineTest, AWholeRunTakesEveryAnswerWhole) {
    const auto& c = GetParam();
    if (c.direction == CloneDirection::Read)
        make(CloneDirection::Read);
    else
        makeWrite();
    host->chunkBytes = c.chunkBytes;
    ASSERT_TRUE(runToEnd());

    EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
    EXPECT_EQ(engine->runState().TimeoutRetries, 0);
    if (c.direction == CloneDirection::Read) {
        EXPECT_EQ(host->sent, ExpectedReadFrames());
        EXPECT_TRUE(RowsEqual(image(), radioMemory, 0, 131));
        // The trace shows the answers, not the pieces: 06, the identification block, then a
        // 68-byte block and 06 per read request.
        ASSERT_EQ(host->answersTaken.size(), 69u);
        EXPECT_EQ(host->answersTaken[1].size(), 11u);
        EXPECT_EQ(host->answersTaken[3].size(), 68u);
        EXPECT_EQ(host->answersTaken[67].size(), 68u);
    } else {
        EXPECT_EQ(host->sent, ExpectedWriteFrames(request.image));
        EXPECT_TRUE(RowsEqual(radio->memory(), request.image, 0, 129));
    }
}

INSTANTIATE_TEST_SUITE_P(Pieces, ChunkedLineTest,
                         ::testing::Values(ChunkCase{"ReadByteByByte", CloneDirection::Read, 1},
                                           ChunkCase{"WriteByteByByte", CloneDirection::Write, 1},
                                           ChunkCase{"ReadInThrees", CloneDirection::Read, 3},
                                           // Each block's last byte comes on its own.
                                           ChunkCase{"ReadBlockAndItsLastByte",
                                                     CloneDirection::Read, 67}),
                         [](const auto& info) { return std::string(info.param.name); });

// Replies are taken whole: the bytes waiting when an answer is complete are all of it. A byte
// glued to the identification block makes it too long; the same byte a moment later, after the
// next frame went out, is taken as that frame's answer instead.
TEST_F(CloneEngineTest, AByteGluedToAnAnswerFailsTheStepItArrivesIn) {
    const struct {
        const char* name;
        std::size_t chunkBytes;  // 0: the 12 bytes in one piece
        std::size_t resent;      // index of the frame sent twice
    } cases[] = {
        {"glued", 0, 1},   // the identify request again
        {"apart", 11, 2},  // the acknowledge after it again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::RadioFaults faults;
        const MemoryImage memory = RadioMemory(kBand136To174);
        const auto row = memory.row(rows::ModelInfo);
        Frame block(row.begin(), row.begin() + 11);
        block.push_back(0x55);
        faults.replace[2] = block;
        make(CloneDirection::Read, faults);
        host->chunkBytes = c.chunkBytes;
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
        EXPECT_EQ(engine->runState().TimeoutRetries, 1);
        ASSERT_GT(host->sent.size(), c.resent + 1);
        EXPECT_EQ(host->sent[c.resent + 1], host->sent[c.resent]);
        EXPECT_EQ(host->sent.size(), ExpectedReadFrames().size() + 1);
    }
}

// A host whose line answers inside sendBytes() (a model of the radio in the same program): the
// answer is taken once the frame is out, and the run goes through frame after frame.
TEST_F(CloneEngineTest, ALineThatAnswersBeforeTheSendReturnsStillRunsFrameByFrame) {
    make(CloneDirection::Read);
    host->repliesWhileSending = true;
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(host->sent, ExpectedReadFrames());
    EXPECT_TRUE(RowsEqual(image(), radioMemory, 0, 131));

    makeWrite();
    host->repliesWhileSending = true;
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(host->sent, ExpectedWriteFrames(request.image));
    EXPECT_EQ(engine->runState().TimeoutRetries, 0);
}

// The port ---------------------------------------------------------------------------------

TEST_F(CloneEngineTest, APortThatOpensLaterStartsTheRunThen) {
    make(CloneDirection::Read);
    host->openDelayMs = 40;
    engine->start();
    EXPECT_TRUE(engine->starting());
    EXPECT_FALSE(engine->running());
    clock.advance(20);
    EXPECT_TRUE(host->sent.empty());
    EXPECT_EQ(clock.activeTimers(), 0);
    engine->answer(Answer::Cancel);  // no question is open: it changes nothing
    ASSERT_TRUE(clock.runUntil([this] { return !host->results.empty(); }, 60'000));
    EXPECT_EQ(host->sent, ExpectedReadFrames());
    EXPECT_GE(host->sentAt.front(), 40);
    EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
}

TEST_F(CloneEngineTest, APortThatOpensAfterTheWindowClosedIsClosedAgain) {
    make(CloneDirection::Read);
    host->openDelayMs = 40;
    engine->start();
    clock.advance(10);
    engine->close();
    clock.advance(1000);
    EXPECT_FALSE(host->isOpen());
    EXPECT_EQ(host->log.back(), "close");
    EXPECT_TRUE(host->sent.empty());
    EXPECT_TRUE(host->asked.empty());
    EXPECT_EQ(engine->outcome(), CloneOutcome::NotEnded);  // it never ran
}

// Answers ----------------------------------------------------------------------------------

struct AnswerTimingCase {
    const char* name;
    long answerDelayMs;  // < 0: before ask() returns
    friend void PrintTo(const AnswerTimingCase& c, std::ostream* os) { *os << c.name; }
};

class AnswerTimingTest : public CloneEngineTest,
                         public ::testing::WithParamInterface<AnswerTimingCase> {};

// The same questions and the same runs whether the user's answer comes from inside ask(), as a
// modal box's, or after ask() has returned, as a page's dialog.
TEST_P(AnswerTimingTest, TheRunGoesOnFromTheAnswerWhenEverItComes) {
    const long delay = GetParam().answerDelayMs;
    sim::RadioFaults faults;
    for (int f = 30; f < 38; ++f) faults.silent.insert(f);
    make(CloneDirection::Read, faults);
    host->answerDelayMs = delay;
    host->answers = {Answer::Retry};
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
    EXPECT_EQ(askedTexts(), (std::vector<std::string>{"Check Connection. Retry or Cancel?",
                                                      "Reading completed!"}));
    EXPECT_TRUE(RowsEqual(image(), radioMemory, 0, 131));

    make(CloneDirection::Write, {}, kBand136To174);
    host->answerDelayMs = delay;
    host->answers = {Answer::Cancel};
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(engine->outcome(), CloneOutcome::ModelMismatch);
    EXPECT_EQ(host->sent, (std::vector<Frame>{kProg, kIdentify}));

    make(CloneDirection::Read);
    host->answerDelayMs = delay;
    host->openResults = {{false, "Device or resource busy (/dev/fake)"}};
    engine->start();
    EXPECT_FALSE(engine->running());
    EXPECT_EQ(engine->idle(), delay < 0);  // idle again once the error is answered
    clock.advance(delay < 0 ? 1 : delay + 1);
    EXPECT_TRUE(engine->idle());
    EXPECT_TRUE(host->sent.empty());
    ASSERT_TRUE(runToEnd());  // cmdOK again
    EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
}

INSTANTIATE_TEST_SUITE_P(Timings, AnswerTimingTest,
                         ::testing::Values(AnswerTimingCase{"BeforeAskReturns", -1},
                                           AnswerTimingCase{"RightAfter", 0},
                                           AnswerTimingCase{"AMinuteLater", 60'000}),
                         [](const auto& info) { return std::string(info.param.name); });

// While an answer is awaited after ask() has returned, the host's clock and line go on: late
// bytes, and timer expiries the host had queued before the engine stopped its timers, move
// nothing.
TEST_F(CloneEngineTest, TimersAndBytesWhileAQuestionWaitsMoveNothing) {
    sim::RadioFaults faults;
    for (int f = 1; f <= 8; ++f) faults.silent.insert(f);
    make(CloneDirection::Read, faults);
    host->answerDelayMs = 5000;
    host->answers = {Answer::Retry};
    engine->start();
    ASSERT_TRUE(clock.runUntil([this] { return engine->waitingForAnswer(); }, 10'000));
    const auto sent = host->sent.size();
    const auto progress = host->progress.size();
    const auto before = engine->runState();
    host->deliver(kAck);
    engine->timerFired(CloneTimer::Send);
    engine->timerFired(CloneTimer::Reply);
    clock.advance(4000);
    EXPECT_TRUE(engine->waitingForAnswer());
    EXPECT_EQ(host->sent.size(), sent);
    EXPECT_EQ(host->progress.size(), progress);
    EXPECT_EQ(engine->runState().CloneStep, before.CloneStep);
    EXPECT_EQ(engine->runState().TimeoutRetries, before.TimeoutRetries);
    EXPECT_EQ(clock.activeTimers(), 0);
    EXPECT_TRUE(host->results.empty());

    ASSERT_TRUE(clock.runUntil([this] { return !host->results.empty(); }, 60'000));
    EXPECT_EQ(host->sent[sent], kProg);  // Retry starts over
    EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
    EXPECT_TRUE(RowsEqual(image(), radioMemory, 0, 131));
}

// The line dies while the user reads the connection question: the answer decides, once; Retry
// opens the port again before the run starts over.
TEST_F(CloneEngineTest, ALineLostWhileTheQuestionWaitsIsOpenedAgainOnRetry) {
    sim::RadioFaults faults;
    for (int f = 1; f <= 8; ++f) faults.silent.insert(f);
    make(CloneDirection::Read, faults);
    host->answerDelayMs = 1000;
    host->answers = {Answer::Retry};
    engine->start();
    ASSERT_TRUE(clock.runUntil([this] { return engine->waitingForAnswer(); }, 10'000));
    host->pullCable();
    ASSERT_TRUE(clock.runUntil([this] { return !host->results.empty(); }, 60'000));
    EXPECT_EQ(askedTexts(), (std::vector<std::string>{"Check Connection. Retry or Cancel?",
                                                      "Reading completed!"}));
    EXPECT_EQ(host->opens, 2);
    EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
}

// An expiry of a timer the engine has stopped (one the host had queued already) is stale: it
// neither resends again nor moves a run that has ended.
TEST_F(CloneEngineTest, AStaleTimerExpiryMovesNothing) {
    sim::RadioFaults faults;
    faults.silent = {5};
    make(CloneDirection::Read, faults);
    engine->start();
    // The reply timer has run out once: the resend waits for the next send tick.
    ASSERT_TRUE(clock.runUntil([this] { return engine->runState().TimeoutRetries == 1; }, 10'000));
    ASSERT_FALSE(engine->timerActive(CloneTimer::Reply));
    engine->timerFired(CloneTimer::Reply);
    ASSERT_TRUE(clock.runUntil([this] { return !host->results.empty(); }, 60'000));
    EXPECT_EQ(engine->runState().TimeoutRetries, 1);
    EXPECT_EQ(host->sent.size(), ExpectedReadFrames().size() + 1);

    engine->timerFired(CloneTimer::Send);
    engine->timerFired(CloneTimer::Reply);
    clock.advance(1000);
    EXPECT_EQ(host->results.size(), 1u);
    EXPECT_EQ(host->sent.size(), ExpectedReadFrames().size() + 1);
}

TEST_F(CloneEngineTest, AnAnswerAfterCloseOrWithNoQuestionOpenIsIgnored) {
    sim::RadioFaults faults;
    for (int f = 1; f <= 8; ++f) faults.silent.insert(f);
    make(CloneDirection::Read, faults);
    host->answerDelayMs = 1000;
    host->answers = {Answer::Retry};
    engine->start();
    ASSERT_TRUE(clock.runUntil([this] { return engine->waitingForAnswer(); }, 10'000));
    engine->close();
    const auto sent = host->sent.size();
    clock.advance(5000);  // Retry arrives, to a closed run
    engine->answer(Answer::Retry);
    clock.advance(1000);
    EXPECT_EQ(host->sent.size(), sent);
    EXPECT_EQ(host->opens, 1);
    EXPECT_FALSE(host->isOpen());
    EXPECT_EQ(clock.activeTimers(), 0);
    EXPECT_TRUE(host->results.empty());
    EXPECT_EQ(engine->outcome(), CloneOutcome::Closed);

    // An answer in the middle of a run that asked nothing changes nothing.
    make(CloneDirection::Read);
    engine->start();
    ASSERT_TRUE(clock.runUntil([this] { return host->sent.size() == 10; }, 10'000));
    engine->answer(Answer::Cancel);
    engine->answer(Answer::Retry);
    ASSERT_TRUE(clock.runUntil([this] { return !host->results.empty(); }, 60'000));
    EXPECT_EQ(host->sent, ExpectedReadFrames());
    EXPECT_EQ(engine->outcome(), CloneOutcome::Completed);
}

}  // namespace
}  // namespace velquor::testing
