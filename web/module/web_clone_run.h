// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clone run as a page drives it: the clone engine over a host the page gives as a plain object.
// The page's host does the I/O (Web Serial, its timers, its dialogs) and calls the run's event
// methods as things happen; every call returns at once. The host's methods, each optional:
//   openPort(), closePort(), send(Uint8Array), discardInput(), discardOutput(),
//   setTimer("send" | "reply", ms), cancelTimer("send" | "reply"),
//   ask({ text, title, buttons, icon, defaultButton }) -> answer through run.answer(name),
//   progress(value, maximum, text), finished(result), traceFrame(Uint8Array),
//   traceAnswer(Uint8Array).
// A host may call back into the run from inside one of its methods (a port that opens at once,
// an answer given before ask() returns), as the engine allows.

#include <emscripten/val.h>

#include <memory>
#include <string>

#include "link/clone_engine.h"
#include "web/module/web_document.h"

namespace velquor::web {

using emscripten::val;

class WebCloneRun {
public:
    // direction "read" or "write"; the run takes the document's image and band as they are now
    // (a write calls document.markWrite() first, as the window does).
    WebCloneRun(const WebDocument& document, const std::string& direction, val host);
    // Closes the run (the port, its timers) as the window's close does.
    ~WebCloneRun();

    // { window, okButton, cancelButton, passwordLabel, newPasswordLabel }.
    val captions() const;
    std::string direction() const;

    // The window's buttons.
    void start() { engine_->start(); }
    void close() { engine_->close(); }

    // Events from the host.
    void portOpened() { engine_->portOpened(); }
    void portOpenFailed(const std::string& systemText) { engine_->portOpenFailed(systemText); }
    void bytesReceived(const val& bytes);
    // "send" or "reply".
    void timerFired(const std::string& timer);
    // "ok", "cancel", "yes", "no" or "retry".
    void answer(const std::string& button);
    void linkLost() { engine_->linkLost(); }

    // "idle", "starting", "running", "waiting" (for an answer) or "ended".
    std::string state() const;
    // { value, maximum, text }.
    val progress() const;
    // How the run ended (see ResultObject); meaningful once finished() was called.
    val result() const;

private:
    class Host;
    std::unique_ptr<Host> host_;
    std::unique_ptr<CloneEngine> engine_;
};

// { direction, outcome, completed, rowsMoved, resends, failure, message (or null), image (a
// Uint8Array of 8192 bytes after a completed read, or null), band: { index, customText } }.
// outcome: "notEnded", "completed", "modelMismatch", "connectionCancelled", "portFailed",
// "closed"; failure: "none", "noAnswer", "refused", "unreadable", "linkLost".
val ResultObject(const CloneResult& result);

}  // namespace velquor::web
