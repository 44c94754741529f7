// A level file from memory. Input: one byte (its value modulo 5: the variant
// whose mirroring applies; bit 7: marker points kept), then the file. A level
// read is checked for every game mode and its chains are rolled along every
// path as the play screen does.

#include "game/play/CLevelData.h"
#include "game/play/PathDirections.h"

#include <cstdlib>
#include <string>

namespace
{

struct Bird
{
    float x = 0;
    float y = 0;
    float pathPos = 0;
    float pathSpeed = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Vela;
    if (size < 1)
        return 0;
    const int32_t variant = data[0] % CLevelData::kVariantCount;
    const bool markers = (data[0] & 0x80) != 0;
    CLevelData level;
    std::string error;
    if (!CLevelData::ReadFromMemory(data + 1, size - 1, "input.lev", level, variant, 800, 600,
                                    markers, &error))
    {
        if (error.empty() || !level.mPaths.empty() || level.mBestResult != 0)
            std::abort();
        return 0;
    }
    if (level.mPaths.size() != level.mVariants[0].mPathCount ||
        CLevelData::Serialize(level).size() > size - 1)
        std::abort();
    for (int32_t mode = 0; mode < 3; ++mode)
        (void)level.CheckPlayable(mode, variant);

    BuildPathDirections(level);
    for (const CLevelPath& path : level.mPaths)
    {
        Bird bird;
        bird.pathPos = -1.5f;
        bird.pathSpeed = path.SpeedAt(bird) + 0.5f;
        // A bounded number of steps: the whole of a short path, the start of a long one.
        for (int32_t step = 0; step < 256 && path.PointAt(bird); ++step)
        {
            (void)path.IsAtEnd(bird);
            (void)path.IsNearEnd(bird);
            (void)path.IsInDanger(bird);
            (void)path.IsPastSecondMark(bird);
        }
    }
    return 0;
}
