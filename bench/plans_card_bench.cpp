// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of File > Channel plans and the channel card with all 128 channels in use: a plan placed
// from the menu until the grid has repainted, and the card's PDF in each language. Runs offscreen.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTableView>

#include "document/channel_card.h"
#include "tests/support/filled_image.h"
#include "tests/support/scripted_prompts.h"
#include "ui/main/channel_grid.h"
#include "ui/main/frm_main.h"

namespace {

// LPD433, the longest plan (69 channels), over a full table, alternately from channel 1 and 2 so
// that every placing changes every channel of its run.
void PlaceAPlan(benchmark::State& state) {
    velquor::testing::ScriptedPrompts prompts;
    velquor::frmMain window(&prompts);
    const velquor::MemoryImage image = velquor::testing::FilledImage(128);
    window.document().replace(image, velquor::BandOfLoadedImage(image),
                              velquor::ImageDocument::Start::Saved);
    window.show();
    QApplication::processEvents();
    auto* menu = window.findChild<QMenu*>("mnuFile_Plans");
    QTableView* grid = window.channels().grid();
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        grid->setCurrentIndex(grid->model()->index(row, 1));
        emit menu->aboutToShow();
        QAction* lpd = nullptr;
        for (QAction* a : menu->actions())
            if (a->data().toString() == "LPD433") lpd = a;
        state.ResumeTiming();
        lpd->trigger();
        QApplication::processEvents();
        row = 1 - row;
    }
    if (window.document().history().count() < 1) state.SkipWithError("the plan was not placed");
}
BENCHMARK(PlaceAPlan)->Unit(benchmark::kMillisecond);

void CardPdf(benchmark::State& state, velquor::Language language) {
    velquor::ChannelCard card;
    card.image = velquor::testing::FilledImage(128);
    card.fileName = "club.tw";
    card.date = QDate(2026, 12, 16);
    card.locale = {language, '.'};
    for (auto _ : state) benchmark::DoNotOptimize(velquor::ChannelCardPdf(card, QPageSize::A4));
}
BENCHMARK_CAPTURE(CardPdf, English, velquor::Language::English)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CardPdf, Chinese, velquor::Language::Chinese)->Unit(benchmark::kMillisecond);

}  // namespace
