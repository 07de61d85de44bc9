// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clock whose time moves only when the test says so, and a port whose other end is the virtual
// radio's protocol model: a clone run driven by them is deterministic and takes no real time.

#include <QByteArray>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/link_clock.h"
#include "link/link_port.h"
#include "tools/velquor-radio-sim/virtual_radio.h"

namespace velquor::testing {

class FakeClock : public LinkClock {
public:
    std::unique_ptr<LinkTimer> createTimer(std::function<void()> onTimeout) override {
        const int id = nextId_++;
        timers_[id] = Timer{std::move(onTimeout)};
        return std::make_unique<Handle>(*this, id);
    }

    long now() const { return now_; }

    // Something the outside world does at now + delayMs (a byte arriving, a cable pulled).
    void post(int delayMs, std::function<void()> action) {
        events_.emplace(Key{now_ + delayMs, nextSeq_++}, std::move(action));
    }

    // Moves time forward millisecond by millisecond, running what falls due: first the world's
    // events, then the timers in the order they fell due.
    void advance(long ms) {
        const long end = now_ + ms;
        while (now_ <= end) {
            if (!runOneDue()) {
                if (now_ == end) break;
                ++now_;
            }
        }
    }

    // Advances until done() holds; false when maxMs passed first.
    bool runUntil(const std::function<bool()>& done, long maxMs) {
        const long end = now_ + maxMs;
        while (!done()) {
            if (now_ >= end) return false;
            advance(1);
        }
        return true;
    }

    bool timerActive(int id) const { return timers_.at(id).active; }
    int activeTimers() const {
        return static_cast<int>(
            std::ranges::count_if(timers_, [](const auto& t) { return t.second.active; }));
    }

private:
    struct Timer {
        std::function<void()> fire;
        bool active = false;
        int interval = 0;
        long due = 0;
        long seq = 0;
    };
    struct Key {
        long at;
        long seq;
        auto operator<=>(const Key&) const = default;
    };

    class Handle : public LinkTimer {
    public:
        Handle(FakeClock& clock, int id) : clock_(clock), id_(id) {}
        ~Handle() override { clock_.timers_.erase(id_); }
        void start(int intervalMs) override {
            Timer& t = clock_.timers_.at(id_);
            t.active = true;
            t.interval = std::max(1, intervalMs);
            t.due = clock_.now_ + t.interval;
            t.seq = clock_.nextSeq_++;
        }
        void stop() override { clock_.timers_.at(id_).active = false; }
        bool isActive() const override { return clock_.timers_.at(id_).active; }

    private:
        FakeClock& clock_;
        int id_;
    };

    bool runOneDue() {
        if (!events_.empty() && events_.begin()->first.at <= now_) {
            auto action = std::move(events_.begin()->second);
            events_.erase(events_.begin());
            action();
            return true;
        }
        int chosen = -1;
        for (auto& [id, t] : timers_) {
            if (!t.active || t.due > now_) continue;
            if (chosen < 0 ||
                std::pair(t.due, t.seq) < std::pair(timers_[chosen].due, timers_[chosen].seq))
                chosen = id;
        }
        if (chosen < 0) return false;
        Timer& t = timers_[chosen];
        t.due = now_ + t.interval;  // a repeating timer; the handler may stop or restart it
        t.seq = nextSeq_++;
        auto fire = t.fire;
        fire();
        return true;
    }

    long now_ = 0;
    long nextSeq_ = 0;
    int nextId_ = 0;
    std::map<int, Timer> timers_;
    std::map<Key, std::function<void()>> events_;
};

// The port: what the run sends goes to the radio model; its answers come back after replyDelayMs
// (plus the gaps the model asks for), each piece raising the receive event as a serial port does
// once the threshold is reached.
class FakePort : public LinkPort {
public:
    FakePort(FakeClock& clock, sim::VirtualRadio& radio) : clock_(clock), radio_(&radio) {}

    int replyDelayMs = 2;
    std::vector<PortOpenResult> openResults;  // consumed in order; empty: opens fine

    std::vector<QByteArray> sent;
    std::vector<std::string> log;  // "open", "discard-in", "send", "close", ...
    int opens = 0;

    PortOpenResult open() override {
        log.push_back("open");
        ++opens;
        PortOpenResult r{true, {}};
        if (!openResults.empty()) {
            r = openResults.front();
            openResults.erase(openResults.begin());
        }
        open_ = r.ok;
        return r;
    }
    bool isOpen() const override { return open_; }
    void close() override {
        if (open_) log.push_back("close");
        open_ = false;
        ++generation_;
    }
    void send(const QByteArray& bytes) override {
        log.push_back("send");
        if (!open_) return;
        sent.push_back(bytes);
        if (!radio_) return;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        int at = replyDelayMs;
        for (const sim::RadioEvent& event :
             radio_->feed({data, static_cast<std::size_t>(bytes.size())})) {
            if (event.hangUp) {
                clock_.post(at, [this] { pullCable(); });
                continue;
            }
            for (const sim::ReplyPart& part : event.reply) {
                at += part.gapMs;
                deliverAt(at, QByteArray(reinterpret_cast<const char*>(part.bytes.data()),
                                         static_cast<qsizetype>(part.bytes.size())));
            }
        }
    }
    QByteArray readAll() override {
        QByteArray all = input_;
        input_.clear();
        return all;
    }
    void discardInput() override {
        log.push_back("discard-in");
        input_.clear();
    }
    void discardOutput() override { log.push_back("discard-out"); }
    void setReceiveThreshold(int n) override { threshold_ = n; }
    QString deviceName() const override { return QStringLiteral("/dev/fake"); }

    // Bytes from the line, now (as the test's own radio would send them).
    void deliver(const QByteArray& bytes) {
        if (!open_) return;
        input_ += bytes;
        if (threshold_ > 0 && input_.size() >= threshold_) emit received();
    }
    void deliverAt(int delayMs, const QByteArray& bytes) {
        const int generation = generation_;
        clock_.post(delayMs, [this, bytes, generation] {
            if (generation == generation_) deliver(bytes);
        });
    }
    // The device goes away: the port closes itself and reports it once.
    void pullCable() {
        if (!open_) return;
        open_ = false;
        ++generation_;
        emit connectionLost(QStringLiteral("Input/output error"));
    }

    void detachRadio() { radio_ = nullptr; }
    int threshold() const { return threshold_; }
    const QByteArray& waiting() const { return input_; }

private:
    FakeClock& clock_;
    sim::VirtualRadio* radio_;
    bool open_ = false;
    int threshold_ = 0;
    int generation_ = 0;  // answers in flight when the port closes never arrive
    QByteArray input_;
};

}  // namespace velquor::testing
