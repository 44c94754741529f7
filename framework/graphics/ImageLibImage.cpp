#include "framework/graphics/ImageLibImage.h"

#include <cstddef>

namespace Vela::ImageLib
{

Image::~Image()
{
    delete[] mBits;
}

bool Image::Create(int64_t width, int64_t height)
{
    delete[] mBits;
    mBits = nullptr;
    mWidth = mHeight = 0;
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    mBits = new uint32_t[static_cast<size_t>(width * height)]();
    mWidth = static_cast<int32_t>(width);
    mHeight = static_cast<int32_t>(height);
    return true;
}

} // namespace Vela::ImageLib
