// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clone run: moves the memory image between the tool and the radio, as the clone window
// (frmClone) drives it. Everything happens in three events on the caller's event loop, one at a
// time: the 1 ms send tick that emits the next frame, the port's receive event, and the 300 ms
// reply timer that catches a missing answer. Nothing blocks, except the questions the run asks
// through UserPrompts, and while one of those is open the run is frozen.
//
// A read fetches rows 0..131 in 33 blocks of four rows:
//   PROGK37 -> 06, 02 -> 11-byte identification block, 06 -> 06,
//   33 x (R addr 40 -> 68-byte block, 06 -> 06), then E.
// A write sends rows 0..129 one per W frame:
//   PROGK37 -> 06, 02 -> identification block (band check), 06 -> 06,
//   130 x (W addr 10 + 16 bytes -> 06), then E.
//
// Using it from the clone window or the command line:
//   - Build a CloneRequest: the direction, the image (for a write, as it is to be sent, with the
//     write marker already set; for a read, the image whose rows 132..511 the read keeps), our
//     band limits and the language. The run works on its own copy and writes no one else's state.
//   - Construct the run when the window loads; take the captions from captions().
//   - cmdOK calls start(); on false the port could not be opened, the user has been told, and
//     cmdOK is enabled again. On true, disable cmdOK and show the progress label.
//   - progressChanged() drives prgPercent and lblPercent.
//   - finished() means the run is over. result() then tells how it ended; the caller shows
//     result().message when there is one (the completion report). After a completed read,
//     result().image holds the image with the radio's rows and result().band the band its limits
//     name: the window makes it the document's new starting point, the command line saves it.
//     Delete the run with deleteLater(), not inside the slot.
//   - cmdCancel and every other way of closing the window call close(). It sends nothing more to
//     the radio, stops both timers, drops the port's events and closes the port; finished() is
//     not emitted for it.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "image/band.h"
#include "image/display_locale.h"
#include "image/memory_image.h"
#include "link/clone_frames.h"
#include "link/clone_texts.h"
#include "link/link_clock.h"
#include "link/link_port.h"
#include "platform/prompts.h"

namespace velquor {

namespace clone_timing {
inline constexpr int SendTickMs = 1;
inline constexpr int ReplyTimeoutMs = 300;
inline constexpr int FailedStepMs = 1;   // a wrong answer is handled like a timeout, at once
inline constexpr int FinishDelayMs = 5;  // lets the last frame leave before the port closes
inline constexpr int MaxResends = 7;     // per run, never reset by a good answer
inline constexpr int MaxStrayReplies = 20;
}  // namespace clone_timing

// How a run ended.
enum class CloneOutcome {
    NotEnded,
    Completed,            // read: the image holds the radio's rows; write: the radio has the rows
    ModelMismatch,        // write refused: the radio's band limits both differ from ours
    ConnectionCancelled,  // the user answered Cancel to "Check Connection"
    PortFailed,           // the port went away and could not be opened again
    Closed,               // the window was closed in the middle
};

// What a run is given: everything it needs, by value.
struct CloneRequest {
    CloneDirection direction = CloneDirection::Read;
    // A write sends rows 0..129 of it; a read lands rows 0..131 over it.
    MemoryImage image;
    // Our band: a write refuses a radio whose limits both differ from these.
    BandState band;
    DisplayLocale locale;
};

// What a run that has ended leaves for its caller to show: the window turns it into a message
// box, the command line into its output and exit status.
struct CloneResult {
    CloneDirection direction = CloneDirection::Read;
    CloneOutcome outcome = CloneOutcome::NotEnded;
    // Rows that reached the image (a read, up to 132) or that the radio acknowledged (a write,
    // up to 130); a row fetched or sent again after a resend counts once.
    int rowsMoved = 0;
    // Automatic resends over the whole run, including those before a Retry started it over.
    int resends = 0;
    // Why the last failed step failed (silence, a NAK, bytes that are no answer).
    CloneFailure failure = CloneFailure::None;
    // The report that closes the run, still to be shown: the completion message, or for a run the
    // user gave up at "Check Connection" or whose port failed, CloneFailureText (a port that failed
    // has been told already).
    std::optional<Message> message;
    // After a completed read: the request's image with rows 0..131 as the radio holds them, and
    // the band those rows name (item 4 with its text when it is no band of the table).
    std::optional<MemoryImage> image;
    BandState band;
    DetectedBand detectedBand;

    bool completed() const { return outcome == CloneOutcome::Completed; }
};

class CloneRun : public QObject {
    Q_OBJECT
public:
    // The state of the protocol, under the names the radio's protocol uses.
    struct RunState {
        std::int16_t CloneStep = 0;   // the step of the protocol
        std::int16_t EndStep = 0;     // 134 for a read, 131 for a write
        std::int16_t SentStep = 800;  // the step whose frame went out last; 800: not yet sent
        std::uint8_t AckPhase = 1;    // 1: a command awaits the acknowledge byte; 0: a data block
        bool RunEnded = false;        // the run is over; the reply timer ends it
        bool InputIgnored = false;    // receive events are ignored
        std::uint8_t TimeoutRetries = 0;  // automatic resends used in this run (at most 7)
        std::uint8_t StrayReplies = 0;    // stray answers tolerated at step 0 (at most 20)
        std::array<std::uint8_t, wire::WriteFrameSize> WriteFrame{};  // the W frame last built
    };

    static constexpr std::int16_t NotSent = 800;
    static constexpr std::int16_t ReadEndStep = 134;
    static constexpr std::int16_t WriteEndStep = 131;
    static constexpr int ReadProgressMaximum = 33;
    static constexpr int WriteProgressMaximum = 129;

    // The port, clock and prompts must outlive the run.
    CloneRun(CloneRequest request, LinkPort& port, LinkClock& clock, UserPrompts& prompts,
             QObject* parent = nullptr);
    ~CloneRun() override;

    CloneDirection direction() const { return request_.direction; }
    CloneCaptions captions() const;

    // cmdOK. Opens the port and starts the send tick. False when the port could not be opened
    // (the user has been shown the platform's text) or a run is already going.
    bool start();
    // cmdCancel or any other close of the window. Idempotent.
    void close();

    bool running() const { return phase_ == Phase::Running || phase_ == Phase::Finishing; }
    CloneOutcome outcome() const { return outcome_; }
    // How the run ended; meaningful once finished() has been emitted (or close() was called).
    CloneResult result() const;

    int progressValue() const { return progressValue_; }
    int progressMaximum() const { return progressMaximum_; }
    const std::string& progressText() const { return progressText_; }

    const RunState& runState() const { return s_; }

signals:
    void progressChanged(int value, int maximum, const QString& text);
    void frameSent(const QByteArray& frame);
    void replyReceived(const QByteArray& bytes);
    void finished(bool imageRead);

private:
    enum class Phase { Idle, Running, Finishing, Ended, Closed };

    void onSendTick();
    void onReceived();
    void onReplyTimer();
    void onConnectionLost();

    void handleAcknowledge(const QByteArray& bytes);
    void handleDataBlock(const QByteArray& bytes);
    void failStep(CloneFailure why);
    void resendAfterFailure();
    void askConnection();
    void restartFromProgrammingMode();
    bool bandMismatch(const QByteArray& block) const;
    void refuseModel();
    void finishRun();
    void completeRun();
    void endRun(CloneOutcome outcome);

    Answer askFrozen(const Message& message);
    void freeze();
    void sendFrame(const QByteArray& frame);
    void connectPort();
    void disconnectPort();
    void resetProgress();
    void advanceProgress();
    void emitProgress();
    bool isRead() const { return request_.direction == CloneDirection::Read; }

    const CloneRequest request_;
    LinkPort& port_;
    UserPrompts& prompts_;
    std::unique_ptr<LinkTimer> sendTimer_;   // tmrSend
    std::unique_ptr<LinkTimer> replyTimer_;  // tmrOvertime
    QMetaObject::Connection receivedConnection_, lostConnection_;

    RunState s_;
    Phase phase_ = Phase::Idle;
    CloneOutcome outcome_ = CloneOutcome::NotEnded;
    bool questionOpen_ = false;
    int rowsMoved_ = 0;
    int totalResends_ = 0;
    CloneFailure failure_ = CloneFailure::None;

    // A read lands here first and reaches the result only when the whole read has completed, so
    // a broken read never hands back a half-old, half-new image.
    MemoryImage staging_;
    std::optional<MemoryImage> readImage_;
    BandState readBand_;
    DetectedBand detectedBand_;

    int progressValue_ = 0;
    int progressMaximum_ = 0;
    std::string progressText_;
};

}  // namespace velquor
