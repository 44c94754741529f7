/*
 * Tests the DirectDraw layer from the program's side: surfaces are created, drawn on through
 * locks, blits, flips and device contexts, and the pixels are then compared both on the surface
 * and in the window's output. The fixture sets the desktop up, opens one window and one display
 * object, and offers helpers that create surfaces and read or write raw pixels. Drawing on the
 * primary becomes visible in the window when the message queue is pumped, so tests peek for a
 * message before they look at the presented frame. The desktop settings, the windows and the list
 * of live surfaces are shared state, reset around each test, and a test must release the surfaces
 * it made.
 */
#include "platform/ddraw/DirectDrawHooks.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/ddraw/LiveSurfaces.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/PixelConverter.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/input/InputInject.h"
#include "platform/module/Module.h"
#include "platform/window/LiveWindows.h"
#include "platform/window/MessageApi.h"
#include "platform/window/PictureFit.h"
#include "platform/window/VideoBackend.h"
#include "platform/window/WindowApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

using namespace Platform;

namespace
{
// Passes all messages on to the default handler, so the tests see the platform's own behaviour and
// read mouse messages from the queue instead of from a handler.
LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// One desktop pixel layout a test runs under. The masks must agree with the other two fields,
// because the fixture passes only bits and rgb555 to the desktop and then expects surfaces to
// report these masks.
struct Depth
{
    int32_t bits;
    // Chooses between the two 16-bit layouts: set, green has five bits (mask 0x3E0), otherwise six
    // (0x7E0).
    bool rgb555;
    uint32_t red, green, blue;
};

// Holds the window and the display object of a running test. The ASSERT macros return only from
// the function they stand in, so a fatal failure inside a void helper such as Fill marks the test
// failed but lets its body go on.
class DirectDraw : public ::testing::TestWithParam<Depth>
{
protected:
    // Resets first, then applies the desktop settings, and only then creates the window and the
    // display object, so both come up under the pixel layout of this parameter.
    void SetUp() override
    {
        ResetWindowing();
        ResetDirectDrawHooks();
        DesktopSettings settings;
        settings.width = 800;
        settings.height = 600;
        settings.bitsPerPixel = GetParam().bits;
        settings.rgb555 = GetParam().rgb555;
        SetDesktopSettings(settings);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.lpszClassName = "MainWindow";
        RegisterClassA(&windowClass);
        // A popup has no border or caption, so its client area is the whole window: screen pixels
        // (100, 50) up to but not including (164, 82). Several tests below rely on these numbers.
        mWindow = CreateWindowExA(0, "MainWindow", "Test", WS_POPUP | WS_VISIBLE, 100, 50, 64, 32,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        // The entry point is looked up by name in the library, the way a program that does not
        // link against it would find it.
        auto create = reinterpret_cast<LPDIRECTDRAWCREATEEX>(
            GetProcAddress(LoadLibraryA("ddraw.dll"), "DirectDrawCreateEx"));
        ASSERT_NE(create, nullptr);
        ASSERT_EQ(create(nullptr, reinterpret_cast<void**>(&mDraw7), IID_IDirectDraw7, nullptr),
                  DD_OK);
        // The older interface is queried from the newer one and carries a reference of its own, so
        // both pointers have to be released.
        ASSERT_EQ(mDraw7->QueryInterface(IID_IDirectDraw, reinterpret_cast<void**>(&mDraw)), DD_OK);
    }

    // Also runs when SetUp stopped at a failed assertion, hence the null checks. The live surfaces
    // are checked after the display object is released but before the resets, so a surface a test
    // forgot to release is reported in that test.
    void TearDown() override
    {
        if (mDraw != nullptr)
            mDraw->Release();
        if (mDraw7 != nullptr)
            mDraw7->Release();
        EXPECT_TRUE(LiveSurfaces().empty());
        ResetDirectDrawHooks();
        ResetDesktopSettings();
        ResetWindowing();
    }

    // Creates a plain surface in system memory. No pixel format is asked for, so it takes that of
    // the screen. The caller owns the returned reference; the result is null if creation failed.
    IDirectDrawSurface* Offscreen(int32_t width, int32_t height)
    {
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = static_cast<DWORD>(width);
        desc.dwHeight = static_cast<DWORD>(height);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        IDirectDrawSurface* surface = nullptr;
        EXPECT_EQ(mDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
        return surface;
    }

    // The full-screen primary with one back buffer, and that buffer; null where one failed.
    std::pair<IDirectDrawSurface*, IDirectDrawSurface*> FlipChain()
    {
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = 1;
        IDirectDrawSurface* primary = nullptr;
        EXPECT_EQ(mDraw->CreateSurface(&desc, &primary, nullptr), DD_OK);
        IDirectDrawSurface* back = nullptr;
        DDSCAPS caps = {DDSCAPS_BACKBUFFER};
        if (primary)
        {
            // GetAttachedSurface adds a reference to the buffer it returns, so a caller has to
            // release both members of the pair.
            EXPECT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
        }
        return {primary, back};
    }

    // Creates a primary without back buffers. No size is given, since a primary takes its size and
    // format from the current display mode: 800 x 600 on the test desktop.
    IDirectDrawSurface* Primary()
    {
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        IDirectDrawSurface* surface = nullptr;
        EXPECT_EQ(mDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
        return surface;
    }

    // Writes raw pixel values, row by row, through a lock.
    static void Fill(IDirectDrawSurface* surface, uint32_t (*value)(int32_t x, int32_t y))
    {
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
        // Two or four bytes for the layouts the suite runs; the same code serves both because only
        // this many bytes of the 32-bit value are copied.
        const uint32_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
        for (DWORD y = 0; y < desc.dwHeight; ++y)
        {
            for (DWORD x = 0; x < desc.dwWidth; ++x)
            {
                const uint32_t pixel = value(static_cast<int32_t>(x), static_cast<int32_t>(y));
                // Rows are stepped by the pitch, which may be larger than width times bytes. The
                // copy takes the low bytes of the value on a little-endian machine, so 0xFFFFFFFF
                // is stored as 0xFFFF in a 16-bit surface and means white at either depth.
                std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes,
                            &pixel, bytes);
            }
        }
        surface->Unlock(nullptr);
    }

    // Returns the raw pixel value, not a converted colour, with the unused high bytes zero, so a
    // 16-bit pixel can be compared directly with a constant such as 0xBEEF. It takes a lock of its
    // own, so the surface must not be locked when it is called.
    static uint32_t Read(IDirectDrawSurface* surface, int32_t x, int32_t y)
    {
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
        uint32_t pixel = 0;
        std::memcpy(&pixel,
                    static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch +
                        x * (desc.ddpfPixelFormat.dwRGBBitCount / 8),
                    desc.ddpfPixelFormat.dwRGBBitCount / 8);
        surface->Unlock(nullptr);
        return pixel;
    }

    // Paints rectangles of a surface with a pattern of the seed.
    static void Paint(IDirectDrawSurface* surface, const std::vector<RECT>& rects, uint32_t seed)
    {
        // The rectangles are not clipped here, so callers must keep them inside the surface; right
        // and bottom are exclusive. An empty list changes nothing.
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        const uint32_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
        for (const RECT& rect : rects)
            for (LONG y = rect.top; y < rect.bottom; ++y)
                for (LONG x = rect.left; x < rect.right; ++x)
                {
                    // The product wraps at 32 bits and is then shifted, which scatters
                    // neighbouring positions over the value range. For x = 1, y = 0 and seed 0 it
                    // is 7 * 2654435761, which wraps to 0x538453D7 and shifts to 0x0A708A7A; a
                    // 16-bit surface keeps 0x8A7A. The same position and seed give the same pixel
                    // again, a new seed changes it.
                    const uint32_t pixel =
                        (static_cast<uint32_t>(x * 7 + y * 131) + seed) * 2654435761u >> 3;
                    std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch +
                                    x * bytes,
                                &pixel, bytes);
                }
        surface->Unlock(nullptr);
    }

    // Every pixel of the window against what the primary's picture under its client area
    // gives, scaled as the fit places it and black outside it.
    void ExpectShowsPrimary(IDirectDrawSurface* primary, const RECT& client)
    {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint32_t> shown;
        // Width and height come back as the size of the output, which differs from the client size
        // when the picture is scaled, for example 1024 x 768 for an 800 x 600 picture.
        ASSERT_TRUE(Video().ShownOutput(mWindow, &width, &height, shown));
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(primary->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
        const PixelConverter converter(GetParam().red, GetParam().green, GetParam().blue);
        const uint32_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
        // The expected picture is worked out from the same fit class the mouse test uses, here
        // from the client size and the output size; equal sizes mean no scaling.
        const PictureFit fit = PictureFit::Of(client.right - client.left,
                                              client.bottom - client.top, width, height);
        int32_t wrong = 0;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                const int32_t px = fit.PictureX(x);
                const int32_t py = fit.PictureY(y);
                uint32_t expected = 0;
                // Output pixels that map outside the picture belong to the border around it, for
                // which the expected value stays black.
                if (px >= 0 && px < fit.pictureWidth && py >= 0 && py < fit.pictureHeight)
                {
                    uint32_t pixel = 0;
                    // The fit counts from the corner of the client area, while the primary covers
                    // the whole screen, so the client's corner is added: with a client at (100,
                    // 50), picture pixel (0, 0) is read from (100, 50).
                    std::memcpy(&pixel,
                                static_cast<uint8_t*>(desc.lpSurface) +
                                    (client.top + py) * desc.lPitch + (client.left + px) * bytes,
                                bytes);
                    expected = converter.ToRgb(pixel);
                }
                // The counter goes up for each mismatch, but only the first three are printed, so
                // a wholly wrong picture does not flood the log. The total is reported at the end.
                if (shown[static_cast<size_t>(y) * width + x] != expected && ++wrong <= 3)
                    ADD_FAILURE() << "at " << x << "," << y << " of " << width << "x" << height;
            }
        primary->Unlock(nullptr);
        EXPECT_EQ(wrong, 0);
    }

    HWND mWindow = nullptr;
    // Two interfaces to the same display object, each holding its own reference. Most tests draw
    // through the older one.
    IDirectDraw7* mDraw7 = nullptr;
    IDirectDraw* mDraw = nullptr;
};

// Gives each pixel of a 16 x 16 surface a value of its own from 1 to 256, so a value read back
// tells where it was copied from, and zero stays free for untouched pixels. Index(2, 3) is 3 * 16
// + 2 + 1 = 51.
uint32_t Index(int32_t x, int32_t y)
{
    return static_cast<uint32_t>(y * 16 + x + 1);
}
} // namespace

// Querying back and forth between the versions must lead to the same object, and each version must
// insist on its own structure size.
TEST_P(DirectDraw, OneObjectAnswersBothVersions)
{
    IDirectDraw7* again = nullptr;
    ASSERT_EQ(mDraw->QueryInterface(IID_IDirectDraw7, reinterpret_cast<void**>(&again)), DD_OK);
    EXPECT_EQ(again, mDraw7);
    again->Release();
    // Starts as a non-null value so that the check below shows the failed query itself cleared the
    // pointer.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(mDraw->QueryInterface(IID_IDirectDrawSurface, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    IDirectDrawSurface* surface = Offscreen(4, 4);
    IDirectDrawSurface7* surface7 = nullptr;
    ASSERT_EQ(surface->QueryInterface(IID_IDirectDrawSurface7, reinterpret_cast<void**>(&surface7)),
              DD_OK);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    EXPECT_EQ(surface7->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 4u);
    // The older, smaller structure size is refused by the newer interface, although the memory
    // behind it would be large enough.
    desc.dwSize = sizeof(DDSURFACEDESC);
    EXPECT_EQ(surface7->GetSurfaceDesc(&desc), DDERR_INVALIDPARAMS);
    surface7->Release();
    surface->Release();
}

TEST_P(DirectDraw, SurfacesTakeTheScreenFormatAndAWiderPitch)
{
    DesktopSettings settings = GetDesktopSettings();
    // The extra bytes are set before the surfaces are created, so that their pitch includes them
    // and code that assumes width times bytes would be noticed.
    settings.extraPitchBytes = 12;
    SetDesktopSettings(settings);
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
    IDirectDrawSurface* primary = Primary();
    IDirectDrawSurface* surface = Offscreen(10, 3);
    for (IDirectDrawSurface* each : {primary, surface})
    {
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(each->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        EXPECT_NE(desc.lpSurface, nullptr);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, static_cast<DWORD>(GetParam().bits));
        EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, GetParam().red);
        EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, GetParam().green);
        EXPECT_EQ(desc.ddpfPixelFormat.dwBBitMask, GetParam().blue);
        // The row's bytes plus the 12 extra, rounded up to a multiple of four. For the surface 10
        // pixels wide at 16 bits that is 20 + 12 + 3 = 35, cut down to 32; at 32 bits it is 40 +
        // 12 = 52, already a multiple.
        EXPECT_EQ(desc.lPitch,
                  static_cast<LONG>((desc.dwWidth * GetParam().bits / 8 + 12 + 3) & ~3u));
        // Locks do not nest: the second is refused and leaves the first in place, so exactly one
        // Unlock succeeds and the next one finds nothing locked.
        EXPECT_EQ(each->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
        EXPECT_EQ(each->Unlock(nullptr), DD_OK);
        EXPECT_EQ(each->Unlock(nullptr), DDERR_NOTLOCKED);
    }
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    EXPECT_EQ(primary->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 800u);
    EXPECT_EQ(desc.dwHeight, 600u);
    // The right edge, 11, lies one past the width of 10. A lock rectangle reaching outside is
    // refused, not cut down to the surface.
    RECT outside = {8, 0, 11, 3};
    EXPECT_EQ(surface->Lock(&outside, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
    // The counterpart of the check on the newer interface: here the older interface refuses the
    // newer structure's size.
    desc.dwSize = sizeof(DDSURFACEDESC2);
    EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(LiveSurfaces().size(), 2u);
    surface->Release();
    primary->Release();
}

TEST_P(DirectDraw, BltCopiesStretchesKeysAndRefusesBadRectangles)
{
    IDirectDrawSurface* source = Offscreen(16, 16);
    IDirectDrawSurface* dest = Offscreen(16, 16);
    Fill(source, Index);
    Fill(dest, [](int32_t, int32_t) { return 0xBEEFu; });

    // Right and bottom are exclusive, so this names the 2 x 2 pixels from (2, 3) to (3, 4). The
    // pixel just beside the copy must keep its 0xBEEF.
    RECT from = {2, 3, 4, 5};
    RECT to = {0, 0, 2, 2};
    ASSERT_EQ(dest->Blt(&to, source, &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Read(dest, 0, 0), Index(2, 3));
    EXPECT_EQ(Read(dest, 1, 1), Index(3, 4));
    EXPECT_EQ(Read(dest, 2, 0), 0xBEEFu);

    RECT wide = {4, 4, 8, 8}; // each source pixel becomes 2 x 2
    ASSERT_EQ(dest->Blt(&wide, source, &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Read(dest, 4, 4), Index(2, 3));
    EXPECT_EQ(Read(dest, 5, 5), Index(2, 3));
    // Pixel (7, 6) is (3, 2) inside the target; halved and rounded down that is (1, 1) inside the
    // source rectangle, which is source pixel (3, 4).
    EXPECT_EQ(Read(dest, 7, 6), Index(3, 4));

    // Low and high end are equal, so just the value 51 of source pixel (2, 3) counts as the key.
    // Asking for a keyed copy before the key is set on the source is an error, not a plain copy.
    DDCOLORKEY key = {Index(2, 3), Index(2, 3)};
    EXPECT_EQ(dest->Blt(&to, source, &from, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DDERR_NOCOLORKEY);
    ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    // The first copy already left the key value at (0, 0), so the destination is refilled;
    // otherwise a skipped pixel could not be told from a copied one.
    Fill(dest, [](int32_t, int32_t) { return 0xBEEFu; });
    ASSERT_EQ(dest->Blt(&to, source, &from, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
    EXPECT_EQ(Read(dest, 0, 0), 0xBEEFu); // the key colour is left out
    EXPECT_EQ(Read(dest, 1, 0), Index(3, 3));

    DDBLTFX effects = {};
    effects.dwSize = sizeof(effects);
    // The fill colour is a raw pixel value in the surface's own format, so it reads back
    // unchanged. A fill needs no source surface or rectangle.
    effects.dwFillColor = 0x1234;
    ASSERT_EQ(dest->Blt(&to, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &effects), DD_OK);
    EXPECT_EQ(Read(dest, 1, 1), 0x1234u);

    struct Refused
    {
        RECT to;
        RECT from;
    };
    // Without a clipper a blit is not cut to the surfaces: a rectangle that is empty, reversed or
    // partly outside makes the whole call fail.
    const Refused refused[] = {
        {{0, 0, 2, 2}, {15, 15, 17, 17}}, // source past the edge
        {{15, 0, 17, 2}, {0, 0, 2, 2}},   // destination past the edge
        {{-1, 0, 1, 2}, {0, 0, 2, 2}},    // destination before the edge
        {{0, 0, 2, 2}, {3, 3, 3, 5}},     // empty source
        {{2, 2, 0, 0}, {0, 0, 2, 2}},     // upside down
    };
    for (const Refused& r : refused)
    {
        // Blt takes pointers to non-const rectangles, so it is given copies of the table's
        // entries.
        RECT target = r.to;
        RECT read = r.from;
        EXPECT_EQ(dest->Blt(&target, source, &read, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    }

    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    // A locked source blocks the copy even with DDBLT_WAIT. Here the lock is held by the calling
    // thread itself, so waiting for it could not end.
    ASSERT_EQ(source->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(dest->Blt(&to, source, &from, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    source->Unlock(nullptr);
    HDC dc = nullptr;
    // A surface whose device context is handed out counts as busy just like a locked one, here on
    // the destination side. The check is made only if the context could be obtained.
    if (GetParam().bits != 24 && dest->GetDC(&dc) == DD_OK)
    {
        EXPECT_EQ(dest->Blt(&to, source, &from, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
        EXPECT_EQ(dest->ReleaseDC(dc), DD_OK);
    }
    source->Release();
    dest->Release();
}

TEST_P(DirectDraw, WindowedPrimaryShowsTheClientAreaThroughTheClipper)
{
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
    IDirectDrawSurface* primary = Primary();
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(mDraw->CreateClipper(0, &clipper, nullptr), DD_OK);
    ASSERT_EQ(clipper->SetHWnd(0, mWindow), DD_OK);
    ASSERT_EQ(primary->SetClipper(clipper), DD_OK);
    // The primary keeps its own reference to the clipper, so ours can go at once and the blit
    // below is still clipped.
    clipper->Release();

    // A frame in pure red, larger than the window: the clipper keeps it to the client area.
    IDirectDrawSurface* frame = Offscreen(128, 64);
    const uint32_t red = GetParam().red;
    // Fill takes a plain function pointer, which a capturing lambda cannot become. A static can be
    // used without capture, so the parameter's red gets to the lambda through it.
    static uint32_t sRed;
    sRed = red;
    Fill(frame, [](int32_t, int32_t) { return sRed; });
    // Starts 10 pixels left of and above the client area and ends beyond its far edges. Without a
    // clipper window the same call would spill over the surrounding screen.
    RECT target = {90, 40, 90 + 128, 40 + 64};
    ASSERT_EQ(primary->Blt(&target, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Read(primary, 100, 50), red);
    // Column 99 is the last one left of the client area and column 164 the first one right of it;
    // both keep the zero the primary started with.
    EXPECT_EQ(Read(primary, 99, 50), 0u);
    EXPECT_EQ(Read(primary, 164, 50), 0u);

    MSG message;
    // Pumping the queue is what brings the drawing to the window. PM_NOREMOVE leaves a message
    // found in the queue, as only the side effect is wanted.
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    PresentedFrame shown;
    ASSERT_TRUE(PresentedFrameOf(mWindow, &shown));
    ASSERT_EQ(shown.width, 64);
    ASSERT_EQ(shown.height, 32);
    EXPECT_EQ(shown.pixels[0], 0xFF0000u); // full red stays full red at every depth
    EXPECT_EQ(shown.pixels[64 * 32 - 1], 0xFF0000u);
    frame->Release();
    primary->Release();
}

// A flipped page stays up for one refresh: a flip before then waits, or is refused without
// DDFLIP_WAIT, so that full-screen drawing runs at the refresh rate.
TEST_P(DirectDraw, AFlipWaitsUntilThePageBeforeWasShownForARefresh)
{
    DesktopSettings settings = GetDesktopSettings();
    settings.refreshRate = 1; // long enough for the fills in between on a busy machine
    SetDesktopSettings(settings);
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(mDraw->SetDisplayMode(640, 480, GetParam().bits), DD_OK);
    auto [primary, back] = FlipChain();
    ASSERT_NE(back, nullptr);

    Fill(back, [](int32_t, int32_t) { return 0x1111u; });
    // No earlier flip has put up a page, so there is nothing to wait for.
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK) << "the first flip shows at once";
    Fill(back, [](int32_t, int32_t) { return 0x2222u; });
    // With a rate of one per second, the page flipped in above is still within its refresh, and
    // without the wait flag the call reports that instead of blocking.
    EXPECT_EQ(primary->Flip(nullptr, 0), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(Read(primary, 5, 5), 0x1111u) << "a refused flip changes nothing";
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK) << "waiting, it shows";
    EXPECT_EQ(Read(primary, 5, 5), 0x2222u);
    EXPECT_EQ(mDraw->FlipToGDISurface(), DD_OK) << "giving the screen back does not wait";

    // These surfaces belong to the full-screen mode, so they are released before the cooperative
    // level goes back to normal, which ends that mode.
    back->Release();
    primary->Release();
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
}

TEST_P(DirectDraw, FullScreenFlipsAndRestoresTheDesktop)
{
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    IDirectDrawSurface* primary = nullptr;
    // Both a flip chain and a mode change require the exclusive level first. The same description
    // is used again below, where it succeeds, so the refusal comes from the missing level alone.
    EXPECT_EQ(mDraw->CreateSurface(&desc, &primary, nullptr), DDERR_NOCOOPERATIVELEVELSET);
    EXPECT_EQ(mDraw->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    // The mode is 16 bits whatever the desktop has, so under the 32-bit parameter this also
    // changes the depth; the end of the test checks that the desktop's own depth returns.
    ASSERT_EQ(mDraw->SetDisplayMode(640, 480, 16), DD_OK);
    ASSERT_EQ(mDraw->CreateSurface(&desc, &primary, nullptr), DD_OK);
    EXPECT_TRUE(LiveWindows()[0].fullScreen);

    DDSCAPS caps = {DDSCAPS_BACKBUFFER};
    IDirectDrawSurface* back = nullptr;
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    DDSURFACEDESC mode = {};
    mode.dwSize = sizeof(mode);
    ASSERT_EQ(primary->GetSurfaceDesc(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 640u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 16u);
    Fill(back, [](int32_t, int32_t) { return 0x7777u; });
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(Read(primary, 5, 5), 0x7777u);
    // A flip swaps the pixels behind the two interfaces while each keeps its role: the back buffer
    // now holds the page that was in front, still zero as it was created.
    EXPECT_EQ(Read(back, 5, 5), 0u);
    // Only the front surface of a chain can start a flip.
    EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
    EXPECT_EQ(mDraw->FlipToGDISurface(), DD_OK);
    // The page drawn with 0x7777 goes behind again and the original zero page returns to the
    // front.
    EXPECT_EQ(Read(primary, 5, 5), 0u);

    back->Release();
    primary->Release();
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
    // Going back to the normal level is enough to leave full screen and restore the desktop's size
    // and depth; no separate call to restore the mode is made.
    EXPECT_FALSE(LiveWindows()[0].fullScreen);
    ASSERT_EQ(mDraw->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 800u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, static_cast<DWORD>(GetParam().bits));
}

TEST_P(DirectDraw, APresentShowsOnlyWhatChanged)
{
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
    IDirectDrawSurface* primary = Primary();
    IDirectDrawSurface* spot = Offscreen(8, 8);
    Fill(spot, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
    MSG message;
    // Pumps once before any drawing, so that the count taken here already includes the first
    // picture of the window.
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    PresentedFrame before;
    ASSERT_TRUE(PresentedFrameOf(mWindow, &before));

    // The window's client area starts at (100, 50) of the screen.
    RECT target = {110, 60, 118, 68};
    ASSERT_EQ(primary->Blt(&target, spot, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    PresentedFrame after;
    ASSERT_TRUE(PresentedFrameOf(mWindow, &after));
    EXPECT_EQ(after.count, before.count + 1);
    // The area is relative to the client area: the target's (110, 60) less the window's (100, 50)
    // gives (10, 10), and 8 pixels further gives 18.
    EXPECT_EQ(after.area.left, 10);
    EXPECT_EQ(after.area.top, 10);
    EXPECT_EQ(after.area.right, 18);
    EXPECT_EQ(after.area.bottom, 18);
    // Frame pixels are stored row by row, 64 to a row, so this is column 10 of row 10, the first
    // pixel of the spot; the one to its left stays black.
    EXPECT_EQ(after.pixels[10 * 64 + 10], 0xFFFFFFu);
    EXPECT_EQ(after.pixels[10 * 64 + 9], 0u);
    // A change outside the window shows nothing there.
    RECT away = {300, 300, 308, 308};
    ASSERT_EQ(primary->Blt(&away, spot, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    // The variable is used again for the newer state here: the count must equal that of the
    // previous present.
    ASSERT_TRUE(PresentedFrameOf(mWindow, &before));
    EXPECT_EQ(before.count, after.count);
    spot->Release();
    primary->Release();
}

TEST_P(DirectDraw, AFullScreenPictureIsScaledToTheDisplayAndTheMouseMapsBack)
{
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(mDraw->SetDisplayMode(640, 480, 16), DD_OK);
    // As the application does, the window covers the new screen.
    MoveWindow(mWindow, 0, 0, 640, 480, FALSE);
    IDirectDrawSurface* primary = Primary();
    // Full red at one pixel, full blue elsewhere, in the 16-bit layout of the desktop.
    if (GetParam().rgb555)
        Fill(primary, [](int32_t x, int32_t y) { return x == 320 && y == 240 ? 0x7C00u : 0x1Fu; });
    else
        Fill(primary, [](int32_t x, int32_t y) { return x == 320 && y == 240 ? 0xF800u : 0x1Fu; });
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    PresentedFrame shown;
    ASSERT_TRUE(PresentedFrameOf(mWindow, &shown));
    // The presented frame has the size of the picture, before it is scaled to the display, so its
    // pixels are looked up with a row length of 640.
    ASSERT_EQ(shown.width, 640);
    EXPECT_EQ(shown.pixels[240 * 640 + 320], 0xFF0000u);
    EXPECT_EQ(shown.pixels[240 * 640 + 321], 0x0000FFu);

    // The display-less driver's display is 1024 x 768: the window covers it and
    // shows the picture 1.6 times as large, and the mouse is mapped back.
    const PictureFit fit = PictureFit::Of(640, 480, 1024, 768);
    // Goes from the picture to the display: at 1.6 times the size, (320, 240) lands around (512,
    // 384). The message must then carry the picture position again, which tests both directions
    // together.
    const POINT onScreen = fit.ToOutput({320, 240});
    InputEvent move;
    move.window = mWindow;
    move.type = InputEventType::MouseMove;
    move.x = onScreen.x;
    move.y = onScreen.y;
    ASSERT_TRUE(InjectInput(move));
    ASSERT_TRUE(PeekMessageA(&message, mWindow, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(GET_X_LPARAM(message.lParam), 320);
    EXPECT_EQ(GET_Y_LPARAM(message.lParam), 240);
    primary->Release();
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
}

// A frame flipped full screen, or copied onto a window's part of the screen, is written into
// the window only where it changed: the window then holds, pixel for pixel, what showing the
// whole frame gives, scaled to the display or not.
TEST_P(DirectDraw, PresentsOfChangedPartsShowWhatWholeFramesWould)
{
    DesktopSettings settings = GetDesktopSettings();
    settings.refreshRate = 1000; // flips need not wait
    SetDesktopSettings(settings);
    // Each frame changes a few places of the one before; the first is new everywhere.
    const std::vector<std::vector<RECT>> frames = {{{0, 0, 800, 600}},
                                                   {{10, 10, 40, 30}, {700, 500, 800, 600}},
                                                   {{0, 0, 800, 1}, {399, 299, 401, 301}},
                                                   {},
                                                   {{17, 0, 18, 600}, {100, 200, 611, 457}}};
    MSG message;

    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(mDraw->SetDisplayMode(800, 600, GetParam().bits), DD_OK);
    // As the application does, the window covers the new screen, which the display-less
    // driver's 1024 x 768 display shows 1.28 times as large.
    MoveWindow(mWindow, 0, 0, 800, 600, FALSE);
    auto [primary, back] = FlipChain();
    ASSERT_NE(back, nullptr);
    IDirectDrawSurface* drawn = Offscreen(800, 600);
    for (size_t frame = 0; frame < frames.size(); ++frame)
    {
        SCOPED_TRACE(testing::Message() << "full screen, frame " << frame);
        // This surface keeps its content from frame to frame, so each complete copy to the back
        // buffer differs from the page on show only inside the listed rectangles. The frame number
        // as seed makes repainted places really change.
        Paint(drawn, frames[frame], static_cast<uint32_t>(frame));
        ASSERT_EQ(back->Blt(nullptr, drawn, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        ExpectShowsPrimary(primary, {0, 0, 800, 600});
    }
    // Pages written only in part (a copy of a part, a colour fill, a lock) keep elsewhere what
    // was drawn on them two flips before; the page shown written between flips (as a cursor
    // is) differs from the other there.
    IDirectDrawSurface* spot = Offscreen(8, 8);
    Fill(spot, [](int32_t, int32_t) { return 0xFFFFu; });
    // Both pages alike first, so that only what a frame changes differs between them.
    Paint(drawn, {{0, 0, 800, 600}}, 40);
    // Two flips are needed because there are two pages, and each flip brings the other one to the
    // back.
    for (int32_t flip = 0; flip < 2; ++flip)
    {
        ASSERT_EQ(back->Blt(nullptr, drawn, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    }
    // The pages alternate, so even frames draw on one and odd frames on the other. The cursor of
    // frame 0, drawn at (3, 500), is thus still on the page when frame 2 fills only a part of it,
    // and has to show up again after that flip.
    for (int32_t frame = 0; frame < 8; ++frame)
    {
        SCOPED_TRACE(testing::Message() << "full screen, part " << frame);
        Paint(drawn, {{frame * 70, frame * 20, frame * 70 + 30, frame * 20 + 30}},
              50 + static_cast<uint32_t>(frame));
        // Moves along with the frame number and stays inside the 800 x 600 surface: the last one,
        // frame 7, covers (350, 210) to (550, 310).
        RECT part = {frame * 50, frame * 30, frame * 50 + 200, frame * 30 + 100};
        switch (frame % 4)
        {
            case 0:
                ASSERT_EQ(back->Blt(nullptr, drawn, nullptr, DDBLT_WAIT, nullptr), DD_OK);
                break;
            case 1:
                // Copies just this part of the drawn picture. If the small square painted above
                // lies outside it, the square stays off the page until a later copy covers it.
                ASSERT_EQ(back->Blt(&part, drawn, &part, DDBLT_WAIT, nullptr), DD_OK);
                break;
            case 2:
            {
                DDBLTFX fill = {};
                fill.dwSize = sizeof(fill);
                fill.dwFillColor = 0x1234;
                ASSERT_EQ(back->Blt(&part, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill),
                          DD_OK);
                break;
            }
            default:
                // Writes through a lock on the whole surface, which, unlike a blit, carries no
                // rectangle that tells which pixels changed.
                Paint(back, {part}, 70 + static_cast<uint32_t>(frame));
                break;
        }
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        ExpectShowsPrimary(primary, {0, 0, 800, 600});
        RECT cursor = {frame * 90 + 3, 500 - frame * 40, frame * 90 + 11, 508 - frame * 40};
        // Draws straight onto the page on show, without a flip. The window must follow that as
        // well, so it is compared a second time.
        ASSERT_EQ(primary->Blt(&cursor, spot, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        ExpectShowsPrimary(primary, {0, 0, 800, 600});
    }
    spot->Release();
    drawn->Release();
    back->Release();
    primary->Release();
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);

    // Windowed, the frame is copied onto the window's part of the screen through its clipper.
    MoveWindow(mWindow, 100, 50, 320, 240, FALSE);
    primary = Primary();
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(mDraw->CreateClipper(0, &clipper, nullptr), DD_OK);
    ASSERT_EQ(clipper->SetHWnd(0, mWindow), DD_OK);
    ASSERT_EQ(primary->SetClipper(clipper), DD_OK);
    clipper->Release();
    drawn = Offscreen(320, 240);
    for (size_t frame = 0; frame < frames.size(); ++frame)
    {
        SCOPED_TRACE(testing::Message() << "windowed, frame " << frame);
        std::vector<RECT> inside;
        for (const RECT& rect : frames[frame])
        {
            // Cuts the full-screen rectangles to the smaller surface. {100, 200, 611, 457} becomes
            // {100, 200, 320, 240}, while {700, 500, 800, 600} ends left of where it starts and is
            // dropped, which keeps Paint within bounds.
            const RECT part = {rect.left, rect.top, std::min<LONG>(rect.right, 320),
                               std::min<LONG>(rect.bottom, 240)};
            if (part.right > part.left && part.bottom > part.top)
                inside.push_back(part);
        }
        Paint(drawn, inside, static_cast<uint32_t>(frame) + 9);
        // The client area in screen coordinates: 100 + 320 = 420 and 50 + 240 = 290. The frame is
        // copied one to one.
        RECT target = {100, 50, 420, 290};
        ASSERT_EQ(primary->Blt(&target, drawn, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        ExpectShowsPrimary(primary, {100, 50, 420, 290});
    }
    drawn->Release();
    primary->Release();
}

// A window uncovered, restored or shown again lost what it showed: its whole picture is sent to
// the display though nothing in it changed, in a window and scaled to the display in full
// screen. A frame drawn again as it was sends nothing.
TEST_P(DirectDraw, AnUncoveredWindowIsShownWholeThoughItsPictureIsUnchanged)
{
    DesktopSettings settings = GetDesktopSettings();
    settings.refreshRate = 1000; // flips need not wait
    SetDesktopSettings(settings);
    MSG message;
    // Pictures the window was given so far.
    const auto shownCount = [&]
    {
        PresentedFrame frame;
        return PresentedFrameOf(mWindow, &frame) ? frame.count : 0;
    };
    uint64_t countBefore = 0;
    // Pumps, then compares the parts the last present sent with the one rectangle expected. A
    // rectangle whose right edge is zero means that nothing may be sent; countBefore must then
    // have been taken before the drawing under test.
    const auto expectSent = [&](const RECT& expected)
    {
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        std::vector<RECT> parts;
        ASSERT_TRUE(Video().SentParts(mWindow, parts));
        // Nothing sent: no present at all, or one that sent no part.
        if (expected.right == 0)
        {
            // If no present took place, the list may still describe an earlier one, so an
            // unchanged count is accepted without looking at the parts.
            EXPECT_TRUE(shownCount() == countBefore || parts.empty()) << parts.size() << " parts";
            return;
        }
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].left, expected.left);
        EXPECT_EQ(parts[0].top, expected.top);
        EXPECT_EQ(parts[0].right, expected.right);
        EXPECT_EQ(parts[0].bottom, expected.bottom);
    };
    // Injects the window event as the display driver would report it, without touching any
    // surface, so whatever is sent afterwards is due to the event alone.
    const auto uncover = [&](InputEventType type)
    {
        InputEvent event;
        event.window = mWindow;
        event.type = type;
        ASSERT_TRUE(InjectInput(event));
    };
    IDirectDrawSurface* spot = Offscreen(8, 8);
    Fill(spot, [](int32_t, int32_t) { return 0xFFFFFFFFu; });

    // Windowed: the 64 x 32 client area at (100, 50).
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
    IDirectDrawSurface* primary = Primary();
    RECT target = {110, 60, 118, 68};
    ASSERT_EQ(primary->Blt(&target, spot, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    countBefore = shownCount();
    // Blits the same white spot to the same place: the surface is written to, yet no pixel has a
    // new value.
    ASSERT_EQ(primary->Blt(&target, spot, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    expectSent({0, 0, 0, 0});
    uncover(InputEventType::Exposed);
    expectSent({0, 0, 64, 32});
    ExpectShowsPrimary(primary, {100, 50, 164, 82});
    // The pump after minimising lets that change be handled before the restore event arrives, so
    // the two are seen as separate steps.
    ShowWindow(mWindow, SW_MINIMIZE);
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    uncover(InputEventType::Restored);
    expectSent({0, 0, 64, 32});
    primary->Release();

    // Full screen, the 800 x 600 picture scaled to the display-less driver's 1024 x 768.
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    // The depth stays that of the desktop, so the spot created before the mode change still has
    // the format of the screen it is copied to.
    ASSERT_EQ(mDraw->SetDisplayMode(800, 600, GetParam().bits), DD_OK);
    MoveWindow(mWindow, 0, 0, 800, 600, FALSE);
    auto [flipped, back] = FlipChain();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Blt(&target, spot, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(flipped->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    countBefore = shownCount();
    // After the flip the back buffer is the other page, without the spot. Drawing the spot there
    // too makes both pages equal, so the next flip changes pages but not the picture.
    ASSERT_EQ(back->Blt(&target, spot, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(flipped->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    expectSent({0, 0, 0, 0});
    uncover(InputEventType::Exposed);
    // Sent parts are measured in output pixels, so the whole picture is 1024 x 768 here, not 800 x
    // 600; in the window above, the two sizes were the same.
    expectSent({0, 0, 1024, 768});
    ExpectShowsPrimary(flipped, {0, 0, 800, 600});
    back->Release();
    flipped->Release();
    spot->Release();
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
}

// The mouse reaches the program at the pixel of its picture under the mouse: one to one in a
// window, through the scaling over the whole display in full screen; where the program reads
// the cursor, it is that pixel too.
TEST_P(DirectDraw, TheMouseLandsOnThePicturePixelUnderIt)
{
    struct Case
    {
        bool mFullScreen;
        POINT mAt;     // in the native window
        POINT mPixel;  // of the 800 x 600 picture
    };
    // Full screen the display-less driver's 1024 x 768 display shows the picture 1.28 times
    // as large.
    const Case cases[] = {
        {true, {0, 0}, {0, 0}},         {true, {1, 1}, {1, 1}},
        {true, {2, 2}, {1, 1}},         {true, {512, 384}, {400, 300}},
        {true, {1023, 767}, {799, 599}}, {true, {1022, 0}, {798, 0}},
        {true, {639, 480}, {499, 375}}, {false, {0, 0}, {0, 0}},
        {false, {799, 599}, {799, 599}}, {false, {400, 1}, {400, 1}},
    };
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(mDraw->SetDisplayMode(800, 600, GetParam().bits), DD_OK);
    MoveWindow(mWindow, 0, 0, 800, 600, FALSE);
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    bool fullScreen = true;
    for (const Case& c : cases)
    {
        // Leaves full screen once, at the first windowed case; there is no way back to full screen
        // in this loop.
        if (fullScreen && !c.mFullScreen)
        {
            ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
            MoveWindow(mWindow, 100, 50, 800, 600, FALSE);
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
            fullScreen = false;
        }
        SCOPED_TRACE(testing::Message() << (c.mFullScreen ? "full screen" : "windowed") << " at "
                                        << c.mAt.x << "," << c.mAt.y);
        // Empties the queue of earlier mouse moves, such as ones caused by moving the window, so
        // that the next one read is the injected one.
        while (PeekMessageA(&message, mWindow, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
        {
        }
        InputEvent move;
        move.window = mWindow;
        move.type = InputEventType::MouseMove;
        move.x = c.mAt.x;
        move.y = c.mAt.y;
        ASSERT_TRUE(InjectInput(move));
        ASSERT_TRUE(PeekMessageA(&message, mWindow, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
        EXPECT_EQ(GET_X_LPARAM(message.lParam), c.mPixel.x);
        EXPECT_EQ(GET_Y_LPARAM(message.lParam), c.mPixel.y);
        POINT cursor = {0, 0};
        GetCursorPos(&cursor);
        // The cursor position is in screen coordinates. Taking off the client's origin, (0, 0) in
        // full screen and (100, 50) in the window, gives the same picture pixel the message
        // carried.
        ScreenToClient(mWindow, &cursor);
        EXPECT_EQ(cursor.x, c.mPixel.x);
        EXPECT_EQ(cursor.y, c.mPixel.y);
    }
}

TEST_P(DirectDraw, DestroyingTheExclusiveWindowGivesTheScreenBack)
{
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(mDraw->SetDisplayMode(640, 480, 16), DD_OK);
    // The window goes while it still owns the screen. That must both restore the desktop mode and
    // end the exclusive level, so the mode change tried afterwards is refused.
    ASSERT_TRUE(DestroyWindow(mWindow));
    DDSURFACEDESC mode = {};
    mode.dwSize = sizeof(mode);
    ASSERT_EQ(mDraw->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 800u);
    EXPECT_EQ(mDraw->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);

    // Another display object may own the screen now; an unrelated window going leaves it so.
    auto create = reinterpret_cast<LPDIRECTDRAWCREATEEX>(
        GetProcAddress(LoadLibraryA("ddraw.dll"), "DirectDrawCreateEx"));
    IDirectDraw7* other = nullptr;
    ASSERT_EQ(create(nullptr, reinterpret_cast<void**>(&other), IID_IDirectDraw7, nullptr), DD_OK);
    HWND owner = CreateWindowExA(0, "MainWindow", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 64, 32,
                                 nullptr, nullptr, nullptr, nullptr);
    // Has no part in the full-screen mode. Destroying it must not trigger the restoring that
    // destroying the owner does.
    HWND bystander = CreateWindowExA(0, "MainWindow", "Other", WS_POPUP, 0, 0, 64, 32, nullptr,
                                     nullptr, nullptr, nullptr);
    ASSERT_EQ(other->SetCooperativeLevel(owner, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(other->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
    DestroyWindow(bystander);
    // Asks the first object about the mode the second one set: the display mode belongs to the
    // screen, not to one display object.
    ASSERT_EQ(mDraw->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 640u);
    other->Release();
}

// Runs each test of the fixture under three layouts. It also covers the tests defined after it,
// because the framework combines tests and parameters only when it starts up.
INSTANTIATE_TEST_SUITE_P(Depths, DirectDraw,
                         ::testing::Values(Depth{16, false, 0xF800, 0x7E0, 0x1F},
                                           Depth{16, true, 0x7C00, 0x3E0, 0x1F},
                                           Depth{32, false, 0xFF0000, 0xFF00, 0xFF}),
                         [](const ::testing::TestParamInfo<Depth>& info)
                         {
                             // Names may hold only letters, digits and underscores and must differ
                             // from one another. The depth is asked first, as rgb555 has a meaning
                             // only at 16 bits.
                             return info.param.bits == 32 ? std::string("Rgb888")
                                    : info.param.rgb555   ? std::string("Rgb555")
                                                          : std::string("Rgb565");
                         });

TEST_P(DirectDraw, SurfaceContextsDrawTextIntoTheSurface)
{
    IDirectDrawSurface* surface = Offscreen(64, 24);
    // Clears the surface to zero, so that any pixel that is not zero later must come from the
    // text.
    Fill(surface, [](int32_t, int32_t) { return 0u; });
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    HDC second = nullptr;
    // A surface hands out one device context at a time; the first must be released before another
    // can be had.
    EXPECT_EQ(surface->GetDC(&second), DDERR_DCALREADYCREATED);
    HFONT font = CreateFontA(-16, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    HGDIOBJ old = SelectObject(dc, font);
    // The default mode would paint the background box behind the letters, white unless set
    // otherwise, and the count below would then pass without a single glyph.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    EXPECT_TRUE(TextOutA(dc, 2, 2, "Hi", 2));
    // Puts the previous font back first, because a font should not be deleted while it is selected
    // into a context.
    SelectObject(dc, old);
    DeleteObject(font);
    // Comes before the pixels are read, since Read locks the surface and that needs the context to
    // be given back.
    ASSERT_EQ(surface->ReleaseDC(dc), DD_OK);
    int32_t lit = 0;
    for (int32_t y = 0; y < 24; ++y)
    {
        for (int32_t x = 0; x < 64; ++x)
            lit += Read(surface, x, y) != 0 ? 1 : 0;
    }
    // Only a lower bound, because the exact number of lit pixels depends on the font found and on
    // how its edges are smoothed.
    EXPECT_GT(lit, 20);
    surface->Release();
}

TEST_P(DirectDraw, WritesFromAnotherThreadWaitForThePump)
{
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
    IDirectDrawSurface* primary = Primary();
    IDirectDrawSurface* spot = Offscreen(8, 8);
    Fill(spot, [](int32_t, int32_t) { return 0xFFFFFFFFu; });
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    PresentedFrame before;
    ASSERT_TRUE(PresentedFrameOf(mWindow, &before));

    // The thread is joined at once, so the blit is finished before the checks and there is no
    // race; what is tested is only which thread may present.
    std::thread(
        [&]
        {
            RECT target = {100, 50, 108, 58};
            EXPECT_EQ(primary->Blt(&target, spot, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        })
        .join();
    PresentedFrame after;
    ASSERT_TRUE(PresentedFrameOf(mWindow, &after));
    EXPECT_EQ(after.count, before.count); // nothing shown off the video thread
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    ASSERT_TRUE(PresentedFrameOf(mWindow, &after));
    // The pump on the test's own thread shows what the other one drew. The spot covers columns 0
    // to 7 of the client area, so pixel 8 of the first row is still black.
    EXPECT_GT(after.count, before.count);
    EXPECT_EQ(after.pixels[0], 0xFFFFFFu);
    EXPECT_EQ(after.pixels[8], 0u);
    spot->Release();
    primary->Release();
}
