/*
 * Checks the parts of the application object that work without a window: the global pointer,
 * colour conversion, image copies, calls that reach all images, report texts and the error log.
 * Each test builds its own application, and constructing it sets gVelaApp. Images are created with
 * the application and listed in its image set, so the tests declare the application first, which
 * makes it the last to be destroyed.
 */
#include "framework/app/VelaAppBase.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/time/FakeClock.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <vector>

using namespace Vela;

TEST(VelaAppBase, IsTheGlobalApplicationWhileItLives)
{
    {
        VelaAppBase app;
        EXPECT_EQ(gVelaApp, &app);
        EXPECT_FALSE(app.Is3DAccelerated());
        // The index is the sum of two 8-bit channels, at most 510, and the table caps it: 254
        // stays 254, while 256 and 511 give 255.
        for (int i : {0, 1, 254, 255, 256, 511})
            EXPECT_EQ(app.mAdditiveSaturationTable[i], i < 255 ? i : 255) << i;
    }
    EXPECT_EQ(gVelaApp, nullptr);
}

TEST(VelaAppBase, HSLToRGB)
{
    VelaAppBase app;
    struct Case
    {
        int32_t hue, saturation, lightness;
        uint32_t rgb;
    };
    // The strongest and weakest channels add up to twice the lightness. At full saturation 127
    // gives 254 and 0, while 128 gives 255 and 1. With saturation 0 the hue has no effect, and 100
    // gives 0x64 in all three channels.
    const Case cases[] = {
        {0, 255, 127, 0xfffe0000},
        {0, 255, 128, 0xffff0101},
        {170, 255, 127, 0xff0002fe},
        {0, 0, 100, 0xff646464},
        {93, 0, 100, 0xff646464},
        {255, 0, 100, 0xff646464},
        // The other sextants; hue 213 reaches the cap of 255 on its rising ramp.
        {64, 255, 127, 0xff7afe00},
        {128, 255, 127, 0xff00fefe},
        {213, 255, 127, 0xffff00fe},
        {255, 255, 127, 0xfffe0002},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app.HSLToRGB(c.hue, c.saturation, c.lightness), c.rgb)
            << c.hue << ", " << c.saturation << ", " << c.lightness;
}

TEST(VelaAppBase, CopyImageRectDrawsThePartIntoANewImage)
{
    VelaAppBase app;
    MemoryImage source(&app);
    const std::vector<uint32_t> pixels = {0xff000001, 0xff000002, 0xff000003,
                                          0xff000004, 0xff000005, 0xff000006};
    source.SetBits(pixels.data(), 3, 2);
    source.mNumCols = 3;

    // The part reaches past the right edge: what lies outside stays transparent.
    std::unique_ptr<MemoryImage> copy(app.CopyImageRect(&source, Rect(1, 1, 3, 1)));
    // The size is that of the requested rectangle, not of the two pixels the source has there.
    ASSERT_EQ(copy->GetWidth(), 3);
    ASSERT_EQ(copy->GetHeight(), 1);
    EXPECT_EQ(copy->mNumCols, 3);
    EXPECT_EQ(app.mMemoryImageSet.count(copy.get()), 1u);
    // Blended over a transparent copy: w = 255, so 5 becomes (5 x 255) >> 8 = 4.
    const uint32_t* bits = copy->GetBits();
    // Row 1 from column 1 holds 5 and 6. The 6 becomes (6 x 255) >> 8 = 5, and the third column
    // has no source pixel.
    EXPECT_EQ(std::vector<uint32_t>(bits, bits + 3),
              (std::vector<uint32_t>{0xff000004, 0xff000005, 0x00000000}));
}

TEST(VelaAppBase, ImageSetHooksReachEveryImage)
{
    VelaAppBase app;
    MemoryImage a(&app), b(&app);
    const uint32_t pixel = 0xff0000ff;
    a.SetBits(&pixel, 1, 1);
    b.SetBits(&pixel, 1, 1);
    // Only one image asks for a palette; the other shows that the call goes by each image's own
    // flag.
    a.mPalettize = true;
    app.ApplyAllImageStorageFlags();
    EXPECT_NE(a.mColorTable, nullptr);
    EXPECT_EQ(b.mColorTable, nullptr);
    // Both caches have to exist first, or the null checks below would pass without anything being
    // freed.
    a.GetRLAlphaData();
    b.GetRLAlphaData();
    app.FreeAllImageCaches();
    EXPECT_EQ(a.mRLAlpha, nullptr);
    EXPECT_EQ(b.mRLAlpha, nullptr);
}

TEST(VelaAppBase, InformationTextForReports)
{
    // The fake clock has to run before the application is built, because the loaded time counts
    // from then: the start value of 1000 does not show in the result.
    PlatformUseFakeClock(true);
    PlatformSetFakeTime(1000);
    VelaAppBase app;
    app.mProductName = "Birds";
    app.mProductVersion = "1.03";
    app.mPrimaryThreadId = 0xBEEF;
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the 999 ms are dropped, not rounded up.
    PlatformAdvanceFakeTime(3725 * 1000 + 999);
    EXPECT_EQ(app.GetAppInfoText(), "Product: Birds\r\n"
                                    "Version: 1.03\r\n"
                                    "Time Loaded: 01:02:05\r\n"
                                    "Fullscreen: No\r\n"
                                    "Primary ThreadId: BEEF\r\n");
    app.mIsWindowed = false;
    EXPECT_NE(app.GetAppInfoText().find("Fullscreen: Yes\r\n"), std::string::npos);
    // The clock is shared by the whole process, so later tests need the real one back.
    PlatformUseFakeClock(false);

    // This program has no version resource, and without a self-test 3D is
    // neither supported nor recommended.
    EXPECT_EQ(app.GetProductVersion("/proc/self/exe"), "");
    EXPECT_FALSE(app.Is3DSupported());
    EXPECT_FALSE(app.Is3DRecommended());
    EXPECT_EQ(app.GetCrashAttachmentPath(), "");
    EXPECT_FALSE(app.ReservedQuery(1, 2));
}

TEST(VelaAppBase, CopyImageCopiesTheWholeImage)
{
    VelaAppBase app;
    MemoryImage source(&app);
    const std::vector<uint32_t> pixels = {0xff000001, 0xff000002, 0xff000003, 0xff000004};
    source.SetBits(pixels.data(), 2, 2);
    std::unique_ptr<MemoryImage> copy(app.CopyImage(&source));
    ASSERT_EQ(copy->GetWidth(), 2);
    ASSERT_EQ(copy->GetHeight(), 2);
    // The last pixel was 4, and (4 x 255) >> 8 = 3.
    EXPECT_EQ(copy->GetBits()[3], 0xff000003u) << "blended over transparency";
    // No display, no screen to copy.
    EXPECT_EQ(app.CopyScreenImage(), nullptr);
}

TEST(VelaAppBase, TheErrorLogKeepsEveryLineOfTheRun)
{
    TempFolder folder;
    // The log goes to the current folder, which belongs to the whole process. It is therefore
    // moved to the temporary folder for the two writes and put back before the checks.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    VelaAppBase app;
    app.LogErrorToFile("first");
    // In a screen saver run the message goes to the log file, so no dialog waits for an answer.
    app.mIsScreenSaver = true;
    app.MsgBox("second", "Title", 0);
    std::filesystem::current_path(old);
    const std::string log = folder.Read("ScrError.txt");
    // The pattern has to match the whole file, so the second entry must be appended and nothing
    // else may be written.
    EXPECT_TRUE(std::regex_match(log, std::regex("first [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]+\n"
                                                 "second [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]+\n")))
        << log;
}
