// SPDX-License-Identifier: GPL-3.0-or-later
// Save compresses and Open expands the 8208-byte plain form of a data file.
#include <benchmark/benchmark.h>

#include "tests/support/filled_image.h"
#include "files/data_file.h"
#include "files/eliminator.h"

namespace velquor {
namespace {

// Times the compression and the expansion of one plain form, built on first use and shared by both
// benchmarks. The coder works in place, so each iteration first copies its input into a buffer,
// and that copy is part of the measured time. The expansion benchmark encodes its input once,
// before the timed loop.
const ByteBuffer& PlainForm() {
    static const ByteBuffer plain = BuildPlainForm(testing::FilledImage(100));
    return plain;
}

void BM_EncodeDataFile(benchmark::State& state) {
    const ByteBuffer& plain = PlainForm();
    ByteBuffer buffer;
    for (auto _ : state) {
        buffer = plain;
        if (!EliminatorEncode(buffer)) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["encoded_bytes"] = static_cast<double>(buffer.size());
    // The last byte of the encoded form is reported as the pass count; back() needs a buffer that
    // is not empty.
    state.counters["passes"] = buffer.empty() ? 0 : buffer.back();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
}
BENCHMARK(BM_EncodeDataFile)->Unit(benchmark::kMicrosecond);

void BM_ExpandDataFile(benchmark::State& state) {
    ByteBuffer encoded = PlainForm();
    if (!EliminatorEncode(encoded)) {
        state.SkipWithError("encode failed");
        return;
    }
    ByteBuffer buffer;
    for (auto _ : state) {
        buffer = encoded;
        if (!EliminatorDecode(buffer)) state.SkipWithError("expand failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    // Compared after the loop, outside the measured time, so only the last expansion is checked.
    if (buffer != PlainForm()) state.SkipWithError("expansion differs from the plain form");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PlainForm().size()));
}
BENCHMARK(BM_ExpandDataFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velquor
