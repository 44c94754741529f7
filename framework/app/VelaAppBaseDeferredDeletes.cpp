#include "framework/app/VelaAppBase.h"

#include "framework/debug/Profiler.h"
#include "framework/widgets/Widget.h"

namespace Vela
{

void VelaAppBase::QueueDeferredDelete(Widget* widget)
{
    mDeferredDeletes.emplace_back(mLoopDepth, widget);
}

void VelaAppBase::ProcessDeferredDeletes()
{
    const ProfilerBlock block;
    // A destructor may queue further widgets; the walk reaches them too.
    for (auto it = mDeferredDeletes.begin(); it != mDeferredDeletes.end();)
    {
        if (it->first < mLoopDepth)
        {
            ++it;
            continue;
        }
        // Deleted before the entry is unlinked, so that what the destructor
        // appends still lies ahead of the walk.
        delete it->second;
        it = mDeferredDeletes.erase(it);
    }
}

} // namespace Vela
