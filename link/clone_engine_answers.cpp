// SPDX-License-Identifier: GPL-3.0-or-later
// The clone engine's receive path: taking an answer whole, the acknowledge and the data blocks,
// the band check of a write, and the progress they move.
#include <algorithm>
#include <vector>

#include "link/clone_engine.h"

namespace velquor {

// The receive event: all the bytes waiting are the answer. True when the answer was good and the
// next frame can go out at once.
bool CloneEngine::takeAnswer() {
    if (phase_ != Phase::Running || s_.InputIgnored) return false;
    // Bytes that come after an answer was taken but before the next frame went out belong to no
    // frame; the send tick discards them.
    if (s_.SentStep != s_.CloneStep) return false;
    stopTimer(CloneTimer::Reply);
    const std::vector<std::uint8_t> bytes(input_.begin(), input_.end());
    input_.clear();
    host_.traceAnswer(bytes);
    if (s_.AckPhase == 1)
        handleAcknowledge(bytes);
    else if (handleDataBlock(bytes))
        return false;  // the model question was asked: its answer decides
    return phase_ == Phase::Running && !s_.InputIgnored && s_.SentStep == NotSent;
}

void CloneEngine::handleAcknowledge(std::span<const std::uint8_t> bytes) {
    const bool acknowledged = bytes.size() == 1 && bytes[0] == wire::Acknowledge;
    if (!acknowledged) {
        // Some radios answer the programming-mode command with a few other bytes before they
        // acknowledge it; those are let pass, up to a limit.
        if (s_.CloneStep == 0 && s_.StrayReplies < clone_timing::MaxStrayReplies) {
            ++s_.StrayReplies;
            startTimer(CloneTimer::Reply, clone_timing::ReplyTimeoutMs);
            return;
        }
        failStep(FailureOfAnswer(bytes));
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
        if (s_.CloneStep - 1 > rowsMoved_)
            rowsMoved_ = s_.CloneStep - 1;  // row CloneStep - 2 is in
        // The bar moves from row 3's acknowledge on and stops at 126 of 129.
        if (s_.CloneStep >= 5 && s_.CloneStep <= 130) advanceProgress();
        ++s_.CloneStep;
    }
    s_.SentStep = NotSent;
}

// True when the answer brought up the model question (asked last: its answer may already have
// come).
bool CloneEngine::handleDataBlock(std::span<const std::uint8_t> bytes) {
    if (s_.CloneStep == 1) {
        if (bytes.size() != wire::IdentifyBlockSize) {
            failStep(CloneFailure::Unreadable);
            return false;
        }
        if (!isRead() && bandMismatch(bytes)) {
            askUser(Waiting::Model, ModelMismatchMessage(request_.locale));
            return true;
        }
        s_.AckPhase = 1;
    } else {
        if (bytes.size() != wire::ReadBlockSize) {
            failStep(CloneFailure::Unreadable);
            return false;
        }
        const int firstRow = s_.CloneStep - 2;
        for (int r = 0; r < 4; ++r) {
            auto row = staging_.row(firstRow + r);
            const auto from = bytes.begin() + 4 + r * MemoryImage::RowBytes;
            std::copy(from, from + MemoryImage::RowBytes, row.begin());
        }
        if (firstRow + 4 > rowsMoved_) rowsMoved_ = firstRow + 4;
        advanceProgress();
        s_.AckPhase = 1;
    }
    s_.SentStep = NotSent;
    return false;
}

// A radio of another band is refused only when both of its limits differ from ours: a radio
// whose band was widened at one end still takes our channels.
bool CloneEngine::bandMismatch(std::span<const std::uint8_t> block) const {
    const RadioLimits radio = LimitsFromIdentifyBlock(block);
    return radio.low != request_.band.BandLow && radio.high != request_.band.BandHigh;
}

// Progress -----------------------------------------------------------------------------------

void CloneEngine::resetProgress() {
    progressValue_ = 0;
    progressText_ = ProgressStartText(request_.locale);
    reportProgress();
}

void CloneEngine::advanceProgress() {
    ++progressValue_;
    progressText_ = ProgressText(progressValue_, progressMaximum_, request_.locale);
    reportProgress();
}

void CloneEngine::reportProgress() {
    host_.showProgress(progressValue_, progressMaximum_, progressText_);
}

}  // namespace velquor
