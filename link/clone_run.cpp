// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/clone_run.h"

#include <algorithm>

namespace velquor {

namespace {
CloneFailure FailureOfPartialAnswer(const QByteArray& bytes) {
    return FailureOfAnswer(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QByteArray ToBytes(const auto& frame) {
    return QByteArray(reinterpret_cast<const char*>(frame.data()),
                      static_cast<qsizetype>(frame.size()));
}

std::span<const std::uint8_t> AsSpan(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// Restores a flag when a question returns, even by an exception of the prompt.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};
}  // namespace

CloneRun::CloneRun(CloneRequest request, LinkPort& port, LinkClock& clock, UserPrompts& prompts,
                   QObject* parent)
    : QObject(parent),
      request_(std::move(request)),
      port_(port),
      prompts_(prompts),
      sendTimer_(clock.createTimer([this] { onSendTick(); })),
      replyTimer_(clock.createTimer([this] { onReplyTimer(); })) {
    s_.EndStep = isRead() ? ReadEndStep : WriteEndStep;
    progressMaximum_ = isRead() ? ReadProgressMaximum : WriteProgressMaximum;
    progressText_ = ProgressStartText(request_.locale);
}

CloneRun::~CloneRun() {
    close();
}

bool CloneRun::start() {
    if (phase_ != Phase::Idle) return false;
    if (port_.isOpen()) port_.close();
    const PortOpenResult opened = port_.open();
    if (!opened.ok) {
        prompts_.ask(PortErrorMessage(opened.error.toStdString()));
        return false;
    }
    port_.discardInput();
    port_.discardOutput();
    connectPort();

    resetProgress();
    s_.CloneStep = 0;
    s_.SentStep = NotSent;
    s_.AckPhase = 1;
    s_.RunEnded = false;
    s_.InputIgnored = false;
    phase_ = Phase::Running;
    sendTimer_->start(clone_timing::SendTickMs);
    return true;
}

void CloneRun::close() {
    if (phase_ == Phase::Closed) return;
    if (phase_ == Phase::Running || phase_ == Phase::Finishing) outcome_ = CloneOutcome::Closed;
    freeze();
    disconnectPort();
    port_.close();
    phase_ = Phase::Closed;
}

// Send tick ----------------------------------------------------------------------------------

void CloneRun::onSendTick() {
    if (phase_ != Phase::Running) {
        sendTimer_->stop();
        return;
    }
    if (s_.SentStep == s_.CloneStep) return;  // this step's frame is out; its answer is awaited
    sendTimer_->stop();

    QByteArray frame;
    int threshold = 1;
    bool last = false;
    if (s_.AckPhase == 1) {
        if (s_.CloneStep == 0) {
            frame = ToBytes(ProgrammingModeCommand());
        } else if (!isRead() && s_.CloneStep >= 2 && s_.CloneStep <= s_.EndStep) {
            // Steps 2..130 carry rows 0..128; the last step carries row 129, the scan list,
            // which the radio would otherwise never receive.
            s_.WriteFrame = BuildWriteFrame(request_.image, s_.CloneStep - 2);
            frame = ToBytes(s_.WriteFrame);
        } else {
            frame = ToBytes(AcknowledgeFrame());
        }
    } else if (s_.CloneStep == 1) {
        frame = ToBytes(IdentifyRequestFrame());
        threshold = wire::IdentifyBlockSize;
    } else if (s_.CloneStep == s_.EndStep) {
        frame = ToBytes(EndFrame());
        threshold = 0;
        last = true;
    } else {
        frame = ToBytes(ReadRequest(s_.CloneStep - 2));
        threshold = wire::ReadBlockSize;
    }

    // Whatever is waiting now cannot be the answer to a frame not yet sent. Discarding it after
    // the send instead could throw away a fast radio's answer.
    port_.discardInput();
    sendFrame(frame);
    port_.setReceiveThreshold(threshold);
    sendTimer_->start(clone_timing::SendTickMs);
    s_.SentStep = s_.CloneStep;
    replyTimer_->start(clone_timing::ReplyTimeoutMs);
    if (last) finishRun();
}

// Receive event ------------------------------------------------------------------------------

void CloneRun::onReceived() {
    if (phase_ != Phase::Running || s_.InputIgnored) return;
    // Bytes that come after an answer was taken but before the next frame went out belong to no
    // frame; the send tick discards them.
    if (s_.SentStep != s_.CloneStep) return;
    replyTimer_->stop();
    const QByteArray bytes = port_.readAll();
    emit replyReceived(bytes);
    if (s_.AckPhase == 1)
        handleAcknowledge(bytes);
    else
        handleDataBlock(bytes);
    // A good answer lets the next frame go at once instead of on the next tick: up to a
    // millisecond saved on each of the write's 130 round trips of 24 ms. The radio hears the same
    // bytes in the same order.
    if (phase_ == Phase::Running && !s_.InputIgnored && s_.SentStep == NotSent) onSendTick();
}

void CloneRun::handleAcknowledge(const QByteArray& bytes) {
    const bool acknowledged =
        bytes.size() == 1 && static_cast<std::uint8_t>(bytes[0]) == wire::Acknowledge;
    if (!acknowledged) {
        // Some radios answer the programming-mode command with a few other bytes before they
        // acknowledge it; those are let pass, up to a limit.
        if (s_.CloneStep == 0 && s_.StrayReplies < clone_timing::MaxStrayReplies) {
            ++s_.StrayReplies;
            replyTimer_->start(clone_timing::ReplyTimeoutMs);
            return;
        }
        failStep(FailureOfPartialAnswer(bytes));
        return;
    }

    if (isRead()) {
        s_.AckPhase = 0;
        s_.CloneStep += s_.CloneStep <= 1 ? 1 : 4;
    } else if (s_.CloneStep == 0) {
        s_.AckPhase = 0;
        s_.CloneStep = 1;
    } else if (s_.CloneStep == s_.EndStep) {
        rowsMoved_ = s_.CloneStep - 1;
        s_.AckPhase = 0;  // the scan list is acknowledged: "E" comes next
    } else {
        rowsMoved_ = std::max<int>(rowsMoved_, s_.CloneStep - 1);  // row CloneStep - 2 is in
        // The bar moves from row 3's acknowledge on and stops at 126 of 129.
        if (s_.CloneStep >= 5 && s_.CloneStep <= 130) advanceProgress();
        ++s_.CloneStep;
    }
    s_.SentStep = NotSent;
}

void CloneRun::handleDataBlock(const QByteArray& bytes) {
    if (s_.CloneStep == 1) {
        if (bytes.size() != wire::IdentifyBlockSize) {
            failStep(CloneFailure::Unreadable);
            return;
        }
        if (!isRead() && bandMismatch(bytes)) {
            refuseModel();
            return;
        }
        s_.AckPhase = 1;
    } else {
        if (bytes.size() != wire::ReadBlockSize) {
            failStep(CloneFailure::Unreadable);
            return;
        }
        const int firstRow = s_.CloneStep - 2;
        for (int r = 0; r < 4; ++r) {
            auto row = staging_.row(firstRow + r);
            for (int c = 0; c < MemoryImage::RowBytes; ++c)
                row[c] = static_cast<std::uint8_t>(bytes[4 + r * MemoryImage::RowBytes + c]);
        }
        rowsMoved_ = std::max(rowsMoved_, firstRow + 4);
        advanceProgress();
        s_.AckPhase = 1;
    }
    s_.SentStep = NotSent;
}

// A radio of another band is refused only when both of its limits differ from ours: a radio
// whose band was widened at one end still takes our channels.
bool CloneRun::bandMismatch(const QByteArray& block) const {
    const RadioLimits radio = LimitsFromIdentifyBlock(AsSpan(block));
    return radio.low != request_.band.BandLow && radio.high != request_.band.BandHigh;
}

void CloneRun::refuseModel() {
    askFrozen(ModelMismatchMessage(request_.locale));  // OK and Cancel both end the run
    if (phase_ != Phase::Running) return;
    s_.RunEnded = true;
    outcome_ = CloneOutcome::ModelMismatch;
    failStep(failure_);
}

// Failures and resends -----------------------------------------------------------------------

void CloneRun::failStep(CloneFailure why) {
    failure_ = why;
    s_.InputIgnored = true;
    sendTimer_->stop();
    replyTimer_->start(clone_timing::FailedStepMs);
}

void CloneRun::onReplyTimer() {
    replyTimer_->stop();
    if (s_.RunEnded) {
        if (phase_ == Phase::Running || phase_ == Phase::Finishing) endRun(outcome_);
        return;
    }
    if (phase_ == Phase::Finishing) {
        completeRun();
        return;
    }
    if (phase_ != Phase::Running) return;
    // No whole answer came in time (a failed answer ignores input): what did come tells a NAK,
    // too short to reach a block's receive threshold, from silence. The resend discards it.
    if (!s_.InputIgnored) failure_ = FailureOfPartialAnswer(port_.readAll());
    if (s_.TimeoutRetries < clone_timing::MaxResends)
        resendAfterFailure();
    else
        askConnection();
}

void CloneRun::resendAfterFailure() {
    // The same step goes out again in the same phase; only the progress display starts over.
    ++s_.TimeoutRetries;
    ++totalResends_;
    s_.InputIgnored = false;
    resetProgress();
    port_.discardInput();
    port_.discardOutput();
    s_.SentStep = NotSent;
    sendTimer_->start(clone_timing::SendTickMs);
}

void CloneRun::askConnection() {
    const Answer answer = askFrozen(ConnectionQuestion(request_.locale));
    if (phase_ != Phase::Running) return;
    if (answer == Answer::Retry) {
        if (!port_.isOpen()) {
            const PortOpenResult opened = port_.open();
            if (!opened.ok) {
                askFrozen(PortErrorMessage(opened.error.toStdString()));
                if (phase_ == Phase::Running) endRun(CloneOutcome::PortFailed);
                return;
            }
        }
        restartFromProgrammingMode();
        return;
    }
    // Cancel: tell the radio to leave programming mode, if it can still hear us.
    if (port_.isOpen()) sendFrame(ToBytes(EndFrame()));
    endRun(CloneOutcome::ConnectionCancelled);
}

void CloneRun::restartFromProgrammingMode() {
    s_.TimeoutRetries = 0;
    resetProgress();
    port_.discardInput();
    port_.discardOutput();
    s_.CloneStep = 0;
    s_.AckPhase = 1;
    s_.SentStep = NotSent;
    s_.InputIgnored = false;
    sendTimer_->start(clone_timing::SendTickMs);
}

void CloneRun::onConnectionLost() {
    // With a question open the answer decides; a run past its "E" needs the port no more.
    if (phase_ != Phase::Running || questionOpen_ || s_.RunEnded) return;
    failure_ = CloneFailure::LinkLost;
    freeze();
    port_.close();
    askConnection();
}

// The end ------------------------------------------------------------------------------------

void CloneRun::finishRun() {
    freeze();
    phase_ = Phase::Finishing;
    replyTimer_->start(clone_timing::FinishDelayMs);
}

void CloneRun::completeRun() {
    disconnectPort();
    port_.close();
    outcome_ = CloneOutcome::Completed;
    if (isRead()) {
        MemoryImage image = request_.image;
        for (int r = 0; r <= rows::LastRadioRead; ++r)
            std::copy(staging_.row(r).begin(), staging_.row(r).end(), image.row(r).begin());
        detectedBand_ = DetectBand(readBand_, image, request_.locale);
        readImage_ = std::move(image);
    }
    // Every row has moved: the bar stands full beside the message, whatever resends did to the
    // count on the way.
    progressValue_ = progressMaximum_;
    progressText_ = ProgressText(progressValue_, progressMaximum_, request_.locale);
    emitProgress();
    // The completion message is the caller's to show, from result(): the command line running
    // several radios must not stop one at a box while the others go on.
    endRun(CloneOutcome::Completed);
}

void CloneRun::endRun(CloneOutcome outcome) {
    freeze();
    disconnectPort();
    port_.close();
    phase_ = Phase::Ended;
    outcome_ = outcome;
    emit finished(outcome == CloneOutcome::Completed && isRead());
}

Answer CloneRun::askFrozen(const Message& message) {
    // While the user reads a question, nothing of the run moves: a late answer from the radio
    // must not advance or finish the run behind the box.
    freeze();
    FlagGuard open(questionOpen_);
    return prompts_.ask(message);
}

void CloneRun::freeze() {
    sendTimer_->stop();
    replyTimer_->stop();
    s_.InputIgnored = true;
}

void CloneRun::sendFrame(const QByteArray& frame) {
    port_.send(frame);
    emit frameSent(frame);
}

void CloneRun::connectPort() {
    disconnectPort();
    receivedConnection_ = connect(&port_, &LinkPort::received, this, &CloneRun::onReceived);
    lostConnection_ = connect(&port_, &LinkPort::connectionLost, this, &CloneRun::onConnectionLost);
}

void CloneRun::disconnectPort() {
    disconnect(receivedConnection_);
    disconnect(lostConnection_);
}

void CloneRun::resetProgress() {
    progressValue_ = 0;
    progressText_ = ProgressStartText(request_.locale);
    emitProgress();
}

void CloneRun::advanceProgress() {
    ++progressValue_;
    progressText_ = ProgressText(progressValue_, progressMaximum_, request_.locale);
    emitProgress();
}

void CloneRun::emitProgress() {
    emit progressChanged(progressValue_, progressMaximum_, QString::fromStdString(progressText_));
}

}  // namespace velquor
