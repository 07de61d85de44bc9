// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clock whose time moves only when the test says so, and a clone engine host whose line leads to
// the virtual radio's protocol model: a clone run driven by them is deterministic, takes no real
// time and needs no event loop. Plain C++, no Qt.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "link/clone_engine.h"
#include "link/clone_host.h"
#include "tools/velquor-radio-sim/virtual_radio.h"

namespace velquor::testing {

class FakeClock {
public:
    long now() const { return now_; }

    // Something the outside world does at now + delayMs (a byte arriving, a cable pulled).
    void post(long delayMs, std::function<void()> action) {
        events_.emplace(Key{now_ + delayMs, nextSeq_++}, std::move(action));
    }

    // A timer that fires once, intervalMs from now, unless cancelled or set again before.
    void setTimer(int id, int intervalMs, std::function<void()> fire) {
        Timer& t = timers_[id];
        t.fire = std::move(fire);
        t.active = true;
        t.due = now_ + std::max(1, intervalMs);
        t.seq = nextSeq_++;
    }
    void cancelTimer(int id) { timers_[id].active = false; }
    bool timerActive(int id) const {
        const auto t = timers_.find(id);
        return t != timers_.end() && t->second.active;
    }
    int activeTimers() const {
        return static_cast<int>(std::count_if(timers_.begin(), timers_.end(),
                                              [](const auto& t) { return t.second.active; }));
    }

    // Forgets every event and timer still to come (time goes on): nothing of a run that is gone
    // may reach the next.
    void reset() {
        events_.clear();
        timers_.clear();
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

private:
    struct Timer {
        std::function<void()> fire;
        bool active = false;
        long due = 0;
        long seq = 0;
    };
    struct Key {
        long at;
        long seq;
        bool operator<(const Key& o) const { return at != o.at ? at < o.at : seq < o.seq; }
    };

    bool runOneDue() {
        if (!events_.empty() && events_.begin()->first.at <= now_) {
            auto action = std::move(events_.begin()->second);
            events_.erase(events_.begin());
            action();
            return true;
        }
        Timer* chosen = nullptr;
        for (auto& [id, t] : timers_) {
            if (!t.active || t.due > now_) continue;
            if (!chosen || t.due < chosen->due || (t.due == chosen->due && t.seq < chosen->seq))
                chosen = &t;
        }
        if (!chosen) return false;
        chosen->active = false;  // it fires once; the handler may set it again
        auto fire = chosen->fire;
        fire();
        return true;
    }

    long now_ = 0;
    long nextSeq_ = 0;
    std::map<int, Timer> timers_;
    std::map<Key, std::function<void()>> events_;
};

// The engine's host: what the engine sends goes to the radio model; its answers come back after
// replyDelayMs (plus the gaps the model asks for). The port opens and the user answers either
// before the engine's call returns (as QSerialPort and a modal box do) or later (as a page does).
class FakeHost : public CloneHost {
public:
    struct OpenResult {
        bool ok = true;
        std::string error;
    };
    struct ProgressShown {
        int value, maximum;
        std::string text;
        std::size_t framesSent;
    };

    FakeHost(FakeClock& clock, sim::VirtualRadio* radio) : clock_(clock), radio_(radio) {}
    void attach(CloneEngine& engine) { engine_ = &engine; }

    int replyDelayMs = 2;
    // The radio's answer is handed over before sendBytes() returns, gaps and all ignored: a host
    // whose line answers at once.
    bool repliesWhileSending = false;
    std::size_t chunkBytes = 0;           // > 0: what arrives is handed on in pieces this long
    std::vector<OpenResult> openResults;  // consumed in order; empty: opens fine
    long openDelayMs = -1;                // < 0: the port opens before openPort() returns
    std::deque<Answer> answers;           // for questions with more than an OK button
    long answerDelayMs = -1;              // < 0: answered before ask() returns, as a modal box
    // A look at the run while a question is open, before it is answered.
    std::function<void(const Message&)> whileOpen;

    std::vector<Frame> sent;
    std::vector<long> sentAt;
    std::vector<Frame> traced, answersTaken;
    std::vector<std::string> log;  // "open", "discard-in", "send", "close", ...
    int opens = 0;
    // The questions, and the report a run ended with, shown as the window shows it.
    std::vector<Message> asked;
    std::vector<std::string> unscripted;  // questions no scripted answer was left for
    std::vector<CloneResult> results;
    std::vector<ProgressShown> progress;

    void openPort() override {
        log.push_back("open");
        ++opens;
        OpenResult r;
        if (!openResults.empty()) {
            r = openResults.front();
            openResults.erase(openResults.begin());
        }
        auto complete = [this, r] {
            open_ = r.ok;
            if (r.ok)
                engine_->portOpened();
            else
                engine_->portOpenFailed(r.error);
        };
        if (openDelayMs < 0)
            complete();
        else
            clock_.post(openDelayMs, complete);
    }
    void closePort() override {
        if (open_) log.push_back("close");
        open_ = false;
        ++generation_;
    }
    void sendBytes(std::span<const std::uint8_t> bytes) override {
        log.push_back("send");
        if (!open_) return;
        sent.emplace_back(bytes.begin(), bytes.end());
        sentAt.push_back(clock_.now());
        if (radio_) answerAsTheRadio(bytes);
    }
    void discardInput() override { log.push_back("discard-in"); }
    void discardOutput() override { log.push_back("discard-out"); }
    void setTimer(CloneTimer timer, int intervalMs) override {
        clock_.setTimer(static_cast<int>(timer), intervalMs,
                        [this, timer] { engine_->timerFired(timer); });
    }
    void cancelTimer(CloneTimer timer) override { clock_.cancelTimer(static_cast<int>(timer)); }
    void ask(const Message& message) override {
        asked.push_back(message);
        if (whileOpen) whileOpen(message);
        Answer a = Answer::Ok;
        if (message.buttons != Buttons::Ok) {
            if (answers.empty()) {
                unscripted.push_back(message.text);
                a = Answer::Cancel;
            } else {
                a = answers.front();
                answers.pop_front();
            }
        }
        if (answerDelayMs < 0)
            engine_->answer(a);
        else
            clock_.post(answerDelayMs, [this, a] { engine_->answer(a); });
    }
    void showProgress(int value, int maximum, const std::string& text) override {
        progress.push_back({value, maximum, text, sent.size()});
    }
    void runEnded(const CloneResult& result) override {
        results.push_back(result);
        // As the window does: the report the run ends with is shown once it has finished.
        if (result.message) asked.push_back(*result.message);
    }
    void traceFrame(std::span<const std::uint8_t> frame) override {
        traced.emplace_back(frame.begin(), frame.end());
    }
    void traceAnswer(std::span<const std::uint8_t> bytes) override {
        answersTaken.emplace_back(bytes.begin(), bytes.end());
    }

    // Bytes from the line, now (as the test's own radio would send them).
    void deliver(const Frame& bytes) {
        if (!open_) return;
        const std::size_t piece = chunkBytes > 0 ? chunkBytes : bytes.size();
        for (std::size_t at = 0; at < bytes.size() && open_; at += piece) {
            const std::size_t n = std::min(piece, bytes.size() - at);
            engine_->bytesReceived(std::span<const std::uint8_t>(bytes.data() + at, n));
        }
    }
    void deliverAt(long delayMs, Frame bytes) {
        const int generation = generation_;
        clock_.post(delayMs, [this, bytes = std::move(bytes), generation] {
            if (generation == generation_) deliver(bytes);
        });
    }
    // The device goes away: the port closes itself and reports it once.
    void pullCable() {
        if (!open_) return;
        open_ = false;
        ++generation_;
        engine_->linkLost();
    }

    void detachRadio() { radio_ = nullptr; }
    bool isOpen() const { return open_; }

private:
    void answerAsTheRadio(std::span<const std::uint8_t> bytes) {
        if (repliesWhileSending) {
            for (const sim::RadioEvent& event : radio_->feed(bytes))
                for (const sim::ReplyPart& part : event.reply) deliver(part.bytes);
            return;
        }
        long at = replyDelayMs;
        for (const sim::RadioEvent& event : radio_->feed(bytes)) {
            if (event.hangUp) {
                clock_.post(at, [this] { pullCable(); });
                continue;
            }
            for (const sim::ReplyPart& part : event.reply) {
                at += part.gapMs;
                deliverAt(at, part.bytes);
            }
        }
    }

    FakeClock& clock_;
    sim::VirtualRadio* radio_;
    CloneEngine* engine_ = nullptr;
    bool open_ = false;
    int generation_ = 0;  // answers in flight when the port closes never arrive
};

}  // namespace velquor::testing
