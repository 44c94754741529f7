/*
 * Answers queries about the desktop from the emulated screen and fixed frame sizes, so a caller
 * sees the emulated mode and not the real monitor. The screen is asked again at each call, so a
 * mode change shows in the next answer. The one piece of state kept here is the screen saver flag,
 * which a set action writes and a get action reads back.
 */
#include "platform/desktop/SystemMetricsApi.h"

#include "platform/desktop/EmulatedScreen.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/window/VideoBackend.h"
#include "platform/window/WindowFrame.h"

namespace
{
bool gScreenSaverActive = false;
} // namespace

int32_t GetSystemMetrics(int32_t index)
{
    Platform::EmulatedScreen& screen = Platform::EmulatedScreen::Instance();
    switch (index)
    {
        case SM_CXSCREEN:
            return screen.Mode().width;
        case SM_CYSCREEN:
            return screen.Mode().height;
        case SM_CYCAPTION:
            return Platform::WindowFrame::kCaptionHeight;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return Platform::WindowFrame::kDialogFrame;
        case SM_CXFULLSCREEN:
        {
            const RECT area = screen.WorkArea();
            return area.right - area.left;
        }
        case SM_CYFULLSCREEN:
        {
            const RECT area = screen.WorkArea();
            // The client height of a maximised window: unlike the width, it loses the caption.
            return area.bottom - area.top - Platform::WindowFrame::kCaptionHeight;
        }
        default:
            // An unknown index can't be told from a metric that is really 0.
            return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT /*winIni*/)
{
    switch (action)
    {
        case SPI_GETWORKAREA:
            if (pvParam == nullptr)
                return FALSE;
            *static_cast<RECT*>(pvParam) = Platform::EmulatedScreen::Instance().WorkArea();
            return TRUE;
        case SPI_GETSCREENSAVETIMEOUT:
            // The desktop's own idle handling is not visible from here: no timeout.
            if (pvParam == nullptr)
                return FALSE;
            *static_cast<INT*>(pvParam) = 0;
            return TRUE;
        case SPI_GETSCREENSAVEACTIVE:
            if (pvParam == nullptr)
                return FALSE;
            *static_cast<BOOL*>(pvParam) = gScreenSaverActive ? TRUE : FALSE;
            return TRUE;
        case SPI_SETSCREENSAVEACTIVE:
            // Stored before video is tried, so a later query returns the requested value even when
            // video doesn't start.
            gScreenSaverActive = uiParam != 0;
            if (Platform::Video().Start())
                Platform::Video().SetScreenSaverEnabled(uiParam != 0);
            return TRUE;
        case SPI_GETSCREENSAVERRUNNING:
            if (pvParam == nullptr)
                return FALSE;
            *static_cast<BOOL*>(pvParam) = FALSE;
            return TRUE;
        default:
            // Unlisted actions fail without touching pvParam.
            return FALSE;
    }
}

HDC GetDC(HWND /*window*/)
{
    const Platform::DisplayMode mode = Platform::EmulatedScreen::Instance().Mode();
    // The size is taken at this moment; a DC obtained before a mode change isn't updated here.
    // Pair each call with ReleaseDC, which deletes the DC.
    return PlatformCreateMeasuringDC(mode.width, mode.height, mode.bitsPerPixel);
}

int32_t ReleaseDC(HWND /*window*/, HDC dc)
{
    return DeleteDC(dc) ? 1 : 0;
}
