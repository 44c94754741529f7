/*
 * Deletes a stage's pictures and nulls each pointer, so Free also works on a partly loaded record
 * or a second time, and IsLoaded is false afterwards.
 */
#include "game/shell/StageImages.h"

#include "framework/graphics/MemoryImage.h"

#include <cstddef>

namespace Vela
{

namespace
{

// N is deduced from the array, so the loop follows its declared size.
template <size_t N> void FreeAll(MemoryImage* (&images)[N])
{
    for (MemoryImage*& image : images)
    {
        delete image;
        image = nullptr;
    }
}

void FreeOne(MemoryImage*& image)
{
    delete image;
    image = nullptr;
}

} // namespace

void StageImages::Free()
{
    FreeAll(mLayers);
    FreeAll(mColumns);
    FreeAll(mPieces);
    FreeAll(mTubes);
    FreeAll(mConnectors);
    FreeOne(mWarning);
    FreeOne(mDeadline);
    FreeOne(mDeadlineConnector);
    FreeOne(mPalmLeaf);
    FreeOne(mPalmLeavesBack);
    FreeOne(mPalmLeavesFront);
    FreeOne(mPalmShadow);
}

} // namespace Vela
