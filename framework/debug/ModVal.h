#pragma once

// Tuned constants that can be changed while the program runs: write a number
// as M(12) or M(0.75f), or as M1() to M9() when one line holds several, and
// the debug key Alt+R reads the source file again; from then on the value on
// that line of the file is used in place of the compiled one. Values are
// matched by line, so edits that move lines take effect after a rebuild.
//
// Read them on the main thread only, where the key runs. Include this header
// last, and only in source files that use tuned values: the macro names are
// short.

#include "framework/debug/ModValRegistry.h"

#include <type_traits>

namespace Vela
{

// The value of the tuned constant at the line, or the compiled one until a
// re-read stored a value there.
template <typename T> T ModVal(ModValHandle& handle, int32_t macro, int32_t line, T compiled)
{
    static_assert(std::is_arithmetic_v<T>, "a tuned constant is a number");
    const ModValEntry* entry = FindModVal(&handle, macro, line);
    if (entry == nullptr)
        return compiled;
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(ModValDoubleOf(*entry));
    else
        return static_cast<T>(ModValIntOf(*entry));
}

} // namespace Vela

// Each use keeps its own handle to the file it is written in.
#define VELA_MODVAL(macro, value)                                                                  \
    ::Vela::ModVal(                                                                                \
        []() -> ::Vela::ModValHandle&                                                              \
        {                                                                                          \
            static ::Vela::ModValHandle handle{__FILE__};                                          \
            return handle;                                                                         \
        }(),                                                                                       \
        (macro), __LINE__, (value))

#define M(value) VELA_MODVAL(0, value)
#define M1(value) VELA_MODVAL(1, value)
#define M2(value) VELA_MODVAL(2, value)
#define M3(value) VELA_MODVAL(3, value)
#define M4(value) VELA_MODVAL(4, value)
#define M5(value) VELA_MODVAL(5, value)
#define M6(value) VELA_MODVAL(6, value)
#define M7(value) VELA_MODVAL(7, value)
#define M8(value) VELA_MODVAL(8, value)
#define M9(value) VELA_MODVAL(9, value)
