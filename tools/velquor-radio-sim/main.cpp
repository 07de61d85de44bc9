// SPDX-License-Identifier: GPL-3.0-or-later
// velquor-radio-sim: a virtual radio on a pseudo-terminal. It prints the terminal's path on the
// first line of its standard output; point the programmer (or velquor-cli --port) at that path,
// at the --link symlink, or at the COM name stored with --com.
//
// The line is paced like the real one by default: 9600 baud with 11 bits a byte (start bit,
// 8 data bits, 2 stop bits), in both directions. A byte the programmer writes counts as arrived
// when it would have crossed the wire, and the radio's answer leaves one byte time per byte after
// the frame is in. A pseudo-terminal itself moves bytes at once, so without this the virtual
// radio would be far faster than any real one.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <QSettings>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <iostream>

#include "files/data_file_io.h"
#include "link/mod_comm.h"
#include "tools/velquor-radio-sim/sim_options.h"
#include "tools/velquor-radio-sim/virtual_radio.h"

namespace {

using namespace velquor;
using Nanos = std::int64_t;

volatile sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

Nanos Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return Nanos{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

struct Pty {
    int master = -1;
    int slave = -1;  // held open so the pty lives on between the programmer's sessions
    std::string path;
};

std::optional<Pty> OpenPty() {
    Pty pty;
    pty.master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (pty.master < 0 || grantpt(pty.master) != 0 || unlockpt(pty.master) != 0) {
        std::perror("velquor-radio-sim: posix_openpt");
        return std::nullopt;
    }
    pty.path = ptsname(pty.master);
    pty.slave = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY);
    if (pty.slave < 0) {
        std::perror("velquor-radio-sim: open slave");
        return std::nullopt;
    }
    // Raw before anyone can write: a later switch with TCSAFLUSH would drop what was sent.
    termios t{};
    tcgetattr(pty.slave, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    t.c_cflag |= CS8 | CSTOPB | CREAD | CLOCAL;
    t.c_cflag &= ~(PARENB | CRTSCTS);
    tcsetattr(pty.slave, TCSANOW, &t);
    return pty;
}

struct Pending {
    Nanos due;
    std::uint8_t byte;
};

class Line {
public:
    Line(const sim::Options& o, sim::VirtualRadio& radio, int master)
        : radio_(radio),
          master_(master),
          verbose_(o.verbose),
          exitAfterEnd_(o.exitAfterEnd),
          byteTime_(o.noPace ? 0 : Nanos{11} * 1'000'000'000 / o.baud) {}

    // Runs until a signal, a hang-up or (with --exit-after-end) the first "E".
    std::size_t bytesIn() const { return bytesIn_; }
    std::size_t bytesOut() const { return bytesOut_; }

    void run() {
        sigset_t waitMask;
        sigemptyset(&waitMask);
        while (!g_stop) {
            flushDue();
            if (hangUp_) return;
            if (exitAfterEnd_ && radio_.counters().ends > 0 && out_.empty()) return;
            timespec timeout{};
            timespec* wait = nullptr;
            if (!out_.empty()) {
                const Nanos left = std::max<Nanos>(0, out_.front().due - Now());
                timeout.tv_sec = left / 1'000'000'000;
                timeout.tv_nsec = left % 1'000'000'000;
                wait = &timeout;
            }
            pollfd p{master_, POLLIN, 0};
            const int ready = ppoll(&p, 1, wait, &waitMask);
            if (ready < 0) {
                if (errno == EINTR) continue;
                std::perror("velquor-radio-sim: ppoll");
                return;
            }
            if (ready > 0 && (p.revents & POLLIN)) receive();
        }
    }

private:
    void receive() {
        std::uint8_t buffer[512];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        bytesIn_ += static_cast<std::size_t>(n);
        const Nanos now = Now();
        // A frame cut short by a pause is forgotten, as the radio's own receiver does.
        if (radio_.midFrame() && now - lastReceive_ > 200'000'000) radio_.dropPartialFrame();
        lastReceive_ = now;
        for (ssize_t i = 0; i < n && !hangUp_; ++i) {
            const Nanos arrived = std::max(now, rxFree_) + byteTime_;
            rxFree_ = arrived;
            for (const sim::RadioEvent& event : radio_.feed({buffer + i, 1})) {
                if (verbose_) std::cerr << "velquor-radio-sim: " << event.describe() << '\n';
                if (event.hangUp) {
                    std::cerr << "velquor-radio-sim: hanging up at frame " << event.number << '\n';
                    hangUp_ = true;
                    break;
                }
                schedule(event, arrived);
            }
        }
    }

    void schedule(const sim::RadioEvent& event, Nanos from) {
        Nanos t = from;
        for (const sim::ReplyPart& part : event.reply) {
            t += Nanos{part.gapMs} * 1'000'000;
            for (const std::uint8_t b : part.bytes) {
                const Nanos due = std::max(t, txFree_) + byteTime_;
                txFree_ = due;
                t = due;
                out_.push_back({due, b});
            }
        }
    }

    void flushDue() {
        const Nanos now = Now();
        std::uint8_t chunk[512];
        std::size_t count = 0;
        while (!out_.empty() && out_.front().due <= now && count < sizeof chunk) {
            chunk[count++] = out_.front().byte;
            out_.pop_front();
        }
        std::size_t written = 0;
        while (written < count) {
            const ssize_t w = ::write(master_, chunk + written, count - written);
            if (w <= 0) break;  // the terminal is full: put the rest back, try at the next turn
            written += static_cast<std::size_t>(w);
        }
        bytesOut_ += written;
        for (std::size_t i = count; i > written; --i) out_.push_front({now, chunk[i - 1]});
    }

    sim::VirtualRadio& radio_;
    int master_;
    bool verbose_, exitAfterEnd_;
    Nanos byteTime_;
    Nanos rxFree_ = 0, txFree_ = 0, lastReceive_ = 0;
    std::deque<Pending> out_;
    bool hangUp_ = false;
    std::size_t bytesIn_ = 0, bytesOut_ = 0;
};

// Makes the terminal known by the --link symlink and the --com port name: the name the
// programmer is given, or nothing when the link cannot be made.
std::optional<std::string> PublishPort(const sim::Options& o, const Pty& pty) {
    std::string target = pty.path;
    if (!o.link.empty()) {
        std::error_code ec;
        if (std::filesystem::is_symlink(o.link, ec)) std::filesystem::remove(o.link, ec);
        std::filesystem::create_symlink(pty.path, o.link, ec);
        if (ec) {
            std::cerr << "velquor-radio-sim: cannot link " << o.link << ": " << ec.message()
                      << '\n';
            return std::nullopt;
        }
        target = o.link;
    }
    if (o.com) {
        QSettings settings = ProgramSettings();
        StorePortMapping(settings, o.com, target);
    }
    return target;
}

// Ctrl+C, TERM and HUP end the radio; a reader gone from a pipe does not.
void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // The signals arrive only while the loop waits, so a stop never falls between a test of the
    // flag and the wait.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGHUP);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
}

// Takes back the --link symlink and the --com port name, where they still lead to this radio.
void WithdrawPort(const sim::Options& o, const Pty& pty, const std::string& target) {
    if (!o.link.empty()) {
        std::error_code ec;
        if (std::filesystem::read_symlink(o.link, ec) == pty.path)
            std::filesystem::remove(o.link, ec);
    }
    if (o.com) {
        QSettings settings = ProgramSettings();
        const auto mappings = LoadPortMappings(settings);
        if (const auto m = mappings.find(o.com); m != mappings.end() && m->second == target)
            RemovePortMapping(settings, o.com);
    }
}

// Saves the memory with --save and prints the counts of the run: the exit status.
int Finish(const sim::Options& o, const sim::VirtualRadio& radio, const Line& line) {
    int status = 0;
    if (!o.save.empty()) {
        const FileWriteResult written = SaveDataFile(o.save, radio.memory());
        if (!written.ok) {
            std::cerr << "velquor-radio-sim: " << written.error << '\n';
            status = 1;
        }
    }
    const auto& c = radio.counters();
    // The bytes that crossed the line, which the benchmark turns into the wire-time bound.
    std::cerr << "velquor-radio-sim: frames " << c.frames << ", bytes in " << line.bytesIn()
              << ", bytes out " << line.bytesOut() << ", reads " << c.reads << ", writes "
              << c.writes << ", ends " << c.ends << '\n';
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    sim::Options o;
    CLI::App app{"Velquor virtual radio on a pseudo-terminal"};
    sim::AddOptions(app, o);
    CLI11_PARSE(app, argc, argv);
    if (const int status = sim::ReadFaultOptions(app, o)) return status;

    const auto memory = sim::InitialMemory(o);
    if (!memory) return 1;
    auto pty = OpenPty();
    if (!pty) return 1;
    const auto target = PublishPort(o, *pty);
    if (!target) return 1;
    CatchStopSignals();

    std::cout << pty->path << std::endl;
    std::cerr << "velquor-radio-sim: radio on " << pty->path
              << (o.link.empty() ? "" : " (" + o.link + ")")
              << (o.com ? ", COM" + std::to_string(o.com) : "")
              << (o.noPace ? ", unpaced" : ", paced at " + std::to_string(o.baud) + " baud")
              << '\n';

    // Wake-ups on time: the default slack of 50 us would make every paced byte late.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    sim::VirtualRadio radio(*memory, o.faults);
    Line line(o, radio, pty->master);
    line.run();

    ::close(pty->master);
    ::close(pty->slave);
    WithdrawPort(o, *pty, *target);
    return Finish(o, radio, line);
}
