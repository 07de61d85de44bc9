// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/clone_run.h"

#include <QMetaMethod>
#include <array>

namespace velquor {

namespace {
QByteArray ToBytes(std::span<const std::uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}
}  // namespace

CloneRun::CloneRun(CloneRequest request, LinkPort& port, LinkClock& clock, UserPrompts& prompts,
                   QObject* parent)
    : QObject(parent),
      port_(port),
      prompts_(prompts),
      sendTimer_(clock.createTimer([this] { onTimer(CloneTimer::Send); })),
      replyTimer_(clock.createTimer([this] { onTimer(CloneTimer::Reply); })),
      engine_(std::move(request), *this) {
    connect(&port_, &LinkPort::received, this, &CloneRun::onReceived);
    connect(&port_, &LinkPort::connectionLost, this, [this] { engine_.linkLost(); });
}

CloneRun::~CloneRun() {
    engine_.close();  // while the port and the timers are still there to be stopped
}

bool CloneRun::start() {
    if (!engine_.idle()) return false;
    // The port opens, or fails and the user answers its error, before start() returns.
    engine_.start();
    return engine_.running();
}

void CloneRun::openPort() {
    const PortOpenResult opened = port_.open();
    if (opened.ok)
        engine_.portOpened();
    else
        engine_.portOpenFailed(opened.error.toStdString());
}

// Every byte that arrives goes to the engine as it comes; the engine knows how many make an
// answer. The port holds at most as many bytes as the engine's buffer, so one read takes all
// that have arrived, as one receive event of the line did.
void CloneRun::onReceived() {
    std::array<std::uint8_t, CloneEngine::InputCapacity> chunk;
    for (std::size_t n = port_.read(chunk); n > 0; n = port_.read(chunk))
        engine_.bytesReceived(std::span<const std::uint8_t>(chunk.data(), n));
}

// The clock's timers repeat like window timers; the engine's fire once.
void CloneRun::onTimer(CloneTimer timer) {
    timerOf(timer).stop();
    engine_.timerFired(timer);
}

LinkTimer& CloneRun::timerOf(CloneTimer timer) const {
    return timer == CloneTimer::Send ? *sendTimer_ : *replyTimer_;
}

void CloneRun::setTimer(CloneTimer timer, int intervalMs) {
    timerOf(timer).start(intervalMs);
}

void CloneRun::cancelTimer(CloneTimer timer) {
    timerOf(timer).stop();
}

// A message box returns the button pressed: the answer reaches the engine before its ask()
// returns, which the engine is made for.
void CloneRun::ask(const Message& message) {
    engine_.answer(prompts_.ask(message));
}

void CloneRun::showProgress(int value, int maximum, const std::string& text) {
    emit progressChanged(value, maximum, QString::fromStdString(text));
}

void CloneRun::runEnded(const CloneResult& result) {
    emit finished(result.completed() && result.direction == CloneDirection::Read);
}

void CloneRun::traceFrame(std::span<const std::uint8_t> frame) {
    if (isSignalConnected(QMetaMethod::fromSignal(&CloneRun::frameSent)))
        emit frameSent(ToBytes(frame));
}

void CloneRun::traceAnswer(std::span<const std::uint8_t> bytes) {
    if (isSignalConnected(QMetaMethod::fromSignal(&CloneRun::replyReceived)))
        emit replyReceived(ToBytes(bytes));
}

}  // namespace velquor
