// SPDX-License-Identifier: GPL-3.0-or-later
// The worst a 4 MiB channel list can do to the import (csv_worst_files.h): the whole file read,
// refused or entered, and its messages made into the lines a window or the command line shows;
// and the same text pasted with Ctrl+V, with two of the worst in the grid's own layout.
// Each must stay well under a second, so that the window answers again at once; bench/csv_worst.sh
// gives the command line's time and peak memory for the same files.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/csv_worst_files.h"
#include "image/channel_clipboard.h"
#include "image/channel_csv.h"
#include "image/memory_image.h"
#include "image/program_state.h"

namespace velquor {
namespace {

MemoryImage Base() {
    MemoryImage image;
    InitImage(image);
    return image;
}

void Import(benchmark::State& state, const std::string& csv) {
    const MemoryImage base = Base();
    const BandState band = BandOfImage(base);
    std::size_t lines = 0;
    for (auto _ : state) {
        const ChannelCsvImport in = ImportChannelsCsv(csv, base, band, false);
        const auto& messages = in.image ? in.adjustments : in.refusals;
        const auto window = ChannelCsvMessageTexts(messages, Language::English);
        const auto terminal =
            ChannelCsvMessageTexts(messages, Language::English, ShownMessagesOnCommandLine);
        lines = CsvMessageCount(messages);
        benchmark::DoNotOptimize(window);
        benchmark::DoNotOptimize(terminal);
    }
    state.counters["messages"] = static_cast<double>(lines);
    state.counters["MiB"] = static_cast<double>(csv.size()) / (1 << 20);
}

// The same text on the clipboard, pasted at channel 1: rows of the CSV layout are read by the
// import's rules, anything else as the grid's own rows.
void Paste(benchmark::State& state, const std::string& text) {
    const MemoryImage base = Base();
    const BandState band = BandOfImage(base);
    const DisplayLocale locale{Language::English, '.'};
    for (auto _ : state) {
        const PastedChannels pasted = ParseChannelRows(text, band, locale, {0, 128, &base});
        benchmark::DoNotOptimize(pasted);
    }
}

const bool kRegistered = [] {
    auto files = bench::WorstCsvFiles();
    // The grid's own layout at its worst: a million short lines, and one line of many cells.
    files.push_back({"grid_rows_a_million", std::string(MaxChannelCsvSize / 2, 'x')});
    for (std::size_t k = 1; k < files.back().text.size(); k += 2) files.back().text[k] = '\n';
    files.push_back({"grid_row_of_many_cells", "446" + std::string(MaxChannelCsvSize - 4, '\t')});
    for (auto& file : files) {
        const auto shared = std::make_shared<std::string>(std::move(file.text));
        if (file.name.rfind("grid_", 0) != 0)
            benchmark::RegisterBenchmark(file.name.c_str(), [shared](benchmark::State& state) {
                Import(state, *shared);
            })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Paste_" + file.name).c_str(), [shared](
                                                                         benchmark::State& state) {
            Paste(state, *shared);
        })->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace velquor
