// SPDX-License-Identifier: GPL-3.0-or-later
// The worst a 4 MiB channel list can do to the import (csv_worst_files.h): the whole file read,
// refused or entered, and its messages made into the lines a window or the command line shows.
// Each must stay well under a second, so that the window answers again at once; bench/csv_worst.sh
// gives the command line's time and peak memory for the same files.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/csv_worst_files.h"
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

const bool kRegistered = [] {
    for (auto& file : bench::WorstCsvFiles()) {
        benchmark::RegisterBenchmark(file.name.c_str(),
                                     [text = std::move(file.text)](benchmark::State& state) {
                                         Import(state, text);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace velquor
