// A full refresh decodes every channel row into grid texts, and the commit step encodes them back.
#include <benchmark/benchmark.h>

#include "tests/support/filled_image.h"
#include "image/channel.h"

namespace velquor {
namespace {

void BM_DecodeEncodeAllChannels(benchmark::State& state) {
    const MemoryImage original = testing::FilledImage(100);
    const DisplayLocale locale{Language::English, '.'};
    MemoryImage image = original;
    for (auto _ : state) {
        for (int n = 0; n < rows::ChannelCount; ++n) {
            const ChannelTexts texts = DecodeChannel(image, n, locale);
            EncodeChannel(image, n, texts, locale);
        }
        benchmark::ClobberMemory();
    }
    if (image != original) state.SkipWithError("decode and encode changed the image");
}
BENCHMARK(BM_DecodeEncodeAllChannels)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velquor
