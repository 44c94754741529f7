// A manual check of the platform layer: opens the main window, draws a pattern through the
// display interface and shows what the mouse and keyboard send. Options:
//   --fullscreen      exclusive full screen at 640x480x16
//   --seconds N       close by itself after N seconds
// F2 gives up or takes back exclusive full screen on the same window.
#include "platform/cursor/CursorApi.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/TextApi.h"
#include "platform/module/Module.h"
#include "platform/window/LiveWindows.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

// State shared by the window procedure, which records input here, and DrawFrame, which turns it
// into a picture. Both run on the main thread, since messages are dispatched from the loop in
// main, so no lock is needed.
struct Demo
{
    HWND window = nullptr;
    IDirectDraw7* directDraw = nullptr;
    IDirectDrawSurface7* primary = nullptr;
    IDirectDrawSurface7* draw = nullptr;
    bool fullScreen = false;
    bool quit = false;
    int32_t mouseX = kWidth / 2;
    int32_t mouseY = kHeight / 2;
    int32_t clicks = 0;
    // Three colour offsets in one number: DrawFrame adds bits 16 and up to red, bits 8 and up to
    // green and the low bits to blue, then keeps 8 bits of each sum.
    uint32_t tint = 0;
    std::string typed;
    std::string lastMessage = "move the mouse, click, type";
};

Demo gDemo;

// The format must hold exactly two int conversions, as both numbers are passed on each call. Text
// past 159 characters is cut. The line also becomes the one DrawFrame paints.
void Log(const char* format, int32_t a, int32_t b)
{
    char line[160];
    std::snprintf(line, sizeof(line), format, a, b);
    gDemo.lastMessage = line;
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Flips the flag first, then asks for the matching mode. The surfaces are kept through the switch;
// DrawFrame restores the primary if it was lost. Does nothing before MakeDisplay has made the
// DirectDraw object.
void ToggleExclusive()
{
    if (gDemo.directDraw == nullptr)
        return;
    gDemo.fullScreen = !gDemo.fullScreen;
    if (gDemo.fullScreen)
    {
        gDemo.directDraw->SetCooperativeLevel(gDemo.window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        gDemo.directDraw->SetDisplayMode(kWidth, kHeight, 16, 0, 0);
    }
    else
    {
        gDemo.directDraw->SetCooperativeLevel(gDemo.window, DDSCL_NORMAL);
    }
}

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
        case WM_MOUSEMOVE:
            gDemo.mouseX = GET_X_LPARAM(lParam);
            gDemo.mouseY = GET_Y_LPARAM(lParam);
            return 0;
        case WM_LBUTTONDOWN:
        // With CS_DBLCLKS the second press of a double click comes as this message in place of
        // WM_LBUTTONDOWN, so it has to be counted here too.
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            ++gDemo.clicks;
            // One click adds 48 to red, 80 to green and 16 to blue.
            gDemo.tint += 0x305010;
            // While captured, the mouse keeps reporting to this window from outside it, so the
            // release is seen and coordinates can be negative.
            SetCapture(window);
            Log(message == WM_LBUTTONDBLCLK ? "double click at %d,%d" : "button down at %d,%d",
                GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            ReleaseCapture();
            return 0;
        case WM_MOUSEWHEEL:
            Log("wheel %d (flags %d)", GET_WHEEL_DELTA_WPARAM(wParam),
                static_cast<int32_t>(LOWORD(wParam)));
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Bit 30 of lParam is the key's previous state: 0 on the first press, 1 on
            // auto-repeat.
            Log(message == WM_KEYDOWN ? "key down %d lParam bit 30: %d"
                                      : "system key down %d lParam bit 30: %d",
                static_cast<int32_t>(wParam), static_cast<int32_t>((lParam >> 30) & 1));
            // 0x1B is Escape. SendMessageA runs the WM_CLOSE case before it returns, so quit is
            // set by then.
            if (wParam == 0x1B)
                SendMessageA(window, WM_CLOSE, 0, 0);
            if (wParam == 0x71)
                ToggleExclusive();
            return message == WM_SYSKEYDOWN ? DefWindowProcA(window, message, wParam, lParam) : 0;
        case WM_CHAR:
            // 8 is backspace. On an empty text it falls to the next test, fails it and changes
            // nothing; other control characters such as Enter (13) are logged but not typed.
            if (wParam == 8 && !gDemo.typed.empty())
                gDemo.typed.pop_back();
            else if (wParam >= 32)
                gDemo.typed += static_cast<char>(wParam);
            Log("char %d (%d)", static_cast<int32_t>(wParam), 0);
            return 0;
        case WM_ACTIVATEAPP:
            Log("activate app %d %d", static_cast<int32_t>(wParam), 0);
            return 0;
        case WM_SETCURSOR:
            SetCursor(LoadCursorA(nullptr, gDemo.mouseX < kWidth / 2 ? IDC_ARROW : IDC_HAND));
            return TRUE;
        case WM_CLOSE:
            // The window is not destroyed here: main still needs it to read the last picture and
            // to shut DirectDraw down, and destroys it last.
            gDemo.quit = true;
            PostQuitMessage(0);
            return 0;
        case WM_DESTROY:
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool Check(HRESULT result, const char* what)
{
    if (SUCCEEDED(result))
        return true;
    std::fprintf(stderr, "%s failed: 0x%08x\n", what, static_cast<uint32_t>(result));
    return false;
}

// Sets DirectDraw up in the order it demands: the object, the cooperative level, then the
// surfaces. Stops with false at the first failure, except that a missing clipper is reported and
// does not fail the setup.
bool MakeDisplay()
{
    HMODULE ddraw = LoadLibraryA("ddraw.dll");
    auto create =
        reinterpret_cast<LPDIRECTDRAWCREATEEX>(GetProcAddress(ddraw, "DirectDrawCreateEx"));
    if (create == nullptr)
        return false;
    if (!Check(
            create(nullptr, reinterpret_cast<void**>(&gDemo.directDraw), IID_IDirectDraw7, nullptr),
            "DirectDrawCreateEx"))
        return false;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (gDemo.fullScreen)
    {
        if (!Check(gDemo.directDraw->SetCooperativeLevel(gDemo.window,
                                                         DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
                   "SetCooperativeLevel") ||
            !Check(gDemo.directDraw->SetDisplayMode(kWidth, kHeight, 16, 0, 0), "SetDisplayMode"))
            return false;
    }
    else if (!Check(gDemo.directDraw->SetCooperativeLevel(gDemo.window, DDSCL_NORMAL),
                    "SetCooperativeLevel"))
    {
        return false;
    }
    if (!Check(gDemo.directDraw->CreateSurface(&desc, &gDemo.primary, nullptr), "primary"))
        return false;
    // Cleared so that nothing of the primary's description carries over. No pixel format is given,
    // so the surface takes the display's, and DrawFrame reads the masks back from Lock.
    desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = kWidth;
    desc.dwHeight = kHeight;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    if (!Check(gDemo.directDraw->CreateSurface(&desc, &gDemo.draw, nullptr), "draw surface"))
        return false;
    IDirectDrawClipper* clipper = nullptr;
    if (Check(gDemo.directDraw->CreateClipper(0, &clipper, nullptr), "clipper"))
    {
        // Tied to the window, the clipper keeps Blt from painting over other windows in front of
        // it.
        clipper->SetHWnd(0, gDemo.window);
        gDemo.primary->SetClipper(clipper);
        // The primary holds its own reference after SetClipper; this gives up the local one.
        clipper->Release();
    }
    return true;
}

// Fits 8-bit colours into the format's masks. With a 16-bit red mask of 0xF800, shift becomes 11
// and bits 5, so 255 turns into 255 >> 3 = 31 and then 31 << 11 = 0xF800. Channel values must be 0
// to 255 and a mask one run of at most 8 bits.
uint32_t Pack(const DDPIXELFORMAT& format, uint32_t red, uint32_t green, uint32_t blue)
{
    auto channel = [](uint32_t value, uint32_t mask)
    {
        int shift = 0;
        // Without the zero test a format that lacks a channel would loop forever here. Such a mask
        // gives 0 bits and a result of 0.
        while (mask != 0 && !((mask >> shift) & 1))
            ++shift;
        int bits = 0;
        while ((mask >> (shift + bits)) & 1)
            ++bits;
        return ((value >> (8 - bits)) << shift) & mask;
    };
    return channel(red, format.dwRBitMask) | channel(green, format.dwGBitMask) |
           channel(blue, format.dwBBitMask);
}

// Paints the pattern under a lock, then the text through a device context, then copies the result
// to the screen. The lock has to end before GetDC, and the context has to be released before the
// Blt.
void DrawFrame(uint32_t frame)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (FAILED(gDemo.draw->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr)))
        return;
    const uint32_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
    for (int32_t y = 0; y < kHeight; ++y)
    {
        // Rows are stepped by the pitch, since a surface may pad them beyond width times pixel
        // size.
        uint8_t* row = static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch;
        for (int32_t x = 0; x < kWidth; ++x)
        {
            // The ramp runs from 0 at x = 0 to 639 * 255 / 640 = 254 at the right edge; the tint
            // shifts it and the mask wraps it.
            uint32_t red = (x * 255 / kWidth + (gDemo.tint >> 16)) & 0xFF;
            uint32_t green = (y * 255 / kHeight + (gDemo.tint >> 8)) & 0xFF;
            uint32_t blue = ((x ^ y) + frame + gDemo.tint) & 0xFF;
            const int32_t dx = x - gDemo.mouseX;
            const int32_t dy = y - gDemo.mouseY;
            // A white disc around the pointer: 400 is the square of a 20 pixel radius.
            if (dx * dx + dy * dy < 400)
                red = green = blue = 255;
            const uint32_t pixel = Pack(desc.ddpfPixelFormat, red, green, blue);
            // Copies the low bytes of the value, 2 for a 16-bit surface and 4 for a 32-bit one,
            // which relies on little-endian order.
            std::memcpy(row + x * bytes, &pixel, bytes);
        }
    }
    gDemo.draw->Unlock(nullptr);

    HDC dc = nullptr;
    const HRESULT gotDC = gDemo.draw->GetDC(&dc);
    // Reported for the first frame alone, or a lasting failure would print a line on each pass.
    if (FAILED(gotDC) && frame == 0)
        std::fprintf(stderr, "GetDC failed: 0x%08x\n", static_cast<uint32_t>(gotDC));
    if (SUCCEEDED(gotDC))
    {
        HFONT font = CreateFontA(-20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, 1);
        SetTextColor(dc, RGB(255, 255, 255));
        const std::string title = "Platform demo - clicks: " + std::to_string(gDemo.clicks);
        TextOutA(dc, 16, 16, title.c_str(), static_cast<int32_t>(title.size()));
        TextOutA(dc, 16, 48, gDemo.lastMessage.c_str(),
                 static_cast<int32_t>(gDemo.lastMessage.size()));
        const std::string typed = "typed: " + gDemo.typed;
        TextOutA(dc, 16, 80, typed.c_str(), static_cast<int32_t>(typed.size()));
        // A font still selected into a context must not be deleted, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(font);
        gDemo.draw->ReleaseDC(dc);
    }

    POINT origin = {0, 0};
    // The primary surface covers the screen, so the target is in screen coordinates. A client area
    // starting at (100, 80) gives a target of (100, 80) to (740, 560).
    ClientToScreen(gDemo.window, &origin);
    RECT source = {0, 0, kWidth, kHeight};
    RECT target = {origin.x, origin.y, origin.x + kWidth, origin.y + kHeight};
    // Restore brings back the memory of a lost surface but not its picture; the Blt that follows
    // draws it anew.
    if (gDemo.primary->IsLost() != DD_OK)
        gDemo.primary->Restore();
    gDemo.primary->Blt(&target, gDemo.draw, &source, DDBLT_WAIT, nullptr);
}
} // namespace

int main(int argc, char** argv)
{
    // Zero means no time limit. A --seconds without a value after it is ignored, as are unknown
    // options.
    double seconds = 0.0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--fullscreen") == 0)
            gDemo.fullScreen = true;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
    }

    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.lpszClassName = "MainWindow";
    RegisterClassA(&windowClass);

    if (gDemo.fullScreen)
    {
        gDemo.window =
            CreateWindowExA(WS_EX_TOPMOST, "MainWindow", "Platform demo", WS_POPUP | WS_VISIBLE, 0,
                            0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    }
    else
    {
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        RECT outer = {0, 0, kWidth, kHeight};
        // Grows the rectangle by the frame and caption so that the client area keeps 640x480. Left
        // and top turn negative, hence the size is taken as a difference.
        AdjustWindowRect(&outer, style, FALSE);
        gDemo.window = CreateWindowExA(0, "MainWindow", "Platform demo", style, 100, 80,
                                       outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                       nullptr, nullptr, nullptr);
    }
    if (gDemo.window == nullptr || !MakeDisplay())
        return 1;
    ShowWindow(gDemo.window, SW_SHOWNORMAL);
    SetFocus(gDemo.window);
    SetTimer(gDemo.window, 100, 10, nullptr);

    const auto start = std::chrono::steady_clock::now();
    uint32_t frame = 0;
    while (!gDemo.quit)
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            // PeekMessageA hands WM_QUIT over like other messages and does not end the loop for
            // it, so it is looked for by hand.
            if (message.message == WM_QUIT)
                gDemo.quit = true;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        DrawFrame(frame++);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Tested after drawing, so even a very short run shows one frame.
        if (seconds > 0.0 && elapsed > seconds)
            gDemo.quit = true;
    }
    Platform::PresentedFrame shown;
    int32_t white = 0;
    // Has to come before the window is destroyed. Without a picture the white count stays 0.
    if (Platform::PresentedFrameOf(gDemo.window, &shown))
    {
        for (uint32_t pixel : shown.pixels)
            white += pixel == 0xFFFFFF ? 1 : 0;
    }
    std::printf("frames %u, clicks %d, typed \"%s\", last picture %dx%d with %d white pixels\n",
                frame, gDemo.clicks, gDemo.typed.c_str(), shown.width, shown.height, white);
    // Surfaces go before the object that made them, exclusive mode is given up while the window
    // still exists, and the window goes last.
    gDemo.draw->Release();
    gDemo.primary->Release();
    gDemo.directDraw->SetCooperativeLevel(gDemo.window, DDSCL_NORMAL);
    gDemo.directDraw->Release();
    DestroyWindow(gDemo.window);
    return 0;
}
