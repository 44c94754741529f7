/*
 * Holds the addresses of live surfaces under one mutex, without owning them.
 */
#include "platform/ddraw/SurfaceRegistry.h"

namespace Platform
{

SurfaceRegistry& SurfaceRegistry::Instance()
{
    // Never deleted, so it still exists for surfaces removed during program exit.
    static SurfaceRegistry* instance = new SurfaceRegistry();
    return *instance;
}

void SurfaceRegistry::Add(DirectDrawSurfaceObject* surface)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSurfaces.insert(surface);
}

void SurfaceRegistry::Remove(DirectDrawSurfaceObject* surface)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSurfaces.erase(surface);
}

// The mutex is held during the visits, so visit must not call Add, Remove or ForEach.
void SurfaceRegistry::ForEach(const std::function<void(DirectDrawSurfaceObject&)>& visit)
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (DirectDrawSurfaceObject* surface : mSurfaces)
        visit(*surface);
}

} // namespace Platform
