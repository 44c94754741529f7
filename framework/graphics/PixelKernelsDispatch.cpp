/*
 * Picks the first available kernel table in the order AVX2, SSE2, scalar; the static keeps that
 * choice for later calls.
 */
#include "framework/graphics/PixelKernels.h"

namespace Vela
{

const PixelKernelTable& FastPixelKernels()
{
    static const PixelKernelTable* const chosen = []
    {
        if (const PixelKernelTable* avx2 = Avx2PixelKernels())
            return avx2;
        if (const PixelKernelTable* sse2 = Sse2PixelKernels())
            return sse2;
        return &ScalarPixelKernels();
    }();
    return *chosen;
}

} // namespace Vela
