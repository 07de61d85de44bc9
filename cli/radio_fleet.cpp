// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/radio_fleet.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>

#include "cli/radio_interruption.h"
#include "cli/report.h"
#include "files/data_file_io.h"
#include "files/read_backups.h"
#include "image/band.h"
#include "image/catalogue.h"
#include "image/image_diff.h"
#include "image/radio_model.h"
#include "link/mod_comm.h"

namespace velquor::cli {

namespace {

// The rows a write carries, and so the rows a verify compares.
constexpr int WrittenRows = 130;
constexpr int kSame = 0, kDifferent = 1, kTrouble = 2;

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
// What a failed run says: why (no answer, a NAK, an unreadable answer, a port that failed), and
// for a write of which the radio acknowledged a row, that it may hold part of the file.
std::string FailureText(const std::optional<CloneResult>& result, bool read, Language language) {
    if (!result) return "the port could not be opened";
    if (result->outcome == CloneOutcome::ModelMismatch)
        return "the radio's band limits differ from the file's band; nothing was written";
    const CloneDirection direction = read ? CloneDirection::Read : CloneDirection::Write;
    std::string text = result->outcome == CloneOutcome::PortFailed ? "the port failed; " : "";
    text += CloneFailureText(direction, result->failure, result->rowsMoved, language);
    return text;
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

}  // namespace

Fleet::Fleet(const RadioVerbOptions& options, Task task, std::optional<MemoryImage> file)
    : options_(options), task_(task), file_(std::move(file)) {
    if (!QCoreApplication::instance()) {
        app_ = std::make_unique<QCoreApplication>(argc_, argv_);
        // The window's names, so both find the same stored settings (the ports' COM names).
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

Fleet::~Fleet() = default;

// One radio named twice (the same text, a link and its terminal, COMn and its device) would get
// two runs at once on one line, each taking the other's answers: refused before any radio hears
// a frame.
bool Fleet::resolvePorts() {
    why_.assign(radios_.size(), {});
    std::map<std::filesystem::path, std::size_t> seen;
    for (std::size_t i = 0; i < radios_.size(); ++i) {
        Radio& radio = *radios_[i];
        const bool comName = ParsePortName(radio.port).has_value();
        // A relative device path ("./radio") names the file from the current folder.
        std::string target = radio.port;
        if (!comName && target.find('/') != std::string::npos && target.front() != '/')
            target = std::filesystem::absolute(target).lexically_normal().string();
        const auto device = ResolvePortTarget(
            target, comName ? ListSerialPorts() : std::vector<SerialPortEntry>{}, &why_[i]);
        if (!device) continue;
        radio.device = *device;
        std::error_code ec;
        std::filesystem::path line = std::filesystem::weakly_canonical(radio.device, ec);
        if (ec) line = radio.device;
        const auto [first, added] = seen.emplace(line, i);
        if (!added) {
            Fail(PathText(radios_[first->second]->port) + " and " + PathText(radio.port) +
                 " are the same port (" + PathText(line) + "); give each radio once");
            return false;
        }
    }
    return true;
}

int Fleet::run() {
    if (!resolvePorts()) return troubleStatus();
    for (std::size_t i = 0; i < radios_.size(); ++i) {
        Radio& radio = *radios_[i];
        if (radio.device.empty()) {
            fail(radio, why_[i]);
            continue;
        }
        begin(i, task_ == Task::Read || task_ == Task::Verify ? CloneDirection::Read
                                                              : CloneDirection::Write);
    }
    if (active_ > 0) {
        const Interruption interruption([this](int signal) { interrupt(signal); });
        QCoreApplication::exec();
    }
    progress_->end();
    const int status = summarize();
    // As shells report a program a signal ended: 130 for Ctrl+C, 143 for TERM, 129 for HUP, 131
    // for QUIT.
    return interrupted_ ? 128 + interruptSignal_ : status;
}

void Fleet::begin(std::size_t i, CloneDirection direction) {
    Radio& radio = *radios_[i];
    radio.request = RequestFor(options_, direction, file_);
    radio.run.reset();
    radio.link = std::make_unique<SerialLinkPort>(QString::fromStdString(radio.device));
    radio.run = std::make_unique<CloneRun>(radio.request, *radio.link, clock_, *radio.prompts);
    CloneRun* run = radio.run.get();
    if (options_.trace) connectTrace(run, radio);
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
    fail(radio, FailureText(std::nullopt, direction == CloneDirection::Read, options_.language));
}

void Fleet::connectTrace(CloneRun* run, const Radio& radio) {
    const std::string prefix = radio.label.empty() ? "" : radio.label + " ";
    QObject::connect(run, &CloneRun::frameSent, [this, prefix](const QByteArray& f) {
        std::cerr << stamp() << prefix << "-> " << Hex(f) << '\n';
    });
    QObject::connect(run, &CloneRun::replyReceived, [this, prefix](const QByteArray& r) {
        std::cerr << stamp() << prefix << "<- " << Hex(r) << '\n';
    });
}

void Fleet::ended(std::size_t i) {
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
            fail(radio, FailureText(result, false, options_.language));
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
            fail(radio, FailureText(result, true, options_.language));
        else
            readCompleted(radio, result);
    }
    if (active_ == 0) QCoreApplication::quit();
}

// Ctrl+C, TERM, HUP or QUIT: every run still going stops where it is (nothing more is sent; a read
// keeps nothing) and is reported as interrupted; radios that ended keep what they got.
void Fleet::interrupt(int signal) {
    interrupted_ = true;
    interruptSignal_ = signal;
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
        if (!reading && radio->run->result().rowsMoved > 0)
            fail(*radio,
                 "interrupted: " + std::string(Text(Word::CloneHoldsPart, options_.language)));
        else if (!reading)
            fail(*radio, "interrupted before the radio acknowledged any row of the file");
        else if (task_ == Task::Read)
            fail(*radio, "interrupted: nothing was kept from this radio");
        else
            fail(*radio, "interrupted before the radio could be compared with the file");
    }
    active_ = 0;
    QCoreApplication::quit();
}

void Fleet::readCompleted(Radio& radio, const CloneResult& result) {
    const bool plainRead = task_ == Task::Read;
    const MemoryImage& read = *result.image;
    if (plainRead) say(radio, completion(result));
    // The image as it came out of the radio is kept before anything else can go wrong.
    const ReadBackupResult backup =
        KeepReadBackup(ReadBackupsFolder(), read, std::chrono::system_clock::now(), radio.label);
    if (backup.ok)
        note(radio, "backup: " + PathText(backup.path));
    else
        note(radio, "no backup kept: " + backup.error);

    if (!plainRead) {
        compareWithFile(radio, read);
        return;
    }
    // Rows 0..131 come from the radio; the rest is what a fresh start holds, as in the window.
    const FileWriteResult saved = SaveDataFile(radio.output, read);
    if (!saved.ok) {
        fail(radio, saved.error);
        radio.status = kOutputNotWritten;
        return;
    }
    if (several()) say(radio, "saved to " + PathText(radio.output));
    radio.status = kSame;
}

void Fleet::compareWithFile(Radio& radio, const MemoryImage& read) {
    MemoryImage expected = *file_;
    PrepareImageForWrite(expected);
    const auto differences = DiffImages(expected, read, WrittenRows);
    radio.status = differences.empty() ? kSame : kDifferent;
    if (differences.empty()) {
        say(radio, std::string(Text(Word::CloneHoldsFile, options_.language)));
    } else if (!several()) {
        for (const auto& d : differences) TextOut() << d.text << '\n';
        TextOut().flush();
    } else {
        say(radio, std::to_string(differences.size()) + " differences from the file:");
        for (const auto& d : differences) say(radio, "  " + d.text);
    }
}

std::string Fleet::completion(const CloneResult& result) const {
    std::string text = result.message ? result.message->text : std::string();
    if (several())
        text += " (" + std::to_string(result.rowsMoved) + " rows, " +
                std::to_string(result.resends) + " resends)";
    return text;
}

// A line of the radio's summary on stdout; printed at once for a single radio.
void Fleet::say(Radio& radio, const std::string& line) {
    if (several())
        radio.report.push_back(line);
    else
        TextOut() << line << std::endl;
}

// A remark on stderr, with the summary when several radios run.
void Fleet::note(Radio& radio, const std::string& line) {
    if (several())
        radio.report.push_back(line);
    else
        std::cerr << line << std::endl;
}

// A radio that could not be read or written: trouble for a verify, a plain failure otherwise.
int Fleet::troubleStatus() const {
    return (task_ == Task::Verify || task_ == Task::WriteAndVerify) ? kTrouble : 1;
}

void Fleet::fail(Radio& radio, const std::string& why) {
    radio.status = troubleStatus();
    if (several())
        radio.report.push_back("failed: " + why);
    else
        Fail(why);
}

int Fleet::summarize() {
    int status = kSame;
    for (const auto& radio : radios_) {
        status = std::max(status, radio->status);
        if (!several()) continue;
        TextOut() << PathText(radio->port) << ": " << (radio->status == kSame ? "ok" : "FAILED")
                  << '\n';
        for (const auto& line : radio->report) TextOut() << "  " << line << '\n';
    }
    TextOut().flush();
    return status;
}

std::string Fleet::stamp() const {
    char text[32];
    std::snprintf(text, sizeof text, "[%10.6f] ",
                  static_cast<double>(elapsed_.nsecsElapsed()) / 1e9);
    return text;
}

}  // namespace velquor::cli
