#pragma once

#include <functional>
#include <mutex>
#include <set>

namespace Platform
{

class DirectDrawSurfaceObject;

// Every live surface, for tests and for losing them all at once.
class SurfaceRegistry
{
public:
    static SurfaceRegistry& Instance();

    void Add(DirectDrawSurfaceObject* surface);
    void Remove(DirectDrawSurfaceObject* surface);
    void ForEach(const std::function<void(DirectDrawSurfaceObject&)>& visit);

private:
    std::mutex mMutex;
    std::set<DirectDrawSurfaceObject*> mSurfaces;
};

} // namespace Platform
