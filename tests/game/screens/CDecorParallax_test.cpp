/*
 * Runs the stage background through slides, tile rotations and water updates, and checks where
 * everything comes to rest. The fixture's Slide() opens the options screen, begins a slide that is
 * to close it, and updates until the direction falls back to 0. Decor offsets, decor mode and
 * water tiles are globals, so a test sets the ones it relies on, and values carry over from one
 * slide to the next.
 */
#include "game/screens/CDecorParallax.h"
#include "game/screens/COptionsMenu.h"
#include "game/screens/StageDecorLists.h"
#include "tests/game/screens/ScreenTestApp.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

class StageBackground : public ScreenTest
{
protected:
    // Slides in the direction with the options screen recorded; how many updates the slide
    // took, and in which of them the options screen was closed.
    std::pair<int32_t, int32_t> Slide(CDecorParallax& background, uint8_t direction)
    {
        mApp.ShowOptionsMenu(0);
        background.BeginSlide(direction, GameApp::kScreenOptions);
        int32_t updates = 0;
        int32_t closedIn = -1;
        // The cap stops a slide that never ends from hanging the test; it would show as 1000 in
        // the result.
        while (background.mSlideDirection != 0 && updates < 1000)
        {
            background.Update();
            ++updates;
            // Only the first update without the screen is kept, and counting starts at 1, so 80 of
            // 80 means it closed in the very last update.
            if (!mApp.mOptionsMenu && closedIn < 0)
                closedIn = updates;
        }
        // The closed screen must be gone before the next call opens another.
        mApp.ProcessDeferredDeletes();
        return {updates, closedIn};
    }
};

TEST_F(StageBackground, SlidesLastEightyUpdatesOrSeventyNineWhenTheyTurn)
{
    CDecorParallax background(&mApp);
    using Result = std::pair<int32_t, int32_t>;
    // One object makes all five slides, because the count depends on the direction before: 1, 1,
    // 2, 2, 1 turns at the third and the fifth.
    EXPECT_EQ(Slide(background, 1), Result(80, 80));
    EXPECT_EQ(Slide(background, 1), Result(80, 80));
    EXPECT_EQ(Slide(background, 2), Result(79, 79));
    EXPECT_EQ(Slide(background, 2), Result(80, 80));
    EXPECT_EQ(Slide(background, 1), Result(79, 79));
    // The near layer keeps its tiles 400 pixels apart.
    std::vector<int32_t> tiles(std::begin(background.mLayer2X), std::end(background.mLayer2X));
    // Rotation leaves the tiles in no fixed array order, so they are sorted before measuring.
    std::sort(tiles.begin(), tiles.end());
    EXPECT_EQ(tiles[1] - tiles[0], 400);
    EXPECT_EQ(tiles[2] - tiles[1], 400);

    CDecorParallax turning(&mApp);
    EXPECT_EQ(Slide(turning, 2), Result(79, 79)) << "the first slide to the right";
}

TEST_F(StageBackground, DecorOffsetsComeBackAfterEverySlide)
{
    CDecorParallax background(&mApp);
    DecorMode = 3;
    CDecorItem item;
    DecorBackLeaving.Add(nullptr, item, &DecorOffsetFast);
    // Each slide starts from the offset the last one left: from -5, a further 400 gives -405, and
    // the next slide returns to -5.
    const int32_t slowAfter[] = {-400, -5, -405, -5};
    for (int32_t slow : slowAfter)
    {
        Slide(background, 1);
        EXPECT_EQ(DecorOffsetFast, 0);
        EXPECT_EQ(DecorOffsetSlow, slow);
        EXPECT_EQ(DecorMode, 1) << "the level change ends with the slide";
        EXPECT_TRUE(DecorBackLeaving.Empty());
    }
    DecorOffsetSlow = 0;
    Slide(background, 2);
    Slide(background, 2);
    EXPECT_EQ(DecorOffsetFast, 0);
    EXPECT_EQ(DecorOffsetSlow, 5);
}

TEST_F(StageBackground, TheLayerTilesRotateInBothDirections)
{
    CDecorParallax background(&mApp);
    // Three calls make a full cycle ending at leading 1, trailing 0, which is where the backward
    // list below starts.
    const std::pair<int, int> forward[] = {{0, 2}, {2, 1}, {1, 0}};
    for (const auto& [leading, trailing] : forward)
    {
        background.RotateLayersForward();
        EXPECT_EQ(background.mLeadingTile, leading);
        EXPECT_EQ(background.mTrailingTile, trailing);
    }
    const std::pair<int, int> back[] = {{2, 1}, {0, 2}, {1, 0}};
    for (const auto& [leading, trailing] : back)
    {
        background.RotateLayersBack();
        EXPECT_EQ(background.mLeadingTile, leading);
        EXPECT_EQ(background.mTrailingTile, trailing);
    }
}

TEST_F(StageBackground, WaterMovesOnlyOnStagesOneAndThree)
{
    WaterTilesBuilt = false;
    CDecorParallax background(&mApp);
    mApp.mCurrentStage = 0;
    background.Update();
    EXPECT_FALSE(WaterTilesBuilt);
    mApp.mCurrentStage = 1;
    background.Update();
    ASSERT_TRUE(WaterTilesBuilt);
    EXPECT_EQ(WaterTilesA[15].mX, 0.0f) << "laid out, not moved";
    EXPECT_EQ(WaterTilesA[15].mY, 0.0f);
    // The first update on a water stage only lays the tiles out; the second is the first to move
    // them.
    background.Update();
    EXPECT_FLOAT_EQ(WaterTilesA[15].mX, 0.02f);
    EXPECT_FLOAT_EQ(WaterTilesB[15].mX, -0.02f);
    EXPECT_FLOAT_EQ(WaterTilesB[15].mY, 0.04f);
    mApp.mCurrentStage = 2;
    background.Update();
    EXPECT_FLOAT_EQ(WaterTilesA[15].mX, 0.02f);

    // Tiles that leave come back at the other side.
    WaterTilesA[0] = {832.0f, 10.0f};
    // The expected positions are exact: a wrapped tile lands on -64 or 832 itself, with no 0.02
    // step added.
    WaterTilesB[0] = {-64.0f, 10.0f};
    WaterTilesA[1] = {10.0f, 320.0f};
    mApp.mCurrentStage = 3;
    background.Update();
    EXPECT_EQ(WaterTilesA[0].mX, -64.0f);
    EXPECT_EQ(WaterTilesB[0].mX, 832.0f);
    EXPECT_EQ(WaterTilesA[1].mY, -64.0f);
    WaterTilesBuilt = false;
}

} // namespace
