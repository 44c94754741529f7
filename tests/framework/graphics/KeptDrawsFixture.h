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
    void TearDown() override
    {
        StillPicture::sCheckPuts = false;
        StillPicture::sCountMismatches = false;
        KeptDraws::OfThisThread().Forget();
        DisplayFixture::TearDown();
    }
};

} // namespace Vela::Test
