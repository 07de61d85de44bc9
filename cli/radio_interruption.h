// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl+C, TERM, HUP (a closed terminal) or QUIT (Ctrl+\) while radios run, each stopping the runs
// as the window's Cancel does. The signal only writes a byte into a socket pair; the
// event loop reads it and calls the handler given, which stops the runs where they are so that
// every radio's summary is still printed. Once caught, the signals are the system's again: a
// second Ctrl+C ends the program at once.

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace velquor::cli {

// Set while a question waits for a line from the terminal: Ctrl+C then ends the program at once,
// as it always has, rather than waiting for an answer that will not come.
extern volatile std::sig_atomic_t g_waitingForAnswer;

class Interruption {
public:
    explicit Interruption(std::function<void(int signal)> onInterrupt);
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

private:
    void restore();

    static inline int writeEnd_ = -1;  // read by the signal handler
    std::function<void(int)> onInterrupt_;
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    using SignalAction = struct sigaction;
    SignalAction oldInt_{}, oldTerm_{}, oldHup_{}, oldQuit_{};
    bool installed_ = false;
};

}  // namespace velquor::cli
