/*
 * Reads, writes, compares and fills pixels straight in the memory of a locked display image.
 * SurfaceRows::Of takes the address, pitch, size and pixel format from the image's surface
 * description, and the other methods work from those values alone, so they hold only while the
 * surface stays locked where it was. Read, Write and Same find a part's first pixel through At,
 * then step the surface by its own pitch and the buffer by the caller's. None of them checks
 * bounds, so a part has to be cut with Inside beforehand.
 */
#include "framework/graphics/SurfaceRows.h"

#include "framework/graphics/DDImage.h"

#include <cstring>

namespace Vela
{

bool SurfaceRows::Of(DDImage* image, SurfaceRows& rows)
{
    const DDSURFACEDESC& desc = image->mLockedSurfaceDesc;
    const uint32_t bitCount = desc.ddpfPixelFormat.dwRGBBitCount;
    // The size limit keeps a row at 16384 * 4 = 65536 bytes or less.
    if (!desc.lpSurface || (bitCount != 16 && bitCount != 32) || desc.dwWidth == 0 ||
        desc.dwHeight == 0 || desc.dwWidth > 16384 || desc.dwHeight > 16384)
        return false;
    rows.mBits = static_cast<uint8_t*>(desc.lpSurface);
    rows.mPitch = desc.lPitch;
    rows.mRowBytes = static_cast<int32_t>(desc.dwWidth * (bitCount / 8));
    rows.mHeight = static_cast<int32_t>(desc.dwHeight);
    rows.mFormat[0] = bitCount;
    rows.mFormat[1] = desc.ddpfPixelFormat.dwRBitMask;
    rows.mFormat[2] = desc.ddpfPixelFormat.dwGBitMask;
    rows.mFormat[3] = desc.ddpfPixelFormat.dwBBitMask;
    // A pitch shorter than a row, or a negative one, fails only here, after rows was filled in:
    // its contents count only on true.
    return rows.mPitch >= rows.mRowBytes;
}

bool SurfaceRows::SameLayout(const SurfaceRows& other) const
{
    return mPitch == other.mPitch && mRowBytes == other.mRowBytes && mHeight == other.mHeight &&
           std::memcmp(mFormat, other.mFormat, sizeof(mFormat)) == 0;
}

Rect SurfaceRows::Inside(const Rect& area) const
{
    // Width divides by the bytes per pixel, which are 0 until Of has set the format.
    return area.Intersection(Rect(0, 0, Width(), mHeight));
}

uint8_t* SurfaceRows::At(const Rect& part) const
{
    // With 32-bit pixels and a pitch of 2560, pixel (10, 2) lies 10 * 4 + 2 * 2560 = 5160 bytes
    // in.
    return mBits + static_cast<size_t>(part.mX) * static_cast<size_t>(BytesPerPixel()) +
           static_cast<int64_t>(part.mY) * mPitch;
}

void SurfaceRows::Read(const Rect& part, uint8_t* buffer, size_t pitch) const
{
    const uint8_t* rows = At(part);
    const size_t count = static_cast<size_t>(part.mWidth) * static_cast<size_t>(BytesPerPixel());
    for (int32_t y = 0; y < part.mHeight; ++y)
        std::memcpy(buffer + static_cast<size_t>(y) * pitch,
                    rows + static_cast<int64_t>(y) * mPitch, count);
}

void SurfaceRows::Write(const Rect& part, const uint8_t* buffer, size_t pitch) const
{
    uint8_t* rows = At(part);
    const size_t count = static_cast<size_t>(part.mWidth) * static_cast<size_t>(BytesPerPixel());
    for (int32_t y = 0; y < part.mHeight; ++y)
        std::memcpy(rows + static_cast<int64_t>(y) * mPitch,
                    buffer + static_cast<size_t>(y) * pitch, count);
}

bool SurfaceRows::Same(const Rect& part, const uint8_t* buffer, size_t pitch) const
{
    const uint8_t* rows = At(part);
    const size_t count = static_cast<size_t>(part.mWidth) * static_cast<size_t>(BytesPerPixel());
    for (int32_t y = 0; y < part.mHeight; ++y)
    {
        if (std::memcmp(rows + static_cast<int64_t>(y) * mPitch,
                        buffer + static_cast<size_t>(y) * pitch, count) != 0)
            return false;
    }
    return true;
}

void SurfaceRows::Fill(uint8_t value) const
{
    // Row by row, so that the bytes between a row's end and the pitch stay as they are.
    for (int32_t y = 0; y < mHeight; ++y)
        std::memset(mBits + static_cast<size_t>(y) * mPitch, value, static_cast<size_t>(mRowBytes));
}

} // namespace Vela
