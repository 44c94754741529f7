#pragma once

#include "platform/window/NativePlacement.h"
#include "platform/window/PictureCopier.h"
#include "platform/window/PictureFit.h"
#include "platform/window/WindowRecord.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace Platform
{

// The native window behind one window record. It shows the screen's picture
// through the library's window surface (shared memory on X11), which the
// picture is copied into, scaled by us, without a 3D stack.
class SdlWindow
{
public:
    explicit SdlWindow(HWND handle);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Brings the native window in line with the record; makes it when first shown.
    void Sync(const WindowRecord& record);
    // Shows the part area (client coordinates) of the screen's picture under
    // client (screen coordinates), scaled to whatever size the window really
    // has; the whole window when asked (it lost what it showed), or when it
    // changed size or place, or got a new surface. The part of the client shown.
    RECT Present(const RECT& client, const RECT& area, bool asked, const ChangedRows* rows);
    // The client-sized picture the window shows, read back through its scaling.
    bool ShownPicture(int32_t width, int32_t height, std::vector<uint32_t>& out) const;
    // Every pixel of the window's surface.
    bool ShownOutput(int32_t* width, int32_t* height, std::vector<uint32_t>& out) const;
    // The pieces of the window the last present sent to the display.
    void SentParts(std::vector<RECT>& out) const;
    void Raise();
    // The system reports the client area at (x, y): false when the program should not hear of
    // it (the window is being put where the program asked).
    bool NoteMoved(int32_t x, int32_t y);
    // Window coordinates of the mouse to those of the picture, while it is scaled.
    void MouseToPicture(int32_t* x, int32_t* y) const;
    // Puts the mouse on a point of the program's screen inside a full-screen window.
    bool WarpIfFullScreen(POINT screenPoint);

    uint32_t Id() const { return mWindow != nullptr ? SDL_GetWindowID(mWindow) : 0; }
    bool Exists() const { return mWindow != nullptr; }

private:
    bool Create(const WindowRecord& record);
    void ApplyIcon(const WindowRecord& record);
    void EnterFullScreen();
    void LeaveFullScreen(POINT client);
    void CoverDisplay();
    void MoveNative(POINT client);
    // How the client-sized picture sits in the window as it is now.
    PictureFit CurrentFit() const;

    HWND mHandle;
    SDL_Window* mWindow = nullptr;
    // The window surface last drawn into, the fit of the picture in it and
    // where the client was; a change of any means the whole window is drawn.
    SDL_Surface* mSurface = nullptr;
    PictureFit mFit;
    POINT mShownOrigin = {0, 0};
    bool mNeedsWhole = true;
    PictureCopier mCopier;
    // The pieces of the window the last present changed.
    std::vector<SDL_Rect> mShownParts;
    std::string mTitle;
    NativePlacement mPlacement;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mVisible = false;
    bool mMinimized = false;
    bool mFullScreen = false;
    uint64_t mIconSerial = 0;
};

} // namespace Platform
