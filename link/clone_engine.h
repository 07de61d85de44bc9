// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clone engine: the whole protocol of a clone run, which moves the memory image between the
// tool and the radio, with no port, timer or dialog of its own. Its host (clone_host.h) does the
// I/O and feeds the engine events; every call returns at once.
//
// A read fetches rows 0..131 in 33 blocks of four rows:
//   PROGK37 -> 06, 02 -> 11-byte identification block, 06 -> 06,
//   33 x (R addr 40 -> 68-byte block, 06 -> 06), then E.
// A write sends rows 0..129 one per W frame:
//   PROGK37 -> 06, 02 -> identification block (band check), 06 -> 06,
//   130 x (W addr 10 + 16 bytes -> 06), then E.
//
// The run moves on three events, as the clone window's did: the 1 ms send tick that emits the
// next frame, bytes from the line, and the 300 ms reply timer that catches a missing answer.
// Replies are taken whole: once as many bytes as the awaited answer's length have arrived, all
// the bytes waiting are the answer, so an acknowledge that comes with another byte is none.
//
// A question to the user (Check Connection, a radio of another band, a port that will not open)
// is a state that waits for the answer event. While it waits nothing of the run moves: bytes are
// kept but not taken, and no timer runs.
//
// Using it:
//   - Build a CloneRequest (clone_result.h). The engine works on its own copy of it and writes no
//     one else's state. captions() gives the window's texts.
//   - start() (cmdOK) asks the host to open the port. When it does not open, the engine asks the
//     port error and, once that is answered, is idle again: start() may be called again.
//   - The host's showProgress() drives the bar; runEnded() ends the run, and result() tells how.
//   - close() (cmdCancel, any close of the window) stops everything, sends nothing more and
//     closes the port; runEnded() is not called for it. Events after it are ignored.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/clone_frames.h"
#include "link/clone_host.h"
#include "link/clone_result.h"

namespace velquor {

class CloneEngine {
public:
    // The state of the protocol, under the names the radio's protocol uses.
    struct RunState {
        std::int16_t CloneStep = 0;   // the step of the protocol
        std::int16_t EndStep = 0;     // 134 for a read, 131 for a write
        std::int16_t SentStep = 800;  // the step whose frame went out last; 800: not yet sent
        std::uint8_t AckPhase = 1;    // 1: a command awaits the acknowledge byte; 0: a data block
        bool RunEnded = false;        // the run is over; the reply timer ends it
        bool InputIgnored = false;    // received bytes are not taken
        std::uint8_t TimeoutRetries = 0;  // automatic resends used in this run (at most 7)
        std::uint8_t StrayReplies = 0;    // stray answers tolerated at step 0 (at most 20)
        std::array<std::uint8_t, wire::WriteFrameSize> WriteFrame{};  // the W frame last built
    };

    static constexpr std::int16_t NotSent = 800;
    static constexpr std::int16_t ReadEndStep = 134;
    static constexpr std::int16_t WriteEndStep = 131;
    static constexpr int ReadProgressMaximum = 33;
    static constexpr int WriteProgressMaximum = 129;
    // The port's receive buffer: bytes beyond it are lost, as on the line.
    static constexpr std::size_t InputCapacity = 1024;

    // The host must outlive the engine.
    CloneEngine(CloneRequest request, CloneHost& host);
    ~CloneEngine() { close(); }
    CloneEngine(const CloneEngine&) = delete;
    CloneEngine& operator=(const CloneEngine&) = delete;

    CloneDirection direction() const { return request_.direction; }
    CloneCaptions captions() const;

    // Commands of the window.
    void start();  // cmdOK; does nothing unless idle
    void close();  // cmdCancel; idempotent

    // Events from the host.
    void portOpened();
    void portOpenFailed(const std::string& systemText);
    void bytesReceived(std::span<const std::uint8_t> bytes);
    void timerFired(CloneTimer timer);
    void answer(Answer answer);
    void linkLost();  // the device went away; the port has closed itself

    // Neither started nor closed, or back there after a start whose port did not open.
    bool idle() const { return phase_ == Phase::Idle; }
    // start() was called and the port is not open yet, or its error is still being shown.
    bool starting() const { return phase_ == Phase::Starting; }
    bool running() const { return phase_ == Phase::Running || phase_ == Phase::Finishing; }
    bool waitingForAnswer() const;
    bool timerActive(CloneTimer timer) const { return timerActive_[index(timer)]; }
    CloneOutcome outcome() const { return outcome_; }
    // How the run ended; meaningful once runEnded() has been called (or close() was).
    CloneResult result() const;

    int progressValue() const { return progressValue_; }
    int progressMaximum() const { return progressMaximum_; }
    const std::string& progressText() const { return progressText_; }
    const RunState& runState() const { return s_; }

private:
    enum class Phase : std::uint8_t { Idle, Starting, Running, Finishing, Ended, Closed };
    // What the engine waits for besides the line and its timers.
    enum class Waiting : std::uint8_t {
        Nothing,
        StartPort,    // start(): the port to open
        StartError,   // start(): the answer to the port's error
        Connection,   // the answer to "Check Connection. Retry or Cancel?"
        Model,        // the answer to "Model type is wrong."
        ReopenPort,   // Retry after a lost line: the port to open again
        ReopenError,  // the answer to the error of that port
    };

    // clone_engine.cpp: commands, timers, the send tick.
    void beginRun();
    void onSendTick();
    void onReceiveEvent();
    bool answerWaiting() const;
    bool sendStep();
    Frame nextFrame(int& threshold, bool& last);
    void sendFrame(std::span<const std::uint8_t> frame);
    void startTimer(CloneTimer timer, int intervalMs);
    void stopTimer(CloneTimer timer);
    void freeze();
    void askUser(Waiting waiting, const Message& message);
    void discardInput();

    // clone_engine_answers.cpp: the receive path.
    bool takeAnswer();
    void handleAcknowledge(std::span<const std::uint8_t> bytes);
    bool handleDataBlock(std::span<const std::uint8_t> bytes);
    bool bandMismatch(std::span<const std::uint8_t> block) const;
    void resetProgress();
    void advanceProgress();
    void reportProgress();

    // clone_engine_failures.cpp: failed steps, resends, questions, the end.
    void failStep(CloneFailure why);
    void onReplyTimer();
    void resendAfterFailure();
    void onConnectionAnswer(Answer answer);
    void onModelAnswer();
    void restartFromProgrammingMode();
    void finishRun();
    void completeRun();
    void endRun(CloneOutcome outcome);

    bool isRead() const { return request_.direction == CloneDirection::Read; }
    static std::size_t index(CloneTimer timer) { return static_cast<std::size_t>(timer); }

    const CloneRequest request_;
    CloneHost& host_;

    RunState s_;
    Phase phase_ = Phase::Idle;
    Waiting waiting_ = Waiting::Nothing;
    CloneOutcome outcome_ = CloneOutcome::NotEnded;
    std::array<bool, 2> timerActive_{};
    bool portOpen_ = false;
    // Bytes from the line not yet taken, and how many make the awaited answer (0: none awaited).
    std::vector<std::uint8_t> input_;
    std::size_t threshold_ = 0;
    bool sending_ = false;  // inside host_.sendBytes(): what arrives is taken after it

    int rowsMoved_ = 0;
    int totalResends_ = 0;
    CloneFailure failure_ = CloneFailure::None;

    // A read lands here first and reaches the result only when the whole read has completed, so
    // a broken read never hands back a half-old, half-new image.
    MemoryImage staging_;
    std::optional<MemoryImage> readImage_;
    BandState readBand_;
    DetectedBand detectedBand_;

    int progressValue_ = 0;
    int progressMaximum_ = 0;
    std::string progressText_;
};

}  // namespace velquor
