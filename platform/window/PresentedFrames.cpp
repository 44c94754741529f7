/*
 * Keeps, under one lock, the size, changed area and running count of what each window last showed.
 * Get hands out a copy whose pixels are empty, as nothing here fills them.
 */
#include "platform/window/PresentedFrames.h"

namespace Platform
{

PresentedFrames& PresentedFrames::Instance()
{
    static PresentedFrames* instance = new PresentedFrames();
    return *instance;
}

void PresentedFrames::NoteShown(HWND window, int32_t width, int32_t height, const RECT& area)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // A window's first note creates its entry with a count of 0, so it ends at 1.
    PresentedFrame& frame = mFrames[window];
    frame.width = width;
    frame.height = height;
    frame.area = area;
    ++frame.count;
}

bool PresentedFrames::Get(HWND window, PresentedFrame* frame) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mFrames.find(window);
    if (found == mFrames.end())
        return false;
    *frame = found->second;
    return true;
}

void PresentedFrames::Forget(HWND window)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFrames.erase(window);
}

} // namespace Platform
