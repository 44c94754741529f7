#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace Platform
{

// The last picture shown in each window, as 0x00RRGGBB rows of the client area.
struct PresentedFrame
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    uint64_t count = 0; // how many pictures the window has shown
};

class PresentedFrames
{
public:
    static PresentedFrames& Instance();

    void Store(HWND window, int32_t width, int32_t height, std::vector<uint32_t> pixels);
    bool Get(HWND window, PresentedFrame* frame) const;
    void Forget(HWND window);

private:
    mutable std::mutex mMutex;
    std::map<HWND, PresentedFrame> mFrames;
};

} // namespace Platform
