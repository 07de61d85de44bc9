// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Several radios at once: one clone run per radio on one event loop, each to its end, then a
// summary per radio. A single radio runs the same way, its lines printed as they come.

#include <QElapsedTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/radio_progress.h"
#include "cli/radio_prompts.h"
#include "cli/radio_verbs.h"
#include "image/program_state.h"
#include "link/clone_run.h"
#include "link/link_clock.h"
#include "link/serial_link_port.h"

class QCoreApplication;

namespace velquor::cli {

enum class Task { Read, Write, Verify, WriteAndVerify };

// One radio: its port, the runs it goes through, and what is reported for it at the end.
struct Radio {
    std::string port;
    std::string label;             // prefix of its lines when several radios run, else empty
    std::string device;            // empty when the port could not be resolved
    std::filesystem::path output;  // a read: where its data file goes
    CloneRequest request;
    std::unique_ptr<SerialLinkPort> link;
    std::unique_ptr<TerminalPrompts> prompts;
    std::unique_ptr<CloneRun> run;
    std::optional<CloneResult> written, read;  // results of the runs that ended
    int status = 2;                            // trouble until the radio's runs have ended
    bool running = false;                      // a run has started and not yet ended
    std::vector<std::string> report;           // what the summary tells for it
};

// Runs one clone run per radio on one event loop, each to its end, then reports.
class Fleet {
public:
    Fleet(const RadioVerbOptions& options, Task task, std::optional<MemoryImage> file);
    ~Fleet();

    std::vector<std::unique_ptr<Radio>>& radios() { return radios_; }
    bool several() const { return radios_.size() > 1; }

    // Starts every radio, waits until all have ended and returns the worst exit status.
    int run();

private:
    bool resolvePorts();
    void begin(std::size_t i, CloneDirection direction);
    void connectTrace(CloneRun* run, const Radio& radio);
    void ended(std::size_t i);
    void interrupt(int signal);
    void readCompleted(Radio& radio, const CloneResult& result);
    void compareWithFile(Radio& radio, const MemoryImage& read);
    std::string completion(const CloneResult& result) const;
    void say(Radio& radio, const std::string& line);
    void note(Radio& radio, const std::string& line);
    int troubleStatus() const;
    void fail(Radio& radio, const std::string& why);
    int summarize();
    std::string stamp() const;

    int argc_ = 1;
    char name_[12] = "velquor-cli";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
    const RadioVerbOptions& options_;
    Task task_;
    std::optional<MemoryImage> file_;
    QtLinkClock clock_;
    std::unique_ptr<Progress> progress_;
    std::vector<std::unique_ptr<Radio>> radios_;
    std::vector<std::string> why_;  // why a port could not be resolved, per radio
    int active_ = 0;
    bool interrupted_ = false;
    int interruptSignal_ = 0;
    QElapsedTimer elapsed_;
};

}  // namespace velquor::cli
