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

#include "bench/BenchStats.h"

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

void DecodePNG(benchmark::State& state)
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
        std::unique_ptr<Image> image(Vela::ImageLib::ReadPNGImage(path));
        benchmark::DoNotOptimize(image.get());
        if (!image)
        {
            state.SkipWithError("could not read the sample image");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * width * height);
    std::remove(path.c_str());
}

void LoadPNGThroughTheApplication(benchmark::State& state)
{
    setenv("VELA_HEADLESS", "1", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    int width = static_cast<int>(state.range(0));
    int height = static_cast<int>(state.range(1));
    std::string path = WriteSample(width, height);
    if (path.empty())
    {
        state.SkipWithError("could not write the sample image");
        return;
    }
    Vela::VelaAppBase app;
    for (auto _ : state)
    {
        std::unique_ptr<Vela::MemoryImage> image(app.GetImage(path, true));
        benchmark::DoNotOptimize(image.get());
        if (!image)
        {
            state.SkipWithError("could not load the sample image");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * width * height);
    std::remove(path.c_str());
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
