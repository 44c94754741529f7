/*
 * Runs a whole application over the software 3D device to follow the hardware-acceleration setting
 * from start to exit. Start creates the application and runs the self-test, SwitchDisplay plays
 * the part of the options screen, and destroying the application is the exit that asks questions
 * and stores the choice. Stored settings outlast an application within one test, so a second Start
 * shows what the exit left behind. The last two tests check how textures are reported in the
 * statistics box and the image dump.
 */
#include "framework/display/D3DInterface.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DDInterface.h"
#include "framework/display/TextureData.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/d3d/Direct3DHooks.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/headless/HeadlessMessageBox.h"
#include "tests/framework/app/AppTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Vela;
using namespace Vela::Test;

namespace
{

// The application's hardware-acceleration setting over the software device:
// its self-test, the stored choice and the question at exit.
class App3DTest : public testing::Test
{
protected:
    // The hooks, the message box record and the render target flag are shared by the whole
    // process, so each test starts by clearing what an earlier one may have left.
    void SetUp() override
    {
        mEnvironment = std::make_unique<AppEnvironment>();
        Platform::ResetDirect3DHooks();
        HeadlessMessageBox::Instance().Reset();
        D3DInterface::sRenderTargetFailed = false;
    }

    void TearDown() override
    {
        // The application goes first because its exit can still show a box and write settings.
        // Only then are the box record and the flag cleared, and the environment it ran in is
        // taken down last.
        mApp.reset();
        HeadlessMessageBox::Instance().Reset();
        D3DInterface::sRenderTargetFailed = false;
        mEnvironment.reset();
    }

    // A new application as the game makes it, automatic 3D on; a choice
    // stored before it starts when asked.
    void Start(bool store3D = false)
    {
        // The old application must finish its exit before the new one is made. Assignment alone
        // would construct the new one first, and it would start without the settings the old one
        // stores.
        mApp.reset();
        mApp = std::make_unique<LoggingApp>(&mLog);
        mApp->mRegKey = "Vela\\App3DTest";
        mApp->mAutoEnable3D = true;
        // The choice has to be in the registry before Init, which is where the application reads
        // it.
        if (store3D)
            mApp->RegistryWriteBoolean("Is3D", true);
        mApp->Init();
    }

    // Returns false when no choice is stored, which is a different state from a stored 0.
    bool Stored3D(int32_t* value) { return mApp->RegistryReadInteger("Is3D", value); }

    std::unique_ptr<AppEnvironment> mEnvironment;
    EventLog mLog;
    std::unique_ptr<LoggingApp> mApp;
};

TEST_F(App3DTest, TheSoftwareDeviceIsNotChosenOnItsOwnButCanBeSwitchedOn)
{
    // A stored choice is replaced by the self-test that has just run.
    Start(true);
    ASSERT_NE(mApp->mDDInterface->mD3DTester, nullptr);
    EXPECT_TRUE(mApp->mDDInterface->mD3DTester->mResultsChanged);
    EXPECT_FALSE(mApp->Is3DAccelerated());
    int32_t stored = 0;
    EXPECT_FALSE(Stored3D(&stored));

    // The options switch it on and off again.
    mApp->SwitchDisplay(true, true);
    EXPECT_TRUE(mApp->Is3DAccelerated());
    DDImage* screen = mApp->mDDInterface->GetScreenImage();
    // The widgets have to draw to the screen image that belongs to the new mode, not to the one in
    // use before the switch.
    EXPECT_EQ(mApp->mWidgetManager->mImage, screen);
    EXPECT_TRUE(screen->IsDrawnBy3D());
    EXPECT_NE(mApp->mDDInterface->mD3DInterface->mD3DDevice, nullptr);
    mApp->SwitchDisplay(false, true);
    EXPECT_FALSE(mApp->Is3DAccelerated());
    EXPECT_FALSE(mApp->mDDInterface->GetScreenImage()->IsDrawnBy3D());

    // Kept on at exit with a reservation about the device: asked, and kept on Yes.
    mApp->SwitchDisplay(true, true);
    // The answer is set ahead because the box is shown and answered while the application is being
    // destroyed.
    HeadlessMessageBox::Instance().SetAnswer(IDYES);
    mApp.reset();
    EXPECT_EQ(HeadlessMessageBox::Instance().Count(), 1);
    EXPECT_NE(
        HeadlessMessageBox::Instance().LastCaption().find(" Hardware Acceleration Confirmation"),
        std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(HeadlessMessageBox::Instance().LastText().rfind(
                  "Hardware Acceleration was switched on during this session.\r\n", 0),
              0u);

    // The next start keeps the stored choice and the cached verdict.
    HeadlessMessageBox::Instance().Reset();
    // Nothing is written before this start, so acceleration can be on only through the choice
    // stored by the Yes at exit.
    Start();
    EXPECT_FALSE(mApp->mDDInterface->mD3DTester->mResultsChanged);
    EXPECT_TRUE(mApp->Is3DAccelerated());
    ASSERT_TRUE(Stored3D(&stored));
    EXPECT_EQ(stored, 1);
}

TEST_F(App3DTest, ARenderTargetThatFailedIsReportedAtExit)
{
    Start();
    mApp->SwitchDisplay(true, true);
    ASSERT_TRUE(mApp->Is3DAccelerated());
    Platform::Direct3DHooks hooks;
    // Just the render target call fails; the other device calls go on succeeding, so the failure
    // flag can come from nowhere else.
    hooks.callResult = [](Platform::Direct3DCall call)
    { return call == Platform::Direct3DCall::SetRenderTarget ? DDERR_SURFACELOST : D3D_OK; };
    Platform::SetDirect3DHooks(hooks);
    mApp->mDDInterface->mD3DInterface->PrepareScene();
    EXPECT_TRUE(D3DInterface::sRenderTargetFailed);
    // Stored at exit without asking, as the choice was stored before; then
    // the render target's question, answered No.
    mApp->RegistryWriteBoolean("Is3D", true);
    // The answer No turns acceleration off for later starts, which the stored 0 at the end
    // confirms.
    HeadlessMessageBox::Instance().SetAnswer(IDNO);
    mApp.reset();
    EXPECT_EQ(HeadlessMessageBox::Instance().Count(), 1);
    EXPECT_EQ(HeadlessMessageBox::Instance().LastText().rfind(
                  "Hardware Acceleration may not have been working correctly", 0),
              0u);
    // The failing call must be gone before the next application sets up its device.
    Platform::ResetDirect3DHooks();
    Start();
    // Starting from 1 shows that the 0 was really read from the store.
    int32_t stored = 1;
    ASSERT_TRUE(Stored3D(&stored));
    EXPECT_EQ(stored, 0);
}

TEST_F(App3DTest, VideoStatisticsCountTexturesByFormatAndTellTheSelfTestsVerdict)
{
    Start();
    mApp->SwitchDisplay(true, true);
    ASSERT_TRUE(mApp->Is3DAccelerated());
    // Two opaque images get R5G6B5 textures, a translucent one A8R8G8B8, all
    // 128 x 128; an image never drawn in 3D has no texture and is not counted.
    std::vector<std::unique_ptr<MemoryImage>> images;
    // The alpha decides the texture format: 0xFF is opaque and 0x80 translucent. The fourth image
    // is the one left without a texture.
    for (uint32_t alpha : {0xFFu, 0xFFu, 0x80u, 0x80u})
    {
        const std::vector<uint32_t> pixels(100 * 100, alpha << 24 | 0x204060);
        images.push_back(std::make_unique<MemoryImage>(mApp.get()));
        images.back()->SetBits(pixels.data(), 100, 100);
    }
    for (size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(mApp->mDDInterface->mD3DInterface->PrepareImageTexture(images[i].get()));

    struct Case
    {
        const char* failure;
        const char* warning;
        bool supported;
        bool recommended;
        const char* verdict;
    };
    // A failure reason makes 3D unsupported whatever the warning says. A warning alone leaves it
    // supported but no longer recommended.
    const Case cases[] = {
        {"", "", true, true, "Recommended"},
        {"", "Slow texture uploads", true, false, "Supported"},
        {"No hardware device", "", false, false, "Unsupported"},
        {"No hardware device", "Slow texture uploads", false, false, "Unsupported"},
    };
    D3DTester* tester = mApp->mDDInterface->mD3DTester;
    ASSERT_NE(tester, nullptr);
    for (const Case& c : cases)
    {
        // The verdict is worked out from these two texts on each call, so one running application
        // can go through all the cases.
        tester->mFailureReason = c.failure;
        tester->mWarning = c.warning;
        EXPECT_EQ(mApp->Is3DSupported(), c.supported) << c.failure << c.warning;
        EXPECT_EQ(mApp->Is3DRecommended(), c.recommended) << c.failure << c.warning;
        mApp->ShowVideoStats();
        const std::string text = HeadlessMessageBox::Instance().LastText();
        EXPECT_EQ(text.substr(0, text.find("\r\n")),
                  std::string("3D-Mode is On (3D is ") + c.verdict + " on this system)");
        // A 128 x 128 texture takes 32 KB at two bytes a pixel and 64 KB at four. Two of R5G6B5
        // and one of A8R8G8B8 therefore make 64 + 64 = 128 KB.
        EXPECT_EQ(text.substr(text.find("Texture Memory:")), "Texture Memory: 128 KB\r\n"
                                                             "A8R8G8B8: 1 - 64 KB\r\n"
                                                             "A4R4G4B4: 0 - 0 KB\r\n"
                                                             "R5G6B5: 2 - 64 KB\r\n"
                                                             "Palette8: 0 - 0 KB\r\n");
    }
}

TEST_F(App3DTest, TheImageDumpShowsEachTexturesFormatAndBytes)
{
    Start();
    mApp->SwitchDisplay(true, true);
    ASSERT_TRUE(mApp->Is3DAccelerated());
    // The translucent alpha leads to a texture of four bytes a pixel, and 100 x 100 grows to 128 x
    // 128, hence 65,536 bytes.
    const std::vector<uint32_t> pixels(100 * 100, 0x80204060);
    auto image = std::make_unique<MemoryImage>(mApp.get());
    image->SetBits(pixels.data(), 100, 100);
    ASSERT_TRUE(mApp->mDDInterface->mD3DInterface->PrepareImageTexture(image.get()));
    ASSERT_EQ(image->mTextureData->mTexMemSize, 65536);

    TempFolder folder;
    const std::filesystem::path oldFolder = std::filesystem::current_path();
    // The dump is written to _dump under the current folder, so the test moves into its own folder
    // for the call and moves back before that folder is removed.
    std::filesystem::current_path(folder.Path());
    mApp->DumpImages();
    std::filesystem::current_path(oldFolder);
    const std::string html = folder.Read("_dump/imagelist.html");
    // The texture's bytes count toward the image's total and the column's.
    EXPECT_NE(html.find("<TD ALIGN=RIGHT>100 x 100<BR>105,536 bytes</TD>\n"
                        "<TD>mBits<BR>40,000</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
                        "<TD>Texture<BR>A8R8G8B8<BR>65,536</TD>\n"),
              std::string::npos)
        << html;
    const size_t totals = html.find("<TD>Totals</TD>\n");
    ASSERT_NE(totals, std::string::npos);
    // Searching from the totals row on keeps the image's own row from matching. This image has the
    // one texture listed, so the column's total equals its size.
    EXPECT_NE(html.find("<TD>65,536</TD>\n<TD>&nbsp;</TD>", totals), std::string::npos)
        << html.substr(totals);
}

} // namespace
