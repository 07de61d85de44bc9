// SPDX-License-Identifier: GPL-3.0-or-later
// The document's operations without any window, as every front end runs them: a cell entry and
// its undo, a paste of 128 channels, a CSV import of 128 channels and a channel plan placed, each
// a step of the history. The figures to compare a build for another system against.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "document/image_document.h"
#include "files/data_file.h"
#include "files/file_io.h"
#include "tests/support/filled_image.h"

namespace velquor {
namespace {

const DisplayLocale kLocale{Language::English, '.'};

ImageDocument Filled(int channels) {
    ImageDocument doc;
    const MemoryImage image = testing::FilledImage(channels);
    doc.replace(image, BandOfLoadedImage(image), ImageDocument::Start::Saved);
    return doc;
}

void BM_CellEntryAndUndo(benchmark::State& state) {
    ImageDocument doc = Filled(128);
    for (auto _ : state) {
        if (!doc.enterCell(64, ChannelColumn::RxFrequency, "446.00625", kLocale).done() ||
            !doc.undo().done())
            state.SkipWithError("the entry was no step");
    }
}
BENCHMARK(BM_CellEntryAndUndo)->Unit(benchmark::kMicrosecond);

void BM_Paste128(benchmark::State& state) {
    ImageDocument doc = Filled(128);
    std::vector<int> all(128);
    for (int n = 0; n < 128; ++n) all[static_cast<std::size_t>(n)] = n;
    const std::string text = ImageDocument().copyChannels(all, kLocale);
    const std::string other = doc.copyChannels(all, kLocale);
    bool flip = false;
    for (auto _ : state) {
        if (!doc.paste(flip ? other : text, 0, 128, kLocale).done())
            state.SkipWithError("the paste was no step");
        flip = !flip;
    }
}
BENCHMARK(BM_Paste128)->Unit(benchmark::kMillisecond);

void BM_ImportCsv128(benchmark::State& state) {
    ImageDocument doc;
    const std::string full = ExportChannelsCsv(testing::FilledImage(128)).csv;
    const std::string half = ExportChannelsCsv(testing::FilledImage(64)).csv;
    bool flip = false;
    for (auto _ : state) {
        if (!doc.importCsv(flip ? half : full, false).done())
            state.SkipWithError("the import was no step");
        flip = !flip;
    }
}
BENCHMARK(BM_ImportCsv128)->Unit(benchmark::kMillisecond);

void BM_PlacePlan69(benchmark::State& state) {
    ImageDocument doc = Filled(128);
    std::string plan = "Location,Frequency,Mode,Power\n";
    for (int k = 0; k < 69; ++k)
        plan += std::to_string(k + 1) + "," + std::to_string(433.075 + k * 0.025) + ",NFM,Low\n";
    int first = 0;
    for (auto _ : state) {
        if (!doc.placePlan(plan, "LPD433", first, 128).done())
            state.SkipWithError("the plan was no step");
        first = first == 0 ? 59 : 0;
    }
}
BENCHMARK(BM_PlacePlan69)->Unit(benchmark::kMillisecond);

// A data file of 128 channels in use opened from its bytes and saved back to bytes, as the web
// page does it (bench/wasm_bench.sh times the WebAssembly module doing the same).
void BM_OpenSave128(benchmark::State& state) {
    const FileReadResult file =
        ReadWholeFile(VELQUOR_SOURCE "/fuzz/corpus/open/full.tw", MaxDataFileSize);
    if (file.status != FileReadResult::Status::Ok) {
        state.SkipWithError("full.tw could not be read");
        return;
    }
    for (auto _ : state) {
        ImageDocument doc;
        const ParsedDataFile parsed = ParseDataFile(file.bytes);
        doc.loadFile(parsed.image, "full.tw");
        ByteBuffer saved = BuildDataFile(doc.image());
        doc.markSaved("full.tw");
        benchmark::DoNotOptimize(saved.data());
    }
}
BENCHMARK(BM_OpenSave128)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velquor
