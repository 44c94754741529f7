#include "platform/window/sdl/SdlWindow.h"

#include "platform/window/WindowStyles.h"

#include <cmath>

namespace Platform
{
namespace
{
// The frame the window manager last drew around a framed window; new framed windows allow for
// it, since a window manager places the frame where a new window asks to be.
NativePlacement::Frame gLastFrame;

bool HasNativeFrame(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}
} // namespace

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
    const bool framed = HasNativeFrame(record.style);
    mPlacement = NativePlacement({record.client.left, record.client.top}, framed, gLastFrame);
    mWidth = record.client.right - record.client.left;
    mHeight = record.client.bottom - record.client.top;
    mTitle = record.title;
    mFullScreen = record.fullScreen;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!framed)
        flags |= SDL_WINDOW_BORDERLESS;
    const POINT position = mPlacement.CreatePosition();
    mWindow = SDL_CreateWindow(mTitle.c_str(), position.x, position.y, mWidth, mHeight, flags);
    if (mWindow == nullptr)
        return false;
    mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
    if (mRenderer == nullptr)
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    if (mFullScreen)
        EnterFullScreen();
    return true;
}

void SdlWindow::CoverDisplay()
{
    // Without a window manager nobody honours the full-screen request, and the library would
    // still take the window for display-sized: make it so beforehand.
    const int display = SDL_GetWindowDisplayIndex(mWindow);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0)
        return;
    SDL_SetWindowPosition(mWindow, bounds.x, bounds.y);
    SDL_SetWindowSize(mWindow, bounds.w, bounds.h);
}

void SdlWindow::EnterFullScreen()
{
    CoverDisplay();
    SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::LeaveFullScreen(POINT client)
{
    SDL_SetWindowFullscreen(mWindow, 0);
    SDL_SetWindowSize(mWindow, mWidth, mHeight);
    SDL_SetWindowPosition(mWindow, client.x, client.y);
    mPlacement.PlacedAfresh(client);
}

void SdlWindow::MoveNative(POINT client)
{
    mPlacement.MovedByProgram(client);
    SDL_SetWindowPosition(mWindow, client.x, client.y);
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
    const bool sizeChanged = width != mWidth || height != mHeight;
    mWidth = width;
    mHeight = height;
    const POINT client = {record.client.left, record.client.top};
    if (record.fullScreen != mFullScreen)
    {
        mFullScreen = record.fullScreen;
        if (mFullScreen)
        {
            mPlacement.MovedByProgram(client);
            EnterFullScreen();
        }
        else
        {
            LeaveFullScreen(client);
        }
    }
    else if (mFullScreen)
    {
        mPlacement.MovedByProgram(client);
    }
    else
    {
        if (sizeChanged)
            SDL_SetWindowSize(mWindow, mWidth, mHeight);
        const POINT placed = mPlacement.Client();
        if (client.x != placed.x || client.y != placed.y)
            MoveNative(client);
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

void SdlWindow::Present(int32_t width, int32_t height, const uint32_t* pixels)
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
    // The picture keeps its proportions inside whatever the window really is (the whole display
    // in full screen, or less than asked when the system would not size it); the library maps
    // the mouse back through the same scale.
    SDL_RenderSetLogicalSize(mRenderer, width, height);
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

bool SdlWindow::NoteMoved(int32_t x, int32_t y)
{
    NativePlacement::Frame frame;
    int top = 0;
    int left = 0;
    const bool frameKnown = mPlacement.Framed() &&
                            SDL_GetWindowBordersSize(mWindow, &top, &left, nullptr, nullptr) == 0;
    if (frameKnown && (top != 0 || left != 0))
    {
        frame.left = left;
        frame.top = top;
        gLastFrame = frame;
    }
    switch (mPlacement.Reported({x, y}, frameKnown ? &frame : nullptr, mFullScreen))
    {
        case NativePlacement::Verdict::Report:
            return true;
        case NativePlacement::Verdict::PutBack:
            MoveNative(mPlacement.Client());
            return false;
        default:
            return false;
    }
}

void SdlWindow::MouseToPicture(int32_t* x, int32_t* y) const
{
    if (mRenderer == nullptr || mTexture == nullptr)
        return;
    float pictureX = 0;
    float pictureY = 0;
    SDL_RenderWindowToLogical(mRenderer, *x, *y, &pictureX, &pictureY);
    *x = static_cast<int32_t>(std::floor(pictureX));
    *y = static_cast<int32_t>(std::floor(pictureY));
}

bool SdlWindow::WarpIfFullScreen(POINT screenPoint)
{
    if (!mFullScreen || mRenderer == nullptr || mTexture == nullptr)
        return false;
    const POINT origin = mPlacement.Client();
    int windowX = 0;
    int windowY = 0;
    SDL_RenderLogicalToWindow(mRenderer, static_cast<float>(screenPoint.x - origin.x),
                              static_cast<float>(screenPoint.y - origin.y), &windowX, &windowY);
    SDL_WarpMouseInWindow(mWindow, windowX, windowY);
    return true;
}

} // namespace Platform
