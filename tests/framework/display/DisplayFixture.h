#pragma once

#include "framework/app/VelaAppBase.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "platform/ddraw/DirectDrawHooks.h"
#include "platform/ddraw/LiveSurfaces.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Vela::Test
{

// The desktops the display is tried on.
struct Desktop
{
    int32_t mBits;
    bool mRgb555;
};

// An application with a display over the emulated desktop and one window.
class DisplayFixture : public ::testing::Test
{
protected:
    static constexpr int32_t kWidth = 160;
    static constexpr int32_t kHeight = 120;

    std::unique_ptr<VelaAppBase> mApp;
    DDInterface* mDisplay = nullptr;
    HWND mWindow = nullptr;
    int32_t mDesktopBits = 32;

    void SetUp() override { UseDesktop({32, false}); }

    // Starts over on a desktop of the given depth, with changes to its settings.
    void UseDesktop(Desktop desktop,
                    const std::function<void(Platform::DesktopSettings&)>& change = {})
    {
        Release();
        Platform::ResetDirectDrawHooks();
        Platform::DesktopSettings settings;
        settings.width = 640;
        settings.height = 480;
        settings.bitsPerPixel = desktop.mBits;
        settings.rgb555 = desktop.mRgb555;
        settings.refreshRate = 75;
        if (change)
            change(settings);
        Platform::SetDesktopSettings(settings);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &Proc;
        windowClass.lpszClassName = "MainWindow";
        RegisterClassA(&windowClass);
        // No frame: the client area is the display's size.
        mDesktopBits = desktop.mBits;
        mWindow = CreateWindowExA(0, "MainWindow", "Display", WS_POPUP, 40, 30, kWidth, kHeight,
                                  nullptr, nullptr, nullptr, nullptr);
        MakeDisplay();
    }

    // A new application and display, so that hooks set since take effect.
    void MakeDisplay()
    {
        mApp.reset();
        mApp = std::make_unique<VelaAppBase>();
        mApp->mWidth = kWidth;
        mApp->mHeight = kHeight;
        // Full screen keeps the desktop's depth.
        mApp->mFullScreenBits = mDesktopBits;
        mDisplay = new DDInterface(mApp.get());
        mApp->mDDInterface = mDisplay;
    }

    // Full-screen windows sit at the screen's corner, as the application makes them.
    int32_t InitDisplay(bool windowed)
    {
        if (windowed)
            MoveWindow(mWindow, 40, 30, kWidth, kHeight, FALSE);
        else
            MoveWindow(mWindow, 0, 0, kWidth, kHeight, FALSE);
        return mDisplay->Init(mWindow, windowed);
    }

    void TearDown() override
    {
        Release();
        Platform::ResetDirectDrawHooks();
        Platform::ResetDesktopSettings();
    }

    void Release()
    {
        mApp.reset();
        mDisplay = nullptr;
        if (mWindow)
            DestroyWindow(mWindow);
        mWindow = nullptr;
    }

    // The client area as the screen shows it, 0x00RRGGBB; a full-screen
    // display shows it at the screen's corner.
    std::vector<uint32_t> ScreenOfWindow()
    {
        POINT origin = {0, 0};
        if (mDisplay->mIsWindowed)
            ClientToScreen(mWindow, &origin);
        return Platform::ScreenPixels({origin.x, origin.y, origin.x + kWidth, origin.y + kHeight});
    }

    // The pixel bytes of an image's surface, row after row without the padding.
    static std::vector<uint8_t> Rows(DDImage* image)
    {
        EXPECT_TRUE(image->LockSurface());
        const DDSURFACEDESC& desc = image->mLockedSurfaceDesc;
        const size_t rowBytes = desc.dwWidth * desc.ddpfPixelFormat.dwRGBBitCount / 8;
        std::vector<uint8_t> rows;
        for (uint32_t y = 0; y < desc.dwHeight; ++y)
        {
            const uint8_t* row = static_cast<const uint8_t*>(desc.lpSurface) + y * desc.lPitch;
            rows.insert(rows.end(), row, row + rowBytes);
        }
        image->UnlockSurface();
        return rows;
    }

    static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProcA(window, message, wParam, lParam);
    }
};

} // namespace Vela::Test
