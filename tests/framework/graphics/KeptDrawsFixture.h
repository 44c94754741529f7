#pragma once

#include "framework/graphics/Graphics.h"
#include "framework/graphics/KeptDraws.h"
#include "framework/graphics/StillPicture.h"
#include "tests/framework/display/DisplayFixture.h"

#include <cstdint>
#include <functional>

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
    // Makes draw on screen as a draw kept by what it draws; the rows it was made in on the
    // screen, summed over the bands it was made in (0 when it was put back whole).
    static int32_t KeptRowsDrawn(DDImage* screen, const std::function<void(Graphics&)>& draw)
    {
        int32_t rows = 0;
        Graphics g(screen);
        g.DrawKept(
            [&](Graphics& kept)
            {
                if (kept.mDestImage == screen)
                    rows += kept.mClipRect.mHeight;
                draw(kept);
            });
        return rows;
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
