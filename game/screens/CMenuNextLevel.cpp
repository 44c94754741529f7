/*
 * Shows the results of the level just played and moves the player's profile past it. The
 * constructor does the lasting work once: it loads texts and rectangles, tries to store a new best
 * result, formats the values and then advances the profile. Update and Draw only animate what was
 * prepared there. They share mRevealStep, which Update raises and DrawRow compares with each row's
 * number. AdvanceProgress leaves at most one completion flag set, and ButtonDepress reads those
 * flags to choose the next screen.
 */
#include "game/screens/CMenuNextLevel.h"

#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Transform.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/CLevelData.h"
#include "game/screens/LevelResult.h"
#include "game/shell/CDataFile.h"
#include "game/shell/CProfileList.h"
#include "game/shell/FormatScore.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

#include <algorithm>
#include <cstdio>

namespace Vela
{

namespace
{

// Maps count from 0, while stages and levels count from 1. Five stages of ten levels give the
// fifty spots of one map.
constexpr int32_t kLastMap = 4;
constexpr int32_t kLastStage = 5;
constexpr int32_t kLastLevel = 10;

// The screen's entries of the statistics rows: adventure and action, then arcade.
const char* const kRowEntries[2][CMenuNextLevel::kStatRows] = {
    {"shots", "max_chain", "combo", "coins", "lost_shot", "gems"},
    {"fired_arc", "max_chain", "max_com_arc", "coins_arc", "lost_shot", "gems"}};

// An entry rectangle (x, width, y, height) of the given place and size.
void SetRect(int32_t rect[4], int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The arguments come as x, y, width, height, but the width is stored ahead of y. Code reading
    // such a rectangle takes rect[1] as the width and rect[2] as the top.
    rect[0] = x;
    rect[1] = width;
    rect[2] = y;
    rect[3] = height;
}

// A missing font counts as height 0, so the spacing worked out from it shrinks instead of a null
// pointer being followed.
int32_t FontHeight(Font* font)
{
    return font ? font->GetHeight() : 0;
}

} // namespace

// The order of the calls matters. ReadTexts must come before FillValues, which skips rows without
// a label, and before the tip rectangles are shifted, which depends on mTipPicture.
// AdvanceProgress must come after everything that reads the profile's place, since it overwrites
// map, stage and level.
CMenuNextLevel::CMenuNextLevel(GameApp* app, int32_t direction, const char* layout)
{
    SetUpScreen(app, direction, layout);
    ReadPoles();

    // The mode indexes the profile's arrays below, so it is forced into 0..2 first.
    const int32_t mode = std::clamp(GameMode, 0, 2);
    CPlayerProfile* profile = ProfileList.GetCurrent();
    const CLevelData* level = LastLevelResult.mLevel;
    const char* levelNameKey = nullptr;
    const char* tipKey = nullptr;
    if (level && profile)
    {
        // The profile still points at the map just played here, so this picks that map's variant
        // of the level name and tip.
        const CLevelVariant& variant =
            level->mVariants[std::clamp(profile->mCurrentMap[mode], 0, kLastMap)];
        levelNameKey = variant.mLevelNameKey;
        tipKey = variant.mTipKey;
    }
    ReadTexts(mode, levelNameKey, tipKey);

    if (profile)
    {
        // Written before AdvanceProgress so that it names the level just played: after stage 2,
        // level 10 it ends in "2 - 10", where the advanced profile would give "3 - 1". A text too
        // long for the buffer is cut off.
        std::snprintf(mStageTitle, sizeof(mStageTitle), "%s %d - %d", mStageText ? mStageText : "",
                      profile->mCurrentStage[mode], profile->mCurrentLevel[mode]);
    }
    StoreRecord(level ? level->mBestResult : 0);
    FillValues(mode);
    AdvanceProgress(profile, mode);

    if (app)
        app->FadeInMenuMusic();
    // With a picture present, the tip's label moves 10 to the left and its text 20 to the right.
    if (mTipPicture)
    {
        mRects[kTipLabelRect][0] -= 10;
        mRects[kTipTextRect][0] += 20;
    }
    mWires.LayoutNextLevel(mBoardRect);
}

CMenuNextLevel::~CMenuNextLevel()
{
    delete mButton;
}

void CMenuNextLevel::ReadTexts(int32_t mode, const char* levelNameKey, const char* tipKey)
{
    LoadBoard();
    if (tipKey && *tipKey)
    {
        mTipPicture = GetAppImage(tipKey);
        GetAppEntryRect(mTipPictureRect, tipKey);
    }

    const bool arcade = mode == 1;
    // The entries follow the order of the Rect enum. The six nulls are the places of the
    // statistics rows, whose names come from kRowEntries instead, so a new rectangle needs its
    // entry at the same index in both lists.
    static const char* const kNames[kRectCount] = {
        "next_lev_tit", "lev_score",  nullptr,     nullptr,         nullptr,
        nullptr,        nullptr,      nullptr,     "overal_scores", "tip",
        "tips_rect",    "stage_name", "stage_tit", "new_record"};
    for (int32_t index = 0; index < kRectCount; ++index)
    {
        const bool row = index >= kFirstRowRect && index < kFirstRowRect + kStatRows;
        const char* name = row ? kRowEntries[arcade][index - kFirstRowRect] : kNames[index];
        GetEntryRect(mRects[index], name);
    }

    mTitle = GetText("next_lev_tit");
    mLevelScoreLabel = GetText("lev_score");
    // A null label marks a row the mode does not show: mode 1 keeps the first four rows, mode 2
    // the first five and mode 0 all six. RowInUse has to agree with this.
    const char* const labels[kStatRows] = {
        "shots", arcade ? "max_dropped" : "max_chain", "combo",
        "coins", arcade ? nullptr : "lost_shot",       mode == 0 ? "gems" : nullptr};
    for (int32_t row = 0; row < kStatRows; ++row)
        mRowLabels[row] = labels[row] ? GetText(labels[row]) : nullptr;
    mOverallLabel = GetText("overal_scores");
    mTipLabel = GetText("tip");
    mTipText = tipKey && *tipKey ? GetText(tipKey) : nullptr;
    mLevelName = levelNameKey && *levelNameKey ? GetText(levelNameKey) : nullptr;
    mStageText = GetText("stage");
}

// Only a score strictly above the stored best counts as a record; an equal one shows the old
// record line. A failed save is reported and then falls through to that same line, so the screen
// does not announce a record that was not kept.
void CMenuNextLevel::StoreRecord(uint32_t previousBest)
{
    const LevelResult& result = LastLevelResult;
    const uint32_t score = static_cast<uint32_t>(result.mPoints);
    if (result.mLevel && score > result.mLevel->mBestResult)
    {
        if (CLevelData::StoreBestResult(result.mLevelFile, *result.mLevel, score))
        {
            mRecordText = GetText("new_record");
            return;
        }
        // The file keeps its record, which the screen then shows.
        if (mApp)
            mApp->ReportSaveFailure(GameApp::PlayerFile::kLevelRecord, DataFileLastFailure());
    }
    char best[kValueSize];
    FormatScore(static_cast<int32_t>(previousBest), best, sizeof(best));
    const char* oldRecord = GetText("old_record");
    std::snprintf(mRecord, sizeof(mRecord), "%s %s", oldRecord ? oldRecord : "", best);
    mRecordText = mRecord;
}

void CMenuNextLevel::FillValues(int32_t mode)
{
    const LevelResult& result = LastLevelResult;
    FormatScore(result.mPoints, mValues[kLevelScoreValue], kValueSize);
    // These counts are matched to the labels by position alone, so both arrays must keep the same
    // row order.
    const int32_t counts[kStatRows] = {result.mShots, result.mBestChain, result.mBestCombo,
                                       result.mCoins, result.mLostShots, result.mDiamonds};
    for (int32_t row = 0; row < kStatRows; ++row)
    {
        if (mRowLabels[row])
            std::snprintf(mValues[kFirstRowValue + row], kValueSize, "%d", counts[row]);
    }
    const CPlayerProfile* profile = ProfileList.GetCurrent();
    FormatScore(profile ? profile->mScore[mode] : 0, mValues[kOverallValue], kValueSize);
}

// Works on references into the profile, so each assignment changes the player's progress at once.
// Calling it twice for one win would skip a level.
void CMenuNextLevel::AdvanceProgress(CPlayerProfile* profile, int32_t mode)
{
    if (!profile || mode < 0 || mode >= CPlayerProfile::kModes)
        return;
    int32_t& map = profile->mCurrentMap[mode];
    int32_t& highest = profile->mHighestMap[mode];
    int32_t& stage = profile->mCurrentStage[mode];
    int32_t& level = profile->mCurrentLevel[mode];
    int32_t& furthestStage = profile->mFurthestStage[mode];
    int32_t& furthestLevel = profile->mFurthestLevel[mode];

    if (stage == kLastStage && level == kLastLevel)
    {
        // Finishing a map below the highest one is a replay: the player moves to the next map at
        // stage 1, level 1, but the furthest place and the flags stay as they are.
        const bool onHighest = map == highest;
        if (onHighest)
            furthestStage = furthestLevel = 1;
        stage = level = 1;
        if (onHighest)
        {
            if (highest == kLastMap)
            {
                // The game stays at its last level, which the map shows as reached.
                mGameCompleted = 1;
                furthestStage = stage = kLastStage;
                furthestLevel = level = kLastLevel;
                // The shared increment below brings this back to the last map: 3 becomes 4.
                map = kLastMap - 1;
            }
            else
            {
                mMapCompleted = 1;
                ++highest;
            }
        }
        ++map;
        return;
    }

    if (level == kLastLevel)
    {
        ++stage;
        level = 1;
    }
    else
    {
        ++level;
    }
    // A replay behind the furthest place moves only the current place. With the furthest at stage
    // 3, winning stage 2, level 4 leads to level 5 and changes nothing else.
    if (furthestStage > stage || map < highest)
        return;
    if (furthestStage < stage)
    {
        // Reached only on entering a stage for the first time: winning stage 2, level 10 with
        // stage 2 as the furthest gives a furthest place of stage 3, level 1.
        mStageCompleted = 1;
        furthestStage = stage;
        furthestLevel = level;
    }
    else if (furthestLevel < level)
    {
        furthestLevel = level;
    }
}

// The number r is the row index plus 2, so r < 6 admits rows 0 to 3 and r < 7 rows 0 to 4.
bool CMenuNextLevel::RowInUse(int32_t r, int32_t mode)
{
    switch (mode)
    {
        case 0:
            return true;
        case 1:
            return r < 6;
        default:
            return r < 7;
    }
}

void CMenuNextLevel::AddedToManager(WidgetManager* manager)
{
    CBaseMenu::AddedToManager(manager);
    MakeEntryButton(mButton, kButtonId, mSmallButton, manager, mButtonRect, "ok", "continue");
    // Enter reaches the screen.
    manager->SetFocus(this);
}

void CMenuNextLevel::RemovedFromManager(WidgetManager* manager)
{
    RemoveOwnButtonWhenRemoved(manager, mButton);
}

void CMenuNextLevel::Update()
{
    CBaseMenu::Update();
    PlaceButton(mButton, mButtonRect, mSmallButtonRect);
    if (mDelayCounter != 0 && mStepDelay != 0)
        --mDelayCounter;

    MemoryImage* glow = GameImages.mGlow;
    if (glow && mGlowWidth < glow->GetWidth())
        mGlowWidth += 1;
    if (glow && mGlowHeight < glow->GetHeight())
        mGlowHeight += 1;
    if (mUpdateCount % 6 == 0 && mSplashRow < FrameCountOf(GameImages.mSplashBig))
        ++mSplashRow;

    // The counter starts at 0, so the first step comes as soon as the slide ends, and later ones
    // follow 30 updates apart. Each step restarts the glow and splash for the next row.
    if (mSlideDirection == 0 && mDelayCounter == 0 && mRevealStep < kLastRevealStep)
    {
        mDelayCounter = kStepDelay;
        ++mRevealStep;
        mGlowWidth = mGlowHeight = 0;
        mSplashRow = 0;
        const int32_t mode = GameMode;
        // Matches RowInUse: a step sounds only if it uncovers a row the mode shows. Steps 1 and 8
        // uncover none and stay silent.
        const bool sounds = (mRevealStep >= 2 && mRevealStep <= 5) ||
                            (mRevealStep == 6 && mode != 1) || (mRevealStep == 7 && mode == 0);
        if (sounds && mApp)
            mApp->PlaySample(SOUND_BRULIK);
    }
    Invalidate();
}

// A row passes through two stages. At step r - 1 the growing glow and the splash play at its
// value's place; from step r on, the full glow and the value stand there. Row 0 has r = 2, so it
// animates during step 1 and shows its value from step 2.
void CMenuNextLevel::DrawRow(Graphics* g, int32_t row, int32_t mode)
{
    const int32_t r = row + 2;
    const int32_t* rect = mRects[kFirstRowRect + row];
    // The slide offset is added by hand for the images only; DrawWrapped is given rectangles
    // without it.
    const int32_t x = rect[0] + mSlideOffset;
    const int32_t right = x + rect[1];
    const int32_t y = rect[2];
    const bool inUse = RowInUse(r, mode);
    if (mRowLabels[row])
    {
        g->SetColor(Color(0, 0, 0));
        DrawWrapped(g, FONT_STAT_TEXT, mRowLabels[row], rect, -1, 1);
    }
    MemoryImage* glow = GameImages.mGlow;
    if (r == mRevealStep + 1 && inUse)
    {
        // The size check also keeps the scale below from dividing by zero.
        if (glow && glow->GetWidth() > 0 && glow->GetHeight() > 0)
        {
            Transform scale;
            scale.Scale(mGlowWidth / static_cast<float>(glow->GetWidth()),
                        mGlowHeight / static_cast<float>(glow->GetHeight()));
            g->DrawImageTransform(glow, scale, static_cast<float>(right + 12),
                                  static_cast<float>(y + 10));
        }
        if (GameImages.mSplashBig)
            g->DrawImageCel(GameImages.mSplashBig, right - 23, y - 20, 0, mSplashRow);
    }
    if (r <= mRevealStep)
    {
        if (inUse && glow)
            g->DrawImage(glow, right - 23, y - 20);
        int32_t value[4];
        SetRect(value, rect[0] + rect[1] + kValueOffsetX, y + kValueOffsetY, 100, rect[3]);
        g->SetColor(Color(255, 255, 255));
        DrawWrapped(g, FONT_STAT_YELOW, mValues[kFirstRowValue + row], value, -1, -1);
    }
}

void CMenuNextLevel::Draw(Graphics* g)
{
    CBaseMenu::Draw(g);
    DrawPicture(g, mBoard, mBoardRect);
    const int32_t mode = GameMode;

    g->SetColor(Color(0, 0, 0));
    DrawWrapped(g, FONT_GENERAL_BLACK, mTitle, mRects[kTitleRect], -1, 0);

    const int32_t* scoreRect = mRects[kLevelScoreRect];
    g->SetColor(Color(255, 255, 255));
    DrawWrapped(g, FONT_STAT_WHITE, mLevelScoreLabel, scoreRect, -1, 0);
    const int32_t bigHeight = FontHeight(FONT_STAT_SCORES_BIG);
    int32_t below[4];
    SetRect(below, scoreRect[0], scoreRect[2] + bigHeight / 4, scoreRect[1], bigHeight);
    DrawWrapped(g, FONT_STAT_SCORES_BIG, mValues[kLevelScoreValue], below, -1, 0);

    for (int32_t row = 0; row < kStatRows; ++row)
        DrawRow(g, row, mode);

    const int32_t* overallRect = mRects[kOverallRect];
    g->SetColor(Color(0, 0, 0));
    DrawWrapped(g, FONT_STAT_TEXT, mOverallLabel, overallRect, -1, 0);
    g->SetColor(Color(255, 255, 255));
    // The overall score goes under its label, one line of its own font plus 5 lower.
    SetRect(below, overallRect[0], overallRect[2] + FontHeight(FONT_STAT_YELOW) + 5, overallRect[1],
            overallRect[3]);
    DrawWrapped(g, FONT_STAT_YELOW, mValues[kOverallValue], below, -1, 0);
    DrawWrapped(g, FONT_STAT_YELOW, mLevelName, mRects[kLevelNameRect], -1, 0);
    DrawWrapped(g, FONT_STAT_YELOW, mRecordText, mRects[kRecordRect], -1, 0);

    DrawWrapped(g, FONT_STAT_WHITE, mTipLabel, mRects[kTipLabelRect], -1, 1);
    // The title is formatted even without a stage text, but then it is not drawn.
    if (mStageText)
        DrawWrapped(g, FONT_STAT_WHITE, mStageTitle, mRects[kStageTitleRect], -1, 0);
    if (mTipPicture)
        g->DrawImage(mTipPicture, mTipPictureRect[0] + mSlideOffset, mTipPictureRect[2]);
    if (mTipText)
    {
        g->SetColor(Color(255, 255, 255));
        DrawWrapped(g, FONT_STAT_WHITE, mTipText, mRects[kTipTextRect],
                    FontHeight(FONT_STAT_TEXT) - 4, -1);
    }
    // Drawn last, so the wires lie over the board and texts.
    mWires.Draw(g, mSlideOffset);
}

void CMenuNextLevel::KeyChar(char character)
{
    PressOnEnter(character, kButtonId);
}

void CMenuNextLevel::ButtonDepress(int32_t id)
{
    // Presses during a slide are dropped before the sound and the screen switch.
    if (IsSliding())
        return;
    if (mApp)
        mApp->PlaySample(SOUND_BUTTON);
    if (id != kButtonId || !mApp)
        return;
    // The kind passed on is 3 for the whole game, 2 for a map and 1 for a stage. With 0 there is
    // nothing to celebrate, and the player goes straight to the map.
    int32_t kind = 0;
    if (mGameCompleted)
        kind = 3;
    else if (mMapCompleted)
        kind = 2;
    else if (mStageCompleted)
        kind = 1;
    if (kind != 0)
        mApp->SwitchScreen(1, GameApp::kScreenStageComplete, GameApp::kScreenNextLevel, kind);
    else
        mApp->SwitchScreen(1, GameApp::kScreenMap, GameApp::kScreenNextLevel, 1);
}

} // namespace Vela
