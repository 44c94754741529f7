/*
 * Holds one process-wide set of hooks behind a mutex, handing out copies so that callers read them
 * without the lock.
 */
#include "platform/d3d/Direct3DHooks.h"

#include <mutex>

namespace Platform
{
namespace
{
std::mutex gMutex;

Direct3DHooks& Hooks()
{
    // Never deleted, so the hooks stay usable while other static objects are destroyed.
    static auto* hooks = new Direct3DHooks();
    return *hooks;
}
} // namespace

void SetDirect3DHooks(const Direct3DHooks& hooks)
{
    std::lock_guard<std::mutex> lock(gMutex);
    Hooks() = hooks;
}

Direct3DHooks GetDirect3DHooks()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return Hooks();
}

void ResetDirect3DHooks()
{
    SetDirect3DHooks(Direct3DHooks());
}

HRESULT HookedDirect3DResult(Direct3DCall call)
{
    // The callback is copied under the lock but run after it is released, so it may itself get or
    // set the hooks without deadlock.
    std::function<HRESULT(Direct3DCall)> result;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        result = Hooks().callResult;
    }
    return result ? result(call) : D3D_OK;
}

} // namespace Platform
