#include "cli/radio_verbs.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "cli/report.h"
#include "files/data_file_io.h"
#include "files/read_backups.h"
#include "image/band.h"
#include "image/image_diff.h"
#include "image/program_state.h"
#include "image/radio_model.h"
#include "link/clone_run.h"
#include "link/mod_comm.h"
#include "link/serial_link_port.h"

namespace velquor::cli {

namespace {

// With --yes a dead radio would be retried for ever; a script gets this many tries.
constexpr int MaxAutomaticRetries = 3;
// The rows a write carries, and so the rows a verify compares.
constexpr int WrittenRows = 130;
constexpr int kSame = 0, kDifferent = 1, kTrouble = 2;
// The status of a program ended by Ctrl+C, as shells report it.
constexpr int kInterrupted = 128 + SIGINT;

// Set while a question waits for a line from the terminal: Ctrl+C then ends the program at once,
// as it always has, rather than waiting for an answer that will not come.
volatile std::sig_atomic_t g_waitingForAnswer = 0;

// Ctrl+C (or a TERM) while radios run. The signal only writes a byte into a socket pair; the
// event loop reads it and calls onInterrupt, which stops the runs where they are so that every
// radio's summary is still printed. Once caught, the signals are the system's again: a second
// Ctrl+C ends the program at once.
class Interruption {
public:
    explicit Interruption(std::function<void()> onInterrupt) : onInterrupt_(std::move(onInterrupt)) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_) != 0) {
            fds_[0] = fds_[1] = -1;
            return;  // without the pair Ctrl+C ends the program as it always would
        }
        writeEnd_ = fds_[1];
        notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char drained[16];
            while (::read(fds_[0], drained, sizeof drained) > 0) {
            }
            restore();
            notifier_->setEnabled(false);
            onInterrupt_();
        });
        struct sigaction action {};
        action.sa_handler = [](int signal) {
            if (g_waitingForAnswer) {
                ::signal(signal, SIG_DFL);
                ::raise(signal);
                return;
            }
            const char byte = 1;
            const int saved = errno;
            (void)!::write(writeEnd_, &byte, 1);
            errno = saved;
        };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        installed_ = ::sigaction(SIGINT, &action, &oldInt_) == 0 &&
                     ::sigaction(SIGTERM, &action, &oldTerm_) == 0;
    }
    ~Interruption() {
        restore();
        notifier_.reset();
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
        writeEnd_ = -1;
    }
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

private:
    void restore() {
        if (!installed_) return;
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
        installed_ = false;
    }

    static inline int writeEnd_ = -1;  // read by the signal handler
    std::function<void()> onInterrupt_;
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction oldInt_ {}, oldTerm_ {};
    bool installed_ = false;
};

// The progress of every radio on stderr, one line each. On a terminal the lines are redrawn in
// place (a single radio's bar as it always was); they are ended before anything else is printed
// and drawn anew below it. Without a terminal a single radio shows none, and several show a line
// per radio at each quarter of the way.
class Progress {
public:
    Progress(std::vector<std::string> labels, bool enabled)
        : labels_(std::move(labels)),
          enabled_(enabled),
          terminal_(::isatty(STDERR_FILENO) != 0),
          lines_(labels_.size()),
          quarters_(labels_.size(), -1) {}

    void show(std::size_t i, int value, int maximum, const std::string& text) {
        if (!enabled_) return;
        constexpr int width = 40;
        const int filled = maximum > 0 ? std::clamp(value * width / maximum, 0, width) : 0;
        const std::string bar = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                                std::string(static_cast<std::size_t>(width - filled), '.') + "] ";
        const std::string label = labels_.size() > 1 ? labels_[i] + " " : std::string();
        lines_[i] = label + bar + text;
        if (!terminal_) {
            if (labels_.size() == 1) return;
            const int quarter = maximum > 0 ? value * 4 / maximum : 0;
            if (quarter == quarters_[i]) return;
            quarters_[i] = quarter;
            std::cerr << labels_[i] << ": " << text << '\n';
            return;
        }
        if (labels_.size() == 1) {
            std::cerr << '\r' << lines_[0] << "\x1b[K" << std::flush;
            open_ = true;
            return;
        }
        if (!open_) {
            for (const auto& line : lines_) std::cerr << line << "\x1b[K\n";
            open_ = true;
        } else {
            const std::size_t up = lines_.size() - i;
            std::cerr << "\x1b[" << up << "A\r" << lines_[i] << "\x1b[K\x1b[" << up << "B\r";
        }
        std::cerr << std::flush;
    }
    void end() {
        if (open_ && labels_.size() == 1) std::cerr << '\n';
        open_ = false;
    }

private:
    std::vector<std::string> labels_;
    bool enabled_;
    bool terminal_;
    bool open_ = false;
    std::vector<std::string> lines_;
    std::vector<int> quarters_;
};

class TerminalPrompts : public UserPrompts {
public:
    // prefix names the radio when several are run; then no question waits for the terminal.
    TerminalPrompts(RadioVerbOptions::Answers answers, Progress& progress, std::string prefix)
        : answers_(answers), progress_(progress), prefix_(std::move(prefix)) {}

    Answer ask(const Message& m) override {
        progress_.end();
        if (m.buttons == Buttons::Ok) {
            std::cerr << prefix_ << m.title << ": " << m.text << std::endl;
            return Answer::Ok;
        }
        std::cerr << prefix_ << m.title << ": " << m.text << std::endl;
        const auto [positive, negative, choices] = Choices(m.buttons);
        auto answers = answers_;
        if (answers == RadioVerbOptions::Answers::Ask && !prefix_.empty())
            answers = RadioVerbOptions::Answers::No;  // several radios: never wait for a person
        switch (answers) {
            case RadioVerbOptions::Answers::Yes:
                if (positive == Answer::Retry && ++retries_ > MaxAutomaticRetries) {
                    std::cerr << prefix_ << "(--yes: retried " << MaxAutomaticRetries
                              << " times, cancelling)\n";
                    return negative;
                }
                std::cerr << prefix_ << "(--yes)\n";
                return positive;
            case RadioVerbOptions::Answers::No:
                std::cerr << prefix_ << "(--no)\n";
                return negative;
            case RadioVerbOptions::Answers::Ask:
                break;
        }
        if (!::isatty(STDIN_FILENO)) {
            std::cerr << "(no terminal to ask: " << (negative == Answer::Cancel ? "Cancel" : "No")
                      << "; use --yes or --no)\n";
            return negative;
        }
        for (;;) {
            std::cerr << choices << std::flush;
            std::string line;
            g_waitingForAnswer = 1;
            const bool answered = static_cast<bool>(std::getline(std::cin, line));
            g_waitingForAnswer = 0;
            if (!answered) return negative;
            const char c =
                line.empty() ? 0
                             : static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
            if (c == 'r' && positive == Answer::Retry) return Answer::Retry;
            if (c == 'o' && positive == Answer::Ok) return Answer::Ok;
            if (c == 'y' && positive == Answer::Yes) return Answer::Yes;
            if (c == 'c') return Answer::Cancel;
            if (c == 'n' && negative == Answer::No) return Answer::No;
        }
    }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override {
        return std::nullopt;
    }

private:
    struct ButtonChoices {
        Answer positive, negative;
        const char* prompt;
    };
    static ButtonChoices Choices(Buttons buttons) {
        switch (buttons) {
            case Buttons::RetryCancel:
                return {Answer::Retry, Answer::Cancel, "[r]etry or [c]ancel? "};
            case Buttons::OkCancel:
                return {Answer::Ok, Answer::Cancel, "[o]k or [c]ancel? "};
            case Buttons::YesNoCancel:
                return {Answer::Yes, Answer::No, "[y]es, [n]o or [c]ancel? "};
            case Buttons::Ok:
                break;
        }
        return {Answer::Ok, Answer::Ok, ""};
    }

    RadioVerbOptions::Answers answers_;
    Progress& progress_;
    std::string prefix_;
    int retries_ = 0;
};

std::string Hex(const QByteArray& bytes) {
    std::string text;
    char piece[4];
    for (const char b : bytes) {
        std::snprintf(piece, sizeof piece, "%02X ", static_cast<unsigned char>(b));
        text += piece;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

// Why a run that did not complete failed, in one line.
std::string FailureText(const std::optional<CloneResult>& result, bool read) {
    const char* nothing = read ? "nothing was read" : "the radio may hold a part of the file";
    if (!result) return "the port could not be opened";
    switch (result->outcome) {
        case CloneOutcome::Completed:
            break;
        case CloneOutcome::ModelMismatch:
            return "the radio's band limits differ from the file's band; nothing was written";
        case CloneOutcome::ConnectionCancelled:
            return std::string("no answer from the radio; ") + nothing;
        case CloneOutcome::PortFailed:
            return std::string("the port failed; ") + nothing;
        case CloneOutcome::NotEnded:
        case CloneOutcome::Closed:
            break;
    }
    return std::string("the run was broken off; ") + nothing;
}

// What one run is given. A read lands over the image a fresh start holds, as in the window; a
// write sends the file as the window would after opening it: in the file's band, with the
// channel count and the write marker a write sets.
CloneRequest RequestFor(const RadioVerbOptions& options, CloneDirection direction,
                        const std::optional<MemoryImage>& file) {
    CloneRequest request;
    request.direction = direction;
    request.locale = {options.language, '.'};
    request.image = FreshImage();
    if (direction == CloneDirection::Write && file) {
        request.image = *file;
        DetectBand(request.band, request.image, request.locale);
        PrepareImageForWrite(request.image);
    }
    return request;
}

// Where every completed read is kept: the same folder as the window's.
std::filesystem::path BackupsFolder() {
    return std::filesystem::path(
               QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString()) /
           "backups";
}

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
    int status = kTrouble;
    bool running = false;             // a run has started and not yet ended
    std::vector<std::string> report;  // what the summary tells for it
};

// Runs one clone run per radio on one event loop, each to its end, then reports.
class Fleet {
public:
    Fleet(const RadioVerbOptions& options, Task task, std::optional<MemoryImage> file)
        : options_(options), task_(task), file_(std::move(file)) {
        if (!QCoreApplication::instance()) {
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
            // The window's names, so both keep their backups in the same folder.
            QCoreApplication::setOrganizationName("Velquor");
            QCoreApplication::setApplicationName("Velquor");
        }
        std::vector<std::string> labels;
        for (const auto& port : options.ports) labels.push_back(BackupPortLabel(port));
        progress_ = std::make_unique<Progress>(labels, !options.trace);
        const bool several = options.ports.size() > 1;
        for (std::size_t i = 0; i < options.ports.size(); ++i) {
            auto radio = std::make_unique<Radio>();
            radio->port = options.ports[i];
            radio->label = several ? labels[i] : std::string();
            radio->prompts = std::make_unique<TerminalPrompts>(
                options.answers, *progress_, several ? labels[i] + ": " : std::string());
            radios_.push_back(std::move(radio));
        }
        elapsed_.start();
    }

    std::vector<std::unique_ptr<Radio>>& radios() { return radios_; }
    bool several() const { return radios_.size() > 1; }

    // Starts every radio, waits until all have ended and returns the worst exit status.
    int run() {
        std::vector<std::string> why(radios_.size());
        // One radio named twice (the same text, a link and its terminal, COMn and its device)
        // would get two runs at once on one line, each taking the other's answers: refused
        // before any radio hears a frame.
        std::map<std::filesystem::path, std::size_t> seen;
        for (std::size_t i = 0; i < radios_.size(); ++i) {
            Radio& radio = *radios_[i];
            const bool comName = ParsePortName(radio.port).has_value();
            const auto device = ResolvePortTarget(
                radio.port, comName ? ListSerialPorts() : std::vector<SerialPortEntry>{}, &why[i]);
            if (!device) continue;
            radio.device = *device;
            std::error_code ec;
            std::filesystem::path line = std::filesystem::weakly_canonical(radio.device, ec);
            if (ec) line = radio.device;
            const auto [first, added] = seen.emplace(line, i);
            if (!added) {
                Fail(radios_[first->second]->port + " and " + radio.port + " are the same port (" +
                     line.string() + "); give each radio once");
                return troubleStatus();
            }
        }
        for (std::size_t i = 0; i < radios_.size(); ++i) {
            Radio& radio = *radios_[i];
            if (radio.device.empty()) {
                fail(radio, why[i]);
                continue;
            }
            begin(i, task_ == Task::Read || task_ == Task::Verify ? CloneDirection::Read
                                                                  : CloneDirection::Write);
        }
        if (active_ > 0) {
            const Interruption interruption([this] { interrupt(); });
            QCoreApplication::exec();
        }
        progress_->end();
        const int status = summarize();
        return interrupted_ ? kInterrupted : status;
    }

private:
    void begin(std::size_t i, CloneDirection direction) {
        Radio& radio = *radios_[i];
        radio.request = RequestFor(options_, direction, file_);
        radio.run.reset();
        radio.link = std::make_unique<SerialLinkPort>(QString::fromStdString(radio.device));
        radio.run = std::make_unique<CloneRun>(radio.request, *radio.link, clock_, *radio.prompts);
        CloneRun* run = radio.run.get();
        if (options_.trace) {
            const std::string prefix = radio.label.empty() ? "" : radio.label + " ";
            QObject::connect(run, &CloneRun::frameSent, [this, prefix](const QByteArray& f) {
                std::cerr << stamp() << prefix << "-> " << Hex(f) << '\n';
            });
            QObject::connect(run, &CloneRun::replyReceived, [this, prefix](const QByteArray& r) {
                std::cerr << stamp() << prefix << "<- " << Hex(r) << '\n';
            });
        }
        QObject::connect(run, &CloneRun::progressChanged,
                         [this, i](int value, int maximum, const QString& text) {
                             progress_->show(i, value, maximum, text.toStdString());
                         });
        // Queued: the run is replaced or deleted there, never inside its own signal.
        QObject::connect(
            run, &CloneRun::finished, QCoreApplication::instance(), [this, i] { ended(i); },
            Qt::QueuedConnection);
        if (run->start()) {
            ++active_;
            radio.running = true;
            return;
        }
        // The user has been told why the port did not open.
        fail(radio, FailureText(std::nullopt, direction == CloneDirection::Read));
    }

    void ended(std::size_t i) {
        Radio& radio = *radios_[i];
        if (!radio.running) return;  // stopped by Ctrl+C after its end was on its way
        radio.running = false;
        const CloneResult result = radio.run->result();
        --active_;
        // A single radio's lines follow at once and end its bar; several radios only add to their
        // summaries, and their block of progress lines stays where it is.
        if (!several()) progress_->end();
        if (result.direction == CloneDirection::Write) {
            radio.written = result;
            if (!result.completed()) {
                fail(radio, FailureText(result, false));
            } else {
                say(radio, completion(result));
                if (task_ != Task::WriteAndVerify)
                    radio.status = kSame;
                else if (interrupted_)
                    fail(radio, "interrupted before the radio could be compared with the file");
                else
                    begin(i, CloneDirection::Read);
            }
        } else {
            radio.read = result;
            if (!result.completed())
                fail(radio, FailureText(result, true));
            else
                readCompleted(radio, result);
        }
        if (active_ == 0) QCoreApplication::quit();
    }

    // Ctrl+C: every run still going stops where it is (nothing more is sent; a read keeps
    // nothing) and is reported as interrupted; radios that ended keep what they got.
    void interrupt() {
        interrupted_ = true;
        if (!several()) progress_->end();
        for (std::size_t i = 0; i < radios_.size(); ++i) {
            auto& radio = radios_[i];
            if (!radio->running) continue;
            if (!radio->run->running()) {
                ended(i);  // it had ended, its report still on its way: it keeps what it got
                continue;
            }
            radio->running = false;
            const bool reading = radio->run->direction() == CloneDirection::Read;
            radio->run->close();
            if (!reading)
                fail(*radio, "interrupted: the radio may hold part of the file; write it again");
            else if (task_ == Task::Read)
                fail(*radio, "interrupted: nothing was kept from this radio");
            else
                fail(*radio, "interrupted before the radio could be compared with the file");
        }
        active_ = 0;
        QCoreApplication::quit();
    }

    void readCompleted(Radio& radio, const CloneResult& result) {
        const bool plainRead = task_ == Task::Read;
        const MemoryImage& read = *result.image;
        if (plainRead) say(radio, completion(result));
        // The image as it came out of the radio is kept before anything else can go wrong.
        const ReadBackupResult backup = KeepReadBackup(
            BackupsFolder(), read, std::chrono::system_clock::now(), radio.label);
        if (backup.ok)
            note(radio, "backup: " + backup.path.string());
        else
            note(radio, "no backup kept: " + backup.error);

        if (plainRead) {
            // Rows 0..131 come from the radio; the rest is what a fresh start holds, as in the
            // window.
            const FileWriteResult saved = SaveDataFile(radio.output, read);
            if (!saved.ok) {
                fail(radio, saved.error);
                return;
            }
            if (several()) say(radio, "saved to " + radio.output.string());
            radio.status = kSame;
            return;
        }
        MemoryImage expected = *file_;
        PrepareImageForWrite(expected);
        const auto differences = DiffImages(expected, read, WrittenRows);
        radio.status = differences.empty() ? kSame : kDifferent;
        if (!several()) {
            for (const auto& d : differences) std::cout << d.text << '\n';
            std::cout.flush();
        } else if (differences.empty()) {
            say(radio, "the radio holds the file's rows 0.." + std::to_string(WrittenRows - 1));
        } else {
            say(radio, std::to_string(differences.size()) + " differences from the file:");
            for (const auto& d : differences) say(radio, "  " + d.text);
        }
    }

    std::string completion(const CloneResult& result) const {
        std::string text = result.message ? result.message->text : std::string();
        if (several())
            text += " (" + std::to_string(result.rowsMoved) + " rows, " +
                    std::to_string(result.resends) + " resends)";
        return text;
    }

    // A line of the radio's summary on stdout; printed at once for a single radio.
    void say(Radio& radio, const std::string& line) {
        if (several())
            radio.report.push_back(line);
        else
            std::cout << line << std::endl;
    }
    // A remark on stderr, with the summary when several radios run.
    void note(Radio& radio, const std::string& line) {
        if (several())
            radio.report.push_back(line);
        else
            std::cerr << line << std::endl;
    }
    // A radio that could not be read or written: trouble for a verify, a plain failure otherwise.
    int troubleStatus() const {
        return (task_ == Task::Verify || task_ == Task::WriteAndVerify) ? kTrouble : 1;
    }
    void fail(Radio& radio, const std::string& why) {
        radio.status = troubleStatus();
        if (several())
            radio.report.push_back("failed: " + why);
        else
            Fail(why);
    }

    int summarize() {
        int status = kSame;
        for (const auto& radio : radios_) {
            status = std::max(status, radio->status);
            if (!several()) continue;
            std::cout << radio->port << ": " << (radio->status == kSame ? "ok" : "FAILED") << '\n';
            for (const auto& line : radio->report) std::cout << "  " << line << '\n';
        }
        std::cout.flush();
        return status;
    }

    std::string stamp() const {
        char text[32];
        std::snprintf(text, sizeof text, "[%10.6f] ",
                      static_cast<double>(elapsed_.nsecsElapsed()) / 1e9);
        return text;
    }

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
    int active_ = 0;
    bool interrupted_ = false;
    QElapsedTimer elapsed_;
};

}  // namespace

std::string ReadFileNameForPort(const std::string& port) {
    return "radio-" + BackupPortLabel(port) + ".tw";
}

int RunRead(const RadioVerbOptions& options) {
    // Find out now, not after the radios have been read, whether the files can be written at all.
    const std::filesystem::path out(options.file);
    std::error_code ec;
    std::vector<std::filesystem::path> outputs;
    std::filesystem::path folder;
    if (options.ports.size() > 1) {
        if (!std::filesystem::is_directory(out, ec))
            return Fail(options.file + ": no such folder (several ports read into a folder)");
        folder = out;
        std::set<std::string> names;
        for (const auto& port : options.ports) {
            const std::string name = ReadFileNameForPort(port);
            if (!names.insert(name).second)
                return Fail("two ports would both be read into " + name);
            outputs.push_back(out / name);
        }
    } else {
        folder = out.has_parent_path() ? out.parent_path() : std::filesystem::path(".");
        if (!std::filesystem::is_directory(folder, ec))
            return Fail(folder.string() + ": no such folder");
        if (std::filesystem::is_directory(out, ec)) return Fail(options.file + " is a folder");
        outputs.push_back(out);
    }
    // A file that is there already must be one a data file can replace (not /dev/null or a FIFO).
    for (const auto& output : outputs)
        if (std::filesystem::exists(output, ec) && !std::filesystem::is_regular_file(output, ec))
            return Fail(output.string() +
                        ": not a regular file, no data file can be written there");
    // Each file is written through a temporary file beside it: try making one.
    std::string probe = (folder / ".velquor-cli-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return Fail(folder.string() +
                    ": no file can be written in this folder: " + std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    Fleet fleet(options, Task::Read, std::nullopt);
    for (std::size_t i = 0; i < outputs.size(); ++i) fleet.radios()[i]->output = outputs[i];
    return fleet.run();
}

int RunWrite(const RadioVerbOptions& options) {
    const auto image = LoadImage(options.file);
    if (!image) return options.verify ? kTrouble : 1;
    Fleet fleet(options, options.verify ? Task::WriteAndVerify : Task::Write, image);
    return fleet.run();
}

int RunVerify(const RadioVerbOptions& options) {
    const auto image = LoadImage(options.file);
    if (!image) return kTrouble;
    Fleet fleet(options, Task::Verify, image);
    return fleet.run();
}

}  // namespace velquor::cli
