#include "framework/widgets/WidgetManager.h"

// The manager's update passes.

namespace Vela
{

bool WidgetManager::UpdateFrame()
{
    ModalFlags flags;
    InitModalFlags(flags);
    ++mUpdateCount;
    // The root's own Update never runs from its pass.
    mLastUpdateCount = mUpdateCount;
    UpdateAll(flags);
    return mDirty;
}

bool WidgetManager::UpdateFrameF(float fraction)
{
    ModalFlags flags;
    InitModalFlags(flags);
    UpdateFAll(flags, fraction);
    return mDirty;
}

} // namespace Vela
