/*
 * Keeps one ControlState per control handle in a map behind a single mutex. Read hands out a copy
 * and Change edits the entry in place under the lock.
 */
#include "platform/controls/ControlState.h"

namespace Platform
{

ControlStates& ControlStates::Instance()
{
    static ControlStates* instance = new ControlStates();
    return *instance;
}

void ControlStates::Add(HWND control)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mStates[control] = ControlState();
}

void ControlStates::Remove(HWND control)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mStates.erase(control);
}

bool ControlStates::Read(HWND control, ControlState* state) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mStates.find(control);
    if (found == mStates.end())
        return false;
    *state = found->second;
    return true;
}

bool ControlStates::Change(HWND control, const std::function<void(ControlState&)>& change)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mStates.find(control);
    if (found == mStates.end())
        return false;
    // Runs with the mutex held, and std::mutex is not recursive: a callback that calls any method
    // of this class would deadlock.
    change(found->second);
    return true;
}

} // namespace Platform
