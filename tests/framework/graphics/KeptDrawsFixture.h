#pragma once

#include "framework/graphics/KeptDraws.h"
#include "framework/graphics/StillPicture.h"
#include "tests/framework/display/DisplayFixture.h"

namespace Vela::Test
{

// A display whose kept draws start empty, with the puts' check off and its mismatches counted
// rather than ending the program.
class KeptDrawsFixture : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        KeptDraws::OfThisThread().Forget();
        StillPicture::sMismatches = 0;
        StillPicture::sCountMismatches = true;
    }
    // The screen image of a fresh display for one case of a table: bits deep, windowed or not,
    // the puts' check as asked, no kept draws and no mismatches yet; null when the display
    // fails to start.
    DDImage* CaseScreen(bool check, int32_t bits, bool windowed)
    {
        StillPicture::sCheckPuts = check;
        StillPicture::sMismatches = 0;
        UseDesktop({bits, false});
        if (InitDisplay(windowed) != DDInterface::RESULT_OK)
            return nullptr;
        KeptDraws::OfThisThread().Forget();
        return mDisplay->GetScreenImage();
    }
    void TearDown() override
    {
        StillPicture::sCheckPuts = false;
        StillPicture::sCountMismatches = false;
        KeptDraws::OfThisThread().Forget();
        DisplayFixture::TearDown();
    }
};

} // namespace Vela::Test
