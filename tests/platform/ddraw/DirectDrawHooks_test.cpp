/*
 * Checks that the DirectDraw layer obeys the hooks and desktop settings installed by a test, and
 * that its palettes, texture surfaces and queries keep to the interface's rules. Hooks and
 * settings are set through free functions and reach objects that already exist, so a test can
 * create one object and change its surroundings between calls. The fixture resets this shared
 * state both before and after each test and supplies the window that the cooperative level needs.
 */
#include "platform/ddraw/DirectDrawHooks.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/ddraw/LiveSurfaces.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/module/Module.h"
#include "platform/window/LiveWindows.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace
{
LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

class DirectDrawHooksTest : public ::testing::Test
{
protected:
    // Resetting first keeps a test independent of whatever ran before it. The desktop is set
    // before the window is made, and the class is registered before CreateWindowExA can find it by
    // name.
    void SetUp() override
    {
        ResetWindowing();
        ResetDirectDrawHooks();
        DesktopSettings settings;
        settings.width = 1024;
        settings.height = 768;
        SetDesktopSettings(settings);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.lpszClassName = "MainWindow";
        RegisterClassA(&windowClass);
        mWindow = CreateWindowExA(WS_EX_TOPMOST, "MainWindow", "Test", WS_POPUP | WS_VISIBLE, 0, 0,
                                  640, 480, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        ResetDirectDrawHooks();
        ResetDesktopSettings();
        ResetWindowing();
    }

    // EXPECT_EQ is used because the ASSERT macros return without a value and so do not compile in
    // a function that returns a pointer. The caller owns the reference.
    IDirectDraw* Create()
    {
        IDirectDraw* draw = nullptr;
        EXPECT_EQ(DirectDrawCreate(nullptr, &draw, nullptr), DD_OK);
        return draw;
    }

    HWND mWindow = nullptr;
};
} // namespace

TEST_F(DirectDrawHooksTest, ChosenCallsFail)
{
    DirectDrawHooks hooks;
    hooks.createExMissing = true;
    hooks.exclusiveLevelResult = DDERR_EXCLUSIVEMODEALREADYSET;
    hooks.displayModeResult = DDERR_UNSUPPORTEDMODE;
    hooks.paletteResult = DDERR_OUTOFMEMORY;
    // The hook sees each surface's description, so a failure can depend on what is asked for; here
    // only the primary surface is refused. It takes the newer description type, though this test
    // creates its surface through the older interface.
    hooks.surfaceResult = [](const DDSURFACEDESC2& desc)
    { return (desc.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) ? DDERR_OUTOFVIDEOMEMORY : DD_OK; };
    SetDirectDrawHooks(hooks);

    HMODULE module = LoadLibraryA("ddraw.dll");
    EXPECT_EQ(GetProcAddress(module, "DirectDrawCreateEx"), nullptr);
    EXPECT_NE(GetProcAddress(module, "DirectDrawCreate"), nullptr);

    IDirectDraw* draw = Create();
    EXPECT_EQ(draw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
              DDERR_EXCLUSIVEMODEALREADYSET);
    // The normal level still succeeds, so exclusiveLevelResult touches only exclusive requests. It
    // also gives the object the cooperative level it needs before creating surfaces.
    ASSERT_EQ(draw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(draw->CreateSurface(&desc, &surface, nullptr), DDERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(surface, nullptr);
    PALETTEENTRY entries[256] = {};
    IDirectDrawPalette* palette = nullptr;
    EXPECT_EQ(draw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr),
              DDERR_OUTOFMEMORY);

    // Starting from fresh hooks drops the earlier failures, so the exclusive level can now be
    // taken on the same object. SetDisplayMode needs that level, which leaves the hook as the only
    // reason for its failure.
    hooks = DirectDrawHooks();
    hooks.displayModeResult = DDERR_UNSUPPORTEDMODE;
    SetDirectDrawHooks(hooks);
    ASSERT_EQ(draw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    EXPECT_EQ(draw->SetDisplayMode(640, 480, 16), DDERR_UNSUPPORTEDMODE);
    draw->Release();

    hooks = DirectDrawHooks();
    hooks.createResult = DDERR_NODIRECTDRAWHW;
    SetDirectDrawHooks(hooks);
    // A non-null start value shows that a failed creation clears the pointer.
    IDirectDraw* none = reinterpret_cast<IDirectDraw*>(1);
    EXPECT_EQ(DirectDrawCreate(nullptr, &none, nullptr), DDERR_NODIRECTDRAWHW);
    EXPECT_EQ(none, nullptr);
}

TEST_F(DirectDrawHooksTest, MonitorFrequencyAndModeDepthComeFromTheSettings)
{
    struct Case
    {
        int32_t rate;
        bool fails;
        HRESULT result;
        DWORD reported;
    };
    // A rate of 0 is still a success and is passed on as it is. In the failing case 60 is set but
    // the caller's variable stays 0, so the rate does not leak out with the error.
    const Case cases[] = {
        {75, false, DD_OK, 75}, {0, false, DD_OK, 0}, {60, true, DDERR_UNSUPPORTED, 0}};
    IDirectDraw* draw = Create();
    for (const Case& c : cases)
    {
        // Changing a copy of the current settings keeps the size chosen in SetUp.
        DesktopSettings settings = GetDesktopSettings();
        settings.refreshRate = c.rate;
        settings.refreshRateFails = c.fails;
        SetDesktopSettings(settings);
        DWORD frequency = 0;
        EXPECT_EQ(draw->GetMonitorFrequency(&frequency), c.result) << c.rate;
        EXPECT_EQ(frequency, c.reported) << c.rate;
    }

    // A mode that comes up at another depth than asked.
    DesktopSettings settings = GetDesktopSettings();
    settings.modeBitsOverride = 24;
    SetDesktopSettings(settings);
    ASSERT_EQ(draw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    // The call reports success even though the depth differs, so a caller learns the real depth
    // only by asking the surface.
    ASSERT_EQ(draw->SetDisplayMode(640, 480, 16), DD_OK);
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* primary = nullptr;
    ASSERT_EQ(draw->CreateSurface(&desc, &primary, nullptr), DD_OK);
    // The primary surface was created without a pixel format and takes the display's, so 24 bits
    // are reported where 16 were asked for. The description is reused with its dwSize still set.
    ASSERT_EQ(primary->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 24u);
    // Loss lasts until Restore is called, after which the same surface object is usable again.
    LoseAllSurfaces();
    EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(primary->Restore(), DD_OK);
    EXPECT_EQ(primary->IsLost(), DD_OK);
    primary->Release();
    draw->Release();
}

TEST_F(DirectDrawHooksTest, PalettesAndTextureFormats)
{
    IDirectDraw7* draw = nullptr;
    ASSERT_EQ(
        DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&draw), IID_IDirectDraw7, nullptr),
        DD_OK);
    PALETTEENTRY entries[256];
    // Each field follows from the index, so an entry read back tells where it came from. Entry 201
    // has red 201 and flags 201 / 2 = 100, which also shows that the alpha byte is kept.
    for (int i = 0; i < 256; ++i)
        entries[i] = {static_cast<BYTE>(i), 0, static_cast<BYTE>(255 - i),
                      static_cast<BYTE>(i / 2)};
    IDirectDrawPalette* palette = nullptr;
    // DDPCAPS_ALLOW256 alone is refused, as the palette's index size has to be stated too.
    EXPECT_EQ(draw->CreatePalette(DDPCAPS_ALLOW256, entries, &palette, nullptr),
              DDERR_INVALIDPARAMS);
    ASSERT_EQ(draw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries,
                                  &palette, nullptr),
              DD_OK);
    PALETTEENTRY back[2] = {};
    ASSERT_EQ(palette->GetEntries(0, 200, 2, back), DD_OK);
    EXPECT_EQ(back[1].peRed, 201);
    EXPECT_EQ(back[1].peFlags, 100);
    // Two entries from 255 would reach index 256, one past the end. The whole request is refused
    // rather than cut short.
    EXPECT_EQ(palette->GetEntries(0, 255, 2, back), DDERR_INVALIDPARAMS);

    struct Format
    {
        DWORD flags, bits, red, green, blue, alpha;
        HRESULT result;
    };
    const Format formats[] = {
        {DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, DD_OK},
        {DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0xF00, 0xF0, 0xF, 0xF000, DD_OK},
        {DDPF_RGB | DDPF_PALETTEINDEXED8, 8, 0, 0, 0, 0, DD_OK},
        {DDPF_RGB, 12, 0, 0, 0, 0, DDERR_INVALIDPIXELFORMAT},
    };
    for (const Format& f : formats)
    {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = 64;
        desc.dwHeight = 32;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.ddsCaps.dwCaps2 = DDSCAPS2_D3DTEXTUREMANAGE;
        desc.ddpfPixelFormat = {
            sizeof(DDPIXELFORMAT), f.flags, 0, f.bits, f.red, f.green, f.blue, f.alpha};
        IDirectDrawSurface7* texture = nullptr;
        ASSERT_EQ(draw->CreateSurface(&desc, &texture, nullptr), f.result) << f.bits;
        // The refused format leaves no surface to examine.
        if (texture == nullptr)
            continue;
        DDSURFACEDESC2 got = {};
        got.dwSize = sizeof(got);
        ASSERT_EQ(texture->Lock(nullptr, &got, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
        EXPECT_EQ(got.ddpfPixelFormat.dwRGBAlphaBitMask, f.alpha);
        EXPECT_EQ(got.ddsCaps.dwCaps2, DDSCAPS2_D3DTEXTUREMANAGE);
        // Rows are packed without padding at this width: 64 pixels take 256 bytes at 32 bits, 128
        // at 16 and 64 at 8.
        EXPECT_EQ(got.lPitch, static_cast<LONG>(64 * f.bits / 8));
        texture->Unlock(nullptr);
        // A palette can be attached only to the 8-bit surface, while the others report that they
        // are not palettized.
        EXPECT_EQ(texture->SetPalette(palette), f.bits == 8 ? DD_OK : DDERR_NOTPALETTIZED);
        texture->Release();
    }
    palette->Release();

    DDDEVICEIDENTIFIER2 identifier;
    EXPECT_EQ(draw->GetDeviceIdentifier(&identifier, 0), DD_OK);
    EXPECT_NE(identifier.szDescription[0], '\0');
    DDSCAPS2 caps = {DDSCAPS_VIDEOMEMORY, 0, 0, 0};
    DWORD total = 0;
    // The last argument is null because the free amount is not wanted; the total is still
    // delivered.
    EXPECT_EQ(draw->GetAvailableVidMem(&caps, &total, nullptr), DD_OK);
    EXPECT_GT(total, 0u);
    EXPECT_EQ(draw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr), DD_OK);
    DWORD line = 0;
    EXPECT_EQ(draw->GetScanLine(&line), DDERR_UNSUPPORTED);
    draw->Release();
    // Every surface made in the loop was released, so one still listed here would mean that a
    // reference had been lost.
    EXPECT_TRUE(LiveSurfaces().empty());
}
