#include <QTimer>

#include "link/link_clock.h"

namespace velquor {

namespace {
class QtLinkTimer : public LinkTimer {
public:
    explicit QtLinkTimer(std::function<void()> onTimeout) {
        // A coarse timer may fire up to 5 % late; the send tick's whole point is 1 ms.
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
    return std::make_unique<QtLinkTimer>(std::move(onTimeout));
}

}  // namespace velquor
