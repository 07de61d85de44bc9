// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The world around a clone engine: the serial line, two timers, the user and whoever watches the
// run. The engine owns no port, timer or dialog. It tells its host what to do through this
// interface, and the host tells it what happened through the engine's event calls. The Qt adapter
// (CloneRun) is one host, with QSerialPort, kernel timers and message boxes; the tests' host is a
// fake line and clock on which time moves only when the test says so.
//
// A host may answer a call at once, from inside it (a port that opens synchronously, a modal box
// that returns the button pressed), or later, from its own event loop: the engine is ready for
// both. Every call of the engine returns at once.

#include <cstdint>
#include <span>
#include <string>

#include "platform/prompts.h"

namespace velquor {

struct CloneResult;

namespace clone_timing {
inline constexpr int SendTickMs = 1;
inline constexpr int ReplyTimeoutMs = 300;
inline constexpr int FailedStepMs = 1;   // a wrong answer is handled like a timeout, at once
inline constexpr int FinishDelayMs = 5;  // lets the last frame leave before the port closes
inline constexpr int MaxResends = 7;     // per run, never reset by a good answer
inline constexpr int MaxStrayReplies = 20;
}  // namespace clone_timing

// The engine's two timers, the clone window's tmrSend and tmrOvertime.
enum class CloneTimer : std::uint8_t { Send = 0, Reply = 1 };

class CloneHost {
public:
    virtual ~CloneHost() = default;

    // Opens the port at 9600 baud, no parity, 8 data bits, 2 stop bits. The host answers with
    // CloneEngine::portOpened() or portOpenFailed(the system's text).
    virtual void openPort() = 0;
    // Lets the bytes already handed to sendBytes() leave, then closes. Harmless when closed.
    virtual void closePort() = 0;
    virtual void sendBytes(std::span<const std::uint8_t> bytes) = 0;
    // Throws away received bytes the system still holds and has not handed to the engine.
    virtual void discardInput() = 0;
    // Throws away bytes handed to sendBytes() that have not left yet.
    virtual void discardOutput() = 0;

    // Calls CloneEngine::timerFired(timer) once, intervalMs from now, unless the timer is stopped
    // or started again before. Starting a running timer starts it over.
    virtual void setTimer(CloneTimer timer, int intervalMs) = 0;
    virtual void cancelTimer(CloneTimer timer) = 0;

    // Shows a question or a report. The button pressed comes back through CloneEngine::answer(),
    // before ask() returns (a modal box) or at any time after.
    virtual void ask(const Message& message) = 0;
    // The progress bar and the text beside it.
    virtual void showProgress(int value, int maximum, const std::string& text) = 0;
    // The run has ended by itself (not by CloneEngine::close()); the result is the engine's.
    virtual void runEnded(const CloneResult& result) = 0;

    // The trace: every frame as it is sent, and every answer as the engine takes it whole.
    virtual void traceFrame(std::span<const std::uint8_t> frame) = 0;
    virtual void traceAnswer(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace velquor
