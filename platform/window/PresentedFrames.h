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
    uint64_t count = 0;       // how many pictures the window has shown
    RECT area = {0, 0, 0, 0}; // the part of the client the last one changed
};

// What each window was given to show; the pixels are read back from the window
// when asked for, so that presenting keeps no copy of them.
class PresentedFrames
{
public:
    static PresentedFrames& Instance();

    void NoteShown(HWND window, int32_t width, int32_t height, const RECT& area);
    // Without the pixels.
    bool Get(HWND window, PresentedFrame* frame) const;
    void Forget(HWND window);

private:
    mutable std::mutex mMutex;
    std::map<HWND, PresentedFrame> mFrames;
};

} // namespace Platform
