// SPDX-License-Identifier: GPL-3.0-or-later
// The clone engine when things go wrong, and at the end: failed steps, the reply timer and its
// resends, the connection question, a lost line, and how a run ends.
#include <algorithm>
#include <utility>

#include "link/clone_engine.h"

namespace velquor {

// A wrong answer is handled like a missing one, by the reply timer, at once.
void CloneEngine::failStep(CloneFailure why) {
    failure_ = why;
    s_.InputIgnored = true;
    stopTimer(CloneTimer::Send);
    startTimer(CloneTimer::Reply, clone_timing::FailedStepMs);
}

void CloneEngine::onReplyTimer() {
    if (s_.RunEnded) {
        if (running()) endRun(outcome_);
        return;
    }
    if (phase_ == Phase::Finishing) {
        completeRun();
        return;
    }
    if (phase_ != Phase::Running) return;
    // No whole answer came in time (a failed answer ignores input): what did come tells a NAK,
    // too short to reach a block's length, from silence. The resend discards it.
    if (!s_.InputIgnored) {
        failure_ = FailureOfAnswer(input_);
        input_.clear();
    }
    if (s_.TimeoutRetries < clone_timing::MaxResends)
        resendAfterFailure();
    else
        askUser(Waiting::Connection, ConnectionQuestion(request_.locale));
}

void CloneEngine::resendAfterFailure() {
    // The same step goes out again in the same phase; only the progress display starts over.
    ++s_.TimeoutRetries;
    ++totalResends_;
    s_.InputIgnored = false;
    resetProgress();
    discardInput();
    host_.discardOutput();
    s_.SentStep = NotSent;
    startTimer(CloneTimer::Send, clone_timing::SendTickMs);
}

void CloneEngine::onConnectionAnswer(Answer answer) {
    if (answer == Answer::Retry) {
        if (!portOpen_) {
            // The line was lost: the port has to open again before the run starts over.
            waiting_ = Waiting::ReopenPort;
            host_.openPort();  // the host may answer before this returns
            return;
        }
        restartFromProgrammingMode();
        return;
    }
    // Cancel: tell the radio to leave programming mode, if it can still hear us.
    if (portOpen_) sendFrame(EndFrame());
    endRun(CloneOutcome::ConnectionCancelled);
}

// The radio's band limits both differ from ours: nothing is written and no "E" is sent.
void CloneEngine::onModelAnswer() {
    s_.RunEnded = true;
    outcome_ = CloneOutcome::ModelMismatch;
    failStep(failure_);
}

void CloneEngine::restartFromProgrammingMode() {
    s_.TimeoutRetries = 0;
    resetProgress();
    discardInput();
    host_.discardOutput();
    s_.CloneStep = 0;
    s_.AckPhase = 1;
    s_.SentStep = NotSent;
    s_.InputIgnored = false;
    startTimer(CloneTimer::Send, clone_timing::SendTickMs);
}

void CloneEngine::linkLost() {
    portOpen_ = false;  // whatever the run does, the port has closed itself
    input_.clear();
    // With a question open the answer decides; a run past its "E" needs the port no more.
    if (phase_ != Phase::Running || waiting_ != Waiting::Nothing || s_.RunEnded) return;
    failure_ = CloneFailure::LinkLost;
    freeze();
    host_.closePort();
    askUser(Waiting::Connection, ConnectionQuestion(request_.locale));
}

// The end ------------------------------------------------------------------------------------

// "E" has gone out: the port closes a moment later, once it has left.
void CloneEngine::finishRun() {
    freeze();
    phase_ = Phase::Finishing;
    startTimer(CloneTimer::Reply, clone_timing::FinishDelayMs);
}

void CloneEngine::completeRun() {
    host_.closePort();
    portOpen_ = false;
    outcome_ = CloneOutcome::Completed;
    if (isRead()) {
        MemoryImage image = request_.image;
        for (int r = 0; r <= rows::LastRadioRead; ++r) {
            const auto from = staging_.row(r);
            std::copy(from.begin(), from.end(), image.row(r).begin());
        }
        detectedBand_ = DetectBand(readBand_, image, request_.locale);
        readImage_ = std::move(image);
    }
    // Every row has moved: the bar stands full beside the message, whatever resends did to the
    // count on the way.
    progressValue_ = progressMaximum_;
    progressText_ = ProgressText(progressValue_, progressMaximum_, request_.locale);
    reportProgress();
    // The completion message is the caller's to show, from the result: the command line running
    // several radios must not stop one at a box while the others go on.
    endRun(CloneOutcome::Completed);
}

void CloneEngine::endRun(CloneOutcome outcome) {
    freeze();
    waiting_ = Waiting::Nothing;
    phase_ = Phase::Ended;
    outcome_ = outcome;
    portOpen_ = false;
    input_.clear();
    host_.closePort();
    host_.runEnded(result());
}

}  // namespace velquor
