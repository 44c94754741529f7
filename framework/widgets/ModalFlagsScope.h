#pragma once

#include "framework/widgets/ModalFlags.h"
#include "framework/widgets/WidgetFlagsMod.h"

namespace Vela
{

// Applies a container's masks to both words of the pass flags for the time the
// pass is inside it, restoring them on the way out (exceptions included). The
// reached-modal mark is left as the pass set it.
class ModalFlagsScope
{
public:
    ModalFlagsScope(ModalFlags& flags, const WidgetFlagsMod& mod)
        : mFlags(flags), mSavedAbove(flags.mAboveFlags), mSavedBelow(flags.mBelowFlags)
    {
        flags.mAboveFlags = mod.Apply(flags.mAboveFlags);
        flags.mBelowFlags = mod.Apply(flags.mBelowFlags);
    }
    ModalFlagsScope(const ModalFlagsScope&) = delete;
    ModalFlagsScope& operator=(const ModalFlagsScope&) = delete;
    ~ModalFlagsScope()
    {
        mFlags.mAboveFlags = mSavedAbove;
        mFlags.mBelowFlags = mSavedBelow;
    }

private:
    ModalFlags& mFlags;
    int32_t mSavedAbove;
    int32_t mSavedBelow;
};

} // namespace Vela
