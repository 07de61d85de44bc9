// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the main window's heavy moments: start-up until the window is shown, the full refresh,
// a language switch, a paste of 128 channels and its undo, and the commit step with every channel
// in use. Runs offscreen.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTableView>
#include <QUndoStack>

#include "tests/support/filled_image.h"
#include "image/memory_image.h"
#include "tests/support/scripted_prompts.h"
#include "image/channel_clipboard.h"
#include "ui/main/channel_grid.h"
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
        const velquor::MemoryImage image = velquor::testing::FilledImage(128);
        window.document().replace(image, velquor::BandOfLoadedImage(image), velquor::Document::Start::Saved);
    }
};

void RefreshAll(benchmark::State& state) {
    LoadedWindow w;
    for (auto _ : state) w.window.RefreshAll();
}
BENCHMARK(RefreshAll)->Unit(benchmark::kMillisecond);

void LanguageSwitch(benchmark::State& state) {
    LoadedWindow w;
    w.window.show();
    QAction* english = w.window.findChild<QAction*>("mnuLan_Eng");
    QAction* chinese = w.window.findChild<QAction*>("mnuLan_CHS");
    bool toEnglish = true;
    for (auto _ : state) {
        (toEnglish ? english : chinese)->trigger();
        QApplication::processEvents();
        toEnglish = !toEnglish;
    }
}
BENCHMARK(LanguageSwitch)->Unit(benchmark::kMillisecond);

// A paste of 128 channels through the clipboard, from parsing the text to the repainted grid; and
// its undo. The window is shown so that the repaint counts.
// The window shown, with all 128 channels on the clipboard as Copy puts them there.
void CopyAllChannels(LoadedWindow& w) {
    w.window.show();
    std::vector<int> all(128);
    for (int n = 0; n < 128; ++n) all[static_cast<std::size_t>(n)] = n;
    QApplication::clipboard()->setText(QString::fromStdString(
        velquor::FormatChannelRows(w.window.document().image(), all, w.window.prefs().locale())));
}

void PasteOf128Rows(benchmark::State& state) {
    LoadedWindow w;
    CopyAllChannels(w);
    velquor::ChannelGridEditor& grid = w.window.channels();
    // At channel 1 and at channel 2 by turns, so that every paste changes every channel.
    int target = 1;
    for (auto _ : state) {
        grid.grid()->setCurrentIndex(grid.grid()->model()->index(target, 1));
        grid.pasteChannels();
        QApplication::processEvents();
        target = 1 - target;
    }
}
BENCHMARK(PasteOf128Rows)->Unit(benchmark::kMillisecond);

void UndoOfA128RowPaste(benchmark::State& state) {
    LoadedWindow w;
    CopyAllChannels(w);
    velquor::ChannelGridEditor& grid = w.window.channels();
    // Pasted one channel further down, so that every channel changes.
    for (auto _ : state) {
        state.PauseTiming();
        grid.grid()->setCurrentIndex(grid.grid()->model()->index(1, 1));
        grid.pasteChannels();
        QApplication::processEvents();
        state.ResumeTiming();
        w.window.document().history().undo();
        QApplication::processEvents();
    }
}
BENCHMARK(UndoOfA128RowPaste)->Unit(benchmark::kMillisecond);

}  // namespace
