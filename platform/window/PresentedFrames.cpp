#include "platform/window/PresentedFrames.h"

namespace Platform
{

PresentedFrames& PresentedFrames::Instance()
{
    static PresentedFrames* instance = new PresentedFrames();
    return *instance;
}

void PresentedFrames::Store(HWND window, int32_t width, int32_t height,
                            std::vector<uint32_t> pixels)
{
    std::lock_guard<std::mutex> lock(mMutex);
    PresentedFrame& frame = mFrames[window];
    frame.width = width;
    frame.height = height;
    frame.pixels = std::move(pixels);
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
