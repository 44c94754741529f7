#include "platform/window/sdl/SdlWindow.h"

namespace Platform
{

SdlWindow::SdlWindow(HWND handle) : mHandle(handle) {}

SdlWindow::~SdlWindow()
{
    if (mTexture != nullptr)
        SDL_DestroyTexture(mTexture);
    if (mRenderer != nullptr)
        SDL_DestroyRenderer(mRenderer);
    if (mWindow != nullptr)
        SDL_DestroyWindow(mWindow);
}

bool SdlWindow::Create(const WindowRecord& record)
{
    mX = record.client.left;
    mY = record.client.top;
    mWidth = record.client.right - record.client.left;
    mHeight = record.client.bottom - record.client.top;
    mTitle = record.title;
    mFullScreen = record.fullScreen;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (mFullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    mWindow = SDL_CreateWindow(mTitle.c_str(), mX, mY, mWidth, mHeight, flags);
    if (mWindow == nullptr)
        return false;
    mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
    if (mRenderer == nullptr)
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    if (mRenderer != nullptr && mFullScreen)
        SDL_RenderSetLogicalSize(mRenderer, mWidth, mHeight);
    return true;
}

void SdlWindow::Sync(const WindowRecord& record)
{
    const int32_t width = record.client.right - record.client.left;
    const int32_t height = record.client.bottom - record.client.top;
    if (mWindow == nullptr)
    {
        if (!record.visible || width <= 0 || height <= 0)
            return;
        if (!Create(record))
            return;
    }
    if (record.title != mTitle)
    {
        mTitle = record.title;
        SDL_SetWindowTitle(mWindow, mTitle.c_str());
    }
    if (record.fullScreen != mFullScreen)
    {
        mFullScreen = record.fullScreen;
        SDL_SetWindowFullscreen(mWindow, mFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (width != mWidth || height != mHeight)
    {
        mWidth = width;
        mHeight = height;
        if (!mFullScreen)
            SDL_SetWindowSize(mWindow, mWidth, mHeight);
    }
    if (mRenderer != nullptr)
        SDL_RenderSetLogicalSize(mRenderer, mFullScreen ? mWidth : 0, mFullScreen ? mHeight : 0);
    if (!mFullScreen && (record.client.left != mX || record.client.top != mY))
    {
        mX = record.client.left;
        mY = record.client.top;
        SDL_SetWindowPosition(mWindow, mX, mY);
    }
    if (record.iconSerial != mIconSerial)
        ApplyIcon(record);
    if (record.visible != mVisible)
    {
        mVisible = record.visible;
        if (mVisible)
            SDL_ShowWindow(mWindow);
        else
            SDL_HideWindow(mWindow);
    }
    if (mVisible && record.minimized != mMinimized)
    {
        mMinimized = record.minimized;
        if (mMinimized)
            SDL_MinimizeWindow(mWindow);
        else
            SDL_RestoreWindow(mWindow);
    }
}

void SdlWindow::ApplyIcon(const WindowRecord& record)
{
    mIconSerial = record.iconSerial;
    if (record.iconPixels.empty() || record.iconWidth <= 0 || record.iconHeight <= 0)
        return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(record.iconPixels.data()), record.iconWidth, record.iconHeight, 32,
        record.iconWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return;
    SDL_SetWindowIcon(mWindow, surface);
    SDL_FreeSurface(surface);
}

void SdlWindow::Present(int32_t width, int32_t height, const uint32_t* pixels, bool fullScreen)
{
    if (mRenderer == nullptr || width <= 0 || height <= 0)
        return;
    if (mTexture == nullptr || mTextureWidth != width || mTextureHeight != height)
    {
        if (mTexture != nullptr)
            SDL_DestroyTexture(mTexture);
        mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     width, height);
        mTextureWidth = width;
        mTextureHeight = height;
        if (mTexture == nullptr)
            return;
    }
    SDL_UpdateTexture(mTexture, nullptr, pixels, width * 4);
    SDL_RenderSetLogicalSize(mRenderer, fullScreen ? width : 0, fullScreen ? height : 0);
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    SDL_RenderClear(mRenderer);
    SDL_RenderCopy(mRenderer, mTexture, nullptr, nullptr);
    SDL_RenderPresent(mRenderer);
}

void SdlWindow::Raise()
{
    if (mWindow != nullptr)
        SDL_RaiseWindow(mWindow);
}

void SdlWindow::NoteMoved(int32_t x, int32_t y)
{
    mX = x;
    mY = y;
}

} // namespace Platform
