// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of the commands on many channels with all 128 in use, each from the menu command to the
// repainted grid: a field set for every channel, a sort of the whole table, and a series filling
// all 128 channels (its dialog answered at once, and once more without the dialog). Runs
// offscreen.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <random>

#include "image/channel_series.h"
#include "image/channel_value.h"
#include "image/memory_image.h"
#include "tests/support/filled_image.h"
#include "tests/support/scripted_prompts.h"
#include "ui/main/channel_grid.h"
#include "ui/main/frm_main.h"

namespace {

using velquor::frmMain;

struct ShownWindow {
    velquor::testing::ScriptedPrompts prompts;
    frmMain window{&prompts};
    ShownWindow() {
        load(velquor::testing::FilledImage(128));
        window.show();
        QApplication::processEvents();
    }
    void load(const velquor::MemoryImage& image) {
        window.document().replace(image, velquor::BandOfLoadedImage(image),
                                  velquor::ImageDocument::Start::Saved);
    }
    void trigger(const char* name) {
        window.findChild<QAction*>(name)->trigger();
        QApplication::processEvents();
    }
};

void SetPowerForAll128(benchmark::State& state) {
    ShownWindow w;
    w.window.channels().selectAllChannels();
    bool low = true;  // low and high by turns, so that every run changes every channel
    for (auto _ : state) {
        w.trigger(low ? "mnuSetFor_Power_0" : "mnuSetFor_Power_1");
        low = !low;
    }
}
BENCHMARK(SetPowerForAll128)->Unit(benchmark::kMillisecond);

void SortAll128(benchmark::State& state) {
    ShownWindow w;
    // The 128 channels in a shuffled order, put back before each run (not timed).
    velquor::MemoryImage shuffled = w.window.document().image();
    std::vector<int> order(128);
    for (int n = 0; n < 128; ++n) order[static_cast<std::size_t>(n)] = n;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int n = 0; n < 128; ++n)
        velquor::StoreChannel(
            shuffled, n,
            velquor::ReadChannel(w.window.document().image(), order[static_cast<std::size_t>(n)]));
    for (auto _ : state) {
        state.PauseTiming();
        w.load(shuffled);
        QApplication::processEvents();
        state.ResumeTiming();
        w.trigger("mnuEdit_Sort");
    }
    const velquor::MemoryImage& sorted = w.window.document().image();
    for (int n = 1; n < 128; ++n)
        if (velquor::ReadChannel(sorted, n)->rx < velquor::ReadChannel(sorted, n - 1)->rx)
            state.SkipWithError("the channels were not sorted");
}
BENCHMARK(SortAll128)->Unit(benchmark::kMillisecond);

void Fill128(benchmark::State& state) {
    ShownWindow w;
    w.window.channels().selectChannel(0);
    bool first = true;  // two start frequencies by turns, so that every run changes every channel
    for (auto _ : state) {
        const QString start = first ? "400.00625" : "401.00625";
        QTimer::singleShot(0, [start] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->findChild<QLineEdit*>("txtStart")->setText(start);
            dialog->findChild<QLineEdit*>("txtStep")->setText("25");
            dialog->findChild<QSpinBox*>("txtCount")->setValue(128);
            dialog->findChild<QPushButton*>("cmdOK")->click();
        });
        w.trigger("mnuEdit_FillSeries");
        first = !first;
    }
    // A run whose dialog was not answered would time nothing.
    const auto last = velquor::ReadChannel(w.window.document().image(), 127);
    if (!last || (last->rx != 40318125 && last->rx != 40418125))
        state.SkipWithError("the series was not filled");
}
BENCHMARK(Fill128)->Unit(benchmark::kMillisecond);

// The same series without its dialog: the document's operation and the repaint.
void Fill128WithoutTheDialog(benchmark::State& state) {
    ShownWindow w;
    velquor::ImageDocument& doc = w.window.document();
    bool first = true;
    for (auto _ : state) {
        const velquor::SeriesRequest request{first ? "400.00625" : "401.00625", "25", 128, "", ""};
        doc.fillSeries(request, 0, 128, w.window.prefs().locale());
        QApplication::processEvents();
        first = !first;
    }
}
BENCHMARK(Fill128WithoutTheDialog)->Unit(benchmark::kMillisecond);

}  // namespace
