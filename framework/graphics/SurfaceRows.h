#pragma once

#include "framework/graphics/Rect.h"

#include <cstddef>
#include <cstdint>

namespace Vela
{

class DDImage;

// The rows of a locked display image as kept pictures read and write them: where they lie and
// how their pixels read. A part of the image is copied to and from a buffer whose rows start
// pitch bytes apart, the part's first pixel first.
struct SurfaceRows
{
    uint8_t* mBits = nullptr;
    int32_t mPitch = 0;
    int32_t mRowBytes = 0;
    int32_t mHeight = 0;
    uint32_t mFormat[4] = {};

    // The rows of a locked image of 16 or 32 bits; false for any other.
    static bool Of(DDImage* image, SurfaceRows& rows);
    // The rows may move between locks; what they hold must read the same.
    bool SameLayout(const SurfaceRows& other) const;
    int32_t Width() const { return mRowBytes / BytesPerPixel(); }
    int32_t BytesPerPixel() const { return static_cast<int32_t>(mFormat[0] / 8); }
    // The part of area inside the image.
    Rect Inside(const Rect& area) const;
    Rect Whole() const { return Rect(0, 0, Width(), mHeight); }

    // part must lie inside the image.
    void Read(const Rect& part, uint8_t* buffer, size_t pitch) const;
    void Write(const Rect& part, const uint8_t* buffer, size_t pitch) const;
    bool Same(const Rect& part, const uint8_t* buffer, size_t pitch) const;
    void Fill(uint8_t value) const;

private:
    uint8_t* At(const Rect& part) const;
};

} // namespace Vela
