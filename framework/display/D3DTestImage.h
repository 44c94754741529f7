#pragma once

#include "platform/Types.h"

#include <cstdint>

struct IDirect3DDevice7;
struct IDirectDrawSurface7;

namespace Vela
{

// The pixels the hardware-acceleration self-test draws from and reads back
// into: 0xAARRGGBB words, row by row.
class D3DTestImage
{
public:
    uint32_t* mBits = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;

    D3DTestImage() = default;
    D3DTestImage(const D3DTestImage&) = delete;
    D3DTestImage& operator=(const D3DTestImage&) = delete;
    virtual ~D3DTestImage();

    // Empty unless both sides are positive.
    void Resize(int32_t width, int32_t height);
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);
    // Even columns opaque black, odd columns opaque white.
    void FillStripes();
    // The pixels of the top-left block farther than the tolerance from the
    // expected colour; uniform tells whether all equal the block's first one.
    int32_t CheckUniform(uint32_t expected, int32_t width, int32_t height, bool* uniform) const;
    // The pixels of the block at (x, y) that are not black in even and white
    // in odd columns, within the tolerance.
    int32_t CountStripeMismatches(int32_t width, int32_t height, int32_t x, int32_t y) const;

    // Uploads a tile of up to 64 x 64 pixels into a texture; failures throw.
    void UploadTo8888(IDirectDrawSurface7* texture, int32_t tileX, int32_t tileY, int32_t width,
                      int32_t height) const;
    void UploadTo4444(IDirectDrawSurface7* texture, int32_t tileX, int32_t tileY, int32_t width,
                      int32_t height) const;
    // Draws one tile as a textured square at (x, y) with the vertex colour.
    void DrawTile(IDirect3DDevice7* device, IDirectDrawSurface7* texture, int32_t x, int32_t y,
                  int32_t tileX, int32_t tileY, int32_t width, int32_t height,
                  uint32_t color) const;
    // Draws the whole image, 64 x 64 tiles row by row, at (x, y).
    void Draw(IDirect3DDevice7* device, IDirectDrawSurface7* texture, int32_t x, int32_t y,
              uint32_t color) const;
};

// dr^2 + dg^2 + db^2 over red, green and blue.
int32_t ColorDistanceSq(uint32_t a, uint32_t b);

} // namespace Vela
