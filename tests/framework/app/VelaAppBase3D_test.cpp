#include "framework/display/D3DInterface.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "platform/d3d/Direct3DHooks.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/headless/HeadlessMessageBox.h"
#include "tests/framework/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vela;
using namespace Vela::Test;

namespace
{

// The application's hardware-acceleration setting over the software device:
// its self-test, the stored choice and the question at exit.
class App3DTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mEnvironment = std::make_unique<AppEnvironment>();
        Platform::ResetDirect3DHooks();
        HeadlessMessageBox::Instance().Reset();
        D3DInterface::sRenderTargetFailed = false;
    }

    void TearDown() override
    {
        mApp.reset();
        HeadlessMessageBox::Instance().Reset();
        D3DInterface::sRenderTargetFailed = false;
        mEnvironment.reset();
    }

    // A new application as the game makes it, automatic 3D on; a choice
    // stored before it starts when asked.
    void Start(bool store3D = false)
    {
        mApp.reset();
        mApp = std::make_unique<LoggingApp>(&mLog);
        mApp->mRegKey = "Vela\\App3DTest";
        mApp->mAutoEnable3D = true;
        if (store3D)
            mApp->RegistryWriteBoolean("Is3D", true);
        mApp->Init();
    }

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
    EXPECT_EQ(mApp->mWidgetManager->mImage, screen);
    EXPECT_TRUE(screen->IsDrawnBy3D());
    EXPECT_NE(mApp->mDDInterface->mD3DInterface->mD3DDevice, nullptr);
    mApp->SwitchDisplay(false, true);
    EXPECT_FALSE(mApp->Is3DAccelerated());
    EXPECT_FALSE(mApp->mDDInterface->GetScreenImage()->IsDrawnBy3D());

    // Kept on at exit with a reservation about the device: asked, and kept on Yes.
    mApp->SwitchDisplay(true, true);
    HeadlessMessageBox::Instance().SetAnswer(IDYES);
    mApp.reset();
    EXPECT_EQ(HeadlessMessageBox::Instance().Count(), 1);
    EXPECT_NE(
        HeadlessMessageBox::Instance().LastCaption().find(" Hardware Acceleration Confirmation"),
        std::string::npos);
    EXPECT_EQ(HeadlessMessageBox::Instance().LastText().rfind(
                  "Hardware Acceleration was switched on during this session.\r\n", 0),
              0u);

    // The next start keeps the stored choice and the cached verdict.
    HeadlessMessageBox::Instance().Reset();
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
    hooks.callResult = [](Platform::Direct3DCall call)
    { return call == Platform::Direct3DCall::SetRenderTarget ? DDERR_SURFACELOST : D3D_OK; };
    Platform::SetDirect3DHooks(hooks);
    mApp->mDDInterface->mD3DInterface->PrepareScene();
    EXPECT_TRUE(D3DInterface::sRenderTargetFailed);
    // Stored at exit without asking, as the choice was stored before; then
    // the render target's question, answered No.
    mApp->RegistryWriteBoolean("Is3D", true);
    HeadlessMessageBox::Instance().SetAnswer(IDNO);
    mApp.reset();
    EXPECT_EQ(HeadlessMessageBox::Instance().Count(), 1);
    EXPECT_EQ(HeadlessMessageBox::Instance().LastText().rfind(
                  "Hardware Acceleration may not have been working correctly", 0),
              0u);
    Platform::ResetDirect3DHooks();
    Start();
    int32_t stored = 1;
    ASSERT_TRUE(Stored3D(&stored));
    EXPECT_EQ(stored, 0);
}

} // namespace
