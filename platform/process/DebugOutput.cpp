/*
 * Hands debug text first to the test hook, unchanged, and then, if the environment asks for it, to
 * stderr with its line ends made uniform.
 */
#include "platform/process/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Platform
{
namespace
{
std::mutex gHookMutex;
DebugOutputHook gHook;

// Read at every call, so that a test or a shell can turn it on and off.
bool ToStderr()
{
    const char* value = std::getenv("VELA_DEBUG_OUTPUT");
    return value != nullptr && std::strcmp(value, "1") == 0;
}
} // namespace

void SetDebugOutputHook(DebugOutputHook hook)
{
    std::lock_guard<std::mutex> lock(gHookMutex);
    gHook = std::move(hook);
}

// "a\r\nb\rc" becomes "a\nb\nc". Looking one past a CR stays inside the text, since the terminator
// follows at the latest.
std::string DebugOutputLines(const char* text)
{
    std::string lines;
    for (const char* p = text; *p != '\0'; ++p)
    {
        if (*p == '\r')
        {
            lines += '\n';
            if (p[1] == '\n')
                ++p;
            continue;
        }
        lines += *p;
    }
    return lines;
}

} // namespace Platform

void OutputDebugStringA(LPCSTR text)
{
    if (text == nullptr)
        return;
    {
        // The lock is held while the hook runs, so a hook must not call OutputDebugStringA or
        // SetDebugOutputHook itself.
        std::lock_guard<std::mutex> lock(Platform::gHookMutex);
        if (Platform::gHook)
            Platform::gHook(text);
    }
    if (Platform::ToStderr())
        std::fputs(Platform::DebugOutputLines(text).c_str(), stderr);
}
