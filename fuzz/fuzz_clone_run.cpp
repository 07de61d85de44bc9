// SPDX-License-Identifier: GPL-3.0-or-later
// A whole clone run, read or write, over the fake port and clock, with the radio's side played by
// the fuzzer (link_script.h says how the bytes are read): what the radio answers, in how many
// pieces, when, what else arrives, when the line dies or the user closes the window, and how the
// user answers the run's questions. Beside the sanitizers it checks what the run promises:
//   - every frame is one the protocol knows, exactly as long as its kind, and a W frame carries
//     the document's row at the row's address;
//   - a frame goes out only after the answer to the last one, or as its resend once the reply
//     timer has run out, at most seven resends an attempt;
//   - the run never waits without a timer that will move it (no more than 301 ms between two
//     things it does), sends at most (frames of a whole run + 7 resends) per attempt, and once
//     ended sends nothing, keeps no timer and leaves the port closed;
//   - a write sends W frames only after an identification block whose band passed, asks the model
//     question exactly when the band is refused, and sends nothing after that;
//   - a read that does not complete leaves the document's image and band as they were; a completed
//     read holds exactly the blocks the run took; a write never touches the document;
//   - nothing moves while a question is open;
//   - with the radio answering correctly and in time the run completes, frame for frame.

#include <QByteArray>
#include <QObject>
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "fuzz/link_script.h"
#include "image/band.h"
#include "image/program_state.h"
#include "link/clone_run.h"
#include "tests/link/fake_link.h"
#include "tools/velquor-radio-sim/virtual_radio.h"

namespace {

using namespace velquor;
using velquor::fuzz::ScriptReader;
namespace rec = velquor::fuzz::record;
namespace hdr = velquor::fuzz::header;

[[noreturn]] void Violated(const char* what) {
    std::fprintf(stderr, "clone run property violated: %s\n", what);
    __builtin_trap();
}
#define EXPECT_THAT(condition, what) \
    do {                             \
        if (!(condition)) Violated(what); \
    } while (0)

constexpr int kReadFrames = 70;    // PROGK37, 02, 06, 33 x (R, 06), E
constexpr int kWriteFrames = 134;  // PROGK37, 02, 06, 130 W frames, E
constexpr long kLongestQuietMs = clone_timing::ReplyTimeoutMs + clone_timing::SendTickMs;
constexpr int kCleanArrivalMs = 250;  // an answer complete by then is well inside the reply timer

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

int RowOf(const QByteArray& frame) {
    const int address = static_cast<std::uint8_t>(frame[1]) << 8 | static_cast<std::uint8_t>(frame[2]);
    return address / MemoryImage::RowBytes;
}

class Session;

class ScriptPrompts : public UserPrompts {
public:
    explicit ScriptPrompts(Session& session) : session_(session) {}
    Answer ask(const Message& message) override;
    std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override {
        Violated("a clone run opened a file dialog");
    }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override {
        Violated("a clone run opened a file dialog");
    }

private:
    Session& session_;
};

class Session {
public:
    Session(const std::uint8_t* data, std::size_t size)
        : script_(data, size),
          radio_(MemoryImage{}),
          port_(clock_, radio_),
          prompts_(*this) {
        const std::uint8_t h0 = script_.byte(), h1 = script_.byte();
        const auto raw = script_.bytes(4);
        write_ = (h0 & hdr::Write) != 0;
        request_.image = FreshImage();
        request_.locale = {(h0 & hdr::Chinese) ? Language::Chinese : Language::English, '.'};
        request_.band.BandIndex = (h0 >> hdr::DocumentBandShift) & 3;
        ApplyBand(request_.band, request_.image);
        // The document differs from the radio everywhere, so a row in the wrong place shows.
        for (int r = 0; r < 130; ++r)
            for (int c = 0; c < MemoryImage::RowBytes; ++c)
                request_.image.at(r, c) = static_cast<std::uint8_t>(0xA5 ^ (r * 3 + c));
        request_.direction = write_ ? CloneDirection::Write : CloneDirection::Read;

        std::array<std::uint8_t, 4> band = TableBandBytes(request_.band.BandIndex);
        switch ((h0 >> hdr::RadioBandShift) & 3) {
            case hdr::RadioBandTable:
                band = TableBandBytes(raw.empty() ? 0 : raw[0]);
                break;
            case hdr::RadioBandErased:
                band = {0xFF, 0xFF, 0xFF, 0xFF};
                break;
            case hdr::RadioBandRaw:
                for (std::size_t i = 0; i < band.size(); ++i) band[i] = i < raw.size() ? raw[i] : 0;
                break;
            default:
                break;
        }
        radio_ = sim::VirtualRadio(RadioMemory(band));
        port_.detachRadio();  // the script answers, not the port

        firstOpenFails_ = (h1 & hdr::FirstOpenFails) != 0;
        if (firstOpenFails_) port_.openResults.push_back({false, QStringLiteral("busy")});
        port_.openResults.push_back({true, {}});
        if (h1 & hdr::ReopenFails) port_.openResults.push_back({false, QStringLiteral("gone")});

        imageBefore_ = request_.image;
        run_ = std::make_unique<CloneRun>(request_, port_, clock_, prompts_);
        QObject::connect(run_.get(), &CloneRun::frameSent,
                         [this](const QByteArray& f) { onFrame(f); });
        QObject::connect(run_.get(), &CloneRun::replyReceived,
                         [this](const QByteArray& b) { onReply(b); });
        QObject::connect(run_.get(), &CloneRun::progressChanged,
                         [this](int value, int maximum, const QString&) {
                             EXPECT_THAT(maximum == (write_ ? 129 : 33), "progress maximum");
                             EXPECT_THAT(value >= 0 && value <= maximum, "progress out of range");
                         });
        QObject::connect(run_.get(), &CloneRun::finished, [this](bool imageRead) {
            EXPECT_THAT(!finished_, "finished twice");
            EXPECT_THAT(!questionOpen_, "finished behind a question");
            finished_ = true;
            EXPECT_THAT(imageRead == (!write_ && run_->outcome() == CloneOutcome::Completed),
                        "finished() says the image was read when it was not, or the reverse");
            lastActivity_ = clock_.now();
        });
    }

    void play() {
        if (firstOpenFails_) {
            EXPECT_THAT(!run_->start(), "a port that does not open started a run");
            EXPECT_THAT(clock_.activeTimers() == 0 && !run_->running(), "a failed start left a run");
            clock_.advance(50);
            EXPECT_THAT(frames_ == 0, "a failed start sent a frame");
        }
        EXPECT_THAT(run_->start(), "the run did not start");
        lastActivity_ = clock_.now();
        while (run_->running()) {
            clock_.advance(1);
            EXPECT_THAT(clock_.now() - lastActivity_ <= kLongestQuietMs,
                        "the run waits with nothing to end the wait");
        }
        ended_ = true;
        const CloneOutcome outcome = run_->outcome();
        EXPECT_THAT(outcome != CloneOutcome::NotEnded, "the run stopped without an outcome");
        EXPECT_THAT(userClosed_ || finished_, "the run ended without finished()");
        clock_.advance(2000);  // what is still under way arrives into a closed port
        EXPECT_THAT(clock_.activeTimers() == 0, "a timer runs after the end");
        EXPECT_THAT(!port_.isOpen(), "the port stays open after the end");

        if (Trace())
            std::fprintf(stderr, "%s: outcome %d, %d frames, %d attempts, %ld ms, %s\n",
                         write_ ? "write" : "read", static_cast<int>(outcome), frames_, attempts_,
                         clock_.now(), allClean_ ? "in good order" : "with faults");
        const int perAttempt = (write_ ? kWriteFrames : kReadFrames) + clone_timing::MaxResends;
        EXPECT_THAT(frames_ <= attempts_ * perAttempt + 1, "more frames than the run may send");

        const CloneResult result = run_->result();
        if (write_) {
            EXPECT_THAT(!result.image, "a write handed back an image");
        } else if (outcome != CloneOutcome::Completed) {
            EXPECT_THAT(!result.image, "an incomplete read handed back an image");
        }
        if (outcome == CloneOutcome::Completed) {
            EXPECT_THAT(lastFrame_ == QByteArrayLiteral("E"), "a completed run did not end with E");
            if (write_) {
                EXPECT_THAT(rowsWritten_.count() == 130, "a completed write skipped a row");
            } else {
                EXPECT_THAT(blocksRead_.count() == 33, "a completed read skipped a block");
                EXPECT_THAT(result.image.has_value(), "a completed read handed back no image");
                const MemoryImage read = result.image.value_or(imageBefore_);
                for (int r = 0; r <= rows::LastRadioRead; ++r)
                    EXPECT_THAT(std::equal(read.row(r).begin(), read.row(r).end(),
                                           expected_.row(r).begin()),
                                "a completed read holds other rows than the radio sent");
                for (int r = rows::LastRadioRead + 1; r < MemoryImage::Rows; ++r)
                    EXPECT_THAT(std::equal(read.row(r).begin(), read.row(r).end(),
                                           imageBefore_.row(r).begin()),
                                "a read changed rows the radio does not send");
            }
        }
        if (allClean_ && !firstOpenFails_) {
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
    }

    Answer answer(const Message& message) {
        EXPECT_THAT(!questionOpen_, "a question inside a question");
        EXPECT_THAT(clock_.activeTimers() == 0, "a timer runs behind a question");
        const std::uint8_t q = script_.byte();
        const bool yes = (q & 1) != 0;
        Answer a = Answer::Ok;
        switch (message.buttons) {
            case Buttons::RetryCancel:
                ++connectionQuestions_;
                a = yes ? Answer::Retry : Answer::Cancel;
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
        if (write_ && identify_ == Identify::Refused)
            EXPECT_THAT(message.buttons == Buttons::OkCancel, "a refused band, but no model question");

        // The user reads while the line goes on: nothing of the run may move.
        questionOpen_ = true;
        const int sentBefore = frames_;
        const bool finishedBefore = finished_;
        const CloneRun::RunState before = run_->runState();
        clock_.advance(static_cast<long>(q >> 1) * 8);
        EXPECT_THAT(frames_ == sentBefore && finished_ == finishedBefore, "the run moved behind a question");
        EXPECT_THAT(run_->runState().CloneStep == before.CloneStep &&
                        run_->runState().AckPhase == before.AckPhase,
                    "the run's step moved behind a question");
        questionOpen_ = false;
        askedSinceFrame_ = true;
        lastActivity_ = clock_.now();
        return a;
    }

private:
    enum class Identify { None, Passed, Refused };

    bool honestRefusal() const {
        const auto row = radio_.memory().row(rows::ModelInfo);
        const RadioLimits limits = LimitsFromIdentifyBlock(std::span<const std::uint8_t>(row.data(), 11));
        return limits.low != request_.band.BandLow && limits.high != request_.band.BandHigh;
    }

    void checkFrame(const QByteArray& f) {
        EXPECT_THAT(!f.isEmpty(), "an empty frame");
        switch (static_cast<std::uint8_t>(f[0])) {
            case 'P':
                EXPECT_THAT(f == QByteArrayLiteral("PROGK37"), "a damaged programming command");
                break;
            case wire::IdentifyRequest:
            case wire::Acknowledge:
            case wire::End:
                EXPECT_THAT(f.size() == 1, "a one-byte frame of another length");
                break;
            case wire::Read: {
                EXPECT_THAT(!write_, "a read request in a write");
                EXPECT_THAT(f.size() == 4 && static_cast<std::uint8_t>(f[3]) == wire::ReadLength,
                            "a read request of another length");
                const int row = RowOf(f);
                EXPECT_THAT(row % 4 == 0 && row + 3 <= rows::LastRadioRead &&
                                static_cast<std::uint8_t>(f[2]) % MemoryImage::RowBytes == 0,
                            "a read request outside rows 0..131");
                break;
            }
            case wire::Write: {
                EXPECT_THAT(write_, "a W frame in a read");
                EXPECT_THAT(f.size() == wire::WriteFrameSize &&
                                static_cast<std::uint8_t>(f[3]) == wire::WriteLength,
                            "a W frame of another length");
                const int row = RowOf(f);
                EXPECT_THAT(row <= rows::ScanBitmap && static_cast<std::uint8_t>(f[2]) % 16 == 0,
                            "a W frame outside rows 0..129");
                for (int c = 0; c < MemoryImage::RowBytes; ++c)
                    EXPECT_THAT(static_cast<std::uint8_t>(f[4 + c]) == request_.image.at(row, c),
                                "a W frame carries other bytes than the document's row");
                break;
            }
            default:
                Violated("a frame of no known kind");
        }
    }

    void onFrame(const QByteArray& f) {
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
        if (frames_ > 0 && f == lastFrame_ && !askedSinceFrame_) {
            ++resends_;
            EXPECT_THAT(resends_ <= clone_timing::MaxResends, "more than seven resends in an attempt");
        }
        ++frames_;
        lastFrame_ = f;
        lastSentAt_ = clock_.now();
        replyTaken_ = false;
        askedSinceFrame_ = false;
        lastActivity_ = clock_.now();
        const std::uint8_t kind = static_cast<std::uint8_t>(f[0]);
        if (kind == 'P') {
            identify_ = Identify::None;
            rowsWritten_.reset();
            blocksRead_.reset();
        } else if (kind == wire::Write) {
            EXPECT_THAT(identify_ == Identify::Passed, "a W frame before the band check passed");
            rowsWritten_.set(static_cast<std::size_t>(RowOf(f)));
        }

        // The radio hears the frame; its own answer is there for the script to use.
        const auto* data = reinterpret_cast<const std::uint8_t*>(f.constData());
        std::vector<std::uint8_t> honest;
        for (const auto& event : radio_.feed({data, static_cast<std::size_t>(f.size())}))
            for (const auto& part : event.reply)
                honest.insert(honest.end(), part.bytes.begin(), part.bytes.end());
        playRecord(std::move(honest));
    }

    void onReply(const QByteArray& bytes) {
        EXPECT_THAT(!questionOpen_ && !ended_ && !finished_, "an answer taken when none is awaited");
        EXPECT_THAT(frames_ > 0, "an answer taken before any frame");
        replyTaken_ = true;
        lastActivity_ = clock_.now();
        const std::uint8_t kind = lastFrame_.isEmpty() ? 0 : static_cast<std::uint8_t>(lastFrame_[0]);
        if (kind == wire::IdentifyRequest && bytes.size() == wire::IdentifyBlockSize && write_) {
            const RadioLimits radio = LimitsFromIdentifyBlock(
                {reinterpret_cast<const std::uint8_t*>(bytes.constData()), 11});
            identify_ = radio.low != request_.band.BandLow && radio.high != request_.band.BandHigh
                            ? Identify::Refused
                            : Identify::Passed;
        } else if (kind == wire::IdentifyRequest && bytes.size() == wire::IdentifyBlockSize) {
            identify_ = Identify::Passed;
        } else if (kind == wire::Read && bytes.size() == wire::ReadBlockSize) {
            const int first = RowOf(lastFrame_);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < MemoryImage::RowBytes; ++c)
                    expected_.at(first + r, c) = static_cast<std::uint8_t>(bytes[4 + r * 16 + c]);
            blocksRead_.set(static_cast<std::size_t>(first / 4));
        }
    }

    // What the radio does about the frame just sent.
    void playRecord(std::vector<std::uint8_t> honest) {
        const std::uint8_t c = script_.byte();
        std::vector<std::uint8_t> answer;
        bool clean = true;
        switch (rec::Source(c)) {
            case rec::Radio:
                answer = std::move(honest);
                break;
            case rec::Literal:
                answer = script_.bytes(script_.byte());
                clean = false;
                break;
            case rec::Damaged:
                answer = std::move(honest);
                damage(answer);
                clean = false;
                break;
            default:
                clean = false;
                break;
        }

        // Cut into pieces, each at least one byte.
        std::vector<std::vector<std::uint8_t>> pieces;
        std::size_t at = 0;
        for (int p = 1; p < rec::Pieces(c); ++p) {
            const std::uint8_t cut = script_.byte();
            const std::size_t left = answer.size() - at;
            if (left < 2) continue;
            const std::size_t n = 1 + cut % (left - 1);
            pieces.emplace_back(answer.begin() + static_cast<std::ptrdiff_t>(at),
                                answer.begin() + static_cast<std::ptrdiff_t>(at + n));
            at += n;
        }
        if (at < answer.size()) pieces.emplace_back(answer.begin() + static_cast<std::ptrdiff_t>(at), answer.end());

        long when = 0;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            long step = 0;
            switch (rec::Timing(c)) {
                case rec::TimingQuick:
                    step = p == 0 ? 2 : 1;
                    break;
                case rec::TimingBytes:
                    step = script_.byte();
                    break;
                case rec::TimingLong:
                    step = 4L * script_.byte();
                    break;
                default:
                    step = p == 0 ? 296 + script_.byte() % 9 : script_.byte();
                    break;
            }
            when += step;
            deliver(when, pieces[p]);
        }
        if (when > kCleanArrivalMs) clean = false;

        switch (rec::Extra(c)) {
            case rec::ExtraUnasked: {
                const long delay = script_.byte();
                deliver(delay, script_.bytes(script_.byte()));
                clean = false;
                break;
            }
            case rec::ExtraLineDies:
                clock_.post(script_.byte(), [this] { port_.pullCable(); });
                clean = false;
                break;
            case rec::ExtraUserCloses:
                clock_.post(4 * script_.byte(), [this] {
                    if (questionOpen_ || ended_) return;  // the box is modal: the window waits
                    userClosed_ = true;
                    run_->close();
                });
                clean = false;
                break;
            default:
                break;
        }
        if (!clean) allClean_ = false;
    }

    void damage(std::vector<std::uint8_t>& answer) {
        const std::uint8_t m = script_.byte(), position = script_.byte(), value = script_.byte();
        const std::size_t n = answer.size();
        switch (m % 4) {
            case 0:
                if (n) answer[position % n] ^= static_cast<std::uint8_t>(value | 1);
                break;
            case 1:
                if (n) answer.resize(position % n);
                break;
            case 2: {
                const auto more = script_.bytes(value % 8 + 1u);
                answer.insert(answer.end(), more.begin(), more.end());
                break;
            }
            default:
                if (n) answer[position % n] = value;
                break;
        }
    }

    void deliver(long delayMs, const std::vector<std::uint8_t>& bytes) {
        port_.deliverAt(static_cast<int>(delayMs),
                        QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<qsizetype>(bytes.size())));
    }

    ScriptReader script_;
    CloneRequest request_;
    testing::FakeClock clock_;
    sim::VirtualRadio radio_;
    testing::FakePort port_;
    ScriptPrompts prompts_;
    std::unique_ptr<CloneRun> run_;

    bool write_ = false;
    bool firstOpenFails_ = false;
    MemoryImage imageBefore_, expected_;

    int frames_ = 0;
    int attempts_ = 1;
    int connectionQuestions_ = 0;
    int resends_ = 0;  // in this attempt
    QByteArray lastFrame_;
    long lastSentAt_ = 0;
    bool replyTaken_ = false;      // since the last frame
    bool askedSinceFrame_ = false;  // a question came since the last frame
    long lastActivity_ = 0;
    bool questionOpen_ = false;
    bool finished_ = false;
    bool ended_ = false;
    bool userClosed_ = false;
    bool allClean_ = true;
    Identify identify_ = Identify::None;
    std::bitset<130> rowsWritten_;
    std::bitset<33> blocksRead_;
};

Answer ScriptPrompts::ask(const Message& message) {
    return session_.answer(message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Session session(data, size);
    session.play();
    return 0;
}
