// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the main window's heavy moments: start-up until the window is shown, the full refresh,
// a language switch, a paste of 128 channels and its undo, the commit step with every channel in
// use, and the import of the worst 4 MiB CSV files (csv_worst_files.h). Runs offscreen.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/csv_worst_files.h"
#include "files/file_io.h"
#include "image/channel_clipboard.h"
#include "image/channel_csv.h"
#include "image/memory_image.h"
#include "tests/support/filled_image.h"
#include "tests/support/scripted_prompts.h"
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
        window.document().replace(image, velquor::BandOfLoadedImage(image),
                                  velquor::ImageDocument::Start::Saved);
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
// The window shown, and all 128 channels as Copy puts them on the clipboard: as the window holds
// them, and moved one channel down (the last one first), so that a paste of either at channel 1
// changes every channel the other left.
struct CopiedChannels {
    QString asHeld, moved;
};
CopiedChannels CopyAllChannels(LoadedWindow& w) {
    w.window.show();
    std::vector<int> all(128), rotated(128);
    for (int n = 0; n < 128; ++n) {
        all[static_cast<std::size_t>(n)] = n;
        rotated[static_cast<std::size_t>(n)] = (n + 127) % 128;
    }
    const velquor::MemoryImage& image = w.window.document().image();
    const velquor::DisplayLocale locale = w.window.prefs().locale();
    return {QString::fromStdString(velquor::FormatChannelRows(image, all, locale)),
            QString::fromStdString(velquor::FormatChannelRows(image, rotated, locale))};
}

// A refused paste makes no step of the history, and the figures would time the refusal alone.
bool Refused(LoadedWindow& w) {
    return w.window.document().history().count() == 0;
}

// A paste fills the table from the chosen channel on and is refused whole when it runs past the
// last channel, so a full paste of 128 rows goes at channel 1.
void PasteOf128Rows(benchmark::State& state) {
    LoadedWindow w;
    const CopiedChannels copied = CopyAllChannels(w);
    velquor::ChannelGridEditor& grid = w.window.channels();
    grid.grid()->setCurrentIndex(grid.grid()->model()->index(0, 1));
    bool moved = true;
    for (auto _ : state) {
        state.PauseTiming();
        QApplication::clipboard()->setText(moved ? copied.moved : copied.asHeld);
        state.ResumeTiming();
        grid.pasteChannels();
        QApplication::processEvents();
        moved = !moved;
    }
    if (Refused(w)) state.SkipWithError("the paste was refused");
}
BENCHMARK(PasteOf128Rows)->Unit(benchmark::kMillisecond);

void UndoOfA128RowPaste(benchmark::State& state) {
    LoadedWindow w;
    const CopiedChannels copied = CopyAllChannels(w);
    velquor::ChannelGridEditor& grid = w.window.channels();
    QApplication::clipboard()->setText(copied.moved);
    grid.grid()->setCurrentIndex(grid.grid()->model()->index(0, 1));
    for (auto _ : state) {
        state.PauseTiming();
        grid.pasteChannels();
        QApplication::processEvents();
        state.ResumeTiming();
        w.window.document().undo();
        QApplication::processEvents();
    }
    if (Refused(w)) state.SkipWithError("the paste was refused");
}
BENCHMARK(UndoOfA128RowPaste)->Unit(benchmark::kMillisecond);

// The worst 4 MiB channel lists through the window's Import CSV, the question answered "Replace
// the whole table": the time of the whole import (reading, entering, the report); the longest
// the event loop stood still meanwhile (a 1 ms timer's largest gap: the file is read on a worker
// thread while the window repaints); and the time from the last message's closing until the
// event loop runs a zero timer again, the moment the window answers the user.
void ImportThroughTheWindow(benchmark::State& state, const std::string& csv) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("worst.csv").toStdString();
    if (!velquor::WriteFileAtomically(path, std::vector<std::uint8_t>(csv.begin(), csv.end())).ok) {
        state.SkipWithError("cannot write the CSV file");
        return;
    }
    LoadedWindow w;
    w.window.show();
    QApplication::processEvents();
    QAction* import = w.window.findChild<QAction*>("mnuFile_ImportCsv");
    QElapsedTimer clock;
    clock.start();
    qint64 closedAt = 0, lastTick = 0;
    double worstAnswerMs = 0, totalAnswerMs = 0, worstStallMs = 0;
    w.prompts.onAsk = [&](const velquor::Message&) { closedAt = clock.nsecsElapsed(); };
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worstStallMs = std::max(worstStallMs, double(now - lastTick) / 1e6);
        lastTick = now;
    });
    for (auto _ : state) {
        w.prompts.openFiles.push_back(path);
        w.prompts.answers.push_back(velquor::Answer::Yes);
        lastTick = clock.nsecsElapsed();
        watchdog.start(1);
        import->trigger();
        bool answered = false;
        QTimer::singleShot(0, [&] { answered = true; });
        while (!answered) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        watchdog.stop();
        const double ms = double(clock.nsecsElapsed() - closedAt) / 1e6;
        worstAnswerMs = std::max(worstAnswerMs, ms);
        totalAnswerMs += ms;
        state.PauseTiming();
        w.window.document().undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["answers_after_close_ms"] = totalAnswerMs / double(state.iterations());
    state.counters["worst_answer_ms"] = worstAnswerMs;
    state.counters["longest_stall_ms"] = worstStallMs;
    state.counters["messages"] = double(w.prompts.asked.size()) / double(state.iterations());
}

const bool kWorstCsvRegistered = [] {
    for (auto& file : velquor::bench::WorstCsvFiles()) {
        benchmark::RegisterBenchmark(("Csv_" + file.name).c_str(),
                                     [text = std::move(file.text)](benchmark::State& state) {
                                         ImportThroughTheWindow(state, text);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
