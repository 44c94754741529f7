#pragma once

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
    void Present(int32_t width, int32_t height, const uint32_t* pixels, bool fullScreen);
    void Raise();
    // The window manager moved the window: do not move it back.
    void NoteMoved(int32_t x, int32_t y);

    uint32_t Id() const { return mWindow != nullptr ? SDL_GetWindowID(mWindow) : 0; }
    bool Exists() const { return mWindow != nullptr; }

private:
    bool Create(const WindowRecord& record);
    void ApplyIcon(const WindowRecord& record);

    HWND mHandle;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    int32_t mTextureWidth = 0;
    int32_t mTextureHeight = 0;
    std::string mTitle;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mVisible = false;
    bool mMinimized = false;
    bool mFullScreen = false;
    uint64_t mIconSerial = 0;
};

} // namespace Platform
