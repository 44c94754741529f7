#pragma once

// The kernels a benchmark ran, for its label: the processor's row table, and
// the table of the surface layout it drew on ("8-8-8 rows, AVX2").

#include "framework/display/SurfaceKernelTable.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDImageRotateSimd.h"
#include "framework/graphics/PixelKernels.h"

#include <string>

namespace BenchDisplay
{

inline std::string KernelRow()
{
    return Vela::FastPixelKernels().mName;
}

// What the last draws onto image ran; rotated draws have kernels of their own.
inline std::string KernelRow(const Vela::DDImage& image, bool rotated = false)
{
    std::string row = image.mSurfaceKernels ? image.mSurfaceKernels->mName : "no surface kernels";
    row += std::string(", ") + KernelRow();
    if (rotated)
        row += Vela::SurfaceRotateSimd::FastKernels() ? ", rotation AVX2" : ", rotation scalar";
    return row;
}

} // namespace BenchDisplay
