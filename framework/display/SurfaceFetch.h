#pragma once

#include "framework/display/SurfaceSource.h"

#include <cstdint>

namespace Vela
{

// Reads the source word of pixel i: straight from the per-pixel words, or
// through the colour index for a palettized source.
struct DirectSourceWords
{
    const uint32_t* mWords;

    explicit DirectSourceWords(const SurfaceSource& source) : mWords(source.mWords) {}
    uint32_t operator()(int64_t i) const { return mWords[i]; }
};

struct PaletteSourceWords
{
    const uint32_t* mWords;
    const uint8_t* mIndices;

    explicit PaletteSourceWords(const SurfaceSource& source)
        : mWords(source.mWords), mIndices(source.mIndices)
    {
    }
    uint32_t operator()(int64_t i) const { return mWords[mIndices[i]]; }
};

} // namespace Vela
