#include "cli/radio_verbs.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/report.h"
#include "files/data_file_io.h"
#include "image/band.h"
#include "image/program_state.h"
#include "image/radio_model.h"
#include "link/clone_run.h"
#include "link/mod_comm.h"
#include "link/serial_link_port.h"

namespace velquor::cli {

namespace {

// With --yes a dead radio would be retried for ever; a script gets this many tries.
constexpr int MaxAutomaticRetries = 3;

// The progress bar shares stderr with the questions and the trace: it is redrawn in place on a
// terminal and ended with a newline before anything else is printed.
class ProgressBar {
public:
    explicit ProgressBar(bool enabled) : enabled_(enabled) {}
    void show(int value, int maximum, const std::string& text) {
        if (!enabled_) return;
        constexpr int width = 40;
        const int filled = maximum > 0 ? value * width / maximum : 0;
        std::string bar = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                          std::string(static_cast<std::size_t>(width - filled), '.') + "] " + text;
        std::cerr << bar << "\x1b[K" << std::flush;
        open_ = true;
    }
    void end() {
        if (open_) std::cerr << '\n';
        open_ = false;
    }

private:
    bool enabled_;
    bool open_ = false;
};

class TerminalPrompts : public UserPrompts {
public:
    TerminalPrompts(RadioVerbOptions::Answers answers, ProgressBar& bar)
        : answers_(answers), bar_(bar) {}

    Answer ask(const Message& m) override {
        bar_.end();
        if (m.buttons == Buttons::Ok) {
            // A report: completion on stdout, anything else is a complaint.
            if (m.icon == Icon::Information)
                std::cout << m.text << std::endl;
            else
                std::cerr << m.title << ": " << m.text << std::endl;
            return Answer::Ok;
        }
        std::cerr << m.title << ": " << m.text << std::endl;
        const auto [positive, negative, choices] = Choices(m.buttons);
        switch (answers_) {
            case RadioVerbOptions::Answers::Yes:
                if (positive == Answer::Retry && ++retries_ > MaxAutomaticRetries) {
                    std::cerr << "(--yes: retried " << MaxAutomaticRetries
                              << " times, cancelling)\n";
                    return negative;
                }
                std::cerr << "(--yes)\n";
                return positive;
            case RadioVerbOptions::Answers::No:
                std::cerr << "(--no)\n";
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
            if (!std::getline(std::cin, line)) return negative;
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
    ProgressBar& bar_;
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

// Runs one clone run to its end on an event loop of its own; the outcome, or nothing when the
// port did not open (the user has been told why).
std::optional<CloneOutcome> Clone(ProgramState& state, const RadioVerbOptions& options,
                                  const std::string& device) {
    int argc = 1;
    char name[] = "velquor-cli";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);

    ProgressBar bar(!options.trace && ::isatty(STDERR_FILENO));
    TerminalPrompts prompts(options.answers, bar);
    SerialLinkPort port(QString::fromStdString(device));
    QtLinkClock clock;
    CloneRun run(state, port, clock, prompts);

    QElapsedTimer elapsed;
    elapsed.start();
    auto stamp = [&] {
        char text[32];
        std::snprintf(text, sizeof text, "[%10.6f] ",
                      static_cast<double>(elapsed.nsecsElapsed()) / 1e9);
        return std::string(text);
    };
    if (options.trace) {
        QObject::connect(&run, &CloneRun::frameSent, [&](const QByteArray& f) {
            std::cerr << stamp() << "-> " << Hex(f) << '\n';
        });
        QObject::connect(&run, &CloneRun::replyReceived, [&](const QByteArray& r) {
            std::cerr << stamp() << "<- " << Hex(r) << '\n';
        });
    }
    QObject::connect(&run, &CloneRun::progressChanged,
                     [&](int value, int maximum, const QString& text) {
                         bar.show(value, maximum, text.toStdString());
                     });
    QObject::connect(&run, &CloneRun::finished, QCoreApplication::instance(),
                     &QCoreApplication::quit, Qt::QueuedConnection);

    if (!run.start()) return std::nullopt;
    QCoreApplication::exec();
    bar.end();
    return run.outcome();
}

std::optional<std::string> Device(const RadioVerbOptions& options) {
    std::string why;
    // Only a COM name needs the port list (which walks the system's devices).
    const bool comName = ParsePortName(options.port).has_value();
    auto device = ResolvePortTarget(
        options.port, comName ? ListSerialPorts() : std::vector<SerialPortEntry>{}, &why);
    if (!device) Fail(why);
    return device;
}

int Explain(CloneOutcome outcome, bool read) {
    const char* nothing = read ? "nothing was read" : "the radio may hold a part of the file";
    switch (outcome) {
        case CloneOutcome::Completed:
            return 0;
        case CloneOutcome::ModelMismatch:
            return Fail("the radio's band limits differ from the file's band; nothing was written");
        case CloneOutcome::ConnectionCancelled:
            return Fail(std::string("no answer from the radio; ") + nothing);
        case CloneOutcome::PortFailed:
            return Fail(std::string("the port failed; ") + nothing);
        case CloneOutcome::NotEnded:
        case CloneOutcome::Closed:
            break;
    }
    return Fail(std::string("the run was broken off; ") + nothing);
}

ProgramState FreshState(const RadioVerbOptions& options, std::uint8_t direction) {
    ProgramState state;
    StartUp(state, std::to_string(LanguageFlagOf(options.language)), '.');
    state.CloneDirection = direction;
    return state;
}

}  // namespace

int RunRead(const RadioVerbOptions& options) {
    // Find out now, not after the radio has been read, whether the file can be written at all.
    const std::filesystem::path out(options.file);
    const auto folder = out.has_parent_path() ? out.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return Fail(folder.string() + ": no such folder");
    if (std::filesystem::is_directory(out, ec)) return Fail(options.file + " is a folder");

    const auto device = Device(options);
    if (!device) return 1;
    ProgramState state = FreshState(options, 0);
    const auto outcome = Clone(state, options, *device);
    if (!outcome) return 1;
    if (*outcome != CloneOutcome::Completed) return Explain(*outcome, true);

    // Rows 0..131 come from the radio; the rest is what a fresh start holds, as in the window.
    const FileWriteResult written = SaveDataFile(out, state.image);
    if (!written.ok) return Fail(written.error);
    return 0;
}

int RunWrite(const RadioVerbOptions& options) {
    const auto image = LoadImage(options.file);
    if (!image) return 1;
    const auto device = Device(options);
    if (!device) return 1;
    ProgramState state = FreshState(options, 1);
    state.image = *image;
    // As after Open in the window: the band in force is the file's.
    DetectBand(state.band, state.image, state.locale());
    // The same preparation as a write from the window: channel count and write marker.
    PrepareImageForWrite(state.image);
    const auto outcome = Clone(state, options, *device);
    return outcome ? Explain(*outcome, false) : 1;
}

}  // namespace velquor::cli
