/*
 * Decides whether one variant of a loaded level can be played in a given mode, changing nothing in
 * the record. The checks run in a fixed order and stop at the first failure, whose reason goes
 * through Refuse to the caller. Those shared by the modes come first; arcade then needs only a
 * fitting grid, the other modes a chain length and usable paths.
 */
#include "game/play/CLevelData.h"

namespace Vela
{

namespace
{

constexpr int32_t kModeAdventure = 0;
constexpr int32_t kModeArcade = 1;
constexpr int32_t kModeAction = 2;

// The gun never holds more birds than fit on its rail; a queue of one has no slot.
constexpr int32_t kMinGunQueue = 2;
constexpr int32_t kMaxGunQueue = 64;
constexpr int32_t kMaxChainLength = 1000;
// A grid bird is 32 pixels wide: 25 columns fill an 800-pixel window.
constexpr int32_t kMinColumns = 2;
constexpr int32_t kMaxColumns = 24;

bool Refuse(std::string* error, int32_t variant, const std::string& what)
{
    if (error != nullptr)
        *error = "variant " + std::to_string(variant) + ": " + what;
    return false;
}

} // namespace

bool CLevelData::CheckPlayable(int32_t mode, int32_t variant, std::string* error) const
{
    if (mode < kModeAdventure || mode > kModeAction)
        return Refuse(error, variant, "no such game mode");
    // Has to come before the array access below, which uses the index as given.
    if (variant < 0 || variant >= kVariantCount)
        return Refuse(error, variant, "no such variant");
    const CLevelVariant& v = mVariants[variant];
    if (v.mTargetScore == 0)
        return Refuse(error, variant, "a target score of 0");
    bool anyColor = false;
    for (uint8_t flag : v.mColorFlags)
        anyColor = anyColor || flag != 0;
    if (!anyColor)
        return Refuse(error, variant, "no bird colour");
    if (v.mGunQueueLength < kMinGunQueue || v.mGunQueueLength > kMaxGunQueue)
        return Refuse(error, variant, "a gun queue length outside 2 to 64");
    if (v.mBonusInterval < 1)
        return Refuse(error, variant, "a bonus interval below 1");
    // With 2 paths loaded, counts 1 and 2 pass and 3 is refused.
    if (v.mPathCount < 1 || v.mPathCount > mPaths.size())
        return Refuse(error, variant, "a path count outside 1 to the paths in the file");

    if (mode == kModeArcade)
    {
        if (v.mChainLength < kMinColumns || v.mChainLength > kMaxColumns)
            return Refuse(error, variant, "a grid outside 2 to 24 columns");
        return true;
    }
    if (v.mChainLength < 1 || v.mChainLength > kMaxChainLength)
        return Refuse(error, variant, "a chain length outside 1 to 1000");
    // Covers every path of the file, even those beyond this variant's count, because PointAt finds
    // no segment on a path with fewer than two points.
    for (const CLevelPath& path : mPaths)
    {
        if (path.mPoints.size() < 2)
            return Refuse(error, variant,
                          "path " + std::to_string(path.mIndex) + " has fewer than 2 points");
    }
    return true;
}

} // namespace Vela
