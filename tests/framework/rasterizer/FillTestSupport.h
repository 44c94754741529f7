/*
 * Supplies what the fill tests share: short names for the feature bits, vertices built from pixel
 * positions, and a small block of memory to draw into. A test builds vertices, hands Bits and
 * Pitch of a FillTarget to a fill, and reads single pixels back with Get.
 */
#pragma once

#include "framework/rasterizer/FillRecords.h"
#include "framework/rasterizer/TriangleFills.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Vela::Testing
{

// The letters are combined with |, as in T | A, to name a fill's features.
constexpr uint32_t T = FillFeature_Textured;
constexpr uint32_t A = FillFeature_TextureAlpha;
constexpr uint32_t V = FillFeature_VertexColor;
constexpr uint32_t C = FillFeature_GlobalColor;
constexpr uint32_t F = FillFeature_Bilinear;

// 16.16 from pixels.
constexpr int32_t Fixed(double pixels)
{
    // 1.5 pixels become 0x18000. Fractions below 1/65536 are cut towards zero.
    return static_cast<int32_t>(pixels * 65536);
}

// A vertex at (x, y) with a vertex colour (channels in 16.16) and a texel position.
inline FillVertex Vertex(double x, double y, uint32_t argb = 0, int32_t u = 0, int32_t v = 0)
{
    // Each channel becomes a whole 16.16 value: alpha 0x80 is stored as 0x800000.
    return FillVertex{Fixed(x),
                      Fixed(y),
                      static_cast<int32_t>((argb >> 24) << 16),
                      static_cast<int32_t>(((argb >> 16) & 0xFF) << 16),
                      static_cast<int32_t>(((argb >> 8) & 0xFF) << 16),
                      static_cast<int32_t>((argb & 0xFF) << 16),
                      u,
                      v};
}

// A destination of width x height pixels of 16 or 32 bits, rows pitch bytes apart.
class FillTarget
{
public:
    // A pitch of 0 means tightly packed rows. The storage size uses mPitch, so that member must
    // stay declared before mStorage.
    FillTarget(int32_t width, int32_t height, int32_t bytesPerPixel, uint32_t fill,
               int32_t pitch = 0)
        : mBytes(bytesPerPixel), mPitch(pitch ? pitch : width * bytesPerPixel),
          mStorage(static_cast<size_t>(mPitch) * height + 8, 0)
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                Set(x, y, fill);
    }

    void* Bits() { return mStorage.data(); }
    int32_t Pitch() const { return mPitch; }

    uint32_t Get(int32_t x, int32_t y) const
    {
        // Starting from 0 leaves the upper half clear for 16-bit pixels, whose two bytes land in
        // the low half on a little-endian machine.
        uint32_t value = 0;
        std::memcpy(&value, mStorage.data() + static_cast<size_t>(y) * Row() + x * mBytes,
                    static_cast<size_t>(mBytes));
        return value;
    }
    void Set(int32_t x, int32_t y, uint32_t value)
    {
        std::memcpy(mStorage.data() + static_cast<size_t>(y) * Row() + x * mBytes, &value,
                    static_cast<size_t>(mBytes));
    }

private:
    int32_t mBytes;
    int32_t mPitch;
    std::vector<uint8_t> mStorage;

    // The fills step whole pixels: the pitch rounded down.
    int32_t Row() const { return mPitch / mBytes * mBytes; }
};

} // namespace Vela::Testing
