/*
 * Keeps the chosen failures and the call log in one shared state under one mutex.
 */
#include "platform/dsound/DirectSoundHooks.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace Platform
{
namespace
{
struct HookState
{
    std::mutex lock;
    DirectSoundHooks hooks;
    std::vector<std::string> calls;
};

HookState& State()
{
    // Never deleted, so calls logged by destructors during program exit still find a live mutex.
    static auto* state = new HookState();
    return *state;
}
} // namespace

void SetDirectSoundHooks(const DirectSoundHooks& hooks)
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    state.hooks = hooks;
    // New hooks start with an empty log.
    state.calls.clear();
}

DirectSoundHooks GetDirectSoundHooks()
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    // A copy, so the caller runs bufferResult with the lock free; that hook may itself use these
    // functions.
    return state.hooks;
}

void ResetDirectSoundHooks()
{
    SetDirectSoundHooks(DirectSoundHooks());
}

std::vector<std::string> TakeDirectSoundCalls()
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    std::vector<std::string> calls;
    calls.swap(state.calls);
    return calls;
}

void LogDirectSoundCall(const char* format, ...)
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    if (!state.hooks.logCalls)
        return;
    char text[256];
    va_list args;
    va_start(args, format);
    // Cuts a longer line to 255 characters plus the terminator.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    state.calls.push_back(text);
}

} // namespace Platform
