/*
 * Chooses texture sizes for the pieces of an image. GetBestTextureDimensions first fits each side
 * to the renderer's limits, rounding it by power of two or by the waste table, and then doubles
 * the shorter side until the aspect ratio is allowed. The table is built once, on first use.
 */
#include "framework/display/TextureDimensions.h"

#include "framework/display/D3DInterface.h"

#include <array>

namespace Vela
{

namespace
{

constexpr int32_t kWasteLimit = 64;

// For each side below 1024: the power of two its pieces get.
const std::array<int32_t, 1024>& WasteTable()
{
    static const std::array<int32_t, 1024> table = []
    {
        std::array<int32_t, 1024> sizes = {};
        for (int32_t n = 0; n < 1024; ++n)
        {
            const int32_t covering = NextPowerOfTwo(n);
            if (covering - n <= kWasteLimit)
            {
                sizes[n] = covering;
                continue;
            }
            // Halves the piece until the remainder is under 64 or a power of two. For 400, 512
            // wastes 112 and 256 leaves 144, but 128 leaves 16, so 128 is taken. It ends at 64 at
            // the latest.
            int32_t piece = covering / 2;
            while (n % piece >= kWasteLimit && !IsPowerOfTwo(n % piece))
                piece /= 2;
            sizes[n] = piece;
        }
        return sizes;
    }();
    return table;
}

} // namespace

int32_t NextPowerOfTwo(int32_t n)
{
    int32_t power = 1;
    // The cap keeps the shift from overflowing; larger values of n get 2^30.
    while (power < n && power < (1 << 30))
        power <<= 1;
    return power;
}

bool IsPowerOfTwo(int32_t n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

void GetBestTextureDimensions(int32_t& width, int32_t& height, bool isEdge, bool powerOfTwo,
                              uint32_t textureHints)
{
    if (textureHints & TextureHint_Always64)
    {
        width = 64;
        height = 64;
        return;
    }
    const int32_t maxima[2] = {D3DInterface::sMaxTextureWidth, D3DInterface::sMaxTextureHeight};
    const int32_t minima[2] = {D3DInterface::sMinTextureWidth, D3DInterface::sMinTextureHeight};
    int32_t* sides[2] = {&width, &height};
    const bool whole = isEdge || (textureHints & TextureHint_FewestPieces);
    for (int i = 0; i < 2; ++i)
    {
        int32_t& side = *sides[i];
        if (side >= maxima[i])
            side = maxima[i];
        else if (powerOfTwo)
            side = whole || side >= 1024 || side < 0 ? NextPowerOfTwo(side) : WasteTable()[side];
        if (side < minima[i])
            side = minima[i];
    }
    // Held in 64 bits so the products below cannot overflow. At a ratio of 8, 1024 x 16 becomes
    // 1024 x 128.
    const int64_t aspect = D3DInterface::sMaxTextureAspectRatio;
    if (height < width)
    {
        while (width > aspect * height && height < (1 << 30))
            height *= 2;
    }
    else if (width < height)
    {
        while (height > aspect * width && width < (1 << 30))
            width *= 2;
    }
}

} // namespace Vela
