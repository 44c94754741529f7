/*
 * Keeps one native SDL window in step with a window record and copies the emulated screen's
 * picture into that window's surface. Sync makes the window on first need and then applies only
 * the differences between the record and the remembered state. Present fits the picture to the
 * surface as it really is, has the changed pixels written and sends those pieces to the display.
 * The surface, fit and origin it remembers decide whether the next present can be partial, and
 * Sync forces a whole one through mNeedsWhole. The read-back methods use the remembered surface,
 * so they fail until a Present has obtained one.
 */
#include "platform/window/sdl/SdlWindow.h"

#include "platform/desktop/EmulatedScreen.h"
#include "platform/desktop/PixelConverter.h"
#include "platform/window/WindowStyles.h"

#include <cstring>

namespace Platform
{
namespace
{
// The frame the window manager last drew around a framed window; new framed windows allow for
// it, since a window manager places the frame where a new window asks to be.
NativePlacement::Frame gLastFrame;

bool HasNativeFrame(DWORD style)
{
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so both must be set; a plain
    // non-zero test would also take a window with only a thin border for a framed one.
    return (style & WS_CAPTION) == WS_CAPTION;
}
} // namespace

SdlWindow::SdlWindow(HWND handle) : mHandle(handle) {}

SdlWindow::~SdlWindow()
{
    // A record that was never shown has no native window. The surface in mSurface belongs to the
    // window and goes with it, so it is not freed separately.
    if (mWindow != nullptr)
        SDL_DestroyWindow(mWindow);
}

// Stores the record's title, size and full-screen state as it makes the window, so the comparisons
// in Sync find these already in line. On failure mWindow stays null and the next Sync tries again.
bool SdlWindow::Create(const WindowRecord& record)
{
    const bool framed = HasNativeFrame(record.style);
    mPlacement = NativePlacement({record.client.left, record.client.top}, framed, gLastFrame);
    mWidth = record.client.right - record.client.left;
    mHeight = record.client.bottom - record.client.top;
    mTitle = record.title;
    mFullScreen = record.fullScreen;
    // Created hidden: mVisible is still false, so the last steps of Sync show the window once its
    // size, place and icon are set.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!framed)
        flags |= SDL_WINDOW_BORDERLESS;
    const POINT position = mPlacement.CreatePosition();
    mWindow = SDL_CreateWindow(mTitle.c_str(), position.x, position.y, mWidth, mHeight, flags);
    if (mWindow == nullptr)
        return false;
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
    // A negative index means the library could not tell the display, and the first one is used. If
    // the bounds cannot be read either, the window keeps its size and place.
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0)
        return;
    SDL_SetWindowPosition(mWindow, bounds.x, bounds.y);
    SDL_SetWindowSize(mWindow, bounds.w, bounds.h);
}

void SdlWindow::EnterFullScreen()
{
    CoverDisplay();
    // The desktop variant keeps the display's current mode instead of switching it, so the picture
    // is scaled to the display and not the display to the picture.
    SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Size and place are set again after the mode is left, because CoverDisplay overwrote both. mWidth
// and mHeight must already hold the record's new size, which Sync sees to.
void SdlWindow::LeaveFullScreen(POINT client)
{
    SDL_SetWindowFullscreen(mWindow, 0);
    SDL_SetWindowSize(mWindow, mWidth, mHeight);
    SDL_SetWindowPosition(mWindow, client.x, client.y);
    mPlacement.PlacedAfresh(client);
}

void SdlWindow::MoveNative(POINT client)
{
    // The placement learns the new position before the library does, so it already knows it when
    // NoteMoved asks about reports of this move.
    mPlacement.MovedByProgram(client);
    SDL_SetWindowPosition(mWindow, client.x, client.y);
}

// Compares the record with the remembered state and touches the native window only where they
// differ. The order matters: old values are compared before they are overwritten, and visibility
// comes after size, place and icon so that the window appears in its final form.
void SdlWindow::Sync(const WindowRecord& record)
{
    const int32_t width = record.client.right - record.client.left;
    const int32_t height = record.client.bottom - record.client.top;
    if (mWindow == nullptr)
    {
        // No native window is made for a hidden or empty client. Once made, it is only hidden and
        // shown again, and lives until this object is destroyed.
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
    // Must be worked out before mWidth and mHeight take the new values below.
    const bool sizeChanged = width != mWidth || height != mHeight;
    // Anything that may give the window new pixels has it drawn whole next time.
    if (sizeChanged || record.fullScreen != mFullScreen || record.visible != mVisible ||
        (mVisible && record.minimized != mMinimized))
        mNeedsWhole = true;
    // Stored even in full screen, where the native size does not follow: CurrentFit and a later
    // LeaveFullScreen read them.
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
        // The native window goes on covering the display; only the remembered client position
        // moves, which WarpIfFullScreen subtracts from screen points.
        mPlacement.MovedByProgram(client);
    }
    else
    {
        if (sizeChanged)
            SDL_SetWindowSize(mWindow, mWidth, mHeight);
        // Compared with the position the placement holds, so a Sync that changes something else,
        // such as the title, does not move the window.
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
    // Applied only while visible. A record that is hidden and minimized leaves mMinimized as it
    // was, so the difference is still there, and is acted on, in the Sync that shows the window.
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
    // Noted before the checks, so an empty icon or a failed surface is not tried again at each
    // Sync; the window keeps the icon it had until the serial changes.
    mIconSerial = record.iconSerial;
    if (!record.iconPixels || record.iconPixels->empty() || record.iconWidth <= 0 ||
        record.iconHeight <= 0)
        return;
    // The surface borrows the record's pixels without copying them, hence the cast. A row is width
    // * 4 bytes, 128 for a 32-pixel icon. The library makes its own copy for the window, so the
    // surface can be freed right after.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(record.iconPixels->data()), record.iconWidth, record.iconHeight, 32,
        record.iconWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return;
    SDL_SetWindowIcon(mWindow, surface);
    SDL_FreeSurface(surface);
}

namespace
{
PixelRows RowsOf(SDL_Surface* surface)
{
    PixelRows rows;
    rows.bits = static_cast<uint8_t*>(surface->pixels);
    rows.pitch = surface->pitch;
    rows.width = surface->w;
    rows.height = surface->h;
    // Gives the storage size of a pixel, not its count of colour bits: a 15-bit format kept in 2
    // bytes becomes 16.
    rows.bitsPerPixel =
        surface->format->BitsPerPixel == 24 ? 24 : surface->format->BytesPerPixel * 8;
    rows.redMask = surface->format->Rmask;
    rows.greenMask = surface->format->Gmask;
    rows.blueMask = surface->format->Bmask;
    rows.alphaMask = surface->format->Amask;
    return rows;
}

// Copies what the fit shows of the screen's picture into the window's pixels.
class WindowPainter : public PictureReader
{
public:
    // Keeps references to the copier, fit and output, so it must not outlive the Present call
    // whose locals they are.
    WindowPainter(PictureCopier& copier, POINT origin, const PictureFit& fit,
                  const PixelRows& output, const RECT& area, bool whole, const ChangedRows* rows)
        : mCopier(copier), mOrigin(origin), mFit(fit), mOutput(output), mArea(area), mWhole(whole),
          mRows(rows)
    {
    }

    void Read(const PixelRows& picture) override
    {
        mCopier.Copy(picture, mOrigin, mFit, mOutput, mArea, mWhole, mRows);
    }

private:
    PictureCopier& mCopier;
    POINT mOrigin;
    const PictureFit& mFit;
    const PixelRows& mOutput;
    RECT mArea;
    bool mWhole;
    const ChangedRows* mRows;
};
} // namespace

// Returns the part of the client now up to date, in client coordinates, or an empty rectangle when
// nothing could be shown. The steps run from surface to fit, then to the choice of whole or
// partial, the copy, and last the update of the display.
RECT SdlWindow::Present(const RECT& client, const RECT& area, bool asked,
                        const ChangedRows* rows)
{
    const RECT nothing = {0, 0, 0, 0};
    // Emptied first, so that SentParts reports nothing for a present that returns early.
    mShownParts.clear();
    const int32_t width = client.right - client.left;
    const int32_t height = client.bottom - client.top;
    if (mWindow == nullptr || width <= 0 || height <= 0)
        return nothing;
    // Asked for on each present because the library replaces the surface when the window changes
    // size; an older pointer may no longer be valid.
    SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
    // One-byte formats are paletted and have no colour masks to convert with.
    if (surface == nullptr || surface->format->BytesPerPixel < 2)
        return nothing;
    // The picture keeps its proportions inside whatever the window really is
    // (the whole display in full screen, or less than asked when the system
    // would not size it).
    const PictureFit fit = PictureFit::Of(width, height, surface->w, surface->h);
    const POINT origin = {client.left, client.top};
    // A partial copy relies on the rest of the surface still holding the same picture at the same
    // scale. A new surface, another fit or a moved client breaks that, so each of them turns the
    // request into a whole present.
    const bool whole = asked || mNeedsWhole || surface != mSurface || !(fit == mFit) ||
                       origin.x != mShownOrigin.x || origin.y != mShownOrigin.y;
    mNeedsWhole = false;
    const RECT output = whole ? RECT{0, 0, surface->w, surface->h} : fit.OutputArea(area);
    mSurface = surface;
    mFit = fit;
    mShownOrigin = origin;
    // The requested area may cover no pixel of the output, for instance when it is empty.
    if (output.right <= output.left || output.bottom <= output.top)
        return nothing;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return nothing;
    const PixelRows pixels = RowsOf(surface);
    // The display lost what the window showed, or the memory is new or resized: all of it
    // is written and shown, changed or not.
    WindowPainter painter(mCopier, origin, fit, pixels, output, whole, whole ? nullptr : rows);
    // The copier reads only the part of the picture under the area it fills.
    const RECT read = whole ? RECT{0, 0, width, height} : area;
    // From client to screen coordinates: with the client at (100, 50), an area starting at (10,
    // 20) is read from (110, 70).
    const RECT region = {origin.x + read.left, origin.y + read.top, origin.x + read.right,
                         origin.y + read.bottom};
    // Only what the copy wrote needs showing again, piece by piece; a whole present shows
    // everything.
    mShownParts.assign(1, SDL_Rect{output.left, output.top, output.right - output.left,
                                   output.bottom - output.top});
    if (EmulatedScreen::Instance().ReadPicture(painter, region))
    {
        // A partial copy narrows the list to what was really written, which may be nothing at all.
        if (!whole)
        {
            mShownParts.clear();
            for (const RECT& part : mCopier.WrittenParts())
                mShownParts.push_back(
                    {part.left, part.top, part.right - part.left, part.bottom - part.top});
        }
    }
    else
    {
        // No screen picture: black, as the screen shows where nothing is.
        mCopier.Forget();
        // Clears only the output's columns: with left at 10 and 4 bytes per pixel, each row is
        // cleared from byte 40 on.
        for (int32_t y = output.top; y < output.bottom; ++y)
            std::memset(
                pixels.Row(y) + static_cast<size_t>(output.left) * surface->format->BytesPerPixel, 0,
                static_cast<size_t>(output.right - output.left) * surface->format->BytesPerPixel);
    }
    // The library needs the surface unlocked before it is sent to the display.
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (!mShownParts.empty())
        SDL_UpdateWindowSurfaceRects(mWindow, mShownParts.data(),
                                     static_cast<int>(mShownParts.size()));
    // The area counts as shown even if no piece was sent, since the window then already held those
    // pixels.
    return whole ? RECT{0, 0, width, height} : area;
}

void SdlWindow::SentParts(std::vector<RECT>& out) const
{
    out.clear();
    // Back from width and height to exclusive edges: x 10 with w 20 gives left 10 and right 30.
    for (const SDL_Rect& part : mShownParts)
        out.push_back({part.x, part.y, part.x + part.w, part.y + part.h});
}

// Walks the picture, not the surface: for each picture pixel it takes the one surface pixel that
// the fit maps it to, so an enlarged picture comes back at its client size.
bool SdlWindow::ShownPicture(int32_t width, int32_t height, std::vector<uint32_t>& out) const
{
    if (mWindow == nullptr || mSurface == nullptr || width <= 0 || height <= 0)
        return false;
    const PictureFit fit = PictureFit::Of(width, height, mSurface->w, mSurface->h);
    const PixelRows rows = RowsOf(mSurface);
    const PixelConverter converter(rows.redMask, rows.greenMask, rows.blueMask);
    const int32_t bytes = mSurface->format->BytesPerPixel;
    out.assign(static_cast<size_t>(width) * height, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const POINT at = fit.ToOutput({x, y});
            // Pixels that fall outside the surface keep the 0 they were filled with.
            if (at.x < 0 || at.y < 0 || at.x >= rows.width || at.y >= rows.height)
                continue;
            // Zeroed first because a pixel may be only 2 or 3 bytes, and the copy then leaves the
            // remaining bytes of p untouched.
            uint32_t p = 0;
            std::memcpy(&p, rows.Row(at.y) + static_cast<size_t>(at.x) * bytes,
                        static_cast<size_t>(bytes));
            out[static_cast<size_t>(y) * width + x] = converter.ToRgb(p);
        }
    return true;
}

// Reads the surface one to one, without the fit, so parts of the window outside the picture are
// included. The size is written only on success.
bool SdlWindow::ShownOutput(int32_t* width, int32_t* height, std::vector<uint32_t>& out) const
{
    if (mWindow == nullptr || mSurface == nullptr)
        return false;
    const PixelRows rows = RowsOf(mSurface);
    const PixelConverter converter(rows.redMask, rows.greenMask, rows.blueMask);
    const int32_t bytes = mSurface->format->BytesPerPixel;
    *width = rows.width;
    *height = rows.height;
    out.assign(static_cast<size_t>(rows.width) * rows.height, 0);
    for (int32_t y = 0; y < rows.height; ++y)
        for (int32_t x = 0; x < rows.width; ++x)
        {
            uint32_t p = 0;
            std::memcpy(&p, rows.Row(y) + static_cast<size_t>(x) * bytes,
                        static_cast<size_t>(bytes));
            out[static_cast<size_t>(y) * rows.width + x] = converter.ToRgb(p);
        }
    return true;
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
    // Border sizes are asked for only when the window has a frame, and the window system may be
    // unable to tell them.
    const bool frameKnown = mPlacement.Framed() &&
                            SDL_GetWindowBordersSize(mWindow, &top, &left, nullptr, nullptr) == 0;
    // Borders of zero are not kept as the last frame, so new windows go on using the last real
    // measurement.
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
            // Moves the window back to where the placement holds the client; the program is not
            // told of the stray position.
            MoveNative(mPlacement.Client());
            return false;
        default:
            return false;
    }
}

// Uses the window's size and not the surface's, because mouse positions are in window coordinates.
// Callers check that the window exists; if the size stays 0, they find the fit empty.
PictureFit SdlWindow::CurrentFit() const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(mWindow, &width, &height);
    return PictureFit::Of(mWidth, mHeight, width, height);
}

// Leaves the point unchanged when there is no window or nothing to scale by.
void SdlWindow::MouseToPicture(int32_t* x, int32_t* y) const
{
    if (mWindow == nullptr)
        return;
    const PictureFit fit = CurrentFit();
    if (fit.IsEmpty())
        return;
    const POINT picture = fit.ToPicture({*x, *y});
    *x = picture.x;
    *y = picture.y;
}

// False means that nothing was warped and the caller has to place the mouse in another way.
bool SdlWindow::WarpIfFullScreen(POINT screenPoint)
{
    if (!mFullScreen || mWindow == nullptr)
        return false;
    const PictureFit fit = CurrentFit();
    if (fit.IsEmpty())
        return false;
    const POINT origin = mPlacement.Client();
    // Screen point to picture point, then through the fit to the window: with the client at (100,
    // 50), screen (110, 70) is picture point (10, 20) before scaling.
    const POINT window = fit.ToOutput({screenPoint.x - origin.x, screenPoint.y - origin.y});
    SDL_WarpMouseInWindow(mWindow, window.x, window.y);
    return true;
}

} // namespace Platform
