/*
 * Checks that the emulated desktop answers Win32 queries from its settings and hands its picture
 * to a reader. Settings are installed first, then read back through system metrics, parameters and
 * the screen's device context, which have to agree with one another. The picture test plugs a
 * painting source into the shared screen and reads it through a callback. Settings and screen are
 * shared by the process, so the tests that change them put them back at the end.
 */
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/EmulatedScreen.h"
#include "platform/desktop/SystemMetricsApi.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiTypes.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(Desktop, MetricsFollowTheSettings)
{
    struct Case
    {
        DesktopSettings settings;
        int32_t fullScreenWidth;
        int32_t fullScreenHeight;
    };
    DesktopSettings plain;
    plain.width = 1024;
    plain.height = 768;
    DesktopSettings panel = plain;
    panel.bitsPerPixel = 16;
    panel.workArea = {0, 0, 1024, 738};
    // The full-screen height is the work area's height less 19: 768 gives 749 and 738 gives 719.
    // The plain case sets no work area, and the whole screen then counts as one.
    const Case cases[] = {{plain, 1024, 768 - 19}, {panel, 1024, 738 - 19}};
    for (const Case& c : cases)
    {
        SetDesktopSettings(c.settings);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
        EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), c.fullScreenWidth);
        EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), c.fullScreenHeight);
        RECT area = {};
        ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
        // Adding the 19 back must give the bottom of the work area, which ties the metric and the
        // parameter to the same setting.
        EXPECT_EQ(area.bottom, c.fullScreenHeight + 19);
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
        EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), c.settings.bitsPerPixel);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
        EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    }
    ResetDesktopSettings();
}

TEST(Desktop, ScreenSaverParametersReportNone)
{
    // Both outputs start with values that differ from the first answers expected or could be
    // mistaken for none, so -1 turning into 0 shows the call wrote it.
    INT timeout = -1;
    BOOL flag = TRUE;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVETIMEOUT, 0, &timeout, 0));
    EXPECT_EQ(timeout, 0);
    // The new state travels in the second argument, not through the pointer, which is why the
    // pointer may be null here but is refused for the work area query below.
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0));
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &flag, 0));
    EXPECT_TRUE(flag);
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0));
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &flag, 0));
    EXPECT_FALSE(flag);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &flag, 0));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETWORKAREA, 0, nullptr, 0));
}

// A source with no pixels of its own (the standard controls' painter) is
// copied for the reader, whole and as 0x00RRGGBB rows.
TEST(Desktop, APictureWithoutPixelsOfItsOwnIsCopiedForItsReader)
{
    struct Painted : ScreenSource
    {
        void CopyRegion(const RECT& region, uint32_t* out) override
        {
            const int32_t width = region.right - region.left;
            // Each pixel encodes its own position, y in the bits above the low twelve and x below,
            // so a swapped axis or a wrong row stride shows up as a wrong value.
            for (int32_t y = region.top; y < region.bottom; ++y)
                for (int32_t x = region.left; x < region.right; ++x)
                    out[(y - region.top) * width + (x - region.left)] =
                        static_cast<uint32_t>(y << 12 | x);
        }
    };
    struct Reader : PictureReader
    {
        int32_t mReads = 0;
        void Read(const PixelRows& picture) override
        {
            ++mReads;
            ASSERT_EQ(picture.width, 64);
            ASSERT_EQ(picture.height, 48);
            ASSERT_EQ(picture.bitsPerPixel, 32);
            EXPECT_EQ(picture.redMask, 0xFF0000u);
            // Steps of 47 and 9 visit rows 0 and 47 and columns 0 to 63, so the first and last row
            // and column are among those compared.
            for (int32_t y = 0; y < picture.height; y += 47)
                for (int32_t x = 0; x < picture.width; x += 9)
                    EXPECT_EQ(reinterpret_cast<const uint32_t*>(picture.Row(y))[x],
                              static_cast<uint32_t>(y << 12 | x));
        }
    };
    DesktopSettings small;
    small.width = 64;
    small.height = 48;
    SetDesktopSettings(small);
    EmulatedScreen& screen = EmulatedScreen::Instance();
    Painted painted;
    Reader reader;
    // With no source there is no picture: the call reports false and the reader is not called,
    // which the count of one read at the end proves.
    EXPECT_FALSE(screen.ReadPicture(reader));
    screen.SetSource(&painted);
    EXPECT_TRUE(screen.ReadPicture(reader));
    // The source is a local object, so it has to be taken off the shared screen before it goes out
    // of scope.
    screen.ClearSource(&painted);
    EXPECT_EQ(reader.mReads, 1);
    ResetDesktopSettings();
}
