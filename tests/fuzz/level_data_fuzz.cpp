// A level file from memory, then played. Input: one byte (its value modulo 5: the variant
// whose mirroring applies; bit 7 cleared, divided by 5, modulo 3: the mode played; bit 7:
// marker points kept), one byte n, n bytes of play (PlayHarness::Play), then the file. A
// level read is checked for every game mode and its chains are rolled along every path as
// the play screen does; a level that starts is played a few hundred updates.

#include "game/play/CLevelData.h"
#include "game/play/PathDirections.h"
#include "tests/fuzz/PlayHarness.h"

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
    if (size < 2 || size < 2u + data[1])
        return 0;
    const int32_t variant = data[0] % CLevelData::kVariantCount;
    const int32_t mode = (data[0] & 0x7F) / CLevelData::kVariantCount % 3;
    const bool markers = (data[0] & 0x80) != 0;
    const uint8_t* play = data + 2;
    const size_t playSize = data[1];
    const uint8_t* file = play + playSize;
    const size_t fileSize = size - 2 - playSize;
    CLevelData level;
    std::string error;
    if (!CLevelData::ReadFromMemory(file, fileSize, "input.lev", level, variant, 800, 600,
                                    markers, &error))
    {
        if (error.empty() || !level.mPaths.empty() || level.mBestResult != 0)
            std::abort();
        return 0;
    }
    if (level.mPaths.size() != level.mVariants[0].mPathCount ||
        CLevelData::Serialize(level).size() > fileSize)
        std::abort();
    for (int32_t m = 0; m < 3; ++m)
        (void)level.CheckPlayable(m, variant);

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

    Fuzz::PlayHarness& harness = Fuzz::PlayHarness::Get();
    if (CGame* game = harness.Start(mode, variant, std::vector<uint8_t>(file, file + fileSize)))
    {
        Fuzz::PlayHarness::SkipIntro(*game);
        Fuzz::PlayHarness::Play(*game, play, playSize);
    }
    harness.Finish();
    return 0;
}
