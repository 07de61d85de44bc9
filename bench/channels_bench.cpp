// SPDX-License-Identifier: GPL-3.0-or-later
// A full refresh renders every channel record into grid texts; a commit reads a channel and
// stores it back.
#include <benchmark/benchmark.h>

#include "image/channel_value.h"
#include "tests/support/filled_image.h"

namespace velquor {
namespace {

void BM_RenderAndStoreAllChannels(benchmark::State& state) {
    const MemoryImage original = testing::FilledImage(100);
    const DisplayLocale locale{Language::English, '.'};
    MemoryImage image = original;
    for (auto _ : state) {
        for (int n = 0; n < rows::ChannelCount; ++n) {
            const std::optional<Channel> channel = ReadChannel(image, n);
            benchmark::DoNotOptimize(RenderChannel(channel, locale));
            StoreChannel(image, n, channel);
        }
        benchmark::ClobberMemory();
    }
    if (image != original) state.SkipWithError("reading and storing changed the image");
}
BENCHMARK(BM_RenderAndStoreAllChannels)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velquor
