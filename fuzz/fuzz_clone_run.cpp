// SPDX-License-Identifier: GPL-3.0-or-later
// A whole clone run, read or write, of the clone engine on the fake host and clock, with the
// radio's side played by the fuzzer (link_script.h says how the bytes are read): what the radio
// answers, in how many pieces, when, what else arrives, when the line dies or the user closes the
// window, whether the port opens at once, and how and when the user answers the run's questions.
// Beside the sanitizers it checks what the run promises:
//   - every frame is one the protocol knows, exactly as long as its kind, and a W frame carries
//     the document's row at the row's address;
//   - a frame goes out only after the answer to the last one, or as its resend once the reply
//     timer has run out, at most seven resends an attempt;
//   - the run never waits without a timer that will move it (no more than 301 ms between two
//     things it does) unless a question waits, sends at most (frames of a whole run + 7 resends)
//     per attempt, and once ended sends nothing, keeps no timer and leaves the port closed;
//   - a write sends W frames only after an identification block whose band passed, asks the model
//     question exactly when the band is refused, and sends nothing after that;
//   - a read that does not complete hands back no image; a completed read holds exactly the
//     blocks the run took; a write never hands back an image;
//   - nothing moves while a question is open, whether its answer comes before ask() returns or
//     later, and an answer that comes after the window closed moves nothing;
//   - with the radio answering correctly and in time the run completes, frame for frame.

#include <algorithm>
#include <cstdlib>

#include "fuzz/clone_session.h"
#include "image/band.h"
#include "image/program_state.h"

namespace velquor::fuzz {

namespace {
// VELQUOR_FUZZ_TRACE=1 prints how each run ended, to look at a crash or the seeds.
bool Trace() {
    static const bool on = std::getenv("VELQUOR_FUZZ_TRACE") != nullptr;
    return on;
}

MemoryImage RadioMemory(const std::array<std::uint8_t, 4>& band) {
    MemoryImage m;
    for (int i = 0; i < MemoryImage::Size; ++i)
        m.bytes()[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((i * 7 + i / 256) & 0xFF);
    for (int c = 0; c < 4; ++c) m.at(rows::ModelInfo, model_info::BandLimits + c) = band[c];
    return m;
}

std::array<std::uint8_t, 4> TableBandBytes(int index) {
    const auto& entry = BandTable[static_cast<std::size_t>(index % 4)];
    const auto low = LimitBytes(entry.low), high = LimitBytes(entry.high);
    return {low[0], low[1], high[0], high[1]};
}
}  // namespace

Session::Session(const std::uint8_t* data, std::size_t size)
    : script_(data, size), radio_(MemoryImage{}), host_(*this, clock_) {
    const std::uint8_t h0 = script_.byte(), h1 = script_.byte();
    const auto raw = script_.bytes(4);
    write_ = (h0 & header::Write) != 0;
    request_.image = FreshImage();
    request_.locale = {(h0 & header::Chinese) ? Language::Chinese : Language::English, '.'};
    request_.band.BandIndex = (h0 >> header::DocumentBandShift) & 3;
    ApplyBand(request_.band, request_.image);
    // The document differs from the radio everywhere, so a row in the wrong place shows.
    for (int r = 0; r < 130; ++r)
        for (int c = 0; c < MemoryImage::RowBytes; ++c)
            request_.image.at(r, c) = static_cast<std::uint8_t>(0xA5 ^ (r * 3 + c));
    request_.direction = write_ ? CloneDirection::Write : CloneDirection::Read;
    setUpRadio(h0, raw);

    firstOpenFails_ = (h1 & header::FirstOpenFails) != 0;
    if (firstOpenFails_) host_.openResults.push_back({false, "busy"});
    host_.openResults.push_back({true, {}});
    if (h1 & header::ReopenFails) host_.openResults.push_back({false, "gone"});
    answersLater_ = (h1 & header::AnswersLater) != 0;
    if (h1 & header::PortOpensLater) host_.openDelayMs = header::PortOpenDelayMs;

    imageBefore_ = request_.image;
    engine_ = std::make_unique<CloneEngine>(request_, host_);
    host_.attach(*engine_);
}

void Session::setUpRadio(std::uint8_t h0, const std::vector<std::uint8_t>& raw) {
    std::array<std::uint8_t, 4> band = TableBandBytes(request_.band.BandIndex);
    switch ((h0 >> header::RadioBandShift) & 3) {
        case header::RadioBandTable:
            band = TableBandBytes(raw.empty() ? 0 : raw[0]);
            break;
        case header::RadioBandErased:
            band = {0xFF, 0xFF, 0xFF, 0xFF};
            break;
        case header::RadioBandRaw:
            for (std::size_t i = 0; i < band.size(); ++i) band[i] = i < raw.size() ? raw[i] : 0;
            break;
        default:
            break;
    }
    radio_ = sim::VirtualRadio(RadioMemory(band));
}

// cmdOK on a port that does not open: the user is told, and the run can start again.
void Session::startFailingFirst() {
    engine_->start();
    EXPECT_THAT(!engine_->running(), "a port that does not open started a run");
    const bool told = clock_.runUntil([this] { return engine_->idle(); }, 3000);
    EXPECT_THAT(told, "a port that does not open left the run starting");
    EXPECT_THAT(clock_.activeTimers() == 0, "a failed start left a timer");
    clock_.advance(50);
    EXPECT_THAT(frames_ == 0, "a failed start sent a frame");
}

void Session::play() {
    if (firstOpenFails_) startFailingFirst();
    engine_->start();
    EXPECT_THAT(engine_->running() || engine_->starting(), "the run did not start");
    lastActivity_ = clock_.now();
    while (engine_->running() || engine_->starting()) {
        clock_.advance(1);
        EXPECT_THAT(questionOpen_ || clock_.now() - lastActivity_ <= kLongestQuietMs,
                    "the run waits with nothing to end the wait");
    }
    ended_ = true;
    EXPECT_THAT(engine_->outcome() != CloneOutcome::NotEnded || userClosed_,
                "the run stopped without an outcome");
    EXPECT_THAT(userClosed_ || finished_, "the run ended without finished()");
    clock_.advance(2000);  // what is still under way arrives into a closed port
    EXPECT_THAT(clock_.activeTimers() == 0, "a timer runs after the end");
    EXPECT_THAT(!host_.isOpen(), "the port stays open after the end");
    checkEnd();
}

void Session::checkEnd() {
    const CloneOutcome outcome = engine_->outcome();
    if (Trace())
        std::fprintf(stderr, "%s: outcome %d, %d frames, %d attempts, %ld ms, %s\n",
                     write_ ? "write" : "read", static_cast<int>(outcome), frames_, attempts_,
                     clock_.now(), allClean_ ? "in good order" : "with faults");
    const int perAttempt = (write_ ? kWriteFrames : kReadFrames) + clone_timing::MaxResends;
    EXPECT_THAT(frames_ <= attempts_ * perAttempt + 1, "more frames than the run may send");

    const CloneResult result = engine_->result();
    if (write_) {
        EXPECT_THAT(!result.image, "a write handed back an image");
    } else if (outcome != CloneOutcome::Completed) {
        EXPECT_THAT(!result.image, "an incomplete read handed back an image");
    }
    if (outcome == CloneOutcome::Completed) checkCompleted(result);
    if (!allClean_ || firstOpenFails_) return;
    if (write_ && honestRefusal()) {
        EXPECT_THAT(outcome == CloneOutcome::ModelMismatch, "a refused radio was written");
        EXPECT_THAT(frames_ == 2, "frames after the refusal");
    } else {
        EXPECT_THAT(outcome == CloneOutcome::Completed, "a run in good order failed");
        EXPECT_THAT(frames_ == (write_ ? kWriteFrames : kReadFrames),
                    "a run in good order sent other frames");
        EXPECT_THAT(connectionQuestions_ == 0, "a run in good order asked to retry");
    }
}

void Session::checkCompleted(const CloneResult& result) {
    EXPECT_THAT(lastFrame_ == Frame{'E'}, "a completed run did not end with E");
    if (write_) {
        EXPECT_THAT(rowsWritten_.count() == 130, "a completed write skipped a row");
        return;
    }
    EXPECT_THAT(blocksRead_.count() == 33, "a completed read skipped a block");
    EXPECT_THAT(result.image.has_value(), "a completed read handed back no image");
    const MemoryImage read = result.image.value_or(imageBefore_);
    for (int r = 0; r <= rows::LastRadioRead; ++r)
        EXPECT_THAT(std::equal(read.row(r).begin(), read.row(r).end(), expected_.row(r).begin()),
                    "a completed read holds other rows than the radio sent");
    for (int r = rows::LastRadioRead + 1; r < MemoryImage::Rows; ++r)
        EXPECT_THAT(std::equal(read.row(r).begin(), read.row(r).end(), imageBefore_.row(r).begin()),
                    "a read changed rows the radio does not send");
}

// The host's calls, handed to the session --------------------------------------------------

void SessionHost::ask(const Message& message) {
    session_.onQuestion(message);
}
void SessionHost::showProgress(int value, int maximum, const std::string&) {
    session_.onProgress(value, maximum);
}
void SessionHost::runEnded(const CloneResult& result) {
    session_.onEnded(result);
}
void SessionHost::traceFrame(std::span<const std::uint8_t> frame) {
    session_.onFrame(Frame(frame.begin(), frame.end()));
}
void SessionHost::traceAnswer(std::span<const std::uint8_t> bytes) {
    session_.onReply(Frame(bytes.begin(), bytes.end()));
}

}  // namespace velquor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velquor::fuzz::Session session(data, size);
    session.play();
    return 0;
}
