// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One fuzzed clone run (fuzz_clone_run): the clone engine on the tests' fake host and clock, with
// the radio's side and the user played from the script (link_script.h), and the properties the
// run must keep checked as it goes.

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/link_script.h"
#include "link/clone_engine.h"
#include "tests/link/fake_link.h"
#include "tools/velquor-radio-sim/virtual_radio.h"

namespace velquor::fuzz {

[[noreturn]] inline void Violated(const char* what) {
    std::fprintf(stderr, "clone run property violated: %s\n", what);
    __builtin_trap();
}
#define EXPECT_THAT(condition, what)      \
    do {                                  \
        if (!(condition)) Violated(what); \
    } while (0)

inline constexpr int kReadFrames = 70;    // PROGK37, 02, 06, 33 x (R, 06), E
inline constexpr int kWriteFrames = 134;  // PROGK37, 02, 06, 130 W frames, E
inline constexpr long kLongestQuietMs = clone_timing::ReplyTimeoutMs + clone_timing::SendTickMs;
inline constexpr int kCleanArrivalMs =
    250;  // an answer complete by then is well inside the reply timer

class Session;

// The fake host, with what the engine tells it checked by the session.
class SessionHost : public testing::FakeHost {
public:
    SessionHost(Session& session, testing::FakeClock& clock)
        : FakeHost(clock, nullptr), session_(session) {}
    void ask(const Message& message) override;
    void showProgress(int value, int maximum, const std::string& text) override;
    void runEnded(const CloneResult& result) override;
    void traceFrame(std::span<const std::uint8_t> frame) override;
    void traceAnswer(std::span<const std::uint8_t> bytes) override;

private:
    Session& session_;
};

class Session {
public:
    Session(const std::uint8_t* data, std::size_t size);
    void play();

    // What the engine does, as the host sees it.
    void onFrame(const Frame& f);
    void onReply(const Frame& bytes);
    void onProgress(int value, int maximum);
    void onEnded(const CloneResult& result);
    void onQuestion(const Message& message);

private:
    enum class Identify { None, Passed, Refused };

    // fuzz_clone_run.cpp
    void setUpRadio(std::uint8_t h0, const std::vector<std::uint8_t>& raw);
    void startFailingFirst();
    void checkEnd();
    void checkCompleted(const CloneResult& result);
    // clone_session_checks.cpp
    Answer chooseAnswer(const Message& message, std::uint8_t q);
    void answerNow(Answer a);
    bool honestRefusal() const;
    void checkFrame(const Frame& f);
    void checkFrozen(const char* what);
    // clone_session_radio.cpp
    void playRecord(std::vector<std::uint8_t> honest);
    std::vector<std::vector<std::uint8_t>> cut(const std::vector<std::uint8_t>& answer, int pieces);
    long deliverPieces(std::uint8_t c, const std::vector<std::vector<std::uint8_t>>& pieces);
    bool playExtra(std::uint8_t c);
    void damage(std::vector<std::uint8_t>& answer);

    ScriptReader script_;
    CloneRequest request_;
    testing::FakeClock clock_;
    sim::VirtualRadio radio_;
    SessionHost host_;
    std::unique_ptr<CloneEngine> engine_;

    bool write_ = false;
    bool firstOpenFails_ = false;
    bool answersLater_ = false;  // questions are answered after ask() has returned
    MemoryImage imageBefore_, expected_;

    int frames_ = 0;
    int attempts_ = 1;
    int connectionQuestions_ = 0;
    int resends_ = 0;  // in this attempt
    Frame lastFrame_;
    long lastSentAt_ = 0;
    bool replyTaken_ = false;       // since the last frame
    bool askedSinceFrame_ = false;  // a question came since the last frame
    long lastActivity_ = 0;
    bool questionOpen_ = false;
    // What stood when the open question was asked: nothing of it may move until the answer.
    int framesAtQuestion_ = 0;
    bool finishedAtQuestion_ = false;
    CloneEngine::RunState stateAtQuestion_;
    bool finished_ = false;
    bool ended_ = false;
    bool userClosed_ = false;
    bool allClean_ = true;
    Identify identify_ = Identify::None;
    std::bitset<130> rowsWritten_;
    std::bitset<33> blocksRead_;
};

}  // namespace velquor::fuzz
