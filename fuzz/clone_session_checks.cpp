// SPDX-License-Identifier: GPL-3.0-or-later
// fuzz_clone_run: what the engine sends, takes, shows and asks, checked as it happens.
#include "fuzz/clone_session.h"

namespace velquor::fuzz {

namespace {
// Checks the clone engine's frames, accepted answers, progress and questions as they happen, and
// traps on the first broken rule. A frame is checked by its own form, then against the frame
// before it, and is then fed to the virtual radio, whose honest answer the script may use. Answers
// the engine takes set the band verdict and the expected image, which later checks rely on. A
// question freezes the run: the frame count and step noted when it is asked must be the same when
// it is answered.
int RowOf(const Frame& frame) {
    const int address = frame[1] << 8 | frame[2];
    return address / MemoryImage::RowBytes;
}
}  // namespace

void Session::onProgress(int value, int maximum) {
    // A write counts up to its last row, 129, and a read up to its 33 blocks of four rows. The
    // value may equal the maximum, and nothing is asked of the order of values.
    EXPECT_THAT(maximum == (write_ ? 129 : 33), "progress maximum");
    EXPECT_THAT(value >= 0 && value <= maximum, "progress out of range");
}

void Session::onEnded(const CloneResult& result) {
    EXPECT_THAT(!finished_, "finished twice");
    EXPECT_THAT(!questionOpen_, "finished behind a question");
    finished_ = true;
    // Comparing the two truths catches both cases: a completed read without an image, and a write
    // or an unfinished read that carries one.
    EXPECT_THAT(result.image.has_value() == (!write_ && result.completed()),
                "the result holds an image when no read completed, or the reverse");
    EXPECT_THAT(result.outcome == engine_->outcome(), "the result tells another outcome");
    lastActivity_ = clock_.now();
}

// Questions ---------------------------------------------------------------------------------

void Session::onQuestion(const Message& message) {
    EXPECT_THAT(!questionOpen_, "a question inside a question");
    EXPECT_THAT(clock_.activeTimers() == 0, "a timer runs behind a question");
    // One script byte gives both the answer and the reading time: the low bit is yes or no, the
    // other seven count steps of 8 ms. 5 means yes after 16 ms, 255 yes after 1016 ms.
    const std::uint8_t q = script_.byte();
    const Answer a = chooseAnswer(message, q);
    // Set before any time passes, so that a frame, an accepted answer, an end or a second question
    // during the wait traps in its own handler.
    questionOpen_ = true;
    framesAtQuestion_ = frames_;
    finishedAtQuestion_ = finished_;
    stateAtQuestion_ = engine_->runState();
    const long wait = static_cast<long>(q >> 1) * 8;
    if (answersLater_) {
        // ask() returns at once; the answer comes when the user has read, as in a page.
        clock_.post(wait, [this, a] { answerNow(a); });
        return;
    }
    // A modal box: the user reads while the line goes on, and ask() returns with the answer.
    clock_.advance(wait);
    answerNow(a);
}

Answer Session::chooseAnswer(const Message& message, std::uint8_t q) {
    const bool yes = (q & 1) != 0;
    Answer a = Answer::Ok;
    switch (message.buttons) {
        case Buttons::RetryCancel:
            ++connectionQuestions_;
            a = yes ? Answer::Retry : Answer::Cancel;
            // Retry starts a new attempt with a fresh allowance of resends. It is counted here,
            // before the engine gets the answer and can send its first frame.
            if (yes) {
                ++attempts_;
                resends_ = 0;
            }
            break;
        case Buttons::OkCancel:
            EXPECT_THAT(write_ && identify_ == Identify::Refused,
                        "the model question without a refused band");
            a = yes ? Answer::Ok : Answer::Cancel;
            break;
        case Buttons::Ok:
            break;
        default:
            Violated("a question with unexpected buttons");
    }
    // The reverse of the check in the OkCancel case: once a write has found the band refused, no
    // other question may come before the model question.
    if (write_ && identify_ == Identify::Refused)
        EXPECT_THAT(message.buttons == Buttons::OkCancel, "a refused band, but no model question");
    return a;
}

void Session::checkFrozen(const char* what) {
    EXPECT_THAT(frames_ == framesAtQuestion_ && finished_ == finishedAtQuestion_, what);
    EXPECT_THAT(engine_->runState().CloneStep == stateAtQuestion_.CloneStep &&
                    engine_->runState().AckPhase == stateAtQuestion_.AckPhase,
                "the run's step moved behind a question");
}

void Session::answerNow(Answer a) {
    // Must come before engine_->answer(), which may send a frame or end the run at once. For the
    // same reason questionOpen_ is cleared and askedSinceFrame_ set first, or onFrame would trap
    // on a rightful frame.
    checkFrozen("the run moved behind a question");
    questionOpen_ = false;
    askedSinceFrame_ = true;
    lastActivity_ = clock_.now();
    const int framesBefore = frames_;
    engine_->answer(a);
    // With the window closed, a late answer must have no effect: no frame, no end and no timer
    // started.
    if (userClosed_) {
        EXPECT_THAT(frames_ == framesBefore && !finished_ && clock_.activeTimers() == 0,
                    "an answer after the window closed moved the run");
    }
}

// Frames and answers ------------------------------------------------------------------------

bool Session::honestRefusal() const {
    // Judged from the radio's own memory and not from the bytes the engine took, so damage done by
    // the script on the way does not change this verdict.
    const auto row = radio_.memory().row(rows::ModelInfo);
    const RadioLimits limits =
        LimitsFromIdentifyBlock(std::span<const std::uint8_t>(row.data(), 11));
    // Both limits must differ for a refusal. A radio of 400 to 470 against a band of 400 to 480
    // shares the low limit and is accepted. onReply applies the same rule to the block received.
    return limits.low != request_.band.BandLow && limits.high != request_.band.BandHigh;
}

void Session::checkFrame(const Frame& f) {
    EXPECT_THAT(!f.empty(), "an empty frame");
    switch (f[0]) {
        case 'P':
            EXPECT_THAT(f == Frame({'P', 'R', 'O', 'G', 'K', '3', '7'}),
                        "a damaged programming command");
            break;
        case wire::IdentifyRequest:
        case wire::Acknowledge:
        case wire::End:
            EXPECT_THAT(f.size() == 1, "a one-byte frame of another length");
            break;
        case wire::Read: {
            EXPECT_THAT(!write_, "a read request in a write");
            EXPECT_THAT(f.size() == 4 && f[3] == wire::ReadLength,
                        "a read request of another length");
            const int row = RowOf(f);
            // Blocks start at every fourth row, the last at row 128, address 0x0800. The low byte
            // is tested as well because RowOf's division drops a remainder: 0x0805 would also pass
            // as row 128.
            EXPECT_THAT(
                row % 4 == 0 && row + 3 <= rows::LastRadioRead && f[2] % MemoryImage::RowBytes == 0,
                "a read request outside rows 0..131");
            break;
        }
        case wire::Write: {
            EXPECT_THAT(write_, "a W frame in a read");
            EXPECT_THAT(f.size() == wire::WriteFrameSize && f[3] == wire::WriteLength,
                        "a W frame of another length");
            const int row = RowOf(f);
            EXPECT_THAT(row <= rows::ScanBitmap && f[2] % 16 == 0, "a W frame outside rows 0..129");
            // The row's data follows four bytes of command, address and length.
            for (int c = 0; c < MemoryImage::RowBytes; ++c)
                EXPECT_THAT(f[4 + static_cast<std::size_t>(c)] == request_.image.at(row, c),
                            "a W frame carries other bytes than the document's row");
            break;
        }
        default:
            Violated("a frame of no known kind");
    }
}

void Session::onFrame(const Frame& f) {
    EXPECT_THAT(!questionOpen_, "a frame sent behind a question");
    EXPECT_THAT(!ended_ && !finished_ && !userClosed_, "a frame after the end");
    EXPECT_THAT(identify_ != Identify::Refused, "a frame after a refused band");
    checkFrame(f);
    // One frame per answer: a frame goes out at the start, after an answer was taken, after a
    // question (Retry starts over, Cancel sends E), or as a resend of the last frame once the
    // reply timer ran out. Two frames in a row are never alike in a run without faults, so a
    // repeat is a resend, and an attempt has seven of them.
    if (frames_ > 0 && !replyTaken_ && !askedSinceFrame_) {
        EXPECT_THAT(f == lastFrame_, "a new frame before the answer to the last one");
        EXPECT_THAT(clock_.now() - lastSentAt_ >= clone_timing::ReplyTimeoutMs,
                    "a resend before the reply timer ran out");
    }
    // A repeat counts even when an answer was taken in between, as after a wrong one. After a
    // question it does not, since Retry may rightly send the same programming command again.
    if (frames_ > 0 && f == lastFrame_ && !askedSinceFrame_) {
        ++resends_;
        EXPECT_THAT(resends_ <= clone_timing::MaxResends, "more than seven resends in an attempt");
    }
    // Noted before the radio's side is played, because onReply reads lastFrame_ to tell which
    // request an answer belongs to.
    ++frames_;
    lastFrame_ = f;
    lastSentAt_ = clock_.now();
    replyTaken_ = false;
    askedSinceFrame_ = false;
    lastActivity_ = clock_.now();
    // The programming command opens an attempt, so the band verdict, rows and blocks of an earlier
    // one no longer count.
    if (f[0] == 'P') {
        identify_ = Identify::None;
        rowsWritten_.reset();
        blocksRead_.reset();
    } else if (f[0] == wire::Write) {
        EXPECT_THAT(identify_ == Identify::Passed, "a W frame before the band check passed");
        // Marks the row as sent, not as acknowledged. checkFrame has already held the row to 129,
        // the last bit of the set.
        rowsWritten_.set(static_cast<std::size_t>(RowOf(f)));
    }

    // The radio hears the frame; its own answer is there for the script to use.
    std::vector<std::uint8_t> honest;
    for (const auto& event : radio_.feed(f))
        for (const auto& part : event.reply)
            honest.insert(honest.end(), part.bytes.begin(), part.bytes.end());
    playRecord(std::move(honest));
}

void Session::onReply(const Frame& bytes) {
    EXPECT_THAT(!questionOpen_ && !ended_ && !finished_, "an answer taken when none is awaited");
    EXPECT_THAT(frames_ > 0, "an answer taken before any frame");
    replyTaken_ = true;
    lastActivity_ = clock_.now();
    const std::uint8_t kind = lastFrame_.empty() ? 0 : lastFrame_[0];
    // Only a write compares bands; in a read, an identify block of the right size is enough to
    // pass.
    if (kind == wire::IdentifyRequest && bytes.size() == wire::IdentifyBlockSize && write_) {
        const RadioLimits radio = LimitsFromIdentifyBlock(bytes);
        identify_ = radio.low != request_.band.BandLow && radio.high != request_.band.BandHigh
                        ? Identify::Refused
                        : Identify::Passed;
    } else if (kind == wire::IdentifyRequest && bytes.size() == wire::IdentifyBlockSize) {
        identify_ = Identify::Passed;
    } else if (kind == wire::Read && bytes.size() == wire::ReadBlockSize) {
        // The place comes from the request, not from the answer's own header. Row 2, column 3 of
        // the block is byte 4 + 32 + 3 = 39. The bytes are those the engine took, so damage it
        // accepted is expected in its image too.
        const int first = RowOf(lastFrame_);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < MemoryImage::RowBytes; ++c)
                expected_.at(first + r, c) = bytes[static_cast<std::size_t>(4 + r * 16 + c)];
        blocksRead_.set(static_cast<std::size_t>(first / 4));
    }
}

}  // namespace velquor::fuzz
