/*
 * Keeps one process-wide set of chosen results behind a mutex and hands out copies, so a caller
 * works on a snapshot and can run its callback without the lock. Setting them also switches what
 * "ddraw.dll" exports: without DirectDrawCreateEx when createExMissing is set, restored otherwise.
 */
#include "platform/ddraw/DirectDrawHooks.h"

#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/module/ModuleRegistry.h"

#include <mutex>

namespace Platform
{
namespace
{
std::mutex gMutex;

DirectDrawHooks& Hooks()
{
    // Allocated and never deleted, so it stays usable while other statics are being destroyed.
    static auto* hooks = new DirectDrawHooks();
    return *hooks;
}
} // namespace

void SetDirectDrawHooks(const DirectDrawHooks& hooks)
{
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Hooks() = hooks;
    }
    if (hooks.createExMissing)
        PlatformFakeModule("ddraw.dll",
                           {{"DirectDrawCreate", PlatformExportOf(&DirectDrawCreate)}});
    else
        PlatformRestoreModule("ddraw.dll");
}

DirectDrawHooks GetDirectDrawHooks()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return Hooks();
}

void ResetDirectDrawHooks()
{
    SetDirectDrawHooks(DirectDrawHooks());
}

} // namespace Platform
