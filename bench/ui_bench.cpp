// Timing of the main window's heavy moments: start-up until the window is shown, the full refresh,
// a language switch, and the commit step with every channel in use. Runs offscreen.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include "tests/support/filled_image.h"
#include "image/memory_image.h"
#include "tests/support/scripted_prompts.h"
#include "ui/main/frm_main.h"

namespace {

using velquor::frmMain;

void StartUpToShown(benchmark::State& state) {
    for (auto _ : state) {
        velquor::testing::ScriptedPrompts prompts;
        frmMain window(&prompts);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpToShown)->Unit(benchmark::kMillisecond);

struct LoadedWindow {
    velquor::testing::ScriptedPrompts prompts;
    frmMain window{&prompts};
    LoadedWindow() {
        window.state().image = velquor::testing::FilledImage(128);
        window.RefreshAll();
    }
};

void RefreshAll(benchmark::State& state) {
    LoadedWindow w;
    for (auto _ : state) w.window.RefreshAll();
}
BENCHMARK(RefreshAll)->Unit(benchmark::kMillisecond);

void LanguageSwitch(benchmark::State& state) {
    LoadedWindow w;
    QAction* english = w.window.findChild<QAction*>("mnuLan_Eng");
    QAction* chinese = w.window.findChild<QAction*>("mnuLan_CHS");
    bool toEnglish = true;
    for (auto _ : state) {
        (toEnglish ? english : chinese)->trigger();
        toEnglish = !toEnglish;
    }
}
BENCHMARK(LanguageSwitch)->Unit(benchmark::kMillisecond);

void SaveAllWith128Channels(benchmark::State& state) {
    LoadedWindow w;
    for (auto _ : state) w.window.SaveAll();
}
BENCHMARK(SaveAllWith128Channels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;  // settings of a bench run never touch the user's own
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
