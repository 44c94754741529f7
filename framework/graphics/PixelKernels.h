#pragma once

#include <cstdint>

namespace Vela
{

// The colour argument of a row kernel, split into what the formulas use.
struct KernelColor
{
    int32_t mRed = 255;
    int32_t mGreen = 255;
    int32_t mBlue = 255;
    int32_t mAlpha = 255;
    // (alpha x channel) / 255, the additive weights.
    int32_t mAddRed = 255;
    int32_t mAddGreen = 255;
    int32_t mAddBlue = 255;
    // t[i] = min(i, 255) for i < 512.
    const uint8_t* mSaturation = nullptr;

    static KernelColor FromPacked(uint32_t packed, const uint8_t* saturation);
};

// One combine function per blit variant; the blit picks one per call.
enum BlitKernel
{
    // Normal mode, white: the destination-alpha-aware blend-over rule.
    BlitKernel_BlendOver,
    // Normal mode, coloured: blend-over with the colour's alpha and channels.
    BlitKernel_BlendOverColored,
    // Normal mode, white, partially transparent source onto an opaque destination.
    BlitKernel_BlendOntoOpaque,
    // Normal mode, white, opaque source onto an opaque destination: a copy.
    BlitKernel_Copy,
    // Additive mode: white or coloured, source with or without partial alpha.
    BlitKernel_AddWhite,
    BlitKernel_AddWhiteAlpha,
    BlitKernel_AddColored,
    BlitKernel_AddColoredAlpha,
    BlitKernel_Count
};

// Combines count source pixels into count destination pixels.
using BlitRowFn = void (*)(uint32_t* dest, const uint32_t* src, int32_t count,
                           const KernelColor& color);
// Blends a translucent packed colour (alpha 1..254) over count pixels.
using FillRowFn = void (*)(uint32_t* dest, int32_t count, uint32_t color);

struct PixelKernelTable
{
    BlitRowFn mBlit[BlitKernel_Count];
    FillRowFn mFillBlend;
};

// The table of a set of kernels that names each slot's function as a static member.
template <class Kernels> PixelKernelTable MakePixelKernelTable()
{
    PixelKernelTable kernels{};
    kernels.mBlit[BlitKernel_BlendOver] = Kernels::BlendOverRow;
    kernels.mBlit[BlitKernel_BlendOverColored] = Kernels::BlendOverColoredRow;
    kernels.mBlit[BlitKernel_BlendOntoOpaque] = Kernels::BlendOntoOpaqueRow;
    kernels.mBlit[BlitKernel_Copy] = Kernels::CopyRow;
    kernels.mBlit[BlitKernel_AddWhite] = Kernels::AddWhiteRow;
    kernels.mBlit[BlitKernel_AddWhiteAlpha] = Kernels::AddWhiteAlphaRow;
    kernels.mBlit[BlitKernel_AddColored] = Kernels::AddColoredRow;
    kernels.mBlit[BlitKernel_AddColoredAlpha] = Kernels::AddColoredAlphaRow;
    kernels.mFillBlend = Kernels::FillBlendRow;
    return kernels;
}

// The reference kernels, one pixel at a time exactly as the formulas read.
const PixelKernelTable& ScalarPixelKernels();
// The kernels of one instruction set, with results identical to the
// reference; null where the build or the processor lacks the set.
const PixelKernelTable* Sse2PixelKernels();
const PixelKernelTable* Avx2PixelKernels();
// The fastest of the above that the processor runs, else the reference;
// chosen once.
const PixelKernelTable& FastPixelKernels();

} // namespace Vela
