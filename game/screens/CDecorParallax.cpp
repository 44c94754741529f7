/*
 * Draws and moves the scenery behind the screens. Update runs either a slide, which shifts the
 * layers and decor offsets and then closes the recorded screen, or a stage switch, which fades out
 * a snapshot of the old stage. Draw paints back to front, but once the values collected for a
 * frame repeat, it keeps the result and copies it back, first for the background alone and then
 * with the still parts of the screens above. The decor lists, their offsets and the water tiles
 * are globals shared with other code, so a change in them must show up in the collected state.
 */
#include "game/screens/CDecorParallax.h"

#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/CBaseMenu.h"
#include "game/screens/StageDecorLists.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameOptions.h"
#include "game/shell/GameState.h"

#include <algorithm>

namespace Vela
{

// Both sets start on the same grid and drift apart. They are global, so the drift carries on from
// where it was when a water stage is shown again.
WaterTile WaterTilesA[kWaterTiles];
WaterTile WaterTilesB[kWaterTiles];
bool WaterTilesBuilt = false;

namespace
{

constexpr int32_t kWaterColumns = 14;
constexpr int32_t kWaterTileSize = 64;
constexpr float kWaterBottom = 320.0f;
constexpr float kWaterTop = -64.0f;
// One tile past the last column, which starts at 768; likewise 320 is one tile below the last row
// at 256. The wrap distance, 832 + 64 = 896, therefore equals 14 tiles, and a wrapped tile fits
// the grid again.
constexpr float kWaterRight = 832.0f;
constexpr int32_t kWaterY = 274;
// The pictures drawn before the loading thread has bound them: none.
const CGameImages kNoImages;

// Fills row by row, starting one tile outside the top left corner: index 0 is at (-64, -64), index
// 15 at (0, 0) and index 83 at (768, 256).
void BuildWaterTiles()
{
    for (int32_t index = 0; index < kWaterTiles; ++index)
    {
        const float x = static_cast<float>((index % kWaterColumns) * kWaterTileSize - 64);
        const float y = static_cast<float>((index / kWaterColumns) * kWaterTileSize - 64);
        WaterTilesA[index] = {x, y};
        WaterTilesB[index] = {x, y};
    }
    WaterTilesBuilt = true;
}

void DrawImageAt(Graphics* g, MemoryImage* image, int32_t x, int32_t y)
{
    if (image)
        g->DrawImage(image, x, y);
}

} // namespace

void StepWaterTiles()
{
    if (!WaterTilesBuilt)
    {
        BuildWaterTiles();
        return;
    }
    // This set drifts right and down. A tile either wraps on one axis or moves in a step, with the
    // vertical wrap tested first.
    for (WaterTile& tile : WaterTilesA)
    {
        if (tile.mY >= kWaterBottom)
            tile.mY = kWaterTop;
        else if (tile.mX >= kWaterRight)
            tile.mX = -64.0f;
        else
            tile.mX += 0.02f, tile.mY += 0.02f;
    }
    // This set drifts left and down, twice as fast vertically. Its first column starts at -64, so
    // the first step already sends it to 832, where it closes the right end of the grid.
    for (WaterTile& tile : WaterTilesB)
    {
        if (tile.mY >= kWaterBottom)
            tile.mY = kWaterTop;
        else if (tile.mX <= -64.0f)
            tile.mX = kWaterRight;
        else
            tile.mX -= 0.02f, tile.mY += 0.04f;
    }
}

CDecorParallax::CDecorParallax(GameApp* app)
    : mApp(app), mMotion(std::make_unique<ParallaxMotion>())
{
}

CDecorParallax::~CDecorParallax() = default;

// Start a slide only when none is running: the wrap count restarts and the recorded screen is
// overwritten, so an earlier one would no longer be closed at the end.
void CDecorParallax::BeginSlide(uint8_t direction, int32_t screenToClose)
{
    mScreenToClose = screenToClose;
    mWrapsNeeded = 2;
    mWrapsDone = 0;
    mSlideDirection = direction;
}

void CDecorParallax::BeginStageSwitch(int32_t newStage)
{
    mStageSwitching = 1;
    mNewStage = newStage;
    // The snapshot is kept in the old stage's record, where DrawBackground finds it because
    // mCurrentStage does not change until the fade is over. The slot owns its picture, hence the
    // delete before it is replaced.
    MemoryImage*& snapshot =
        mApp->mStageImages[mApp->mCurrentStage].mLayers[StageImages::kSnapshotLayer];
    delete snapshot;
    snapshot = mApp->CopyScreenImage();
    // The old decor is already in the snapshot; left in the lists, it would turn up again on the
    // new stage.
    for (StageDecorList* list :
         {&DecorBackList, &DecorFrontList, &DecorBackLeaving, &DecorFrontLeaving})
        list->Clear();
}

void CDecorParallax::FinishStageSwitch()
{
    const int32_t oldStage = mApp->mCurrentStage;
    // The stage changes before the old images are released, so drawing no longer refers to the
    // record being freed.
    mApp->mCurrentStage = mNewStage;
    // Made ready for the next switch, as BeginStageSwitch does not set the opacity.
    mSwitchAlpha = 255;
    mStageSwitching = 0;
    mApp->FreeStageImages(oldStage);
}

void CDecorParallax::CloseRecordedScreen()
{
    mApp->CloseScreen(mScreenToClose);
}

// Steps the pair around the three tiles, keeping the trailing tile one index behind the leading
// one, modulo 3: leading 1, 0, 2 goes with trailing 0, 2, 1. RotateLayersBack is the exact
// inverse.
void CDecorParallax::RotateLayersForward()
{
    switch (mLeadingTile)
    {
        case 1:
            mLeadingTile = 0, mTrailingTile = 2;
            break;
        case 0:
            mLeadingTile = 2, mTrailingTile = 1;
            break;
        default:
            mLeadingTile = 1, mTrailingTile = 0;
            break;
    }
}

void CDecorParallax::RotateLayersBack()
{
    switch (mTrailingTile)
    {
        case 0:
            mTrailingTile = 1, mLeadingTile = 2;
            break;
        case 1:
            mTrailingTile = 2, mLeadingTile = 0;
            break;
        default:
            mTrailingTile = 0, mLeadingTile = 1;
            break;
    }
}

void CDecorParallax::Update()
{
    // A slide and a stage switch must not overlap, because each one advances only while the other
    // is off.
    if (mSlideDirection != 0 && !mStageSwitching)
        SlideStep();
    // The order of the tests matters: the opacity is lowered only when a switch is on and no slide
    // runs. From 255 it reaches 0 on the 255th such update.
    if (mStageSwitching && mSlideDirection == 0 && --mSwitchAlpha <= 0)
        FinishStageSwitch();
    if (mApp->mCurrentStage == 1 || mApp->mCurrentStage == 3)
        StepWaterTiles();
    Widget::Update();
    Invalidate();
}

// Moves the layers and decor offsets by one update. The near layer is the clock: when its watched
// tile has crossed the tiled width, one wrap is counted, and the last wrap ends the slide.
void CDecorParallax::SlideStep()
{
    const int32_t middle = mMotion->mSpeed[1];
    const int32_t near = mMotion->mSpeed[2];
    const int32_t* speeds = mMotion->mSpeed;
    const bool lastWrap = mWrapsDone == mWrapsNeeded - 1;
    if (mSlideDirection == 1)
    {
        const int32_t x2 = mLayer2X[mLeadingTile];
        // The last wrap is detected one step early, so that this update's move lands on the end
        // position. With the default speeds and the initial layout, tile 1 goes from 400 to -400
        // in 40 updates; the 41st counts the wrap and watches tile 0, then at 400. The 80th finds
        // it at -380, sees that 20 more reach -400 and ends the slide.
        if (x2 - near <= -kTileWidth && lastWrap)
        {
            CloseRecordedScreen();
            mSlideDirection = 0;
            RotateLayersForward();
            // One step ahead of zero, so the subtraction at the end of this branch leaves the
            // decor exactly at 0.
            DecorOffsetFast = near;
            if (DecorOffsetSlow <= -(2 * kTileWidth - near))
                DecorOffsetSlow = 0;
            // The new level's objects have arrived; from now on they are drawn at their own
            // places.
            if (DecorMode == 3)
                DecorMode = 1;
        }
        else if (x2 <= -kTileWidth)
        {
            ++mWrapsDone;
            RotateLayersForward();
            // Restarting the offset goes together with the higher wrap count: DrawBackDecor shifts
            // the arriving objects by 800 less for it, so they do not jump.
            DecorOffsetFast = 0;
            // The old level's objects have moved a full screen width by now and are out of sight.
            DecorBackLeaving.Clear();
            DecorFrontLeaving.Clear();
        }
        for (int32_t& x : mLayer0X)
            x = (x <= -2 * kTileWidth ? 2 * kTileWidth : x) - speeds[0];
        for (int32_t& x : mLayer1X)
            x = (x <= -kTileWidth ? 2 * kTileWidth : x) - middle;
        // A tile that is fully off the left side re-enters on the right and still takes its step:
        // -400 becomes 800 - 20 = 780. Three tiles 400 apart thus keep their spacing in a loop of
        // 1200.
        for (int32_t& x : mLayer2X)
            x = (x <= -kTileWidth ? 2 * kTileWidth : x) - near;
        DecorOffsetFast -= near;
        DecorOffsetSlow -= middle;
        return;
    }

    // The mirrored case: the trailing tile is watched on its way right, tiles re-enter at -400,
    // and the fast offset is preset to minus one step so that the addition below leaves 0.
    const int32_t x2 = mLayer2X[mTrailingTile];
    const int32_t right = 2 * kTileWidth - near;
    if (x2 + near >= right && lastWrap)
    {
        CloseRecordedScreen();
        mSlideDirection = 0;
        RotateLayersBack();
        DecorOffsetFast = -near;
        if (DecorOffsetSlow >= 2 * kTileWidth - near)
            DecorOffsetSlow = 0;
        if (DecorMode == 3)
            DecorMode = 1;
    }
    else if (x2 >= right)
    {
        ++mWrapsDone;
        RotateLayersBack();
        DecorOffsetFast = 0;
        DecorBackLeaving.Clear();
        DecorFrontLeaving.Clear();
    }
    for (int32_t& x : mLayer0X)
        x = (x >= 2 * kTileWidth ? -2 * kTileWidth : x) + speeds[0];
    for (int32_t& x : mLayer1X)
        x = (x >= 2 * kTileWidth ? -kTileWidth : x) + middle;
    for (int32_t& x : mLayer2X)
        x = (x >= 2 * kTileWidth ? -kTileWidth : x) + near;
    DecorOffsetFast += near;
    DecorOffsetSlow += middle;
}

// The stage must be a valid index of the stage records. A layer without a picture is skipped; the
// far layer has two tiles 800 apart, the others three tiles 400 apart.
void CDecorParallax::DrawLayer(Graphics* g, int32_t stage, int32_t layer, int32_t y)
{
    MemoryImage* image = mApp->mStageImages[stage].mLayers[layer];
    if (!image)
        return;
    if (layer == 0)
    {
        for (int32_t x : mLayer0X)
            g->DrawImage(image, x, y);
    }
    else
    {
        for (int32_t x : layer == 1 ? mLayer1X : mLayer2X)
            g->DrawImage(image, x, y);
    }
}

void CDecorParallax::DrawIslands(Graphics* g, const CGameImages& images)
{
    DrawImageAt(g, images.mIslandRight, 657, 234);
    DrawImageAt(g, images.mIslandLeft, 0, 230);
}

// Set B goes under set A. The tile positions are relative to the water's top, so kWaterY is added
// here and the wrap limits need not know about it.
void CDecorParallax::DrawWater(Graphics* g, MemoryImage* setA, MemoryImage* setB)
{
    const Transform identity;
    if (setB)
    {
        for (const WaterTile& tile : WaterTilesB)
            g->DrawImageTransform(setB, identity, tile.mX, tile.mY + kWaterY);
    }
    if (setA)
    {
        for (const WaterTile& tile : WaterTilesA)
            g->DrawImageTransform(setA, identity, tile.mX, tile.mY + kWaterY);
    }
}

void CDecorParallax::Draw(Graphics* g)
{
    if (!mKeepPictures)
    {
        DrawBackground(g);
        return;
    }
    DDImage* screen = StillTarget(g);
    if (!screen)
    {
        // The kept pictures and the remembered states are dropped together, so after a fade or
        // moving water two equal frames are needed again before a picture is taken.
        mStill.Forget();
        mLastState.clear();
        mWithScreens.Forget();
        mLastWithScreens.clear();
        DrawBackground(g);
        return;
    }
    StillPicture::State state;
    CollectState(g, state);
    // The screens drawn next may lay what of them stands still onto a picture kept with the
    // background's: each is drawn as it would draw itself, with the graphics state it starts
    // with, and what moves in it is drawn afresh inside its holes.
    const Graphics start(*g);
    std::vector<CBaseMenu*> above;
    StillPicture::State withScreens = state;
    AddUnderlays(above, withScreens);
    // The background's own picture must be held too, even though the combined one is put back,
    // because DrawUnderlayHoles restores each hole from mStill.
    if (!above.empty() && mStill.Holds(state) && mWithScreens.Holds(withScreens) &&
        mWithScreens.Put(screen))
    {
        DrawUnderlayHoles(screen, start, above);
        return;
    }

    // Example with screens above and both pictures accepted: frame 1 draws everything and
    // remembers the states, frame 2 takes the background's picture and then the combined one, and
    // frame 3 returns early with a copy and the holes.
    bool held = mStill.Holds(state) && mStill.Put(screen);
    if (!held)
    {
        // A picture is taken once the background has drawn the same twice in a row.
        if (state == mLastState && !mStill.Refused(state))
            mStill.Take(screen, state, [&] { DrawBackground(g); });
        else
            DrawBackground(g);
        // Asked before the state is moved into mLastState, which leaves the local one unusable.
        held = mStill.Holds(state);
        mLastState = std::move(state);
    }
    if (above.empty())
    {
        // A state from before the screens went away must not count as the previous frame when they
        // return.
        mLastWithScreens.clear();
        return;
    }
    // The same for the screens over it, laid over the background's picture.
    if (held && withScreens == mLastWithScreens && !mWithScreens.Refused(withScreens))
    {
        mWithScreens.Take(screen, withScreens,
                          [&]
                          {
                              mStill.Put(screen);
                              DrawUnderlays(start, above, false, nullptr);
                          });
        // Only when the combined picture was really taken are the screens told to leave out their
        // underlays; otherwise they draw them themselves.
        if (mWithScreens.Holds(withScreens))
            DrawUnderlayHoles(screen, start, above);
    }
    mLastWithScreens = std::move(withScreens);
}

void CDecorParallax::DrawUnderlays(const Graphics& start, const std::vector<CBaseMenu*>& screens,
                                   bool moving, const Rect* clip)
{
    for (CBaseMenu* screenAbove : screens)
    {
        // A fresh copy for each screen, so a colour or clip set by one does not reach the next.
        Graphics screenGraphics(start);
        if (clip)
            screenGraphics.ClipRect(clip->mX, clip->mY, clip->mWidth, clip->mHeight);
        screenAbove->DrawStillUnderlay(&screenGraphics, moving);
    }
}

void CDecorParallax::DrawUnderlayHoles(DDImage* screen, const Graphics& start,
                                       const std::vector<CBaseMenu*>& screens)
{
    std::vector<Rect> holes;
    for (const CBaseMenu* screenAbove : screens)
        screenAbove->AddUnderlayHoles(holes);
    const Rect whole(0, 0, screen->mWidth, screen->mHeight);
    for (size_t i = 0; i < holes.size(); ++i)
    {
        // Holes are cut to the image, and empty ones are dropped. Holes that merely overlap are
        // both drawn, which is harmless to the result because each one is rebuilt from the
        // background up.
        const Rect hole = holes[i].Intersection(whole);
        // The screens share their flying birds: each hole once.
        if (hole.mWidth <= 0 || hole.mHeight <= 0 ||
            std::find(holes.begin(), holes.begin() + static_cast<std::ptrdiff_t>(i), holes[i]) !=
                holes.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        // Inside the hole everything is drawn again as it would be drawn: the background,
        // then the screens' underlays with what moves in them.
        mStill.Put(screen, hole);
        DrawUnderlays(start, screens, true, &hole);
    }
    for (CBaseMenu* screenAbove : screens)
        screenAbove->mUnderlaid = true;
}

// Walks the widgets that follow this one in drawing order and stops at the first that cannot join.
// Skipping over it would put a later screen's underlay beneath something that is drawn before it.
void CDecorParallax::AddUnderlays(std::vector<CBaseMenu*>& screens, StillPicture::State& state)
{
    // Only while the manager draws its widgets, with this one among them.
    if (!mWidgetManager || !mWidgetManager->mCurrentGraphics ||
        mParent != static_cast<WidgetContainer*>(mWidgetManager))
        return;
    const WidgetList& widgets = mWidgetManager->mWidgets;
    auto position = std::find(widgets.begin(), widgets.end(), this);
    if (position == widgets.end())
        return;
    StillPicture::State underlay;
    for (++position; position != widgets.end(); ++position)
    {
        Widget* next = *position;
        // Such a widget is passed over rather than ending the walk, as it draws nothing in this
        // frame.
        if (!next->mVisible || !next->mDirty)
            continue;
        auto* screen = dynamic_cast<CBaseMenu*>(next);
        bool whole = false;
        underlay.clear();
        if (!screen || screen->mX != mX || screen->mY != mY ||
            !screen->AddStillUnderlayState(underlay, &whole))
            return;
        // The length goes first so that different splits of the same values stay distinct: {1, 2}
        // and {3} give 2, 1, 2, 1, 3, while {1} and {2, 3} give 1, 1, 2, 2, 3.
        state.push_back(static_cast<int64_t>(underlay.size()));
        state.insert(state.end(), underlay.begin(), underlay.end());
        screens.push_back(screen);
        // Whatever the screen draws after its underlay comes before the next screen.
        if (!whole || !screen->mWidgets.empty())
            return;
    }
}

// Water tiles are drawn only with Option3D on and drift on each update, so a kept picture would be
// out of date at once; with the option off, those two stages stand still and may be kept.
DDImage* CDecorParallax::StillTarget(Graphics* g) const
{
    const bool water = Option3D && (mApp->mCurrentStage == 1 || mApp->mCurrentStage == 3);
    if (mStageSwitching || water || !mApp->mDDInterface)
        return nullptr;
    DDImage* screen = mApp->mDDInterface->GetScreenImage();
    // Drawn by the 3D device too: its rows are read and written between its draws.
    if (!screen || g->mDestImage != screen || screen->mVideoOnly)
        return nullptr;
    // The pictures cover the whole image from its corner, so drawing that is shifted or clipped
    // cannot be replaced by a copy of them.
    const Rect whole(0, 0, screen->mWidth, screen->mHeight);
    if (g->mTransX != 0 || g->mTransY != 0 || g->mClipRect != whole)
        return nullptr;
    return screen;
}

// Anything new that DrawBackground reads must be added here, or an outdated picture stays on
// screen. The snapshot and the four water tile pictures are left out because StillTarget returns
// null whenever they would be drawn.
void CDecorParallax::CollectState(const Graphics* g, StillPicture::State& state) const
{
    auto add = [&state](int64_t value) { state.push_back(value); };
    auto image = [&state](const MemoryImage* picture) { StillPicture::AddImage(state, picture); };
    add(static_cast<int64_t>(g->mColor.ToInt()));
    add(g->mDrawMode), add(g->mColorizeImages), add(g->mFastStretch), add(g->mLinearBlend);
    add(mApp->mDDInterface->mInitCount);
    const int32_t stage = mApp->mCurrentStage;
    // What the loading thread binds and fills is read once it is done, as DrawBackground does.
    const bool loaded = GameResourcesLoaded;
    add(stage), add(loaded), add(Option3D);
    if (stage >= 0 && stage < GameApp::kStageRecords)
    {
        for (int32_t layer = 0; layer < 3; ++layer)
            image(mApp->mStageImages[stage].mLayers[layer]);
    }
    const CGameImages& images = loaded ? GameImages : kNoImages;
    for (const MemoryImage* picture :
         {images.mIslandLeft, images.mIslandRight, images.mWaterAlpha, images.mWaterAlpha2})
        image(picture);
    for (int32_t i = 0; i < 3; ++i)
        add(mMotion->mY[i]);
    for (int32_t x : mLayer0X)
        add(x);
    for (int32_t x : mLayer1X)
        add(x);
    for (int32_t x : mLayer2X)
        add(x);
    // The decor's drawing depends on both: the wrap count sets the shift of arriving objects, the
    // direction picks the extra copy of the front ones.
    add(mWrapsDone), add(mSlideDirection);
    if (!loaded)
        return;
    add(DecorMode);
    for (const StageDecorList* list :
         {&DecorBackList, &DecorFrontList, &DecorBackLeaving, &DecorFrontLeaving})
    {
        add(static_cast<int64_t>(list->Size()));
        for (size_t i = 0; i < list->Size(); ++i)
        {
            image(list->mImages[i]);
            const CDecorItem& item = list->mItems[i];
            add(item.mX), add(item.mY), add(item.mMirror);
            const int32_t* offset = i < list->mOffsets.size() ? list->mOffsets[i] : nullptr;
            // The address counts as well as the value, because DrawFrontDecor chooses its way of
            // drawing by comparing it with DecorOffsetSlow.
            add(reinterpret_cast<intptr_t>(offset));
            if (offset)
                add(*offset);
        }
    }
}

// Paints from back to front, so the order of the calls decides what covers what. Missing pictures
// are skipped, which lets it run before loading is done.
void CDecorParallax::DrawBackground(Graphics* g)
{
    // The loading thread binds the pictures and fills the decor; they are used once it is done.
    const bool loaded = GameResourcesLoaded;
    const CGameImages& images = loaded ? GameImages : kNoImages;
    const int32_t* y = mMotion->mY;
    // The new stage is drawn complete except for water and decor, and the old stage's snapshot
    // over it grows more transparent as mSwitchAlpha falls.
    if (mStageSwitching)
    {
        const int32_t stage = std::clamp(mNewStage, 0, GameApp::kStages - 1);
        DrawLayer(g, stage, 0, y[0]);
        DrawLayer(g, stage, 1, y[1]);
        DrawLayer(g, stage, 2, y[2]);
        if (stage == 1)
            DrawIslands(g, images);
        MemoryImage* snapshot =
            mApp->mStageImages[mApp->mCurrentStage].mLayers[StageImages::kSnapshotLayer];
        if (snapshot)
        {
            g->SetColor(Color(255, 255, 255, mSwitchAlpha));
            g->SetColorizeImages(true);
            g->DrawImage(snapshot, 0, 0);
            g->SetColorizeImages(false);
        }
        return;
    }

    const int32_t stage = mApp->mCurrentStage;
    if (stage == 1)
    {
        // Behind the water, so it comes before it. With the default y of 300 it starts at 274,
        // level with kWaterY.
        DrawLayer(g, stage, 1, y[1] - 26);
        if (Option3D)
            DrawWater(g, images.mWater0, images.mWater1);
        if (MemoryImage* alpha = images.mWaterAlpha)
        {
            g->DrawImage(alpha, 0, kWaterY);
            // A second copy directly to the right of the first extends the strip to twice the
            // picture's width.
            g->DrawImage(alpha, alpha->mWidth, kWaterY);
        }
    }
    else if (stage == 3)
    {
        DrawImageAt(g, mApp->mStageImages[stage].mLayers[1], 0, 310);
        if (Option3D)
            DrawWater(g, images.mWater2, images.mWater3);
        DrawImageAt(g, images.mWaterAlpha2, 0, 320);
    }
    else
    {
        DrawLayer(g, stage, 0, y[0]);
        if (loaded)
            DrawBackDecor(g, stage);
    }

    // On the water stages the far layer stands in front of the water and so is drawn only now,
    // with the back decor on top; elsewhere both are already down and the middle layer covers
    // them.
    if (stage == 1 || stage == 3)
    {
        DrawLayer(g, stage, 0, y[0]);
        if (stage == 1)
            DrawIslands(g, images);
        if (loaded)
            DrawBackDecor(g, stage);
    }
    else
    {
        DrawLayer(g, stage, 1, y[1]);
    }
    DrawLayer(g, stage, 2, y[2]);
    if (loaded)
        DrawFrontDecor(g, stage);
}

// While levels change, arriving objects start two screen widths to the right. With a fast offset
// of -800 before the wrap the shift is 1600 - 800 = 800; after it, 800 + 0 is the same place. In
// modes other than 1 and 3 nothing is drawn, except on stage 3.
void CDecorParallax::DrawBackDecor(Graphics* g, int32_t stage)
{
    if (DecorMode == 1 || stage == 3)
    {
        DrawDecor(g, DecorBackList, 0, true, false);
    }
    else if (DecorMode == 3)
    {
        // The new level's objects come in from beyond the right edge.
        DrawDecor(g, DecorBackList, (2 - mWrapsDone) * 2 * kTileWidth, true, true);
        DrawDecor(g, DecorBackLeaving, 0, true, true);
    }
}

void CDecorParallax::DrawFrontDecor(Graphics* g, int32_t stage)
{
    if (DecorMode == 0 || DecorFrontList.Empty())
        return;
    // The first object's offset decides for the whole list, so front objects that move slowly and
    // fast must not be mixed in one list.
    const bool slow = DecorFrontList.mOffsets.front() == &DecorOffsetSlow;
    const int32_t width = 2 * kTileWidth;
    if (slow)
    {
        // Three copies a screen apart tile the width while they move.
        for (int32_t shift : {0, width, -width})
            DrawDecor(g, DecorFrontList, shift, false, true);
    }
    else
    {
        DrawDecor(g, DecorFrontList, 0, true, true);
        // The extra copy enters from the side the content comes from. Moving left, it starts at
        // 800 and is at 0 when the offset reaches -800, just where the main copy continues after
        // the reset.
        if (mSlideDirection == 1)
            DrawDecor(g, DecorFrontList, width, true, true);
        else if (mSlideDirection == 2)
            DrawDecor(g, DecorFrontList, -width, true, true);
    }
    if (DecorMode == 3 && !slow && stage != 3)
        DrawDecor(g, DecorFrontLeaving, 0, true, true);
}

// With withOffset set, mOffsets needs an entry for each object that has a picture; a null entry
// means no movement. An object at 100 with shift 800 and offset -300 is drawn at 600.
void CDecorParallax::DrawDecor(Graphics* g, const StageDecorList& list, int32_t shift,
                               bool mirrored, bool withOffset)
{
    for (size_t i = 0; i < list.Size(); ++i)
    {
        MemoryImage* image = list.mImages[i];
        if (!image)
            continue;
        const CDecorItem& item = list.mItems[i];
        const int32_t offset = withOffset && list.mOffsets[i] ? *list.mOffsets[i] : 0;
        g->DrawImageMirror(image, item.mX + shift + offset, item.mY, mirrored && item.mMirror != 0);
    }
}

} // namespace Vela
