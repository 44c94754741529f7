#pragma once

#include "framework/graphics/StillPicture.h"
#include "framework/widgets/Widget.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vela
{

class CBaseMenu;
class DDImage;
class Rect;
class GameApp;
class Graphics;
struct CGameImages;
class MemoryImage;
struct StageDecorList;

// The y and the speed (pixels per update) of each background layer: far, middle, near.
struct ParallaxMotion
{
    int32_t mY[3] = {0, 300, 465};
    int32_t mSpeed[3] = {0, 5, 20};
};

// The stage background behind every screen: three picture layers, water on two stages and
// the level's decor. It slides with parallax while the screens switch, closing the screen
// that was left when the slide ends, and fades from a picture of the old stage to a new
// stage.
class CDecorParallax : public Widget
{
public:
    static constexpr int32_t kTileWidth = 400;

    GameApp* mApp;
    int32_t mLayer0X[2] = {0, 800};
    int32_t mLayer1X[3] = {0, 400, 800};
    int32_t mLayer2X[3] = {0, 400, 800};
    std::unique_ptr<ParallaxMotion> mMotion;
    int8_t mWrapsNeeded = 0;
    int8_t mWrapsDone = 0;
    // Indexes into the near layer's tiles.
    uint8_t mLeadingTile = 1;
    uint8_t mTrailingTile = 0;
    int32_t mScreenToClose = 0;
    // Opacity of the old stage's picture during a stage switch.
    int32_t mSwitchAlpha = 255;
    int32_t mNewStage = 0;
    // 0 none, 1 the content moves left, 2 the content moves right.
    uint8_t mSlideDirection = 0;
    uint8_t mStageSwitching = 0;
    // The background as the last frames drew it: while it stands still it is put back
    // with one copy.
    StillPicture mStill;
    StillPicture::State mLastState;
    // The same with the underlays of the screens drawn over it (CBaseMenu), without what
    // moves in them.
    StillPicture mWithScreens;
    StillPicture::State mLastWithScreens;
    // Off, a frame draws the background and the screens over it whole, leaving the kept
    // pictures as they are (the tests compare the two).
    bool mKeepPictures = true;

    explicit CDecorParallax(GameApp* app);
    ~CDecorParallax() override;

    bool IsBusy() const { return mSlideDirection != 0 || mStageSwitching != 0; }
    void BeginSlide(uint8_t direction, int32_t screenToClose);
    // Takes a picture of the screen as it stands and fades it out over the new stage.
    void BeginStageSwitch(int32_t newStage);
    void FinishStageSwitch();
    void CloseRecordedScreen();
    void RotateLayersForward();
    void RotateLayersBack();

    void Update() override;
    void Draw(Graphics* g) override;

private:
    void SlideStep();
    void DrawBackground(Graphics* g);
    // The display image the background may be kept for, or null while it moves every frame
    // or draws somewhere else.
    DDImage* StillTarget(Graphics* g) const;
    // The screens the manager draws next in this frame, at the same place, whose underlays
    // stand still (CBaseMenu::AddStillUnderlayState), with their values added to state.
    void AddUnderlays(std::vector<CBaseMenu*>& screens, StillPicture::State& state);
    // The screens' underlays from the graphics state they start with, clipped when asked.
    static void DrawUnderlays(const Graphics& start, const std::vector<CBaseMenu*>& screens,
                              bool moving, const Rect* clip);
    // Over the picture kept with the screens' underlays: what moves in them, drawn in its
    // holes; the screens then leave their underlays out.
    void DrawUnderlayHoles(DDImage* screen, const Graphics& start,
                           const std::vector<CBaseMenu*>& screens);
    // Every value the drawing of the background reads.
    void CollectState(const Graphics* g, StillPicture::State& state) const;
    void DrawLayer(Graphics* g, int32_t stage, int32_t layer, int32_t y);
    void DrawIslands(Graphics* g, const CGameImages& images);
    void DrawWater(Graphics* g, MemoryImage* setA, MemoryImage* setB);
    void DrawBackDecor(Graphics* g, int32_t stage);
    void DrawFrontDecor(Graphics* g, int32_t stage);
    // Every object of the list at its place moved right by shift (and by its offset when
    // asked), mirrored as its item says when mirrored is set.
    void DrawDecor(Graphics* g, const StageDecorList& list, int32_t shift, bool mirrored,
                   bool withOffset);
};

// The water of stages 1 and 3: two sets of tiles drifting in different directions, laid
// out as 6 rows of 14 on first use.
struct WaterTile
{
    float mX = 0;
    float mY = 0;
};
constexpr int32_t kWaterTiles = 84;
extern WaterTile WaterTilesA[kWaterTiles];
extern WaterTile WaterTilesB[kWaterTiles];
extern bool WaterTilesBuilt;

// Steps the water tiles; the first call only lays them out.
void StepWaterTiles();

} // namespace Vela
