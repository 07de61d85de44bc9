// SPDX-License-Identifier: GPL-3.0-or-later
// The clone run against the virtual radio's protocol model, with fake time: whole reads and writes
// byte for byte, the answers that are not answers, the resend budget, the questions of the run and
// what each leaves in the image.

#include "link/clone_run.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>

#include "image/program_state.h"
#include "tests/link/fake_link.h"
#include "tests/support/scripted_prompts.h"

namespace velquor {
namespace {

using testing::FakeClock;
using testing::FakePort;

QByteArray Bytes(std::initializer_list<int> bytes) {
    QByteArray b;
    for (int v : bytes) b.append(static_cast<char>(v));
    return b;
}

const QByteArray kProg = QByteArrayLiteral("PROGK37");
const QByteArray kIdentify = Bytes({0x02});
const QByteArray kAck = Bytes({0x06});
const QByteArray kEnd = QByteArrayLiteral("E");

std::vector<QByteArray> ExpectedReadFrames() {
    std::vector<QByteArray> frames{kProg, kIdentify, kAck};
    for (int row = 0; row < 132; row += 4) {
        const int address = row * 16;
        frames.push_back(Bytes({'R', address >> 8, address & 0xFF, 0x40}));
        frames.push_back(kAck);
    }
    frames.push_back(kEnd);
    return frames;
}

std::vector<QByteArray> ExpectedWriteFrames(const MemoryImage& image) {
    std::vector<QByteArray> frames{kProg, kIdentify, kAck};
    for (int row = 0; row <= 129; ++row) {
        const int address = row * 16;
        QByteArray f = Bytes({'W', address >> 8, address & 0xFF, 0x10});
        for (int c = 0; c < 16; ++c) f.append(static_cast<char>(image.at(row, c)));
        frames.push_back(f);
    }
    frames.push_back(kEnd);
    return frames;
}

// The radio's memory: every byte tells its address, so a row in the wrong place shows.
MemoryImage RadioMemory(std::array<std::uint8_t, 4> bandBytes) {
    MemoryImage m;
    for (int i = 0; i < MemoryImage::Size; ++i)
        m.bytes()[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((i * 7 + i / 256) & 0xFF);
    for (int c = 0; c < 4; ++c) m.at(rows::ModelInfo, model_info::BandLimits + c) = bandBytes[c];
    return m;
}

constexpr std::array<std::uint8_t, 4> kBand400To480{0x40, 0x00, 0x48, 0x00};
constexpr std::array<std::uint8_t, 4> kBand136To174{0x13, 0x60, 0x17, 0x40};

// Scripted answers, and a look at the run while a question is open.
class Prompts : public velquor::testing::ScriptedPrompts {
public:
    std::function<void(const Message&)> whileOpen;
    Answer ask(const Message& message) override {
        if (whileOpen) whileOpen(message);
        return ScriptedPrompts::ask(message);
    }
};

class CloneRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        request.image = FreshImage();
        request.locale = {Language::English, '.'};
    }

    // The image as the caller holds it after the run: the read image once a read completed.
    MemoryImage image() const {
        const CloneResult result = run->result();
        return result.image ? *result.image : request.image;
    }

    void make(CloneDirection direction, sim::RadioFaults faults = {},
              std::array<std::uint8_t, 4> radioBand = kBand136To174) {
        request.direction = direction;
        radioMemory = RadioMemory(radioBand);
        radio = std::make_unique<sim::VirtualRadio>(radioMemory, std::move(faults));
        port = std::make_unique<FakePort>(clock, *radio);
        run = std::make_unique<CloneRun>(request, *port, clock, prompts);
        // As the window does: the report the run ends with is shown once it has finished.
        QObject::connect(run.get(), &CloneRun::finished, [this](bool read) {
            finished.push_back(read);
            if (const auto message = run->result().message) prompts.ask(*message);
        });
        QObject::connect(
            run.get(), &CloneRun::progressChanged,
            [this](int value, int maximum, const QString& text) {
                progress.push_back({value, maximum, text.toStdString(), port->sent.size()});
            });
        imageBefore = request.image;
    }

    // Starts the run and lets time pass until it has ended; false if it never does.
    bool runToEnd(long maxMs = 120'000) {
        if (!run->start()) return false;
        return clock.runUntil([this] { return !finished.empty(); }, maxMs);
    }

    std::vector<std::string> askedTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : prompts.asked) texts.push_back(m.text);
        return texts;
    }

    struct Progress {
        int value, maximum;
        std::string text;
        std::size_t framesSent;
    };

    CloneRequest request;
    MemoryImage radioMemory, imageBefore;
    FakeClock clock;
    std::unique_ptr<sim::VirtualRadio> radio;
    std::unique_ptr<FakePort> port;
    Prompts prompts;
    std::unique_ptr<CloneRun> run;
    std::vector<bool> finished;
    std::vector<Progress> progress;
};

bool RowsEqual(const MemoryImage& a, const MemoryImage& b, int first, int last) {
    for (int r = first; r <= last; ++r)
        if (!std::ranges::equal(a.row(r), b.row(r))) return false;
    return true;
}

// Whole runs ---------------------------------------------------------------------------------

TEST_F(CloneRunTest, ReadFetchesRows0To131AndDetectsTheRadiosBand) {
    make(CloneDirection::Read);
    ASSERT_TRUE(runToEnd());

    const auto expected = ExpectedReadFrames();
    ASSERT_EQ(port->sent.size(), 70u);  // PROGK37, 02, 06, 33 x (R, 06), E
    EXPECT_EQ(port->sent, expected);
    EXPECT_EQ(port->sent[3], Bytes({0x52, 0x00, 0x00, 0x40}));
    EXPECT_EQ(port->sent[67], Bytes({0x52, 0x08, 0x00, 0x40}));  // step 130: rows 128..131

    EXPECT_TRUE(RowsEqual(image(), radioMemory, 0, 131));
    EXPECT_TRUE(RowsEqual(image(), imageBefore, 132, 511));
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(run->outcome(), CloneOutcome::Completed);
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(clock.activeTimers(), 0);

    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "Reading completed!");
    EXPECT_EQ(prompts.asked[0].title, "Velquor");
    EXPECT_EQ(prompts.asked[0].icon, Icon::Information);

    // The band comes from the rows just read, and the read counts as a change until saved.
    EXPECT_EQ(run->result().band.ConfirmedBandIndex, 1);
    EXPECT_EQ(run->result().detectedBand.index, 1);
    EXPECT_EQ(run->result().band.BandLow, 136);
    EXPECT_TRUE(run->result().image.has_value());

    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().value, 33);
    EXPECT_EQ(progress.back().maximum, 33);
    EXPECT_EQ(progress.back().text, "Completion percentage: 100%");
}

TEST_F(CloneRunTest, WriteSendsRows0To129AndEndsWithE) {
    for (int c = 0; c < 16; ++c) {
        request.image.at(5, c) = static_cast<std::uint8_t>(0xA0 + c);  // a channel
        request.image.at(rows::ScanBitmap, c) = static_cast<std::uint8_t>(0x11 * (c % 3));
    }
    make(CloneDirection::Write, {}, kBand400To480);
    ASSERT_TRUE(runToEnd());

    ASSERT_EQ(port->sent.size(), 134u);  // PROGK37, 02, 06, 130 W frames, E
    EXPECT_EQ(port->sent, ExpectedWriteFrames(image()));
    EXPECT_EQ(port->sent[3 + 128].left(4), Bytes({0x57, 0x08, 0x00, 0x10}));  // step 130: row 128
    EXPECT_EQ(port->sent[3 + 129].left(4), Bytes({0x57, 0x08, 0x10, 0x10}));  // the scan list

    const MemoryImage& written = radio->memory();
    EXPECT_TRUE(RowsEqual(written, image(), 0, 129));
    EXPECT_TRUE(RowsEqual(written, radioMemory, 130, 511));
    EXPECT_FALSE(run->result().image.has_value());  // a write hands back no image
    EXPECT_EQ(askedTexts(), std::vector<std::string>{"Writing completed!"});
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_EQ(run->outcome(), CloneOutcome::Completed);
    EXPECT_FALSE(port->isOpen());
}

TEST_F(CloneRunTest, WriteProgressMovesFromRow3sAcknowledgeAndStandsFullAtTheEnd) {
    make(CloneDirection::Write, {}, kBand400To480);
    ASSERT_TRUE(runToEnd());

    std::vector<Progress> moves;
    for (const auto& p : progress)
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
    EXPECT_EQ(run->progressValue(), 129);
}

TEST_F(CloneRunTest, EveryFrameGoesOutRightAfterWaitingInputIsDiscarded) {
    make(CloneDirection::Read);
    ASSERT_TRUE(runToEnd());
    int sends = 0;
    for (std::size_t i = 0; i < port->log.size(); ++i) {
        if (port->log[i] != "send") continue;
        ++sends;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(port->log[i - 1], "discard-in") << "send #" << sends;
    }
    EXPECT_EQ(sends, 70);
}

// Answers that are not the awaited answer ----------------------------------------------------

struct WrongAnswerCase {
    const char* name;
    CloneDirection direction;
    int frame;           // the frame (1-based) that gets the wrong answer
    QByteArray answer;   // what comes instead
    long resendAfterMs;  // failed at once (a few ms) or only when the reply timer runs out
    friend void PrintTo(const WrongAnswerCase& c, std::ostream* os) { *os << c.name; }
};

class WrongAnswerTest : public CloneRunTest,
                        public ::testing::WithParamInterface<WrongAnswerCase> {};

TEST_P(WrongAnswerTest, CountsAsAFailedStepAndTheSameFrameGoesOutAgain) {
    const auto& c = GetParam();
    sim::RadioFaults faults;
    faults.replace[c.frame] = sim::Bytes(c.answer.begin(), c.answer.end());
    make(c.direction, faults, c.direction == CloneDirection::Write ? kBand400To480 : kBand136To174);

    std::vector<long> sentAt;
    QObject::connect(run.get(), &CloneRun::frameSent, [&] { sentAt.push_back(clock.now()); });
    ASSERT_TRUE(runToEnd());

    const std::size_t k = static_cast<std::size_t>(c.frame);  // index of the resend
    ASSERT_GT(port->sent.size(), k);
    EXPECT_EQ(port->sent[k], port->sent[k - 1]);
    const long gap = sentAt[k] - sentAt[k - 1];
    if (c.resendAfterMs > 10) {
        EXPECT_GE(gap, c.resendAfterMs);
        EXPECT_LE(gap, c.resendAfterMs + 3);
    } else {
        EXPECT_LE(gap, c.resendAfterMs);
    }
    EXPECT_EQ(run->runState().TimeoutRetries, 1);
    EXPECT_EQ(run->outcome(), CloneOutcome::Completed);  // one resend is well within the budget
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
        WrongAnswerCase{"IdentifyBlockTooLong", CloneDirection::Read, 2, QByteArray(12, 'x'), 5},
        // Too short never reaches the receive threshold: only the reply timer notices.
        WrongAnswerCase{"IdentifyBlockTooShort", CloneDirection::Write, 2, QByteArray(10, 'x'),
                        300},
        WrongAnswerCase{"ReadBlockTooLong", CloneDirection::Read, 20, QByteArray(69, 'x'), 5},
        WrongAnswerCase{"ReadBlockTooShort", CloneDirection::Read, 20, QByteArray(67, 'x'), 300},
        WrongAnswerCase{"ScanListNotAcknowledged", CloneDirection::Write, 133, Bytes({0x00}), 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloneRunTest, AResendStartsTheProgressDisplayOver) {
    sim::RadioFaults faults;
    faults.silent = {40};  // a read request in the middle
    make(CloneDirection::Read, faults);
    ASSERT_TRUE(runToEnd());
    const auto reset =
        std::ranges::find_if(progress, [](const Progress& p) { return p.framesSent == 40; });
    ASSERT_NE(reset, progress.end());
    EXPECT_EQ(reset->value, 0);
    EXPECT_EQ(reset->text, "Completion percentage:  0%");
    EXPECT_TRUE(RowsEqual(image(), radioMemory, 0, 131));
    // The count started over, yet the completed read stands full beside "Reading completed!".
    EXPECT_EQ(progress.back().value, progress.back().maximum);
    EXPECT_EQ(progress.back().text, "Completion percentage: 100%");
}

TEST_F(CloneRunTest, TwentyStrayAnswersToTheProgrammingCommandAreLetPass) {
    sim::RadioFaults faults;
    faults.strayReplies = 20;
    make(CloneDirection::Read, faults);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(run->runState().StrayReplies, 20);
    EXPECT_EQ(run->runState().TimeoutRetries, 0);
    EXPECT_EQ(port->sent, ExpectedReadFrames());
}

TEST_F(CloneRunTest, TheTwentyFirstStrayAnswerFailsTheStep) {
    sim::RadioFaults faults;
    faults.strayReplies = 21;
    make(CloneDirection::Read, faults);
    ASSERT_TRUE(run->start());
    ASSERT_TRUE(clock.runUntil([this] { return port->sent.size() == 2; }, 1000));
    EXPECT_EQ(port->sent[1], kProg);  // sent again, not the identify request
    EXPECT_EQ(run->runState().StrayReplies, 20);
    EXPECT_EQ(run->runState().TimeoutRetries, 1);
    EXPECT_LT(clock.now(), 300);  // a failure, not a timeout
}

TEST_F(CloneRunTest, StrayAnswersCountOnlyAtTheProgrammingCommand) {
    sim::RadioFaults faults;
    faults.replace[3] = {0x00};  // the first 06 answered by a stray byte
    make(CloneDirection::Read, faults);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(run->runState().StrayReplies, 0);
    EXPECT_EQ(run->runState().TimeoutRetries, 1);
}

// The resend budget and the connection question ---------------------------------------------

struct BudgetCase {
    const char* name;
    CloneDirection direction;
    std::set<int> silent;  // frames the radio does not hear
    bool asks;             // the eighth failure brings up the question
    friend void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }
};

class ResendBudgetTest : public CloneRunTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(ResendBudgetTest, SevenResendsPerRunWhereverTheyFall) {
    const auto& c = GetParam();
    sim::RadioFaults faults;
    faults.silent = c.silent;
    make(c.direction, faults, c.direction == CloneDirection::Write ? kBand400To480 : kBand136To174);
    prompts.answers = {Answer::Cancel};
    ASSERT_TRUE(runToEnd());

    if (!c.asks) {
        EXPECT_EQ(run->outcome(), CloneOutcome::Completed);
        EXPECT_EQ(run->runState().TimeoutRetries, 7);
        EXPECT_EQ(prompts.asked.size(), 1u);  // only the completion message
        return;
    }
    ASSERT_EQ(prompts.asked.size(), 2u);  // the question, then the report of the failed run
    EXPECT_EQ(prompts.asked[1].text.rfind("The radio did not answer. ", 0), 0u);
    const Message& box = prompts.asked[0];
    EXPECT_EQ(box.text, "Check Connection. Retry or Cancel?");
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.buttons, Buttons::RetryCancel);
    EXPECT_EQ(box.icon, Icon::Error);
    // Cancel tells the radio to leave programming mode and ends the run.
    EXPECT_EQ(port->sent.back(), kEnd);
    EXPECT_EQ(run->outcome(), CloneOutcome::ConnectionCancelled);
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_FALSE(port->isOpen());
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

TEST_F(CloneRunTest, RetryStartsOverFromTheProgrammingCommandWithAFreshBudget) {
    sim::RadioFaults faults;
    for (int f = 30; f < 38; ++f) faults.silent.insert(f);
    make(CloneDirection::Read, faults);
    prompts.answers = {Answer::Retry};
    std::size_t sentAtQuestion = 0;
    prompts.whileOpen = [&](const Message& m) {
        if (m.buttons == Buttons::RetryCancel) sentAtQuestion = port->sent.size();
    };
    ASSERT_TRUE(runToEnd());

    ASSERT_GT(port->sent.size(), sentAtQuestion);
    EXPECT_EQ(port->sent[sentAtQuestion], kProg);
    EXPECT_EQ(port->sent[sentAtQuestion + 1], kIdentify);
    const auto restart = std::ranges::find_if(
        progress, [&](const Progress& p) { return p.framesSent == sentAtQuestion; });
    ASSERT_NE(restart, progress.end());
    EXPECT_EQ(restart->value, 0);
    EXPECT_EQ(run->runState().TimeoutRetries, 0);
    EXPECT_EQ(askedTexts(), (std::vector<std::string>{"Check Connection. Retry or Cancel?",
                                                      "Reading completed!"}));
    EXPECT_TRUE(RowsEqual(image(), radioMemory, 0, 131));
    EXPECT_EQ(progress.back().value, 33);
}

// A run given up at "Check Connection" says why: silence, a NAK, or bytes that are no answer. A
// write says the radio may hold part of the file only once the radio acknowledged a W frame.
TEST_F(CloneRunTest, AFailedRunTellsNakFromSilenceAndWhetherTheRadioHoldsPartOfTheFile) {
    const QByteArray nak = Bytes({0x15}), junk = Bytes({0x41, 0x42});
    const struct {
        const char* name;
        CloneDirection direction;
        int from;                  // the first of eight failed frames in a row
        const QByteArray* answer;  // nothing: silence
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
        // A NAK in place of a block is too short to be received as one: the reply timer finds it.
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
                faults.replace[f] = sim::Bytes(c.answer->begin(), c.answer->end());
            else
                faults.silent.insert(f);
        }
        run.reset();  // the last case's run goes before the port and radio it holds
        port.reset();
        finished.clear();
        prompts = Prompts{};
        prompts.answers = {Answer::Cancel};
        make(c.direction, faults,
             c.direction == CloneDirection::Write ? kBand400To480 : kBand136To174);
        ASSERT_TRUE(runToEnd());
        const CloneResult result = run->result();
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

// The result a run ends with ---------------------------------------------------------------

struct ResultCase {
    const char* name;
    CloneDirection direction;
    std::set<int> silent;
    std::array<std::uint8_t, 4> radioBand;
    std::deque<Answer> answers;
    CloneOutcome outcome;
    int rowsMoved, resends;
    std::optional<std::string> message;
    friend void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }
};

class CloneResultTest : public CloneRunTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(CloneResultTest, TellsTheOutcomeTheRowsTheResendsAndTheReport) {
    const auto& c = GetParam();
    sim::RadioFaults faults;
    faults.silent = c.silent;
    make(c.direction, faults, c.radioBand);
    prompts.answers = c.answers;
    ASSERT_TRUE(runToEnd());
    const CloneResult result = run->result();
    EXPECT_EQ(result.direction, c.direction);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.completed(), c.outcome == CloneOutcome::Completed);
    EXPECT_EQ(result.rowsMoved, c.rowsMoved);
    EXPECT_EQ(result.resends, c.resends);
    ASSERT_EQ(result.message.has_value(), c.message.has_value());
    if (c.message) {
        EXPECT_EQ(result.message->text, *c.message);
        EXPECT_EQ(result.message->icon, result.completed() ? Icon::Information : Icon::Warning);
        EXPECT_EQ(result.message->buttons, Buttons::Ok);
    }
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
TEST_F(CloneRunTest, AReadThatFailsLateLeavesTheImageUntouched) {
    sim::RadioFaults faults;
    for (int f = 66; f < 80; ++f) faults.silent.insert(f);  // the last blocks never come
    make(CloneDirection::Read, faults);
    prompts.answers = {Answer::Cancel};
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(run->outcome(), CloneOutcome::ConnectionCancelled);
    EXPECT_EQ(image(), imageBefore);
    EXPECT_FALSE(run->result().image.has_value());  // a failed read hands back nothing
}

// While a question is open ------------------------------------------------------------------

TEST_F(CloneRunTest, NothingMovesWhileTheConnectionQuestionIsOpen) {
    sim::RadioFaults faults;
    for (int f = 1; f <= 8; ++f) faults.silent.insert(f);
    make(CloneDirection::Read, faults);
    prompts.answers = {Answer::Retry};
    prompts.whileOpen = [&](const Message&) {
        const auto sent = port->sent.size();
        const auto before = run->runState();
        // A late acknowledge and a long wait behind the box.
        port->deliver(kAck);
        clock.advance(5000);
        EXPECT_EQ(port->sent.size(), sent);
        EXPECT_EQ(run->runState().CloneStep, before.CloneStep);
        EXPECT_EQ(run->runState().AckPhase, before.AckPhase);
        EXPECT_EQ(clock.activeTimers(), 0);
    };
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(run->outcome(), CloneOutcome::Completed);
    EXPECT_EQ(prompts.asked.size(), 2u);  // the question once, then the completion
}

// The band check of a write ------------------------------------------------------------------

struct BandCase {
    const char* name;
    std::array<std::uint8_t, 4> radioBytes;  // the identification block's bytes 6..9
    bool refused;
    friend void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }
};

class WriteBandCheckTest : public CloneRunTest,
                           public ::testing::WithParamInterface<std::tuple<BandCase, Answer>> {};

TEST_P(WriteBandCheckTest, RefusesOnlyARadioWhoseLimitsBothDiffer) {
    const auto& [c, answer] = GetParam();
    make(CloneDirection::Write, {}, c.radioBytes);  // our band: 400 to 480
    prompts.answers = {answer};
    ASSERT_TRUE(runToEnd());

    const bool anyWFrame =
        std::ranges::any_of(port->sent, [](const QByteArray& f) { return f.startsWith('W'); });
    if (!c.refused) {
        EXPECT_EQ(run->outcome(), CloneOutcome::Completed);
        EXPECT_TRUE(anyWFrame);
        return;
    }
    ASSERT_GE(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, "Model type is wrong.");
    EXPECT_EQ(prompts.asked[0].title, "Warning");
    EXPECT_EQ(prompts.asked[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(prompts.asked[0].icon, Icon::Warning);
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(port->sent, (std::vector<QByteArray>{kProg, kIdentify}));  // no W frame, no E
    EXPECT_FALSE(anyWFrame);
    EXPECT_EQ(run->outcome(), CloneOutcome::ModelMismatch);
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_FALSE(port->isOpen());
    EXPECT_TRUE(RowsEqual(radio->memory(), radioMemory, 0, 511));
}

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
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Answer::Ok ? "_Ok" : "_Cancel");
    });

TEST_F(CloneRunTest, NothingMovesWhileTheModelQuestionIsOpen) {
    make(CloneDirection::Write, {}, kBand136To174);
    prompts.answers = {Answer::Ok};
    prompts.whileOpen = [&](const Message&) {
        port->deliver(kAck);
        clock.advance(2000);
        EXPECT_EQ(port->sent.size(), 2u);
        EXPECT_EQ(clock.activeTimers(), 0);
        EXPECT_TRUE(finished.empty());
    };
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(port->sent.size(), 2u);
}

// Closing, losing the port, opening it --------------------------------------------------------

TEST_F(CloneRunTest, ClosingInTheMiddleStopsEverything) {
    make(CloneDirection::Read);
    ASSERT_TRUE(run->start());
    ASSERT_TRUE(clock.runUntil([this] { return port->sent.size() == 20; }, 10'000));
    run->close();
    const auto sent = port->sent.size();
    clock.advance(10'000);
    EXPECT_EQ(port->sent.size(), sent);  // no resend, no "E"
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(port->opens, 1);  // not opened again
    EXPECT_EQ(clock.activeTimers(), 0);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(run->outcome(), CloneOutcome::Closed);
    EXPECT_EQ(image(), imageBefore);
    run->close();  // twice is harmless
}

TEST_F(CloneRunTest, ALostPortAsksOnceAndCancelEndsWithThePortClosed) {
    sim::RadioFaults faults;
    faults.hangUpAt = 25;
    make(CloneDirection::Read, faults);
    prompts.answers = {Answer::Cancel};
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(askedTexts(), (std::vector<std::string>{
                                "Check Connection. Retry or Cancel?",
                                "The connection to the radio was lost. Nothing was read."}));
    EXPECT_EQ(port->sent.size(), 25u);  // nothing after the loss: no "E" into a dead line
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(run->outcome(), CloneOutcome::ConnectionCancelled);
    EXPECT_EQ(image(), imageBefore);
}

TEST_F(CloneRunTest, RetryAfterALostPortThatStaysAwayTellsWhyAndEnds) {
    sim::RadioFaults faults;
    faults.hangUpAt = 5;
    make(CloneDirection::Write, faults, kBand400To480);
    port->openResults = {{true, {}},
                         {false, QStringLiteral("No such file or directory (/dev/fake)")}};
    prompts.answers = {Answer::Retry};
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].text, "No such file or directory (/dev/fake)");
    EXPECT_EQ(prompts.asked[1].title, "Error");
    EXPECT_EQ(run->outcome(), CloneOutcome::PortFailed);
    EXPECT_FALSE(port->isOpen());
}

TEST_F(CloneRunTest, RetryAfterTheRadioCameBackStartsOver) {
    sim::RadioFaults faults;
    faults.hangUpAt = 40;
    make(CloneDirection::Read, faults);
    sim::VirtualRadio replugged(radioMemory);
    prompts.answers = {Answer::Retry};
    prompts.whileOpen = [&](const Message& m) {
        if (m.buttons == Buttons::RetryCancel) *radio = replugged;  // the cable is back in
    };
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(port->opens, 2);
    EXPECT_EQ(port->sent[40], kProg);  // frames 1..40 went out before the line died
    EXPECT_EQ(run->outcome(), CloneOutcome::Completed);
    EXPECT_TRUE(RowsEqual(image(), radioMemory, 0, 131));
}

TEST_F(CloneRunTest, APortThatDoesNotOpenIsReportedAndTheRunCanStartAgain) {
    make(CloneDirection::Read);
    const QString why =
        QStringLiteral("Permission denied (/dev/ttyUSB0).\nAdd your user to the group dialout");
    port->openResults = {{false, why}};
    EXPECT_FALSE(run->start());
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, why.toStdString());
    EXPECT_EQ(prompts.asked[0].title, "Error");
    EXPECT_EQ(prompts.asked[0].icon, Icon::Warning);
    EXPECT_FALSE(run->running());
    clock.advance(1000);
    EXPECT_TRUE(port->sent.empty());
    EXPECT_EQ(clock.activeTimers(), 0);

    ASSERT_TRUE(runToEnd());  // cmdOK again
    EXPECT_EQ(run->outcome(), CloneOutcome::Completed);
}

// Texts ----------------------------------------------------------------------------------------

TEST_F(CloneRunTest, TextsFollowTheLanguageInForceWhenShown) {
    request.locale.language = Language::Chinese;
    make(CloneDirection::Write, {}, kBand136To174);
    EXPECT_EQ(run->captions().window, "向对讲机写入数据");
    EXPECT_EQ(run->captions().okButton, "写频");
    EXPECT_EQ(run->progressText(), "完成进度:  0%");
    prompts.answers = {Answer::Ok};
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(askedTexts(), std::vector<std::string>{"机型类型错误。"});
    EXPECT_EQ(prompts.asked[0].title, "警告");
}

TEST(CloneTexts, CaptionsAndProgressInBothLanguages) {
    const DisplayLocale en{Language::English, '.'}, zh{Language::Chinese, '.'};
    const auto readEn = CloneWindowCaptions(CloneDirection::Read, en);
    EXPECT_EQ(readEn.window, "Read data from radio");
    EXPECT_EQ(readEn.okButton, "Read");
    EXPECT_EQ(readEn.cancelButton, "&Cancel");
    const auto readZh = CloneWindowCaptions(CloneDirection::Read, zh);
    EXPECT_EQ(readZh.window, "从对讲机读取数据");
    EXPECT_EQ(readZh.okButton, "读频");
    EXPECT_EQ(readZh.cancelButton, "取消(&C)");
    EXPECT_EQ(CloneWindowCaptions(CloneDirection::Write, en).window, "Write data to radio");
    EXPECT_EQ(CloneWindowCaptions(CloneDirection::Write, en).okButton, "Write");

    EXPECT_EQ(ProgressText(126, 129, en), "Completion percentage: 98%");
    EXPECT_EQ(ProgressText(1, 33, en), "Completion percentage: 3%");
    EXPECT_EQ(ProgressText(17, 33, zh), "完成进度: 52%");
    EXPECT_EQ(ProgressStartText(en), "Completion percentage:  0%");
    EXPECT_EQ(CompletedMessage(CloneDirection::Read, zh).text, "成功读完！");
    EXPECT_EQ(CompletedMessage(CloneDirection::Write, zh).text, "成功写完！");
    EXPECT_EQ(ConnectionQuestion(zh).text, "检测连接。重试或取消？");
    EXPECT_EQ(ConnectionQuestion(zh).title, "错误");
}

}  // namespace
}  // namespace velquor
