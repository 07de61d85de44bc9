// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/module/web_clone_run.h"

#include "web/module/js_values.h"

namespace velquor::web {

namespace {
// The same two words come back through timerFired, so a host can hand on the name it got from
// setTimer without a table of its own.
const char* TimerName(CloneTimer timer) {
    return timer == CloneTimer::Send ? "send" : "reply";
}

// The switch has no default label, so a compiler that warns about unhandled values can point at a
// newly added outcome. The return after it serves a value with no case.
const char* OutcomeName(CloneOutcome outcome) {
    switch (outcome) {
        case CloneOutcome::NotEnded:
            return "notEnded";
        case CloneOutcome::Completed:
            return "completed";
        case CloneOutcome::ModelMismatch:
            return "modelMismatch";
        case CloneOutcome::ConnectionCancelled:
            return "connectionCancelled";
        case CloneOutcome::PortFailed:
            return "portFailed";
        case CloneOutcome::Closed:
            return "closed";
    }
    return "notEnded";
}

// Built like OutcomeName: a new failure needs its own case here, or the page would be told "none".
const char* FailureName(CloneFailure failure) {
    switch (failure) {
        case CloneFailure::None:
            return "none";
        case CloneFailure::NoAnswer:
            return "noAnswer";
        case CloneFailure::Refused:
            return "refused";
        case CloneFailure::Unreadable:
            return "unreadable";
        case CloneFailure::LinkLost:
            return "linkLost";
    }
    return "none";
}
}  // namespace

// The page's object as the engine's host: each call goes to the method of that name, when the
// object has one.
class WebCloneRun::Host : public CloneHost {
public:
    // The val keeps the page's object alive for as long as the Host exists, even if the page drops
    // its own reference.
    explicit Host(val host) : host_(std::move(host)) {}

    void openPort() override { call("openPort"); }
    void closePort() override { call("closePort"); }
    // The JavaScript name is not the override's own here: sendBytes calls send, and further down
    // showProgress calls progress and runEnded calls finished. Those quoted names are the ones a
    // page implements.
    void sendBytes(std::span<const std::uint8_t> bytes) override { call("send", Bytes(bytes)); }
    void discardInput() override { call("discardInput"); }
    void discardOutput() override { call("discardOutput"); }
    void setTimer(CloneTimer timer, int intervalMs) override {
        call("setTimer", val(TimerName(timer)), val(intervalMs));
    }
    void cancelTimer(CloneTimer timer) override { call("cancelTimer", val(TimerName(timer))); }
    void ask(const Message& message) override { call("ask", MessageObject(message)); }
    void showProgress(int value, int maximum, const std::string& text) override {
        call("progress", val(value), val(maximum), val(text));
    }
    void runEnded(const CloneResult& result) override { call("finished", ResultObject(result)); }
    void traceFrame(std::span<const std::uint8_t> frame) override {
        call("traceFrame", Bytes(frame));
    }
    void traceAnswer(std::span<const std::uint8_t> bytes) override {
        call("traceAnswer", Bytes(bytes));
    }

private:
    template <typename... Args>
    void call(const char* method, Args&&... args) {
        // This test is what makes each host method optional. Without it, a page that leaves out
        // traceFrame, say, would get a JavaScript error in the middle of a run.
        if (host_[method].isUndefined()) return;
        // The method is called on the object itself, so inside it the word this means the page's
        // host.
        host_.call<void>(method, std::forward<Args>(args)...);
    }

    val host_;
};

// The Host is made in the initialiser list, before the body builds the engine that is given a
// reference to it.
WebCloneRun::WebCloneRun(const WebDocument& document, const std::string& direction, val host)
    : host_(std::make_unique<Host>(std::move(host))) {
    const ImageDocument& doc = document.document();
    // The exact text "write" selects a write; any other text gives a read. The language and
    // decimal sign go along in the locale, so the run speaks as the document does at this moment.
    CloneRequest request{direction == "write" ? CloneDirection::Write : CloneDirection::Read,
                         doc.image(), doc.band(), document.locale()};
    engine_ = std::make_unique<CloneEngine>(std::move(request), *host_);
}

// The engine goes first: its close still calls the host.
WebCloneRun::~WebCloneRun() {
    // The destructor stands in this file because Host is complete here and the header merely
    // declares it, which unique_ptr needs to destroy it. The explicit reset keeps the order right
    // even if the two members are declared the other way round one day.
    engine_.reset();
}

val WebCloneRun::captions() const {
    const CloneCaptions captions = engine_->captions();
    val object = val::object();
    object.set("window", captions.window);
    object.set("okButton", captions.okButton);
    object.set("cancelButton", captions.cancelButton);
    object.set("passwordLabel", captions.passwordLabel);
    object.set("newPasswordLabel", captions.newPasswordLabel);
    return object;
}

std::string WebCloneRun::direction() const {
    return engine_->direction() == CloneDirection::Write ? "write" : "read";
}

// The bytes are first moved out of JavaScript into a local vector, which lives until the engine's
// call has returned.
void WebCloneRun::bytesReceived(const val& bytes) {
    const std::vector<std::uint8_t> data = BytesOf(bytes);
    engine_->bytesReceived(data);
}

// "send" means the send timer and any other text the reply timer, the reverse of TimerName.
void WebCloneRun::timerFired(const std::string& timer) {
    engine_->timerFired(timer == "send" ? CloneTimer::Send : CloneTimer::Reply);
}

void WebCloneRun::answer(const std::string& button) {
    engine_->answer(AnswerNamed(button));
}

// The order of the tests decides the answer when more than one could hold. Waiting comes before
// starting and running, so a page sees an open question even if the engine also counts the run as
// one of those. What none of the tests claims is "ended".
std::string WebCloneRun::state() const {
    if (engine_->idle()) return "idle";
    if (engine_->waitingForAnswer()) return "waiting";
    if (engine_->starting()) return "starting";
    if (engine_->running()) return "running";
    return "ended";
}

val WebCloneRun::progress() const {
    val object = val::object();
    object.set("value", engine_->progressValue());
    object.set("maximum", engine_->progressMaximum());
    object.set("text", engine_->progressText());
    return object;
}

val WebCloneRun::result() const {
    return ResultObject(engine_->result());
}

// Both the host's finished call and result() build their object here, so a page can treat the two
// alike.
val ResultObject(const CloneResult& result) {
    val object = val::object();
    object.set("direction", result.direction == CloneDirection::Write ? "write" : "read");
    object.set("outcome", OutcomeName(result.outcome));
    object.set("completed", result.completed());
    object.set("rowsMoved", result.rowsMoved);
    object.set("resends", result.resends);
    object.set("failure", FailureName(result.failure));
    // message and image are set to null when the result has none, so the keys exist in every
    // result and a page can test them directly.
    object.set("message", result.message ? MessageObject(*result.message) : val::null());
    object.set("image", result.image ? Bytes(result.image->bytes()) : val::null());
    // The band is filled in whatever the outcome, so its presence says nothing about success;
    // completed tells that.
    val band = val::object();
    band.set("index", static_cast<int>(result.detectedBand.index));
    band.set("customText", result.detectedBand.customText);
    object.set("band", band);
    return object;
}

}  // namespace velquor::web
