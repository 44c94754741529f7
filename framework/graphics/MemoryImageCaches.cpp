/*
 * Derives lookup data from an image's pixels on first request and keeps it in members for later
 * draws: words premultiplied for the display, run lengths over alpha and over visible colour, and
 * visible spans. The native words are the base: spans and additive runs ask for them first, and
 * alpha runs read them if they already exist. For a palettized image they cover the 256 palette
 * entries, so per-pixel readers go through the colour indices. The plain arrays are returned as
 * long as they are non-null, while the spans must also match the current change count.
 */
#include "framework/graphics/MemoryImage.h"

#include "framework/display/NativeDisplay.h"
#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/VisibleSpans.h"

#include <algorithm>
#include <new>

namespace Vela
{

namespace
{

// Premultiplies one 0xAARRGGBB word into the display's channel layout; the
// alpha byte stays on top.
uint32_t ToNativeAlpha(uint32_t p, const NativeDisplay& d)
{
    // The scale runs from 1 to 256, so the shift by 8 leaves a channel whole at alpha 255 and
    // clears it at alpha 0 (255 * 1 >> 8 is 0). Even red in place, 0xff0000 * 256, still fits 32
    // bits.
    const uint32_t k = (p >> 24) + 1;
    // Red stays in its source position while scaled, so shifting by 24 minus the bit count keeps
    // its top bits: with 5 red bits, 0xff0000 >> 19 gives 31, which then moves to the display's
    // position.
    const uint32_t red =
        ((((p & 0xff0000) * k) >> 8) >> (24 - d.mRedBits) << d.mRedShift) & d.mRedMask;
    const uint32_t green =
        ((((p & 0xff00) * k) >> 8) >> (16 - d.mGreenBits) << d.mGreenShift) & d.mGreenMask;
    const uint32_t blue =
        ((((p & 0xff) * k) >> 8) >> (8 - d.mBlueBits) << d.mBlueShift) & d.mBlueMask;
    return red | green | blue | (p & 0xff000000);
}

// Writes one run byte per pixel: the pixels left in its run of equal class,
// itself included, capped at 255. Runs end with the row.
template <typename ClassOf>
void BuildRunBytes(uint8_t* out, int32_t width, int32_t height, ClassOf classOf)
{
    for (int32_t y = 0; y < height; ++y)
    {
        const int64_t row = static_cast<int64_t>(y) * width;
        int32_t remaining = 0;
        // No class is -1, so the last pixel of a row starts a run of 1.
        int32_t nextClass = -1;
        // Going right to left lets a pixel extend its right neighbour's run: classes 1 1 2 give
        // bytes 2 1 1. The counter itself is not capped, so a run of 300 starts with 46 bytes of
        // 255 before they count down.
        for (int32_t x = width - 1; x >= 0; --x)
        {
            const int32_t pixelClass = classOf(row + x);
            remaining = pixelClass == nextClass ? remaining + 1 : 1;
            nextClass = pixelClass;
            out[row + x] = static_cast<uint8_t>(std::min(remaining, 255));
        }
    }
}

// The 32-bit layout with red, green and blue in bits 16, 8 and 0, whose words
// the processor's row kernels make.
bool IsRgb888(const NativeDisplay& d)
{
    return d.mRedMask == 0xff0000 && d.mGreenMask == 0xff00 && d.mBlueMask == 0xff &&
           d.mRedBits == 8 && d.mGreenBits == 8 && d.mBlueBits == 8 && d.mRedShift == 16 &&
           d.mGreenShift == 8 && d.mBlueShift == 0;
}

int32_t AlphaClass(uint32_t pixel)
{
    const uint32_t alpha = pixel >> 24;
    return alpha == 0 ? 0 : alpha == 255 ? 1 : 2;
}

} // namespace

// An existing cache is returned before the display is looked at, so the words keep the layout of
// the display they were built for.
uint32_t* MemoryImage::GetNativeAlphaData(NativeDisplay* display)
{
    if (mNativeAlpha)
        return mNativeAlpha;
    if (!display)
        return nullptr;
    UpdateAlphaFlags();
    const uint32_t* source = nullptr;
    int64_t count = 0;
    if (IsPalettized())
    {
        source = mColorTable;
        count = 256;
    }
    else
    {
        source = GetBits();
        count = GetPixelCount();
    }
    if (!source)
        return nullptr;
    // A failed allocation leaves the member null, so the next call tries again.
    mNativeAlpha = new (std::nothrow) uint32_t[std::max<int64_t>(count, 1)];
    if (!mNativeAlpha)
        return nullptr;
    if (IsRgb888(*display))
    {
        FastPixelKernels().mSurfaceWords(mNativeAlpha, source, static_cast<int32_t>(count));
        return mNativeAlpha;
    }
    for (int64_t i = 0; i < count; ++i)
        mNativeAlpha[i] = ToNativeAlpha(source[i], *display);
    return mNativeAlpha;
}

uint8_t* MemoryImage::GetRLAlphaData()
{
    UpdateAlphaFlags();
    if (mRLAlpha)
        return mRLAlpha;
    const int64_t count = GetPixelCount();
    const uint8_t* indices = nullptr;
    const uint32_t* pixels = nullptr;
    if (IsPalettized())
    {
        indices = mColorIndices;
        pixels = mColorTable;
    }
    else if (mNativeAlpha)
    {
        // The native words carry the pixels' own alpha byte on top, so they give the same classes
        // as the pixels would.
        pixels = mNativeAlpha;
    }
    else
    {
        pixels = GetBits();
        if (!pixels)
            return nullptr;
    }
    mRLAlpha = new (std::nothrow) uint8_t[std::max<int64_t>(count, 1)];
    if (!mRLAlpha)
        return nullptr;
    if (indices)
        BuildRunBytes(mRLAlpha, mWidth, mHeight,
                      [&](int64_t i) { return AlphaClass(pixels[indices[i]]); });
    else
        BuildRunBytes(mRLAlpha, mWidth, mHeight, [&](int64_t i) { return AlphaClass(pixels[i]); });
    return mRLAlpha;
}

const VisibleSpans* MemoryImage::KeptVisibleSpans() const
{
    // Besides the change count, the row table must have one entry per row plus one, so spans built
    // for another height are not reused.
    return mVisibleSpans && mVisibleSpansChange == mChangeCount &&
                   mVisibleSpans->mRowStart.size() == static_cast<size_t>(mHeight) + 1
               ? mVisibleSpans
               : nullptr;
}

const VisibleSpans* MemoryImage::GetVisibleSpans(NativeDisplay* display)
{
    if (const VisibleSpans* kept = KeptVisibleSpans())
        return kept;
    // Cleared before the words are fetched, so an early return below leaves no pointer to freed
    // spans.
    delete mVisibleSpans;
    mVisibleSpans = nullptr;
    // The alpha on top of the cache's words is the pixels' own; a palettized picture's cache
    // holds the words of its colours.
    const uint32_t* words = GetNativeAlphaData(display);
    if (!words)
        return nullptr;
    // The member takes ownership from the smart pointer; the delete above frees it at the next
    // rebuild.
    mVisibleSpans =
        (IsPalettized() ? VisibleSpans::OfIndexed(mColorIndices, words, mWidth, mHeight)
                        : VisibleSpans::Of(words, mWidth, mHeight))
            .release();
    mVisibleSpansChange = mChangeCount;
    return mVisibleSpans;
}

uint8_t* MemoryImage::GetRLAdditiveData(NativeDisplay* display)
{
    if (mRLAdditive)
        return mRLAdditive;
    // Testing premultiplied words means a transparent colour adds nothing: ToNativeAlpha turns
    // 0x00ffffff into 0.
    const uint32_t* native = GetNativeAlphaData(display);
    if (!native)
        return nullptr;
    const int64_t count = GetPixelCount();
    mRLAdditive = new (std::nothrow) uint8_t[std::max<int64_t>(count, 1)];
    if (!mRLAdditive)
        return nullptr;
    // Two classes: something to add (any colour bit set) or nothing.
    if (IsPalettized())
    {
        const uint8_t* indices = mColorIndices;
        BuildRunBytes(mRLAdditive, mWidth, mHeight,
                      [&](int64_t i) { return (native[indices[i]] & 0xffffff) != 0 ? 1 : 0; });
    }
    else
    {
        BuildRunBytes(mRLAdditive, mWidth, mHeight,
                      [&](int64_t i) { return (native[i] & 0xffffff) != 0 ? 1 : 0; });
    }
    return mRLAdditive;
}

} // namespace Vela
