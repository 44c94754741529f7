#pragma once

#include <cstdint>

namespace Vela
{

// A pair of widget-flag masks: flags added, then flags removed.
struct WidgetFlagsMod
{
    int32_t mAddFlags = 0;
    int32_t mRemoveFlags = 0;

    int32_t Apply(int32_t flags) const { return (flags | mAddFlags) & ~mRemoveFlags; }
};

} // namespace Vela
