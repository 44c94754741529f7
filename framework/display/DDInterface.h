#pragma once

#include "framework/app/CriticalSection.h"
#include "framework/display/NativeDisplay.h"
#include "framework/display/SurfaceChannels.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/WrittenRows.h"
#include "platform/ddraw/DirectDrawTypes.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct IDirectDraw;
struct IDirectDraw7;
struct IDirectDrawSurface;
struct IDirectDrawClipper;

namespace Vela
{

class D3DInterface;
class D3DTester;
class DDImage;
class Image;
class MemoryImage;
class VelaAppBase;

// The display device: the DirectDraw objects, the surfaces a frame is drawn
// into and shown on, the screen image over the draw surface, the software
// cursor, and the display lock that serialises surface work between the main
// thread, the cursor thread and the loading thread. Every mode change and
// every recovery calls Init again on the same object.
class DDInterface : public NativeDisplay
{
public:
    // Results of Init.
    enum
    {
        RESULT_OK = 0,
        RESULT_FAIL = 1,
        RESULT_DD_CREATE_FAIL = 2,
        RESULT_SURFACE_FAIL = 3,
        RESULT_EXCLUSIVE_FAIL = 4,
        RESULT_DISPCHANGE_FAIL = 5,
        RESULT_INVALID_COLORDEPTH = 6,
        RESULT_3D_FAIL = 7
    };

    VelaAppBase* mApp;
    // The 3D renderer, owned; its device lives while the display is up in 3D.
    D3DInterface* mD3DInterface = nullptr;
    // The hardware-acceleration self-test, owned; made by the first 3D decision.
    D3DTester* mD3DTester = nullptr;
    // Drawing goes through the 3D renderer.
    bool mIs3D = false;
    CriticalSection mCritSect;
    // The longest a present waited for the display lock, in microseconds: the loading
    // thread, which takes the lock too, clears it as it starts and reports it at its end.
    std::atomic<int32_t> mLongestPresentWait{0};
    // A frame is being presented: the cursor thread only stores its position.
    std::atomic<bool> mInRedraw{false};
    IDirectDraw* mDD = nullptr;
    IDirectDraw7* mDD7 = nullptr;
    IDirectDrawSurface* mPrimarySurface = nullptr;
    // Full screen: the back buffer of the primary; windowed: an offscreen
    // surface in video memory for the video-memory screen.
    IDirectDrawSurface* mSecondarySurface = nullptr;
    // The offscreen surface of display size that the screen image draws into.
    IDirectDrawSurface* mDrawSurface = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mFullscreenBits = 0;
    int32_t mRefreshRate = 60;
    // Read by the cursor thread while a display change reads the refresh again.
    std::atomic<int32_t> mMillisecondsPerFrame{16};
    // Presents in a row that found no moment for a tear-free split.
    int32_t mScanLineFailCount = 0;
    // Additive saturation per channel: t[i] = min(i, 2^bits - 1).
    std::vector<int32_t> mRedAddTable;
    std::vector<int32_t> mGreenAddTable;
    std::vector<int32_t> mBlueAddTable;
    bool mInitialized = false;
    HWND mHWnd = nullptr;
    bool mIsWindowed = true;
    DDImage* mScreenImage = nullptr;
    // The screen image draws into a video-memory surface.
    bool mVideoOnlyDraw = false;
    int32_t mInitCount = 0;

    // Software cursor: a 64 x 64 box centred on the position, two save areas.
    int32_t mCursorWidth = 64;
    int32_t mCursorHeight = 64;
    // Written by the cursor thread without the lock.
    std::atomic<int32_t> mCursorX{0};
    std::atomic<int32_t> mCursorY{0};
    std::atomic<int32_t> mCursorDrawnX{0};
    std::atomic<int32_t> mCursorDrawnY{0};
    Image* mCursorImage = nullptr;
    // The cursor is on the screen and the old save area holds what it covers.
    std::atomic<bool> mHasOldCursorArea{false};
    IDirectDrawSurface* mOldCursorArea = nullptr;
    IDirectDrawSurface* mNewCursorArea = nullptr;
    DDImage* mOldCursorAreaImage = nullptr;
    DDImage* mNewCursorAreaImage = nullptr;

    // Text of the last DirectDraw failure.
    std::string mErrorString;
    // The parts of the last copy in parts, kept between frames.
    std::vector<Rect> mWrittenRects;
    std::vector<RECT> mWrittenParts;
    // Full screen, where the back buffer and the page shown may not hold the screen image as
    // it stood at the last present (its blocks); they swap places with every flip.
    WrittenRows mBackPageUnlike;
    WrittenRows mShownPageUnlike;
    WrittenRows mPageCopy;

    explicit DDInterface(VelaAppBase* app);
    DDInterface(const DDInterface&) = delete;
    DDInterface& operator=(const DDInterface&) = delete;
    ~DDInterface() override;

    int32_t Init(HWND window, bool isWindowed);
    static std::string ResultString(int32_t result);
    // Whether the display can make a screen of the size, windowed or full screen (its
    // surfaces at the deepest colour it uses).
    static bool CanShowScreen(int32_t width, int32_t height);
    DDImage* GetScreenImage();
    void RebuildScreenImage(bool inVideoMemory);
    // Presents the rectangle, or the whole display when none; false when the
    // frame could not be shown.
    bool Redraw(const Rect* rect = nullptr);
    bool SetCursorImage(Image* image);
    void SetCursorPos(int32_t x, int32_t y);
    void RemoveImageTexture(MemoryImage* image);
    // The one place surfaces are made; only on an initialised display.
    HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface** surface);
    // True for a failure, which becomes the error text "tag: name".
    bool CheckDDError(HRESULT result, const std::string& tag);
    void Cleanup();

    void DrawCursor(IDirectDrawSurface* surface, bool screenCoords);
    void MoveCursor(IDirectDrawSurface* surface, bool screenCoords, int32_t x, int32_t y);
    void RestoreCursorArea(IDirectDrawSurface* surface, bool screenCoords);

    // The channel description and tables the surface kernels draw with.
    SurfaceChannels GetSurfaceChannels() const;

private:
    void TestAndChoose3D(HWND window);
    DWORD DrawSurfaceCaps() const;
    int32_t InitWindowed();
    int32_t InitFullScreen();
    void AttachClipper(IDirectDrawClipper* clipper);
    void ReadRefreshRate();
    int32_t MakeCursorAreas();
    int32_t ReadPixelFormat();
    void RebuildSaturationTables();
    // Windowed present that splits at the middle line to keep the beam from tearing it.
    HRESULT PresentWithoutTearing(RECT destRect, RECT srcRect);
    // The windowed copy of the drawn frame onto the screen: only where the screen image was
    // written since the last one, when that is known, else all of srcRect.
    HRESULT CopyFrameToScreen(RECT destRect, RECT srcRect, bool whole);
    // The full-screen copy onto the back buffer: only where it or the page shown may differ
    // from the frame, when that is known, else all of srcRect.
    HRESULT CopyFrameToBackBuffer(RECT destRect, RECT srcRect, bool whole);
    // The screen image, when what is written on it is followed for this present: not in 3D,
    // not over another surface, not for a present of a part (whole is the caller's flag).
    DDImage* FollowedImage(bool whole) const;
    // The written blocks as the rectangles a part copy takes.
    const std::vector<RECT>& PartsOf(const WrittenRows& written);
    // Nothing is known of what the pages hold.
    void ForgetPages();
    // The cursor's box, drawn on a page, no longer holds the frame.
    void NoteCursorOnPage(WrittenRows& page, int32_t x, int32_t y) const;
    POINT ClientOrigin(bool screenCoords) const;
};

} // namespace Vela
