#pragma once

#include "tests/support/TempFolder.h"
#include "tests/support/TestGameApp.h"

#include <filesystem>

namespace Vela::Testing
{

// An application that was made but not started, in an empty working folder of its own, with
// the game's 800 x 600 window.
class ScreenTest : public ::testing::Test
{
protected:
    TempFolder mFolder;
    std::filesystem::path mOldFolder = std::filesystem::current_path();
    bool mInFolder = (std::filesystem::current_path(mFolder.Path()), true);
    TestGameApp mApp;

    ScreenTest()
    {
        ResetGameGlobals();
        mApp.mWidth = 800;
        mApp.mHeight = 600;
        mApp.mWidgetManager->SetSize(800, 600);
    }
    ~ScreenTest() override
    {
        ResetGameGlobals();
        std::filesystem::current_path(mOldFolder);
    }
};

} // namespace Vela::Testing
