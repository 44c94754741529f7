// PNG decoding speed of the image loader, on pictures this program writes
// itself with the loader's own PNG writer: the bare decode, and the
// application's load path (the decode, the look for a separate alpha image,
// the hand-over of the pixels to an image and its alpha flags), which should
// cost little more.
#include "framework/app/VelaAppBase.h"
#include "framework/graphics/ImageLibImage.h"
#include "framework/graphics/ImageLibPNGReader.h"
#include "framework/graphics/ImageLibPNGWriter.h"
#include "framework/graphics/MemoryImage.h"

#include "bench/BenchDisplay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

using Vela::ImageLib::Image;

// Smooth shading with a soft alpha edge, roughly what game art compresses like.
std::string WriteSample(int width, int height)
{
    char path[] = "/tmp/vela-bench-XXXXXX.png";
    int descriptor = mkstemps(path, 4);
    if (descriptor < 0)
        return {};
    close(descriptor);
    Image image;
    image.Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            double dx = x - width / 2.0;
            double dy = y - height / 2.0;
            double distance = std::sqrt(dx * dx + dy * dy) / (height / 2.0);
            uint32_t alpha = distance >= 1 ? 0 : static_cast<uint32_t>(255 * (1 - distance));
            uint32_t red = (x * 255 / width) & 0xFF;
            uint32_t green = (y * 255 / height) & 0xFF;
            uint32_t blue = ((x ^ y) & 0x3F) + 64;
            image.mBits[y * width + x] = alpha << 24 | red << 16 | green << 8 | blue;
        }
    if (!Vela::ImageLib::WritePNGImage(path, &image))
        return {};
    return path;
}

// One load of a sample PNG of the benchmark's size per iteration; load returns the
// picture, null when it fails.
template <class Load> void TimeLoads(benchmark::State& state, const char* failure, Load load)
{
    int width = static_cast<int>(state.range(0));
    int height = static_cast<int>(state.range(1));
    std::string path = WriteSample(width, height);
    if (path.empty())
    {
        state.SkipWithError("could not write the sample image");
        return;
    }
    for (auto _ : state)
    {
        const auto image = load(path);
        benchmark::DoNotOptimize(image.get());
        if (!image)
        {
            state.SkipWithError(failure);
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * width * height);
    std::remove(path.c_str());
}

void DecodePNG(benchmark::State& state)
{
    TimeLoads(state, "could not read the sample image",
              [](const std::string& path)
              { return std::unique_ptr<Image>(Vela::ImageLib::ReadPNGImage(path)); });
}

void LoadPNGThroughTheApplication(benchmark::State& state)
{
    BenchDisplay::UseHeadlessDisplay();
    Vela::VelaAppBase app;
    TimeLoads(state, "could not load the sample image",
              [&app](const std::string& path)
              { return std::unique_ptr<Vela::MemoryImage>(app.GetImage(path, true)); });
}

} // namespace

BENCHMARK(DecodePNG)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Args({800, 600})
    ->Args({1024, 1024})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPNGThroughTheApplication)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Args({800, 600})
    ->Args({1024, 1024})
    ->Unit(benchmark::kMillisecond);
