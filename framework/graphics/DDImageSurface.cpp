/*
 * Moves an image's pixels between memory and its DirectDraw surface. CreateSurface makes the
 * surface and fills it from mBits, WritePixelsToSurface copies mBits over an existing one, and
 * GetBits reads the surface back when there is no memory copy. All three lock the surface, wrap
 * the locked memory in LockedRows and convert each pixel by the surface's own channel masks.
 * Transparency survives the fill as a colour key, a single pixel value that the display can skip.
 */
#include "framework/graphics/DDImage.h"

#include "framework/display/DDInterface.h"
#include "framework/display/SurfacePixelConverter.h"
#include "platform/ddraw/DirectDrawInterfaces.h"

#include <algorithm>
#include <new>
#include <vector>

namespace Vela
{

namespace
{

// The masks come from the locked surface's description, so the conversion follows the layout the
// surface really has.
SurfacePixelConverter ConverterFor(const DDInterface& display, const DDSURFACEDESC& desc)
{
    return SurfacePixelConverter(display, desc.ddpfPixelFormat.dwRBitMask,
                                 desc.ddpfPixelFormat.dwGBitMask, desc.ddpfPixelFormat.dwBBitMask);
}

// Rows of a locked surface: pitch / 2 pixels at 16 bits, pitch / 4 at 32.
class LockedRows
{
public:
    explicit LockedRows(const DDSURFACEDESC& desc)
        : mBits(static_cast<uint8_t*>(desc.lpSurface)),
          mDepth(static_cast<int32_t>(desc.ddpfPixelFormat.dwRGBBitCount)),
          mWidth(static_cast<int32_t>(desc.dwWidth)), mHeight(static_cast<int32_t>(desc.dwHeight))
    {
        // The pitch is in bytes and may include padding: 2560 bytes at 32 bits make 640 pixels.
        // Other depths leave the count at 0, which makes IsUsable false.
        if (mDepth == 16 || mDepth == 32)
            mPixelsPerRow = desc.lPitch / (mDepth / 8);
    }

    bool IsUsable() const { return mBits != nullptr && mPixelsPerRow > 0; }
    // Pixels readable in a row and rows in the surface, for an image of this size.
    int32_t Columns(int32_t width) const { return std::min({width, mWidth, mPixelsPerRow}); }
    int32_t Rows(int32_t height) const { return std::min(height, mHeight); }

    // Coordinates are not checked and any depth but 16 is read as 32 bits, so callers go through
    // ForEachShared, which tests IsUsable and the bounds first.
    uint32_t Get(int32_t x, int32_t y) const
    {
        if (mDepth == 16)
            return reinterpret_cast<const uint16_t*>(mBits)[Offset(x, y)];
        return reinterpret_cast<const uint32_t*>(mBits)[Offset(x, y)];
    }
    void Set(int32_t x, int32_t y, uint32_t value)
    {
        if (mDepth == 16)
            reinterpret_cast<uint16_t*>(mBits)[Offset(x, y)] = static_cast<uint16_t>(value);
        else
            reinterpret_cast<uint32_t*>(mBits)[Offset(x, y)] = value;
    }
    int32_t Depth() const { return mDepth; }

    // Visits every pixel the surface shares with a width x height image.
    template <class Visit> void ForEachShared(int32_t width, int32_t height, Visit visit) const
    {
        if (!IsUsable())
            return;
        const int32_t columns = Columns(width);
        for (int32_t y = 0; y < Rows(height); ++y)
            for (int32_t x = 0; x < columns; ++x)
                visit(x, y);
    }

private:
    // Borrowed from the lock, so it must not be used after the surface is unlocked.
    uint8_t* mBits;
    int32_t mDepth;
    int32_t mWidth;
    int32_t mHeight;
    int32_t mPixelsPerRow = 0;

    // Rows are a pitch apart, not a width: with 16 pixels per row, (3, 2) is at 2 * 16 + 3 = 35.
    int64_t Offset(int32_t x, int32_t y) const { return int64_t{y} * mPixelsPerRow + x; }
};

// The colour key of an image whose transparent pixels must stay out of the
// blits: the first transparent pixel's value, unless a visible pixel has the
// same one; then the lowest value that no visible pixel uses.
uint32_t ChooseColorKey(const uint32_t* pixels, int64_t count, int32_t depth,
                        const SurfacePixelConverter& converter)
{
    // Values are compared as the surface stores them, since at 16 bits two different colours can
    // become the same pixel. At 32 bits the top byte is left out.
    auto keyOf = [&](uint32_t p) { return depth == 16 ? converter.ToSurface(p) : p & 0xffffff; };
    int64_t first = 0;
    while (first < count && (pixels[first] >> 24) == 255)
        ++first;
    // With no transparent pixel there is nothing to keep clear of.
    if (first == count)
        return 0;
    const uint32_t candidate = depth == 16 ? converter.ToSurface(pixels[first]) : pixels[first];
    bool collides = false;
    for (int64_t i = 0; i < count && !collides; ++i)
        collides = (pixels[i] >> 24) == 255 && keyOf(pixels[i]) == (candidate & 0xffffff);
    if (!collides)
        return candidate;
    const uint32_t values = depth == 16 ? 1u << 16 : 1u << 24;
    // One bit per possible value, 8 KB at 16 bits and 2 MB at 32, and built only after a
    // collision. Value 13 is bit 5 of byte 1.
    std::vector<uint8_t> used(values / 8, 0);
    for (int64_t i = 0; i < count; ++i)
    {
        if ((pixels[i] >> 24) != 0)
        {
            const uint32_t value = keyOf(pixels[i]);
            used[value >> 3] = static_cast<uint8_t>(used[value >> 3] | (1u << (value & 7)));
        }
    }
    for (uint32_t value = 0; value < values; ++value)
    {
        if (!(used[value >> 3] & (1u << (value & 7))))
            return value;
    }
    // Every value is taken: the first transparent pixel's stays.
    return candidate;
}

} // namespace

// Returns true if a surface exists or could be made and locked. An image with partial alpha is
// refused, because a colour key can only show a pixel or skip it.
bool DDImage::CreateSurface()
{
    if (mSurface)
        return true;
    UpdateAlphaFlags();
    if (mHasAlpha)
        return false;
    mSurfaceHoldsPixels = true;
    // The fill below reads mBits alone, so a palettized image is asked for its pixels first.
    if (IsPalettized())
        MemoryImage::GetBits();

    // Held until the method returns, so it covers the fill as well as the creation.
    CritSectGuard guard(mDDInterface->mCritSect);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = static_cast<DWORD>(mWidth);
    desc.dwHeight = static_cast<DWORD>(mHeight);
    desc.ddsCaps.dwCaps = mWantVideoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
    if (FAILED(mDDInterface->CreateSurface(&desc, &mSurface)) || !mSurface)
        return false;
    NoteUnknownWrite();
    if (!LockSurface())
    {
        // An unfilled surface must not stand for the picture.
        ReleaseSurface();
        return false;
    }
    if (mBits)
    {
        LockedRows rows(mLockedSurfaceDesc);
        const SurfacePixelConverter converter = ConverterFor(*mDDInterface, mLockedSurfaceDesc);
        if (rows.IsUsable())
        {
            const bool keyed = mHasTrans;
            // The key is chosen before any pixel is written, because it depends on all of the
            // visible ones.
            const uint32_t key =
                keyed ? ChooseColorKey(mBits, GetPixelCount(), rows.Depth(), converter) : 0;
            rows.ForEachShared(
                mWidth, mHeight,
                [&](int32_t x, int32_t y)
                {
                    const uint32_t p = mBits[int64_t{y} * mWidth + x];
                    // In a keyed image every pixel that is not fully opaque is stored as the key,
                    // whatever its colour, so one value stands for all transparency.
                    rows.Set(x, y, keyed && (p >> 24) < 255 ? key : converter.ToSurface(p));
                });
            if (keyed)
            {
                // The low and high ends are equal, so exactly one value is skipped.
                DDCOLORKEY colorKey = {key, key};
                mSurface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
            }
        }
    }
    UnlockSurface();
    return true;
}

void DDImage::WritePixelsToSurface()
{
    NoteUnknownWrite();
    // The lock is tried last, so no return from here leaves the surface locked.
    if (!mBits || mVideoOnly || !LockSurface())
        return;
    LockedRows rows(mLockedSurfaceDesc);
    const SurfacePixelConverter converter = ConverterFor(*mDDInterface, mLockedSurfaceDesc);
    rows.ForEachShared(mWidth, mHeight,
                       [&](int32_t x, int32_t y)
                       { rows.Set(x, y, converter.ToSurface(mBits[int64_t{y} * mWidth + x])); });
    UnlockSurface();
}

// Returns the memory pixels, reading them back from the surface if they exist only there. The
// array stays with the image, and null is returned when the surface cannot be read or memory runs
// out.
uint32_t* DDImage::GetBits()
{
    // Whoever writes the pixels it returns is not followed.
    NoteUnknownWrite();
    if (mBits)
        return mBits;
    if (!mSurface)
        return MemoryImage::GetBits();
    if (mVideoOnly || !LockSurface())
        return nullptr;
    const int64_t count = GetPixelCount();
    // One word more than the picture holds, for the guard word after the last pixel.
    mBits = new (std::nothrow) uint32_t[count + 1];
    if (mBits)
    {
        mBits[count] = kGuardWord;
        // Opaque black is the value of any pixel the loop below does not reach, as when the
        // surface is smaller than the image or its depth is not handled.
        std::fill(mBits, mBits + count, 0xff000000u);
        LockedRows rows(mLockedSurfaceDesc);
        const SurfacePixelConverter converter = ConverterFor(*mDDInterface, mLockedSurfaceDesc);
        rows.ForEachShared(mWidth, mHeight,
                           [&](int32_t x, int32_t y) {
                               mBits[int64_t{y} * mWidth + x] =
                                   converter.FromSurface(rows.Get(x, y));
                           });
    }
    UnlockSurface();
    return mBits;
}

} // namespace Vela
