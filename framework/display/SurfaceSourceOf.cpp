/*
 * Describes a memory image to the surface blits by lending pointers to its data, not copies. Size
 * and alpha flags go in first, then the words: premultiplied cached ones with optional runs and
 * spans, or plain pixels or palette entries for the volatile path.
 */
#include "framework/display/SurfaceSourceOf.h"

#include "framework/graphics/MemoryImage.h"

namespace Vela
{

namespace
{

SurfaceSource Describe(const MemoryImage& image)
{
    SurfaceSource source;
    source.mWidth = image.mWidth;
    source.mHeight = image.mHeight;
    source.mHasTrans = image.mHasTrans;
    source.mHasAlpha = image.mHasAlpha;
    return source;
}

} // namespace

SurfaceSource CachedSurfaceSource(MemoryImage& image, NativeDisplay* display, bool additive,
                                  bool withRuns)
{
    image.UpdateAlphaFlags();
    SurfaceSource source = Describe(image);
    const uint32_t* words = image.GetNativeAlphaData(display);
    const uint8_t* runs = nullptr;
    if (withRuns)
        runs = additive ? image.GetRLAdditiveData(display) : image.GetRLAlphaData();
    // Returning before mWords is set leaves it null, the mark of failure, though size and flags
    // are filled in.
    if (!words || (withRuns && !runs))
        return source;
    source.mWords = words;
    source.mRuns = runs;
    source.mIndices = image.IsPalettized() ? image.mColorIndices : nullptr;
    // Additive sources keep null spans, which makes ForEachVisibleRun walk the whole rectangle.
    if (!additive)
        source.mSpans = image.GetVisibleSpans(display);
    return source;
}

SurfaceSource VolatileSurfaceSource(MemoryImage& image)
{
    image.UpdateAlphaFlags();
    SurfaceSource source = Describe(image);
    if (image.IsPalettized())
    {
        source.mWords = image.mColorTable;
        source.mIndices = image.mColorIndices;
    }
    else
    {
        source.mWords = image.GetBits();
    }
    return source;
}

} // namespace Vela
