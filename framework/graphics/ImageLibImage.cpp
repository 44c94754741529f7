/*
 * Manages the pixel array of an image, which is freed with the object unless ReleaseBits has
 * handed it over.
 */
#include "framework/graphics/ImageLibImage.h"

#include <cstddef>

namespace Vela::ImageLib
{

Image::~Image()
{
    delete[] mBits;
}

bool Image::Create(int64_t width, int64_t height, bool zeroFill)
{
    // The old pixels go first, so a refused size leaves an empty image.
    delete[] mBits;
    mBits = nullptr;
    mWidth = mHeight = 0;
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    // The side limit checked above keeps this product from overflowing.
    const size_t count = static_cast<size_t>(width * height) + 1;
    mBits = zeroFill ? new uint32_t[count]() : new uint32_t[count];
    mWidth = static_cast<int32_t>(width);
    mHeight = static_cast<int32_t>(height);
    return true;
}

uint32_t* Image::ReleaseBits()
{
    uint32_t* bits = mBits;
    mBits = nullptr;
    mWidth = mHeight = 0;
    return bits;
}

} // namespace Vela::ImageLib
