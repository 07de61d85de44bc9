// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "link/link_clock.h"

namespace velquor {

namespace {

// A kernel timer watched by the event loop. A repeating QTimer schedules each tick from the
// moment the last one ran, so a 1 ms tick drifts to about 1.1 ms; the kernel keeps the ticks on
// the grid of the start, and the next frame after an answer goes out within the 1 ms it should.
class TimerFdLinkTimer : public LinkTimer {
public:
    TimerFdLinkTimer(int fd, std::function<void()> onTimeout)
        : fd_(fd),
          onTimeout_(std::move(onTimeout)),
          notifier_(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)) {
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { onReadable(); });
    }
    ~TimerFdLinkTimer() override {
        notifier_.reset();  // off the event loop before the descriptor goes
        ::close(fd_);
    }

    void start(int intervalMs) override {
        // Arming anew also clears expirations not yet read.
        itimerspec spec{};
        spec.it_interval.tv_sec = intervalMs / 1000;
        spec.it_interval.tv_nsec = static_cast<long>(intervalMs % 1000) * 1'000'000;
        spec.it_value = spec.it_interval;
        if (spec.it_value.tv_sec == 0 && spec.it_value.tv_nsec == 0) spec.it_value.tv_nsec = 1;
        ::timerfd_settime(fd_, 0, &spec, nullptr);
        active_ = true;
    }
    void stop() override {
        itimerspec off{};
        ::timerfd_settime(fd_, 0, &off, nullptr);
        active_ = false;
    }
    bool isActive() const override { return active_; }

private:
    void onReadable() {
        std::uint64_t expirations = 0;
        if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations) return;
        // Ticks missed while the loop was busy are not made up: one call, as with a window timer.
        if (expirations > 0 && active_) onTimeout_();
    }

    int fd_;
    std::function<void()> onTimeout_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool active_ = false;
};

// Where there is no kernel timer to watch.
class QtLinkTimer : public LinkTimer {
public:
    explicit QtLinkTimer(std::function<void()> onTimeout) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(onTimeout));
    }
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace

std::unique_ptr<LinkTimer> QtLinkClock::createTimer(std::function<void()> onTimeout) {
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd >= 0) return std::make_unique<TimerFdLinkTimer>(fd, std::move(onTimeout));
    return std::make_unique<QtLinkTimer>(std::move(onTimeout));
}

}  // namespace velquor
