// SPDX-License-Identifier: GPL-3.0-or-later
// The clone engine's commands and events, its timers and the send tick.
#include "link/clone_engine.h"

#include <utility>

namespace velquor {

CloneEngine::CloneEngine(CloneRequest request, CloneHost& host)
    : request_(std::move(request)), host_(host) {
    s_.EndStep = isRead() ? ReadEndStep : WriteEndStep;
    progressMaximum_ = isRead() ? ReadProgressMaximum : WriteProgressMaximum;
    progressText_ = ProgressStartText(request_.locale);
    input_.reserve(InputCapacity);
}

CloneCaptions CloneEngine::captions() const {
    return CloneWindowCaptions(request_.direction, request_.locale);
}

bool CloneEngine::waitingForAnswer() const {
    return waiting_ == Waiting::StartError || waiting_ == Waiting::Connection ||
           waiting_ == Waiting::Model || waiting_ == Waiting::ReopenError;
}

// Commands -----------------------------------------------------------------------------------

void CloneEngine::start() {
    if (phase_ != Phase::Idle) return;
    phase_ = Phase::Starting;
    waiting_ = Waiting::StartPort;
    host_.openPort();  // the host may answer before this returns
}

void CloneEngine::close() {
    if (phase_ == Phase::Closed) return;
    if (running()) outcome_ = CloneOutcome::Closed;
    freeze();
    waiting_ = Waiting::Nothing;  // an answer still to come finds nobody waiting for it
    phase_ = Phase::Closed;
    portOpen_ = false;
    input_.clear();
    host_.closePort();
}

// Events -------------------------------------------------------------------------------------

void CloneEngine::portOpened() {
    const Waiting waited = waiting_;
    if (waited != Waiting::StartPort && waited != Waiting::ReopenPort) {
        // Nobody waits for this port any more (the window was closed while it opened).
        if (!running()) host_.closePort();
        return;
    }
    waiting_ = Waiting::Nothing;
    portOpen_ = true;
    threshold_ = 0;
    input_.clear();
    if (waited == Waiting::StartPort)
        beginRun();
    else
        restartFromProgrammingMode();
}

void CloneEngine::portOpenFailed(const std::string& systemText) {
    if (waiting_ == Waiting::StartPort)
        askUser(Waiting::StartError, PortErrorMessage(systemText));
    else if (waiting_ == Waiting::ReopenPort)
        askUser(Waiting::ReopenError, PortErrorMessage(systemText));
}

void CloneEngine::bytesReceived(std::span<const std::uint8_t> bytes) {
    if (!portOpen_ || bytes.empty()) return;  // a closed port hands nothing on
    const std::size_t room = InputCapacity - input_.size();
    const std::size_t kept = bytes.size() < room ? bytes.size() : room;
    input_.insert(input_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept));
    // A host that hands the answer over while the frame is still being sent: it is looked at
    // once the frame is out and the step knows it was sent.
    if (!sending_ && answerWaiting()) onReceiveEvent();
}

void CloneEngine::timerFired(CloneTimer timer) {
    // The expiry of a timer stopped after the host had queued it is stale.
    if (!timerActive_[index(timer)]) return;
    timerActive_[index(timer)] = false;
    if (waiting_ != Waiting::Nothing) return;  // nothing moves while a question waits
    if (timer == CloneTimer::Send)
        onSendTick();
    else
        onReplyTimer();
}

void CloneEngine::answer(Answer answer) {
    if (!waitingForAnswer()) return;  // no question is open: a late answer, or one after close()
    const Waiting question = waiting_;
    waiting_ = Waiting::Nothing;
    switch (question) {
        case Waiting::StartError:
            phase_ = Phase::Idle;  // cmdOK can be pressed again
            return;
        case Waiting::Connection:
            onConnectionAnswer(answer);
            return;
        case Waiting::Model:
            onModelAnswer();  // OK and Cancel both end the run
            return;
        case Waiting::ReopenError:
            endRun(CloneOutcome::PortFailed);
            return;
        default:
            return;
    }
}

// The run ----------------------------------------------------------------------------------

void CloneEngine::beginRun() {
    discardInput();
    host_.discardOutput();
    resetProgress();
    s_.CloneStep = 0;
    s_.SentStep = NotSent;
    s_.AckPhase = 1;
    s_.RunEnded = false;
    s_.InputIgnored = false;
    phase_ = Phase::Running;
    startTimer(CloneTimer::Send, clone_timing::SendTickMs);
}

void CloneEngine::onSendTick() {
    // A host that hands the answer over while the frame is being sent is served here, frame after
    // frame, rather than by ever deeper calls.
    while (sendStep() && answerWaiting() && takeAnswer()) {
    }
}

void CloneEngine::onReceiveEvent() {
    // A good answer lets the next frame go at once instead of on the next tick: up to a
    // millisecond saved on each of the write's 130 round trips of 24 ms. The radio hears the same
    // bytes in the same order.
    if (takeAnswer()) onSendTick();
}

bool CloneEngine::answerWaiting() const {
    return threshold_ > 0 && input_.size() >= threshold_;
}

// Sends the step's frame unless it is out already; true when a frame went out whose answer is
// now awaited.
bool CloneEngine::sendStep() {
    if (phase_ != Phase::Running) return false;
    if (s_.SentStep == s_.CloneStep) return false;  // this step's frame is out; its answer is due

    int threshold = 1;
    bool last = false;
    const Frame frame = nextFrame(threshold, last);
    // Whatever is waiting now cannot be the answer to a frame not yet sent. Discarding it after
    // the send instead could throw away a fast radio's answer.
    discardInput();
    threshold_ = static_cast<std::size_t>(threshold);
    sendFrame(frame);
    s_.SentStep = s_.CloneStep;
    if (last) {
        finishRun();
        return false;
    }
    // The next frame goes out when this one's answer has been taken; the reply timer catches an
    // answer that does not come.
    startTimer(CloneTimer::Reply, clone_timing::ReplyTimeoutMs);
    return true;
}

// The frame of the step, in this order of tests, and the length of the answer it awaits.
Frame CloneEngine::nextFrame(int& threshold, bool& last) {
    if (s_.AckPhase == 1) {
        threshold = 1;
        if (s_.CloneStep == 0) return ProgrammingModeCommand();
        if (!isRead() && s_.CloneStep >= 2 && s_.CloneStep <= s_.EndStep) {
            // Steps 2..130 carry rows 0..128; the last step carries row 129, the scan list,
            // which the radio would otherwise never receive.
            s_.WriteFrame = BuildWriteFrame(request_.image, s_.CloneStep - 2);
            return Frame(s_.WriteFrame.begin(), s_.WriteFrame.end());
        }
        return AcknowledgeFrame();
    }
    if (s_.CloneStep == 1) {
        threshold = wire::IdentifyBlockSize;
        return IdentifyRequestFrame();
    }
    if (s_.CloneStep == s_.EndStep) {
        threshold = 0;
        last = true;
        return EndFrame();
    }
    threshold = wire::ReadBlockSize;
    return ReadRequest(s_.CloneStep - 2);
}

void CloneEngine::sendFrame(std::span<const std::uint8_t> frame) {
    sending_ = true;
    host_.sendBytes(frame);
    sending_ = false;
    host_.traceFrame(frame);
}

// Timers, questions, input -------------------------------------------------------------------

void CloneEngine::startTimer(CloneTimer timer, int intervalMs) {
    timerActive_[index(timer)] = true;
    host_.setTimer(timer, intervalMs);
}

void CloneEngine::stopTimer(CloneTimer timer) {
    if (!timerActive_[index(timer)]) return;
    timerActive_[index(timer)] = false;
    host_.cancelTimer(timer);
}

void CloneEngine::freeze() {
    stopTimer(CloneTimer::Send);
    stopTimer(CloneTimer::Reply);
    s_.InputIgnored = true;
}

// While the user reads a question, nothing of the run moves: a late answer from the radio must
// not advance or finish the run behind the box. The host may deliver the answer before ask()
// returns, so asking is the last thing every caller does.
void CloneEngine::askUser(Waiting waiting, const Message& message) {
    if (running()) freeze();
    waiting_ = waiting;
    host_.ask(message);
}

void CloneEngine::discardInput() {
    input_.clear();
    host_.discardInput();
}

}  // namespace velquor
