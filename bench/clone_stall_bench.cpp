// SPDX-License-Identifier: GPL-3.0-or-later
// How long the main window's event loop can stall while a paced read from the radio runs in the
// clone window. A 1 ms watchdog timer notes the largest gap between its ticks from the click on
// Read until the clone window has closed; the read itself runs against the virtual radio at the
// line's real speed (9600 baud). The target is a largest gap of 5 ms or less.
//
// A gap is the program's own work plus the time the system gave the thread to others, and on a
// small or shared machine the second part alone can reach several milliseconds. So the figures
// come in pairs:
//   PacedReadInTheWindow  max_gap_ms      the largest gap during the reads;
//                         max_handler_ms  the longest single event the window handled, in wall
//                                         time (its own work, and any preemption inside it);
//                         max_handler_cpu_ms the most processor time a single event took: the
//                                         window's own work alone;
//                         late_ticks      ticks more than 2 ms after the one before, per read;
//   WatchdogBesideIdleRadio max_gap_ms    the same watchdog for as long as a read, with the
//                                         virtual radio running but the window idle: the
//                                         machine's floor.
// Runs offscreen, with settings and data folders of its own.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaEnum>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "link/mod_comm.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/virtual_radio_process.h"
#include "ui/main/frm_main.h"

namespace {

using velquor::frmMain;

qint64 ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The application, noting how long the longest event it dispatched took while `timing` is on.
// Only the outermost dispatch counts: an event handled inside another is part of that one.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (!timing || depth_ > 0) return QApplication::notify(receiver, event);
        // Noted before the event is handled: a receiver may delete itself.
        const QEvent::Type type = event->type();
        const char* className = receiver->metaObject()->className();
        const QString name = receiver->objectName();
        QElapsedTimer took;
        const qint64 cpuBefore = ThreadCpuNs();
        took.start();
        ++depth_;
        const bool handled = QApplication::notify(receiver, event);
        --depth_;
        longestCpuNs = std::max(longestCpuNs, ThreadCpuNs() - cpuBefore);
        if (took.nsecsElapsed() > longestNs) {
            longestNs = took.nsecsElapsed();
            longest = QString("%1 %2 '%3'")
                          .arg(QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(type)),
                               QString::fromLatin1(className), name);
        }
        return handled;
    }
    bool timing = false;
    qint64 longestNs = 0;
    qint64 longestCpuNs = 0;  // the most processor time one event took on this thread
    QString longest;  // the event type and receiver of the longest one

private:
    int depth_ = 0;
};

TimedApplication* App() { return static_cast<TimedApplication*>(QCoreApplication::instance()); }

// The virtual radio at the line's speed: VirtualRadioProcess adds --no-pace, so it is started
// here as the user would.
class PacedRadio {
public:
    explicit PacedRadio(const QString& folder) {
        process_.start(QStringLiteral(VELQUOR_RADIO_SIM), {"--save", folder + "/radio-after.tw"});
        while (!process_.canReadLine() && process_.waitForReadyRead(velquor::testing::kRadioWaitMs)) {
        }
        pty_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~PacedRadio() {
        process_.terminate();
        if (!process_.waitForFinished(10'000)) process_.kill();
        process_.waitForFinished();
    }
    const QString& pty() const { return pty_; }

private:
    QProcess process_;
    QString pty_;
};

// A 1 ms timer that keeps the largest gap between its ticks.
class Watchdog {
public:
    Watchdog() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (lastNs_ >= 0) {
                largestGapNs = std::max(largestGapNs, now - lastNs_);
                if (now - lastNs_ > 2'000'000) ++lateTicks;
            }
            lastNs_ = now;
            ++ticks;
        });
    }
    void start() {
        lastNs_ = -1;
        clock_.start();
        timer_.start();
    }
    void stop() { timer_.stop(); }

    qint64 largestGapNs = 0, ticks = 0, lateTicks = 0;

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = -1;
};

constexpr int kReadsPerRun = 3;

// The figures of the reads measured: the largest gap between the watchdog's ticks, the longest
// event handler (wall clock and CPU), and the ticks, late ones apart, per read.
void ReportStalls(benchmark::State& state, const Watchdog& watchdog) {
    state.counters["max_gap_ms"] = static_cast<double>(watchdog.largestGapNs) / 1e6;
    state.counters["max_handler_ms"] = static_cast<double>(App()->longestNs) / 1e6;
    state.counters["max_handler_cpu_ms"] = static_cast<double>(App()->longestCpuNs) / 1e6;
    std::fprintf(stderr, "longest handler: %.2f ms, %s\n", static_cast<double>(App()->longestNs) / 1e6,
                 qPrintable(App()->longest));
    state.counters["ticks"] =
        benchmark::Counter(static_cast<double>(watchdog.ticks), benchmark::Counter::kAvgIterations);
    state.counters["late_ticks"] = benchmark::Counter(static_cast<double>(watchdog.lateTicks),
                                                      benchmark::Counter::kAvgIterations);
}

void PacedReadInTheWindow(benchmark::State& state) {
    QTemporaryDir folder;
    PacedRadio radio(folder.path());
    if (radio.pty().isEmpty()) {
        state.SkipWithError("the virtual radio did not start");
        return;
    }
    {
        QSettings settings = velquor::ProgramSettings();
        velquor::StorePortMapping(settings, 200, radio.pty().toStdString());
        settings.sync();
    }
    velquor::testing::ScriptedPrompts prompts;
    frmMain window(&prompts);
    window.findChild<QAction*>("mnuLan_Eng")->trigger();  // a fresh machine starts in Chinese
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the main window was never shown");
        return;
    }

    Watchdog watchdog;
    App()->longestNs = 0;
    App()->longestCpuNs = 0;
    for (auto _ : state) {
        window.prefs().PortNumber = 200;
        // The clone window is modal: the click on Read comes from inside its loop, once the
        // window is on the screen and painted, as a person's click would.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            (void)QTest::qWaitForWindowExposed(dialog);
            QTest::qWait(50);
            App()->timing = true;
            watchdog.start();
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        window.findChild<QAction*>("mnuProgram_Read")->trigger();
        // The main window's repaint after the read belongs to the read.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        watchdog.stop();
        App()->timing = false;
        if (prompts.asked.empty() || prompts.asked.back().text != "Reading completed!") {
            const std::string why = prompts.asked.empty() ? "no message" : prompts.asked.back().text;
            state.SkipWithError(("the read did not complete: " + why).c_str());
            return;
        }
        prompts.asked.clear();
        QTest::qWait(50);  // the backup's report arrives outside the measured time
    }
    ReportStalls(state, watchdog);
}
BENCHMARK(PacedReadInTheWindow)->Iterations(kReadsPerRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same watchdog beside the same virtual radio for as long as a paced read takes
// (about 2.9 s), with nothing else to do.
void WatchdogBesideIdleRadio(benchmark::State& state) {
    QTemporaryDir folder;
    PacedRadio radio(folder.path());
    if (radio.pty().isEmpty()) {
        state.SkipWithError("the virtual radio did not start");
        return;
    }
    Watchdog watchdog;
    for (auto _ : state) {
        QEventLoop loop;
        QTimer::singleShot(2900, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        watchdog.start();
        loop.exec();
        watchdog.stop();
    }
    state.counters["max_gap_ms"] = static_cast<double>(watchdog.largestGapNs) / 1e6;
    state.counters["ticks"] =
        benchmark::Counter(static_cast<double>(watchdog.ticks), benchmark::Counter::kAvgIterations);
    state.counters["late_ticks"] = benchmark::Counter(static_cast<double>(watchdog.lateTicks),
                                                      benchmark::Counter::kAvgIterations);
}
BENCHMARK(WatchdogBesideIdleRadio)->Iterations(kReadsPerRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The port name of the radio and the backups of the reads stay out of the user's folders.
    QTemporaryDir config, data;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    TimedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
