/*
 * Tracks the address of each live kernel object in one locked set, which the constructor and
 * destructor keep up to date. A handle is such an address, and it is cast to an object only once
 * the set has it.
 */
#include "platform/process/KernelObject.h"

#include <mutex>
#include <set>

namespace
{
struct LiveObjects
{
    std::mutex lock;
    std::set<const void*> objects;
};

LiveObjects& Live()
{
    // Never destroyed, so objects deleted by static destructors can still take themselves out.
    static LiveObjects* live = new LiveObjects();
    return *live;
}
} // namespace

KernelObject::KernelObject()
{
    LiveObjects& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.objects.insert(static_cast<const void*>(this));
}

KernelObject::~KernelObject()
{
    LiveObjects& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    live.objects.erase(static_cast<const void*>(this));
}

KernelObject* KernelObject::FromHandle(HANDLE handle)
{
    LiveObjects& live = Live();
    std::lock_guard<std::mutex> guard(live.lock);
    return live.objects.count(handle) != 0 ? static_cast<KernelObject*>(handle) : nullptr;
}

bool KernelObject::Close(HANDLE handle)
{
    KernelObject* object = nullptr;
    {
        LiveObjects& live = Live();
        std::lock_guard<std::mutex> guard(live.lock);
        if (live.objects.erase(handle) == 0)
        {
            return false;
        }
        object = static_cast<KernelObject*>(handle);
    }
    // Deleted outside the lock because the destructor takes the same one. Of two threads closing
    // one handle, only the one whose erase succeeded gets here.
    delete object;
    return true;
}
