/*
 * Keeps a list of handlers and runs them, in the order they were added, for each destroyed window.
 */
#include "platform/window/WindowDestroyWatch.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Platform
{
namespace
{
std::mutex gMutex;

std::vector<WindowDestroyedHandler>& Handlers()
{
    static auto* handlers = new std::vector<WindowDestroyedHandler>();
    return *handlers;
}
} // namespace

void WatchWindowDestroy(WindowDestroyedHandler handler)
{
    std::lock_guard<std::mutex> lock(gMutex);
    std::vector<WindowDestroyedHandler>& handlers = Handlers();
    if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end())
        handlers.push_back(handler);
}

void NotifyWindowDestroyed(HWND window)
{
    std::vector<WindowDestroyedHandler> handlers;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Copied so that the handlers run without the lock; one that calls WatchWindowDestroy
        // would otherwise deadlock.
        handlers = Handlers();
    }
    for (WindowDestroyedHandler handler : handlers)
        handler(window);
}
} // namespace Platform
