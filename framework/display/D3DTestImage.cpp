/*
 * Holds a 32-bit pixel buffer for checking how a device draws. It can be filled with rectangles or
 * stripes, uploaded to a texture and drawn tile by tile, and its pixels can be compared with an
 * expected colour or with the stripe pattern. Draw reuses one texture for all tiles, so each tile
 * is uploaded and drawn before the next. Comparisons allow for small colour differences through
 * ColorDistanceSq.
 */
#include "framework/display/D3DTestImage.h"

#include "framework/display/D3DTester.h"
#include "platform/d3d/Direct3DInterfaces.h"

#include <algorithm>
#include <cstring>

namespace Vela
{

namespace
{

// Also the texture size assumed by DrawTile, which divides by it to get texture coordinates.
constexpr int32_t kTile = 64;
// A limit on the squared distance: 16 off in all three channels gives 3 x 256 = 768 and still
// passes. In a single channel 27 passes with 729 and 28 fails with 784.
constexpr int32_t kTolerance = 768;

} // namespace

// Sums the squared differences of the three low bytes. Alpha is ignored, and the largest result,
// 195075, fits easily.
int32_t ColorDistanceSq(uint32_t a, uint32_t b)
{
    int32_t sum = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int32_t d =
            static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

D3DTestImage::~D3DTestImage()
{
    delete[] mBits;
}

// The old pixels are lost and the new ones start at zero. A size of zero or less leaves an empty
// image with null mBits. The members are reset before allocating, so they stay consistent if the
// allocation throws.
void D3DTestImage::Resize(int32_t width, int32_t height)
{
    delete[] mBits;
    mBits = nullptr;
    mWidth = 0;
    mHeight = 0;
    if (width <= 0 || height <= 0)
        return;
    mBits = new uint32_t[static_cast<size_t>(width) * height]();
    mWidth = width;
    mHeight = height;
}

void D3DTestImage::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color)
{
    // Parts left of or above the image are cut off: x = -4 with width 10 fills columns 0 through
    // 5.
    const int32_t left = std::max(x, 0);
    const int32_t top = std::max(y, 0);
    const int32_t right = std::min(x + width, mWidth);
    const int32_t bottom = std::min(y + height, mHeight);
    for (int32_t row = top; row < bottom; ++row)
        std::fill(mBits + int64_t{row} * mWidth + left, mBits + int64_t{row} * mWidth + right,
                  color);
}

// Even columns are black and odd ones white, so a shift by one pixel turns every column into a
// mismatch.
void D3DTestImage::FillStripes()
{
    for (int32_t row = 0; row < mHeight; ++row)
        for (int32_t column = 0; column < mWidth; ++column)
            mBits[int64_t{row} * mWidth + column] = (column & 1) ? 0xFFFFFFFF : 0xFF000000;
}

// Returns how many pixels are too far from the expected colour, while uniform compares exactly,
// alpha included, with the first pixel. An even but wrong colour therefore gives a count above
// zero with uniform still true. An area reaching past the image is cut to it.
int32_t D3DTestImage::CheckUniform(uint32_t expected, int32_t width, int32_t height,
                                   bool* uniform) const
{
    int32_t wrong = 0;
    *uniform = true;
    if (!mBits)
        return width * height;
    const uint32_t first = mBits[0];
    for (int32_t row = 0; row < std::min(height, mHeight); ++row)
    {
        for (int32_t column = 0; column < std::min(width, mWidth); ++column)
        {
            const uint32_t p = mBits[int64_t{row} * mWidth + column];
            if (ColorDistanceSq(p, expected) > kTolerance)
                ++wrong;
            if (p != first)
                *uniform = false;
        }
    }
    return wrong;
}

// Stripes are judged by the image's own column number, not by the distance from x, to agree with
// FillStripes. The loops start at x and y unclipped, so neither may be negative.
int32_t D3DTestImage::CountStripeMismatches(int32_t width, int32_t height, int32_t x,
                                            int32_t y) const
{
    int32_t wrong = 0;
    for (int32_t row = y; row < std::min(y + height, mHeight); ++row)
    {
        for (int32_t column = x; column < std::min(x + width, mWidth); ++column)
        {
            const uint32_t expected = (column & 1) ? 0xFFFFFF : 0x000000;
            if (ColorDistanceSq(mBits[int64_t{row} * mWidth + column], expected) > kTolerance)
                ++wrong;
        }
    }
    return wrong;
}

namespace
{

// Locks the texture, clears it when the tile does not fill it, writes the
// tile's pixels through the conversion and unlocks it.
template <class Texel, class Convert>
void Upload(const D3DTestImage& image, IDirectDrawSurface7* texture, int32_t tileX, int32_t tileY,
            int32_t width, int32_t height, Convert convert)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    D3DTester::CheckCall(texture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr),
                         "Lock Texture");
    auto* bits = static_cast<uint8_t*>(desc.lpSurface);
    // A tile at column 64 of a 100 wide image has only 36 columns to copy.
    const int32_t across = std::min(width, image.mWidth - tileX);
    const int32_t down = std::min(height, image.mHeight - tileY);
    // The texture is reused between tiles, so without clearing, the uncovered part would show the
    // previous tile.
    if (across < width || down < height)
        std::memset(bits, 0, static_cast<size_t>(desc.lPitch) * desc.dwHeight);
    for (int32_t row = 0; row < down; ++row)
    {
        // The pitch counts bytes, so the row offset is applied before the cast to texels.
        auto* to = reinterpret_cast<Texel*>(bits + static_cast<int64_t>(row) * desc.lPitch);
        const uint32_t* from = image.mBits + int64_t{tileY + row} * image.mWidth + tileX;
        for (int32_t column = 0; column < across; ++column)
            to[column] = convert(from[column]);
    }
    D3DTester::CheckCall(texture->Unlock(nullptr), "Texture Unlock");
}

} // namespace

void D3DTestImage::UploadTo8888(IDirectDrawSurface7* texture, int32_t tileX, int32_t tileY,
                                int32_t width, int32_t height) const
{
    Upload<uint32_t>(*this, texture, tileX, tileY, width, height, [](uint32_t p) { return p; });
}

void D3DTestImage::UploadTo4444(IDirectDrawSurface7* texture, int32_t tileX, int32_t tileY,
                                int32_t width, int32_t height) const
{
    Upload<uint16_t>(*this, texture, tileX, tileY, width, height,
                     [](uint32_t p)
                     {
                         // Keeps the high nibble of each byte: 0x12345678 becomes 0x1357. If the
                         // lost bits read back as zero, a channel is off by at most 15, and three
                         // such channels total 675, within kTolerance.
                         return static_cast<uint16_t>((p >> 16 & 0xF000) | (p >> 12 & 0x0F00) |
                                                      (p >> 8 & 0x00F0) | (p >> 4 & 0x000F));
                     });
}

void D3DTestImage::DrawTile(IDirect3DDevice7* device, IDirectDrawSurface7* texture, int32_t x,
                            int32_t y, int32_t tileX, int32_t tileY, int32_t width, int32_t height,
                            uint32_t color) const
{
    // The texture must have been created in the format this flag selects, since the upload writes
    // texels of that size.
    if (D3DTester::sTestFormat8888)
        UploadTo8888(texture, tileX, tileY, width, height);
    else
        UploadTo4444(texture, tileX, tileY, width, height);
    const float left = static_cast<float>(x) - 0.5f;
    const float top = static_cast<float>(y) - 0.5f;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // A full 64 wide tile reaches 1.0, and a 32 wide one stops at 0.5.
    const float u = w / kTile;
    const float v = h / kTile;
    D3DTLVERTEX strip[4] = {{left, top, 0, 1, color, 0, 0, 0},
                            {left, top + h, 0, 1, color, 0, 0, v},
                            {left + w, top, 0, 1, color, 0, u, 0},
                            {left + w, top + h, 0, 1, color, 0, u, v}};
    D3DTester::CheckCall(device->SetTexture(0, texture), "SetTexture theTexture");
    D3DTester::CheckCall(
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, strip, 4, D3DDP_WAIT),
        "DrawPrimitive");
    D3DTester::CheckCall(device->SetTexture(0, nullptr), "SetTexture NULL");
}

// Edge tiles are drawn at full size too, with zero pixels past the image: a 100 by 64 image draws
// two tiles, at x and x + 64, covering 128 columns.
void D3DTestImage::Draw(IDirect3DDevice7* device, IDirectDrawSurface7* texture, int32_t x,
                        int32_t y, uint32_t color) const
{
    for (int32_t tileY = 0; tileY < mHeight; tileY += kTile)
        for (int32_t tileX = 0; tileX < mWidth; tileX += kTile)
            DrawTile(device, texture, x + tileX, y + tileY, tileX, tileY, kTile, kTile, color);
}

} // namespace Vela
