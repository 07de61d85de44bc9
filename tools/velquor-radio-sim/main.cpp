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

#include "cli/decimal_option.h"
#include "files/data_file_io.h"
#include "image/band.h"
#include "image/program_state.h"
#include "image/texts.h"
#include "link/mod_comm.h"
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

struct Options {
    std::string image, save, link, bandText, bandBytes;
    int com = 0;
    bool noPace = false;
    int baud = 9600;
    bool verbose = false;
    bool exitAfterEnd = false;
    std::vector<std::string> silent, junk, split, reply;
    sim::RadioFaults faults;
};

// "N" or "N:K": frames N to N+K-1.
bool AddFrameRange(const std::string& text, std::set<int>& into) {
    int first = 0, count = 1;
    char colon = 0;
    const int got = std::sscanf(text.c_str(), "%d%c%d", &first, &colon, &count);
    if (got != 1 && !(got == 3 && colon == ':')) return false;
    if (first < 1 || count < 1) return false;
    for (int i = 0; i < count; ++i) into.insert(first + i);
    return true;
}

bool ParseHex(std::string text, sim::Bytes& bytes) {
    std::erase_if(text, [](char c) { return c == ' ' || c == ':'; });
    if (text.empty() || text.size() % 2) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = text.substr(i, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        if (*end) return false;
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return true;
}

std::optional<MemoryImage> InitialMemory(const Options& o) {
    MemoryImage memory = FreshImage();
    if (!o.image.empty()) {
        LoadedDataFile loaded = LoadDataFile(o.image);
        if (!loaded.ok()) {
            std::cerr << "velquor-radio-sim: " << loaded.error << '\n';
            return std::nullopt;
        }
        memory = loaded.image;
    }
    // The radio's band: its identification block is row 130 bytes 0..10.
    auto limits = memory.row(rows::ModelInfo).subspan(model_info::BandLimits, 4);
    if (!o.bandText.empty()) {
        double low = 0, high = 0;
        if (std::sscanf(o.bandText.c_str(), "%lf-%lf", &low, &high) != 2) {
            std::cerr << "velquor-radio-sim: --band wants LOW-HIGH in MHz, e.g. 136-174\n";
            return std::nullopt;
        }
        const auto l = LimitBytes(low), h = LimitBytes(high);
        limits[0] = l[0], limits[1] = l[1], limits[2] = h[0], limits[3] = h[1];
    }
    if (!o.bandBytes.empty()) {
        sim::Bytes raw;
        if (!ParseHex(o.bandBytes, raw) || raw.size() != 4) {
            std::cerr << "velquor-radio-sim: --band-bytes wants four bytes in hex, e.g. 13601740\n";
            return std::nullopt;
        }
        std::ranges::copy(raw, limits.begin());
    }
    return memory;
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
    Line(const Options& o, sim::VirtualRadio& radio, int master)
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

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Velquor virtual radio on a pseudo-terminal"};
    app.set_version_flag("--version", "velquor-radio-sim " + std::string(velquor::VersionText));
    app.add_option("--image", o.image, "start with the memory of this data file (.tw)");
    app.add_option("--save", o.save, "save the memory to this data file on exit");
    app.add_option("--link", o.link, "place a symlink to the terminal here");
    app.add_option("--com", o.com, "store COMn -> terminal in the programmer's settings")
        ->transform(velquor::cli::DecimalNumber())
        ->check(CLI::Range(1, 255));
    app.add_option("--band", o.bandText, "the radio's band limits in MHz, e.g. 136-174");
    app.add_option("--band-bytes", o.bandBytes, "the four band bytes of the identify block, hex");
    app.add_flag("--no-pace", o.noPace, "answer at once instead of at the line's speed");
    app.add_option("--baud", o.baud, "line speed for pacing")
        ->transform(velquor::cli::DecimalNumber())
        ->check(CLI::Range(300, 1000000));
    app.add_option("--silent", o.silent, "do not answer frame N (N:K: K frames from N on)");
    app.add_option("--junk", o.junk, "answer frame N with junk (N:K as for --silent)");
    app.add_option("--split", o.split, "answer frame N in two halves with a gap: N:MS");
    app.add_option("--reply", o.reply, "answer frame N with exactly these bytes: N:HEX");
    app.add_option("--stray", o.faults.strayReplies, "stray bytes before acknowledging PROGK37")
        ->transform(velquor::cli::DecimalNumber());
    app.add_option("--stray-gap", o.faults.strayGapMs, "ms before each stray byte")
        ->transform(velquor::cli::DecimalNumber());
    app.add_option("--hang-up-at", o.faults.hangUpAt, "close the line when frame N arrives")
        ->transform(velquor::cli::DecimalNumber());
    app.add_flag("--exit-after-end", o.exitAfterEnd, "exit once the first \"E\" has come");
    app.add_flag("-v,--verbose", o.verbose, "log every frame on stderr");
    app.footer(
        "The first line on stdout is the terminal's path: give it (or the --link path, or COMn "
        "after --com n) to velquor-cli --port or to the programmer's Communication Port.\n"
        "Frames are counted from 1 in the order the radio takes them, resends included.\n"
        "Ctrl+C ends the radio (and saves with --save).");
    CLI11_PARSE(app, argc, argv);

    for (const auto& s : o.silent)
        if (!AddFrameRange(s, o.faults.silent))
            return app.exit(CLI::ValidationError("--silent", s));
    for (const auto& s : o.junk)
        if (!AddFrameRange(s, o.faults.junk)) return app.exit(CLI::ValidationError("--junk", s));
    for (const auto& s : o.split) {
        int frame = 0, gap = 0;
        if (std::sscanf(s.c_str(), "%d:%d", &frame, &gap) != 2 || frame < 1 || gap < 0)
            return app.exit(CLI::ValidationError("--split", s));
        o.faults.split[frame] = gap;
    }
    for (const auto& s : o.reply) {
        const auto colon = s.find(':');
        sim::Bytes bytes;
        const int frame = colon == std::string::npos ? 0 : std::atoi(s.substr(0, colon).c_str());
        if (frame < 1 || !ParseHex(s.substr(colon + 1), bytes))
            return app.exit(CLI::ValidationError("--reply", s));
        o.faults.replace[frame] = bytes;
    }

    const auto memory = InitialMemory(o);
    if (!memory) return 1;
    auto pty = OpenPty();
    if (!pty) return 1;

    std::string target = pty->path;
    if (!o.link.empty()) {
        std::error_code ec;
        if (std::filesystem::is_symlink(o.link, ec)) std::filesystem::remove(o.link, ec);
        std::filesystem::create_symlink(pty->path, o.link, ec);
        if (ec) {
            std::cerr << "velquor-radio-sim: cannot link " << o.link << ": " << ec.message()
                      << '\n';
            return 1;
        }
        target = o.link;
    }
    if (o.com) {
        QSettings settings = ProgramSettings();
        StorePortMapping(settings, o.com, target);
    }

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
    if (!o.link.empty()) {
        std::error_code ec;
        if (std::filesystem::read_symlink(o.link, ec) == pty->path)
            std::filesystem::remove(o.link, ec);
    }
    if (o.com) {
        QSettings settings = ProgramSettings();
        const auto mappings = LoadPortMappings(settings);
        if (const auto m = mappings.find(o.com); m != mappings.end() && m->second == target)
            RemovePortMapping(settings, o.com);
    }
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
