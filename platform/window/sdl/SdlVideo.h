#pragma once

#include "platform/window/VideoBackend.h"
#include "platform/window/sdl/SdlWindow.h"

#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace Platform
{

// The video backend over the display library. Without a display (or when asked to run
// headless) it uses the library's display-less driver, with the same code paths.
class SdlVideo : public VideoBackend
{
public:
    bool Start() override;
    bool IsStarted() const override;
    bool IsVideoThread() const override;
    bool IsHeadless() const override { return mHeadless; }
    void DisplayBounds(RECT* bounds, RECT* usable, int32_t* refreshRate) override;

    void SyncWindow(const WindowRecord& record) override;
    void DestroyWindow(HWND window) override;
    RECT Present(HWND window, const RECT& client, const RECT& area, bool whole,
                 const ChangedRows* rows) override;
    bool ShownPicture(HWND window, int32_t width, int32_t height,
                      std::vector<uint32_t>& out) override;
    bool ShownOutput(HWND window, int32_t* width, int32_t* height,
                     std::vector<uint32_t>& out) override;
    bool SentParts(HWND window, std::vector<RECT>& out) override;
    void Raise(HWND window) override;
    bool HasNativeWindow(HWND window) override;
    void CaptureMouse(bool capture) override;
    void SetScreenSaverEnabled(bool enabled) override;

    void PollEvents(std::vector<InputEvent>& events) override;
    void WaitForEvents(int32_t milliseconds) override;
    bool PushEvent(const InputEvent& event) override;
    bool GlobalMouse(POINT* point) override;
    void WarpMouse(POINT screenPoint) override;

private:
    HWND WindowOfId(uint32_t id);
    uint32_t IdOfWindow(HWND window);

    mutable std::recursive_mutex mMutex;
    bool mStarted = false;
    bool mFailed = false;
    bool mHeadless = true;
    std::thread::id mVideoThread;
    uint16_t mKeyModifiers = 0;
    // When PollEvents last had the library read the display (its milliseconds).
    uint64_t mLastPump = 0;
    std::map<HWND, std::unique_ptr<SdlWindow>> mWindows;
};

} // namespace Platform
