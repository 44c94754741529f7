/*
 * Moves raw pixel values between surface buffers of equal depth, or writes one value over a
 * rectangle. Both operations first ask Visible which destination pixels to write, then walk only
 * those. Copy maps each of them back to a source pixel, with whole-row copies where neither a key
 * nor a change of size is involved.
 */
#include "platform/ddraw/SurfaceBlitter.h"

#include <algorithm>
#include <cstring>

namespace Platform
{

// False has two meanings, told apart by failure: an error code for a bad rectangle, or DD_OK when
// the clip leaves nothing to draw. Copy and Fill return that value as it is, so a blit clipped
// away completely succeeds.
bool SurfaceBlitter::Visible(const PixelBuffer& dest, const RECT& destRect, const RECT* clip,
                             RECT* visible, HRESULT* failure)
{
    *failure = DD_OK;
    if (Empty(destRect))
    {
        *failure = DDERR_INVALIDRECT;
        return false;
    }
    if (clip == nullptr)
    {
        if (!Inside(destRect, dest.Width(), dest.Height()))
        {
            *failure = DDERR_INVALIDRECT;
            return false;
        }
        *visible = destRect;
        return true;
    }
    visible->left = std::max({destRect.left, clip->left, 0});
    visible->top = std::max({destRect.top, clip->top, 0});
    visible->right = std::min({destRect.right, clip->right, dest.Width()});
    visible->bottom = std::min({destRect.bottom, clip->bottom, dest.Height()});
    return !Empty(*visible);
}

HRESULT SurfaceBlitter::Copy(PixelBuffer& dest, const RECT& destRect, PixelBuffer& source,
                             const RECT& sourceRect, const DDCOLORKEY* sourceKey, const RECT* clip,
                             ChangedRows* changes)
{
    if (Empty(sourceRect) || !Inside(sourceRect, source.Width(), source.Height()))
        return DDERR_INVALIDRECT;
    RECT visible;
    HRESULT failure;
    if (!Visible(dest, destRect, clip, &visible, &failure))
        return failure;
    // Pixels are copied as raw values, so the depths must agree; the channel masks are not
    // compared.
    if (dest.Format().dwRGBBitCount != source.Format().dwRGBBitCount)
        return DDERR_INVALIDPIXELFORMAT;

    const int32_t bytes = dest.BytesPerPixel();
    const int64_t destWidth = destRect.right - destRect.left;
    const int64_t destHeight = destRect.bottom - destRect.top;
    const int64_t sourceWidth = sourceRect.right - sourceRect.left;
    const int64_t sourceHeight = sourceRect.bottom - sourceRect.top;

    // A copy within one surface reads a snapshot, so overlapping rectangles stay intact.
    std::vector<uint8_t> snapshot;
    int32_t snapshotPitch = source.Pitch();
    const uint8_t* sourceBase = source.Bits();
    if (&dest == &source)
    {
        snapshot.assign(source.Bits(),
                        source.Bits() + static_cast<size_t>(source.Pitch()) * source.Height());
        sourceBase = snapshot.data();
    }

    const bool plain =
        sourceKey == nullptr && destWidth == sourceWidth && destHeight == sourceHeight;
    // The whole visible rectangle is reported, including pixels the colour key will skip.
    if (changes != nullptr)
        changes->Add(visible);
    for (int32_t y = visible.top; y < visible.bottom; ++y)
    {
        // Measured from destRect, not from the visible part, so clipping does not shift or rescale
        // the picture. Stretching 2 source rows onto 4 gives 0, 0, 1, 1 for the offsets 0 to 3.
        // The division rounds down, which keeps the row below sourceRect.bottom.
        const int64_t sy = sourceRect.top + (y - destRect.top) * sourceHeight / destHeight;
        const uint8_t* sourceRow = sourceBase + static_cast<size_t>(sy) * snapshotPitch;
        uint8_t* destRow = dest.Row(y);
        if (plain)
        {
            const int64_t sx = sourceRect.left + (visible.left - destRect.left);
            std::memcpy(destRow + static_cast<size_t>(visible.left) * bytes,
                        sourceRow + static_cast<size_t>(sx) * bytes,
                        static_cast<size_t>(visible.right - visible.left) * bytes);
            continue;
        }
        for (int32_t x = visible.left; x < visible.right; ++x)
        {
            const int64_t sx = sourceRect.left + (x - destRect.left) * sourceWidth / destWidth;
            // Starts at zero because fewer than four bytes may be copied in, and the key test
            // compares all 32 bits.
            uint32_t value = 0;
            std::memcpy(&value, sourceRow + static_cast<size_t>(sx) * bytes, bytes);
            // Both ends of the key range count as transparent, and such pixels leave the
            // destination as it was.
            if (sourceKey != nullptr && value >= sourceKey->dwColorSpaceLowValue &&
                value <= sourceKey->dwColorSpaceHighValue)
                continue;
            std::memcpy(destRow + static_cast<size_t>(x) * bytes, &value, bytes);
        }
    }
    return DD_OK;
}

HRESULT SurfaceBlitter::Fill(PixelBuffer& dest, const RECT& destRect, uint32_t value,
                             const RECT* clip)
{
    RECT visible;
    HRESULT failure;
    if (!Visible(dest, destRect, clip, &visible, &failure))
        return failure;
    for (int32_t y = visible.top; y < visible.bottom; ++y)
    {
        for (int32_t x = visible.left; x < visible.right; ++x)
            dest.Set(x, y, value);
    }
    return DD_OK;
}

} // namespace Platform
