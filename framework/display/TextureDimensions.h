#pragma once

#include <cstdint>

namespace Vela
{

// Texture hint bits of an image (MemoryImage::mTextureHints).
enum TextureHint : uint32_t
{
    TextureHint_FewestPieces = 1,
    TextureHint_Always64 = 2,
    TextureHint_PreferA4R4G4B4 = 4,
    TextureHint_NoR5G6B5 = 8
};

// The smallest power of two >= n; 1 for n <= 1.
int32_t NextPowerOfTwo(int32_t n);
// Exactly one bit set (false for 0 and negative values).
bool IsPowerOfTwo(int32_t n);

// The texture size for a side of width x height pixels (both in and out),
// within the renderer's size limits and aspect ratio. An edge piece (or the
// fewest-pieces hint) takes the next power of two; otherwise a side whose
// power of two would waste more than 64 pixels is covered by a smaller
// power of two that divides it more evenly.
void GetBestTextureDimensions(int32_t& width, int32_t& height, bool isEdge, bool powerOfTwo,
                              uint32_t textureHints);

} // namespace Vela
