// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time for the clone run's Qt adapter: the engine's 1 ms send tick and 300 ms reply timer, on the
// event loop. (The clone engine's tests bring a clock of their own, whose time only moves when
// the test says so.)

#include <functional>
#include <memory>

namespace velquor {

class LinkTimer {
public:
    virtual ~LinkTimer() = default;
    // (Re)starts the timer: it fires every intervalMs until stopped, like a window timer.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class LinkClock {
public:
    virtual ~LinkClock() = default;
    // A stopped timer that calls onTimeout each time it fires. The timer must not outlive the
    // clock.
    virtual std::unique_ptr<LinkTimer> createTimer(std::function<void()> onTimeout) = 0;
};

// Timers on the Qt event loop: kernel timers (timerfd) that keep a true 1 ms grid, or QTimer
// where those are missing.
class QtLinkClock : public LinkClock {
public:
    std::unique_ptr<LinkTimer> createTimer(std::function<void()> onTimeout) override;
};

}  // namespace velquor
