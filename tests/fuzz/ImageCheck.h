#pragma once

#include "framework/graphics/ImageLibImage.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Vela::Fuzz
{

// Checks a decoded picture and reads every pixel of it, so that a size that
// does not match its pixels shows under the sanitizers.
inline void CheckImage(ImageLib::Image* read)
{
    std::unique_ptr<ImageLib::Image> image(read);
    if (!image)
        return;
    if (image->mWidth < 1 || image->mHeight < 1 || image->mWidth > ImageLib::kMaxImageSide ||
        image->mHeight > ImageLib::kMaxImageSide || image->mBits == nullptr)
        std::abort();
    uint32_t sum = 0;
    size_t count = static_cast<size_t>(image->mWidth) * image->mHeight;
    for (size_t i = 0; i < count; ++i)
        sum += image->mBits[i];
    volatile uint32_t keep = sum;
    (void)keep;
}

} // namespace Vela::Fuzz
