/*
 * Replaces an image's 32-bit pixels by a 256-entry palette and one index byte per pixel, provided
 * it has no more than 256 different colours. The new arrays are complete before the old pixels are
 * freed, so a failed attempt leaves the pixels in place.
 */
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace Vela
{

namespace
{

// Gives each pixel the palette index of its colour, palette entries in order
// of first appearance; false once a 257th colour turns up.
bool BuildPalette(const uint32_t* pixels, int64_t count, uint8_t* indices, uint32_t* colorTable)
{
    std::fill(colorTable, colorTable + 256, 0u);
    if (count <= 0)
        return true;
    // Colours seen so far, ascending, each with its palette index.
    std::vector<std::pair<uint32_t, uint8_t>> seen;
    seen.reserve(256);
    colorTable[0] = pixels[0];
    indices[0] = 0;
    seen.emplace_back(pixels[0], 0);
    for (int64_t i = 1; i < count; ++i)
    {
        const uint32_t color = pixels[i];
        // The search yields either the colour's entry or the place that keeps the list sorted.
        // Colours 9, 4, 9 get indices 0, 1, 0, while the list holds 4 before 9.
        auto place = std::lower_bound(seen.begin(), seen.end(), color,
                                      [](const std::pair<uint32_t, uint8_t>& entry, uint32_t value)
                                      { return entry.first < value; });
        if (place != seen.end() && place->first == color)
        {
            indices[i] = place->second;
            continue;
        }
        // Checked before the index is made, so it stays within 0 to 255 and fits its byte.
        if (seen.size() == 256)
            return false;
        const uint8_t index = static_cast<uint8_t>(seen.size());
        colorTable[index] = color;
        seen.insert(place, {color, index});
        indices[i] = index;
    }
    return true;
}

} // namespace

bool MemoryImage::Palettize()
{
    UpdateAlphaFlags();
    if (mColorTable)
        return true;
    const uint32_t* bits = GetBits();
    if (!bits)
        return false;
    const int64_t count = GetPixelCount();
    mColorIndices = new (std::nothrow) uint8_t[std::max<int64_t>(count, 1)];
    mColorTable = new (std::nothrow) uint32_t[256];
    if (mColorIndices && mColorTable && BuildPalette(bits, count, mColorIndices, mColorTable))
    {
        delete[] mBits;
        mBits = nullptr;
        // This cache held one word per pixel, but for a palettized image it is read by palette
        // index, so it must be rebuilt from the colour table.
        delete[] mNativeAlpha;
        mNativeAlpha = nullptr;
        mPalettize = true;
        return true;
    }
    // Reached when either allocation failed or there were too many colours; deleting a null
    // pointer does nothing.
    delete[] mColorIndices;
    mColorIndices = nullptr;
    delete[] mColorTable;
    mColorTable = nullptr;
    mPalettize = false;
    return false;
}

} // namespace Vela
