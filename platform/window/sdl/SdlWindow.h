#pragma once

#include "platform/window/NativePlacement.h"
#include "platform/window/WindowRecord.h"

#include <SDL.h>

#include <string>

namespace Platform
{

// The native window, renderer and frame texture behind one window record.
class SdlWindow
{
public:
    explicit SdlWindow(HWND handle);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Brings the native window in line with the record; makes it when first shown.
    void Sync(const WindowRecord& record);
    // Shows a picture of the client area, scaled to whatever size the window really has.
    void Present(int32_t width, int32_t height, const uint32_t* pixels);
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

    HWND mHandle;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    int32_t mTextureWidth = 0;
    int32_t mTextureHeight = 0;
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
