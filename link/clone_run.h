// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clone run on the Qt event loop: the clone engine (clone_engine.h), which holds the whole
// protocol, with a LinkPort for its line, LinkClock timers for its send tick and reply timer and
// UserPrompts for its questions, and Qt signals for whoever watches it. The clone window and
// velquor-cli's radio verbs both run the radio through it.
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
//     the radio, stops both timers and closes the port; finished() is not emitted for it.
//
// A question of the run is asked through UserPrompts::ask(), which returns the button pressed; a
// modal box turns the event loop meanwhile, and the engine keeps the run still until the answer.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "link/clone_engine.h"
#include "link/link_clock.h"
#include "link/link_port.h"
#include "platform/prompts.h"

namespace velquor {

class CloneRun : public QObject, private CloneHost {
    Q_OBJECT
public:
    using RunState = CloneEngine::RunState;

    // The port, clock and prompts must outlive the run.
    CloneRun(CloneRequest request, LinkPort& port, LinkClock& clock, UserPrompts& prompts,
             QObject* parent = nullptr);
    ~CloneRun() override;

    CloneDirection direction() const { return engine_.direction(); }
    CloneCaptions captions() const { return engine_.captions(); }

    // cmdOK. Opens the port and starts the send tick. False when the port could not be opened
    // (the user has been shown the platform's text) or a run is already going.
    bool start();
    // cmdCancel or any other close of the window. Idempotent.
    void close() { engine_.close(); }

    bool running() const { return engine_.running(); }
    CloneOutcome outcome() const { return engine_.outcome(); }
    // How the run ended; meaningful once finished() has been emitted (or close() was called).
    CloneResult result() const { return engine_.result(); }

    int progressValue() const { return engine_.progressValue(); }
    int progressMaximum() const { return engine_.progressMaximum(); }
    const std::string& progressText() const { return engine_.progressText(); }
    const RunState& runState() const { return engine_.runState(); }

signals:
    void progressChanged(int value, int maximum, const QString& text);
    // The trace, emitted only while something listens.
    void frameSent(const QByteArray& frame);
    void replyReceived(const QByteArray& bytes);
    void finished(bool imageRead);

private:
    // The engine's host.
    void openPort() override;
    void closePort() override { port_.close(); }
    void sendBytes(std::span<const std::uint8_t> bytes) override { port_.send(bytes); }
    void discardInput() override { port_.discardInput(); }
    void discardOutput() override { port_.discardOutput(); }
    void setTimer(CloneTimer timer, int intervalMs) override;
    void cancelTimer(CloneTimer timer) override;
    void ask(const Message& message) override;
    void showProgress(int value, int maximum, const std::string& text) override;
    void runEnded(const CloneResult& result) override;
    void traceFrame(std::span<const std::uint8_t> frame) override;
    void traceAnswer(std::span<const std::uint8_t> bytes) override;

    void onReceived();
    void onTimer(CloneTimer timer);
    LinkTimer& timerOf(CloneTimer timer) const;

    LinkPort& port_;
    UserPrompts& prompts_;
    std::unique_ptr<LinkTimer> sendTimer_;   // tmrSend
    std::unique_ptr<LinkTimer> replyTimer_;  // tmrOvertime
    CloneEngine engine_;
};

}  // namespace velquor
