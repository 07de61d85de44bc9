// How long the main window's event loop can stall while a paced read from the radio runs in the
// clone window. A 1 ms watchdog timer notes the largest gap between its ticks from the click on
// Read until the clone window has closed; the read itself runs against the virtual radio at the
// line's real speed (9600 baud). The target is a largest gap of 5 ms or less.
//
// Counters: max_gap_ms (the largest gap of any iteration), ticks (watchdog ticks per read), and
// late_ticks (ticks more than 2 ms after the one before). Runs offscreen, with settings and data
// folders of its own.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "link/mod_comm.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/virtual_radio_process.h"
#include "ui/main/frm_main.h"

namespace {

using velquor::frmMain;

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
    QApplication::processEvents();

    qint64 worstNs = 0, ticks = 0, lateTicks = 0;
    for (auto _ : state) {
        window.state().PortNumber = 200;
        QElapsedTimer clock;
        qint64 lastNs = -1;
        QTimer watchdog;
        watchdog.setTimerType(Qt::PreciseTimer);
        watchdog.setInterval(1);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (lastNs >= 0) {
                worstNs = std::max(worstNs, now - lastNs);
                if (now - lastNs > 2'000'000) ++lateTicks;
            }
            lastNs = now;
            ++ticks;
        });
        // The clone window is modal: the click on Read comes from inside its loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            clock.start();
            watchdog.start();
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        window.findChild<QAction*>("mnuProgram_Read")->trigger();
        watchdog.stop();
        if (prompts.asked.empty() || prompts.asked.back().text != "Reading completed!") {
            const std::string why =
                prompts.asked.empty() ? "no message" : prompts.asked.back().text;
            state.SkipWithError(("the read did not complete: " + why).c_str());
            return;
        }
        prompts.asked.clear();
    }
    state.counters["max_gap_ms"] = static_cast<double>(worstNs) / 1e6;
    state.counters["ticks"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    state.counters["late_ticks"] =
        benchmark::Counter(static_cast<double>(lateTicks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(PacedReadInTheWindow)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The port name of the radio and the backups of the reads stay out of the user's folders.
    QTemporaryDir config, data;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
