#pragma once

#include <cstdint>

namespace Vela::ImageLib
{

// Files claiming more than this many pixels on a side are refused.
constexpr int64_t kMaxImageSide = 16384;

// A decoded image: width x height packed 0xAARRGGBB words, top row first.
class Image
{
public:
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    uint32_t* mBits = nullptr; // owned

    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    // Zero-filled pixels for a size of 1 to kMaxImageSide on each side; false
    // (and no pixels) for any other size. A reader that writes every pixel
    // (or gives up the image) may skip the filling. The array has one more
    // word than the pixels, so that an image keeping a guard word after its
    // pixels can take it over.
    bool Create(int64_t width, int64_t height, bool zeroFill = true);
    // Hands the pixel array (width x height + 1 words, from new[]) to the
    // caller; the image is empty afterwards.
    uint32_t* ReleaseBits();

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    uint32_t* GetBits() const { return mBits; }
};

} // namespace Vela::ImageLib
