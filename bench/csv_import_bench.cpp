// SPDX-License-Identifier: GPL-3.0-or-later
// The worst a 4 MiB channel list can do to the import: the whole file read, refused or entered,
// and its messages made into the lines a window or the command line shows. Each case must stay
// well under a second, so that the window answers again at once.
#include <benchmark/benchmark.h>

#include <string>

#include "image/channel_csv.h"
#include "image/memory_image.h"
#include "image/program_state.h"

namespace velquor {
namespace {

constexpr std::size_t kSize = MaxChannelCsvSize;

MemoryImage Base() {
    MemoryImage image;
    InitImage(image);
    return image;
}

// One field of 4 MiB: a Mode no one can read.
std::string OneHugeField() {
    std::string csv = "Location,Frequency,Mode\n1,446,";
    csv += std::string(kSize - csv.size() - 1, 'x');
    return csv + "\n";
}

// As many short lines as fit, each with every field unreadable: the most messages.
std::string EveryLineRefused() {
    std::string csv = "Location,Frequency,Duplex,Tone,rToneFreq,Mode\n";
    const std::string line = "999,abc,?,Tone,xyz,AM\n";
    while (csv.size() + line.size() <= kSize) csv += line;
    return csv;
}

// 128 good lines padded to 4 MiB with a long comment each: every channel entered.
std::string LongComments() {
    std::string csv = "Location,Frequency,Power,Comment\n";
    const std::size_t pad = kSize / 128 - 40;
    for (int n = 1; n <= 128; ++n)
        csv += std::to_string(n) + ",446.00625,Mid," + std::string(pad, 'c') + "\n";
    return csv;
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
        lines = messages.size();
        benchmark::DoNotOptimize(window);
        benchmark::DoNotOptimize(terminal);
    }
    state.counters["messages"] = static_cast<double>(lines);
    state.counters["MiB"] = static_cast<double>(csv.size()) / (1 << 20);
}

void BM_OneHugeField(benchmark::State& state) {
    Import(state, OneHugeField());
}
void BM_EveryLineRefused(benchmark::State& state) {
    Import(state, EveryLineRefused());
}
void BM_LongComments(benchmark::State& state) {
    Import(state, LongComments());
}
BENCHMARK(BM_OneHugeField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryLineRefused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongComments)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velquor
