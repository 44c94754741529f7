/*
 * Lets the player pick a level on a map of numbered spots and starts it. The constructor reads the
 * spot positions and the player's progress, and SelectMap turns that progress into the reachable
 * and the selected spot of the map on show. Mouse moves set the hovered spot or selector, a
 * release makes it the selection, and ButtonDepress starts it, through a dialog when a run would
 * be lost. Starting sets mStartPending, which Update acts on later. Spots count from 0 over the
 * whole map, ten to a stage, while stages and levels in the profile count from 1.
 */
#include "game/screens/CMenuMap.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/screens/CDialogMap.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vela
{

std::vector<MapSpark> MapSparkGroups[kMapSparkGroups];

// The row is the displayed map, the column a stage picture's rectangle, and the value the picture
// put there. On map 1 the first rectangle goes to picture 2.
const int32_t MapPicturePlacement[5][5] = {
    {0, 1, 2, 3, 4}, {2, 3, 4, 0, 1}, {2, 1, 0, 3, 4}, {0, 4, 3, 2, 1}, {2, 1, 0, 4, 3}};

namespace
{

// A spark lives 120 updates: at 0.4 pixels an update it travels 48 pixels, and its alpha falls by
// 2 at a time from 255 to 15, so it stays above zero.
constexpr int32_t kSparkLife = 120;
constexpr float kSparkSpeed = 0.4f;
constexpr float kSparkSpread = 0.3f;
constexpr float kGroupTurn = 2.09f;
constexpr float kRingTurn = 0.2f;
// Where the clouds stand over the stage pictures, stage 1..5.
const int32_t kCloudOffsets[5][2] = {{10, 15}, {10, 15}, {13, 19}, {10, 19}, {12, 19}};

bool IsBigSpot(int32_t spot)
{
    return (spot + 1) % 10 == 0;
}

// The four cells of a spot strip: closed, open, hovered (the fourth frame), selected (the
// third).
void CutCells(const MemoryImage* strip, Rect cells[4])
{
    // Without a strip the cells have no size. A strip 80 wide gives cells at 0, 20, 60 and 40.
    const int32_t width = strip ? strip->mWidth >> 2 : 0;
    const int32_t height = strip ? strip->mHeight : 0;
    const int32_t x[4] = {0, width, 3 * width, 2 * width};
    for (int32_t cell = 0; cell < 4; ++cell)
        cells[cell] = Rect(x[cell], 0, width, height);
}

} // namespace

CMenuMap::CMenuMap(GameApp* app, int32_t direction, const char* layout, int32_t returnTo)
    : mReturnTo(returnTo)
{
    SetUpScreen(app, direction, layout);
    ReadPoles();
    LoadBoard();
    mMapPicture = GetAppImage("map_general");
    GetAppEntryRect(mMapPictureRect, "map_general");
    for (int32_t picture = 0; picture < kMaps; ++picture)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "map%d", picture + 1);
        mStagePictures[picture] = GetAppImage(name);
        GetAppEntryRect(mStagePictureRects[picture], name);
    }
    mSmallSpots = GetAppImage("map_sm");
    mBigSpots = GetAppImage("map_big");
    mSpark = GetAppImage("spark_sleif");
    mClouds = GetAppImage("clouds");
    GetEntryRect(mTitleRect, "map_tit");
    mStageText = GetText("stage");

    ReadMaps();
    CutCells(mSmallSpots, mSmallCells);
    CutCells(mBigSpots, mBigCells);

    // GameMode indexes the profile's arrays, so it is held within them here and wherever it is
    // read again below.
    const int32_t mode = std::clamp(GameMode, 0, CPlayerProfile::kModes - 1);
    if (const CPlayerProfile* profile = ProfileList.GetCurrent())
    {
        mHighestMap = std::clamp(profile->mHighestMap[mode], 0, kMaps - 1);
        mDisplayedMap = std::clamp(profile->mCurrentMap[mode], 0, kMaps - 1);
    }
    mOpeningMap = mDisplayedMap;
    for (int32_t selector = 0; selector < kMaps; ++selector)
    {
        int32_t* rect = mSelectorRects[selector];
        rect[0] = kSelectorX;
        rect[1] = mSmallCells[0].mWidth;
        rect[2] = kSelectorY + kSelectorStep * selector;
        rect[3] = mSmallCells[0].mHeight;
    }
    SelectMap(true);

    for (std::vector<MapSpark>& group : MapSparkGroups)
        group.assign(kMapSparksPerGroup, MapSpark());
    mRingAngle = 0;
    RestartSparks();
    mWires.Layout(mBoardRect, 0);
}

CMenuMap::~CMenuMap()
{
    delete mStart;
    delete mBack;
}

void CMenuMap::ReadMaps()
{
    // A map that cannot be read leaves every map without spots.
    mMapsRead = false;
    for (int32_t map = 0; map < kMaps; ++map)
    {
        char path[32];
        std::snprintf(path, sizeof(path), "data/levels/map%d.lev", map);
        std::string error;
        // The files are read before any spot is taken from them, so a failure part of the way
        // leaves the spot counts untouched.
        if (!CLevelData::Read(path, mLevels[map], 0, mApp->mWidth, mApp->mHeight, true, &error))
        {
            mApp->LogErrorToFile(error);
            return;
        }
    }
    for (int32_t map = 0; map < kMaps; ++map)
    {
        if (mLevels[map].mPaths.empty())
            continue;
        const std::vector<CMarkerPoint>& markers = mLevels[map].mPaths[0].mMarkers;
        // Markers past kSpots are left out, so the loop below stays within the spots of one map.
        mSpotCount[map] = static_cast<int32_t>(std::min<size_t>(markers.size(), kSpots));
        for (int32_t spot = 0; spot < mSpotCount[map]; ++spot)
        {
            mSpots[map][spot].mX = static_cast<float>(markers[static_cast<size_t>(spot)].mX);
            mSpots[map][spot].mY = static_cast<float>(markers[static_cast<size_t>(spot)].mY);
        }
    }
    mMapsRead = true;
}

void CMenuMap::SelectMap(bool initial)
{
    const int32_t d = mDisplayedMap;
    for (int32_t picture = 0; picture < kMaps; ++picture)
        std::copy_n(mStagePictureRects[picture], 4, mPlacedRects[MapPicturePlacement[d][picture]]);

    const int32_t mode = std::clamp(GameMode, 0, CPlayerProfile::kModes - 1);
    const CPlayerProfile* profile = ProfileList.GetCurrent();
    const int32_t stage = profile ? profile->mCurrentStage[mode] : 1;
    const int32_t level = profile ? profile->mCurrentLevel[mode] : 1;
    const int32_t furthestStage = profile ? profile->mFurthestStage[mode] : 1;
    const int32_t furthestLevel = profile ? profile->mFurthestLevel[mode] : 1;
    // Stage 3, level 5 is spot 10 * 2 + 4 = 24.
    const int32_t currentPlace = 10 * (stage - 1) + (level - 1);
    // A map below the highest one is finished, so its spots are all reachable. Coming back to the
    // map the screen opened on selects the level under way; another map selects its last spot.
    if (d < mHighestMap)
    {
        mReachable = kSpots;
        mSelectedSpot = d == mOpeningMap ? currentPlace : kSpots - 1;
    }
    else if (d == mHighestMap)
    {
        // The furthest level itself can be played: stage 2, level 4 gives 14, which means spots 0
        // to 13, and 13 is selected unless this is the opening map.
        mReachable = std::clamp(10 * (furthestStage - 1) + furthestLevel, 0, kSpots);
        mHoveredSpot = -1;
        mSelectedSpot = d == mOpeningMap ? currentPlace : mReachable - 1;
    }
    mSelectedSpot = std::clamp(mSelectedSpot, 0, kSpots - 1);
    if (!mMapsRead)
        mReachable = 0;
    // Kept from the first call so that ButtonDepress can tell the run under way from a newly
    // chosen level.
    if (initial)
        mCurrentSpot = mSelectedSpot;
    SetSelectedTitle();
}

void CMenuMap::SetTitle(int32_t spot)
{
    spot = std::clamp(spot, 0, kSpots - 1);
    // Spot 23 is shown as 3-4, and its name is looked up as name_stage_3_4_1.
    std::snprintf(mTitle, sizeof(mTitle), "%s %d-%d", mStageText ? mStageText : "", spot / 10 + 1,
                  spot % 10 + 1);
    char key[32];
    std::snprintf(key, sizeof(key), "name_stage_%d_%d_%d", spot / 10 + 1, spot % 10 + 1, 1);
    mLevelName = GetText(key);
}

void CMenuMap::SetSelectedTitle()
{
    SetTitle(mSelectedSpot);
}

void CMenuMap::SetHoverTitle()
{
    SetTitle(mHoveredSpot);
}

bool CMenuMap::IsStageOpen(int32_t stage) const
{
    // Earlier maps are fully open; on the highest one the profile's furthest stage decides, and
    // without a profile the stages count as closed.
    if (mDisplayedMap < mHighestMap)
        return true;
    const int32_t mode = std::clamp(GameMode, 0, CPlayerProfile::kModes - 1);
    const CPlayerProfile* profile = ProfileList.GetCurrent();
    return profile && profile->mFurthestStage[mode] >= stage;
}

void CMenuMap::RestartSparks()
{
    if (!mMapsRead)
        return;
    const SpotPosition& spot = mSpots[mDisplayedMap][mSelectedSpot];
    const float shift = IsBigSpot(mSelectedSpot) ? 5.0f : 0.0f;
    for (std::vector<MapSpark>& group : MapSparkGroups)
    {
        for (size_t k = 0; k < group.size(); ++k)
        {
            MapSpark& spark = group[k];
            // The sparks of a group form a fan, 0.3 radians apart. From ring angle 0 the first
            // group leaves at 0, 0.3, 0.6 and so on, the second at 2.09, 2.39, about a third of a
            // circle further; the small extra turn at the end makes the next burst start
            // elsewhere.
            const float angle = mRingAngle + kSparkSpread * static_cast<float>(k);
            spark.mLife = kSparkLife;
            spark.mX = spot.mX + shift;
            spark.mY = spot.mY + shift;
            spark.mAlive = 1;
            spark.mSpeedX = kSparkSpeed * std::cos(angle);
            spark.mSpeedY = kSparkSpeed * std::sin(angle);
            spark.mAlpha = 255;
        }
        mRingAngle += kGroupTurn;
    }
    mRingAngle += kRingTurn;
}

void CMenuMap::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    MakeEntryButton(mStart, kStartButton, mSmallButton, manager, mStartRect, "ok", "start");
    MakeEntryButton(mBack, kBackButton, mSmallButton, manager, mBackRect, "back", "menu");
    // Enter reaches the screen.
    manager->SetFocus(this);
}

void CMenuMap::RemovedFromManager(WidgetManager* manager)
{
    CBaseMenu::RemovedFromManager(manager);
    RemoveButtons(manager, {mStart, mBack});
}

void CMenuMap::Update()
{
    CBaseMenu::Update();
    const std::vector<MapSpark>& first = MapSparkGroups[0];
    // The first spark speaks for the rest, as they start with the same life and lose it together.
    // The check comes before the countdown, so life does not go below 0. A newly selected spot
    // gets its sparks at the next burst.
    if (!first.empty() && first[0].mAlive && first[0].mLife == 0)
        RestartSparks();
    for (std::vector<MapSpark>& group : MapSparkGroups)
    {
        for (MapSpark& spark : group)
        {
            if (!spark.mAlive)
                continue;
            --spark.mLife;
            spark.mAlpha -= 2;
            spark.mX += spark.mSpeedX;
            spark.mY += spark.mSpeedY;
        }
    }
    PlaceButton(mStart, mStartRect, mSmallButtonRect);
    PlaceButton(mBack, mBackRect, mSmallButtonRect);
    OpenPlayWhenStageStill(mStartPending, GameApp::kScreenMap);
    Invalidate();
}

bool CMenuMap::SpotContains(int32_t spot, int32_t x, int32_t y) const
{
    // Cut to whole pixels the same way as in Draw, so picture and hit area agree. With a cell 20
    // wide a spot at 200 takes x from 200 to 220, both ends included.
    const int32_t spotX = static_cast<int32_t>(mSpots[mDisplayedMap][spot].mX) + mSlideOffset;
    const int32_t spotY = static_cast<int32_t>(mSpots[mDisplayedMap][spot].mY);
    return spotX <= x && x <= spotX + mSmallCells[0].mWidth && spotY <= y &&
           y <= spotY + mSmallCells[0].mHeight;
}

bool CMenuMap::SelectorContains(int32_t selector, int32_t x, int32_t y) const
{
    const int32_t* rect = mSelectorRects[selector];
    const int32_t left = rect[0] + mSlideOffset;
    return left <= x && x <= left + rect[1] && rect[2] <= y && y <= rect[2] + rect[3];
}

void CMenuMap::MouseMove(int32_t x, int32_t y)
{
    if (mReachable > 0)
    {
        mHoveredSpot = -1;
        // Only reachable spots are tried, so a closed one cannot be hovered and then chosen; where
        // two overlap, the lower number wins.
        for (int32_t spot = 0; spot < mReachable; ++spot)
        {
            if (SpotContains(spot, x, y))
            {
                mHoveredSpot = spot;
                break;
            }
        }
        if (mHoveredSpot >= 0)
            SetHoverTitle();
        else
            SetSelectedTitle();
    }
    mHoveredSelector = -1;
    // Selectors above the highest map are left out, which keeps MouseUp from showing a map not yet
    // reached.
    for (int32_t selector = 0; selector <= mHighestMap; ++selector)
    {
        if (SelectorContains(selector, x, y))
        {
            mHoveredSelector = selector;
            break;
        }
    }
}

void CMenuMap::MouseDrag(int32_t x, int32_t y)
{
    // A drag can lose the hover but not gain one, so moving off before the release cancels the
    // click.
    if (mHoveredSpot >= 0)
    {
        if (SpotContains(mHoveredSpot, x, y))
        {
            SetHoverTitle();
        }
        else
        {
            mHoveredSpot = -1;
            SetSelectedTitle();
        }
    }
    if (mHoveredSelector >= 0 && !SelectorContains(mHoveredSelector, x, y))
        mHoveredSelector = -1;
}

void CMenuMap::MouseUp(int32_t /*x*/, int32_t /*y*/, int32_t clickCode)
{
    if (clickCode != 1)
        return;
    // The position is not looked at: the hover left by MouseMove or MouseDrag is what counts.
    if (mHoveredSpot >= 0)
    {
        mSelectedSpot = mHoveredSpot;
        SetSelectedTitle();
    }
    if (mHoveredSelector >= 0)
    {
        mDisplayedMap = mHoveredSelector;
        SelectMap(false);
    }
}

void CMenuMap::KeyChar(char character)
{
    PressOnEnter(character, kStartButton);
}

void CMenuMap::StartSelected()
{
    const int32_t mode = std::clamp(GameMode, 0, CPlayerProfile::kModes - 1);
    CPlayerProfile* profile = ProfileList.GetCurrent();
    if (!profile)
        return;
    // The reverse of the sum in SelectMap: spot 23 becomes stage 3, level 4.
    profile->mCurrentStage[mode] = mSelectedSpot / 10 + 1;
    profile->mCurrentLevel[mode] = mSelectedSpot % 10 + 1;
    profile->mCurrentMap[mode] = mDisplayedMap;
    mApp->MoveBackgroundToStage(profile->mCurrentStage[mode]);
    // The level is not opened here; Update passes the flag to OpenPlayWhenStageStill after the
    // background has been sent to its stage.
    mStartPending = 1;
}

void CMenuMap::ButtonDepress(int32_t id)
{
    if (IsSliding())
        return;
    mApp->PlaySample(SOUND_BUTTON);
    if (mStartPending)
        return;
    if (id == kBackButton)
    {
        if (mReturnTo == -1)
            mApp->SwitchScreen(2, GameApp::kScreenMainMenu, GameApp::kScreenMap, -1);
        else
            mApp->SwitchScreen(2, GameApp::kScreenGameMenu, GameApp::kScreenMap, mReturnTo);
        return;
    }
    if (id != kStartButton)
        return;
    const int32_t mode = std::clamp(GameMode, 0, CPlayerProfile::kModes - 1);
    const CPlayerProfile* profile = ProfileList.GetCurrent();
    if (!profile)
        return;
    // With no score there is no run to lose, and the same spot on the same map goes on with it, so
    // both start at once. Otherwise the dialog gets the address of mStartPending, so this screen
    // must outlive it.
    const bool sameRun = mSelectedSpot == mCurrentSpot && mDisplayedMap == mOpeningMap;
    if (profile->mScore[mode] == 0 || sameRun)
    {
        StartSelected();
        return;
    }
    // Another level ends the run under way: ask first.
    CGameDialog::Show(mApp, new CDialogMap(GetText("map_tit_dlg"), GetText("map_dlg_text"), mApp,
                                           mSelectedSpot, mDisplayedMap, mode, &mStartPending));
}

void CMenuMap::Draw(Graphics* g)
{
    CBaseMenu::Draw(g);
    DrawPicture(g, mBoard, mBoardRect);
    DrawPicture(g, mMapPicture, mMapPictureRect);

    // Picture 1 is drawn apart because it is mirrored on maps 1 and 3.
    if (MemoryImage* picture = mStagePictures[1])
        g->DrawImageMirror(picture, mPlacedRects[1][0] + mSlideOffset, mPlacedRects[1][2],
                           mDisplayedMap == 1 || mDisplayedMap == 3);
    for (int32_t picture : {0, 2, 3, 4})
        DrawPicture(g, mStagePictures[picture], mPlacedRects[picture]);

    g->SetColor(Color(255, 255, 255));
    DrawWrapped(g, FONT_STAT_WHITE, mTitle, mTitleRect, 0, 0);
    const int32_t nameRect[4] = {mTitleRect[0], mTitleRect[1], mTitleRect[2] + 20, mTitleRect[3]};
    DrawWrapped(g, FONT_STAT_YELOW, mLevelName, nameRect, 0, 0);

    if (mSmallSpots)
    {
        for (int32_t selector = 0; selector < kMaps; ++selector)
        {
            int32_t cell = 0;
            // Selected wins over hovered, hovered over open; a map not reached keeps cell 0. The
            // spots below follow the same order.
            if (selector <= mHighestMap)
                cell = selector == mDisplayedMap ? 3 : selector == mHoveredSelector ? 2 : 1;
            g->DrawImage(mSmallSpots, mSelectorRects[selector][0] + mSlideOffset,
                         mSelectorRects[selector][2], mSmallCells[cell]);
        }
    }
    for (int32_t spot = 0; spot < mSpotCount[mDisplayedMap]; ++spot)
    {
        int32_t cell = 0;
        if (spot < mReachable)
            cell = spot == mSelectedSpot ? 3 : spot == mHoveredSpot ? 2 : 1;
        const int32_t x = static_cast<int32_t>(mSpots[mDisplayedMap][spot].mX) + mSlideOffset;
        const int32_t y = static_cast<int32_t>(mSpots[mDisplayedMap][spot].mY);
        if (IsBigSpot(spot))
        {
            if (mBigSpots)
                g->DrawImage(mBigSpots, x - 16, y - 3, mBigCells[cell]);
        }
        else if (mSmallSpots)
        {
            g->DrawImage(mSmallSpots, x, y, mSmallCells[cell]);
        }
    }

    if (mSpark)
    {
        g->SetColorizeImages(true);
        for (const std::vector<MapSpark>& group : MapSparkGroups)
        {
            for (const MapSpark& record : group)
            {
                g->SetColor(Color(255, 255, 255, record.mAlpha));
                if (record.mAlive)
                    g->DrawImageCel(mSpark, static_cast<int32_t>(record.mX) + mSlideOffset,
                                    static_cast<int32_t>(record.mY), 2);
            }
        }
        g->SetColorizeImages(false);
    }

    if (mClouds)
    {
        // Drawn after the spots and sparks, so the clouds lie over them. Stages count from 1, the
        // rectangles and offsets from 0.
        for (int32_t stage = 1; stage <= kMaps; ++stage)
        {
            if (IsStageOpen(stage))
                continue;
            const int32_t* rect = mPlacedRects[stage - 1];
            g->DrawImage(mClouds, rect[0] + kCloudOffsets[stage - 1][0] + mSlideOffset,
                         rect[2] + kCloudOffsets[stage - 1][1]);
        }
    }
    mWires.Draw(g, mSlideOffset);
}

} // namespace Vela
