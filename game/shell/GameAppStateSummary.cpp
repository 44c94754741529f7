/*
 * Writes the state of the game as lines of text. GetStateSummary takes the base class's lines
 * first, then adds the open screens, messages, shared globals and menu birds, and calls
 * AddShellSummary for the players and menus. AddPlaySummary follows only while a game exists, and
 * the notes of finished levels and a closing line on the player come last. The code only reads the
 * game's state and appends to the caller's list, so whatever that list already holds stays in
 * front.
 */
#include "game/play/CFlyingBonusList.h"
#include "game/play/CGame.h"
#include "game/play/PlayState.h"
#include "game/screens/CBaseMenu.h"
#include "game/screens/CHelpMenu.h"
#include "game/screens/CLoadingMenu.h"
#include "game/screens/CMenuMap.h"
#include "game/shell/CPlayerProfile.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameState.h"

#include <algorithm>
#include <cstdio>

namespace Vela
{

namespace
{

// The level in play: score, lives, how it ends, and the grid bird by bird.
void AddPlaySummary(const CGame& game, std::vector<std::string>* lines)
{
    // Score and lives belong to the profile and not to the game, so without a profile both are
    // written as 0.
    const CPlayerProfile* profile = CGame::CurrentProfile();
    const int32_t mode = std::clamp(game.mMode, 0, CPlayerProfile::kModes - 1);
    char text[96];
    std::snprintf(text, sizeof(text), "play score %d", profile ? profile->mScore[mode] : 0);
    lines->push_back(text);
    std::snprintf(text, sizeof(text), "play lives %d", profile ? profile->mLives[mode] : 0);
    lines->push_back(text);
    std::snprintf(text, sizeof(text), "play losing %d finished %d", game.mLosing ? 1 : 0,
                  game.mFinished ? 1 : 0);
    lines->push_back(text);
    // A 32-bit FNV-1a hash folds the whole grid into one number, so a change in a bird's state,
    // colour or height shows without a line for each bird.
    uint32_t hash = 2166136261u;
    const auto mix = [&hash](uint32_t word)
    {
        // Takes the word byte by byte, lowest first: 0x0102 mixes in 02, 01, 00, 00. Shifting the
        // value instead of reading its memory makes the result the same on machines of either byte
        // order.
        for (int32_t shift = 0; shift < 32; shift += 8)
            hash = (hash ^ ((word >> shift) & 0xFFu)) * 16777619u;
    };
    for (const std::vector<CBird>& row : game.mGridRows)
    {
        for (const CBird& bird : row)
        {
            mix(static_cast<uint32_t>(bird.state));
            mix(static_cast<uint32_t>(bird.color));
            // Heights count in whole hundredths, cut toward zero: 1.239 mixes in 123, so a smaller
            // movement may leave the hash unchanged. The cast goes through int32_t because turning
            // a negative float straight into an unsigned type is undefined; -1.5 becomes -150 and
            // then wraps.
            mix(static_cast<uint32_t>(static_cast<int32_t>(bird.y * 100.0f)));
        }
    }
    // Row ends are not mixed into the hash, so the row count is written beside it.
    std::snprintf(text, sizeof(text), "play grid rows %zu hash %08x", game.mGridRows.size(), hash);
    lines->push_back(text);
}

// The players and what the menu screens that are open hold.
void AddShellSummary(const GameApp& app, std::vector<std::string>* lines)
{
    const CPlayerProfile* player = ProfileList.GetCurrent();
    lines->push_back("players " + std::to_string(ProfileList.mCount) + " current " +
                     (player ? player->mName : "none"));
    // The player test sits in the loop condition, so with no current player the line above says
    // "none" and no mode lines follow.
    for (int32_t mode = 0; player && mode < CPlayerProfile::kModes; ++mode)
    {
        char text[160];
        std::snprintf(text, sizeof(text),
                      "mode %d difficulty %d at %d %d-%d furthest %d %d-%d help off %d run %d "
                      "score %d",
                      mode, player->mDifficulty[mode], player->mCurrentMap[mode],
                      player->mCurrentStage[mode], player->mCurrentLevel[mode],
                      player->mHighestMap[mode], player->mFurthestStage[mode],
                      player->mFurthestLevel[mode], player->mHelpOff[mode],
                      player->mRunUnderWay[mode], player->mScore[mode]);
        lines->push_back(text);
    }
    // The map and help lines appear only while their menus exist, so the number of lines varies
    // from one summary to the next.
    if (const CMenuMap* map = app.mMenuMap)
        lines->push_back("map shown " + std::to_string(map->mDisplayedMap) + " reachable " +
                         std::to_string(map->mReachable) + " selected " +
                         std::to_string(map->mSelectedSpot));
    if (const CHelpMenu* help = app.mHelpMenu)
        lines->push_back("help mode " + std::to_string(help->mShownMode) + " aim " +
                         std::to_string(help->mAimX[0]) + " shot " +
                         std::to_string(help->mDemoBirds[CHelpMenu::kShot].state));
}

} // namespace

void GameApp::GetStateSummary(std::vector<std::string>* lines)
{
    VelaAppBase::GetStateSummary(lines);
    std::string screens;
    // Walks the ids as a plain range, so a new screen is listed only if its id lies between
    // kScreenStartup and kScreenContinue.
    for (int32_t id = kScreenStartup; id <= kScreenContinue; ++id)
    {
        // Appended in two steps: GCC 12 warns falsely on " " + a number here.
        if (GetScreen(id) != nullptr)
            screens.append(" ").append(std::to_string(id));
    }
    // Each id brought its own leading space: screens 2 and 5 give "screens 2 5", and with none
    // open the line is just "screens".
    lines->push_back("screens" + screens);
    // What the game's message box tells, or is about to.
    for (const ToldMessage& told : mPendingTold)
        lines->push_back("to tell " + told.mText);
    if (!mToldText.empty())
        lines->push_back("told " + mToldText);
    lines->push_back("stage " + std::to_string(mCurrentStage));
    lines->push_back("game mode " + std::to_string(GameMode));
    lines->push_back("logo countdown " + std::to_string(LogoHoldCountdown));
    lines->push_back("screen fade " + std::to_string(ScreenFadeState));
    // Where every menu bird is: they fly by the random generator.
    std::string birds = "menu birds " + std::to_string(MenuFlyingBirds.Count());
    for (const CFlyingBonus& bird : MenuFlyingBirds.mBirds)
    {
        char text[64];
        // Three decimals keep small differences in flight visible; a bird of type 4 at 10.5, 20 is
        // written as " 10.500,20.000/4".
        std::snprintf(text, sizeof(text), " %.3f,%.3f/%d", bird.mX, bird.mY, bird.mType);
        birds += text;
    }
    lines->push_back(birds);
    AddShellSummary(*this, lines);
    if (const CGame* game = CurrentGame)
        AddPlaySummary(*game, lines);
    // The notes are copied and not cleared, so the next summary repeats them.
    lines->insert(lines->end(), LevelEndNotes.begin(), LevelEndNotes.end());
    if (const CPlayerProfile* profile = ProfileList.GetCurrent())
    {
        // The mode here comes from the global GameMode, while AddPlaySummary uses the game's own
        // mMode. The two score lines agree only when the modes do.
        const int32_t mode = std::clamp(GameMode, 0, CPlayerProfile::kModes - 1);
        char line[160];
        std::snprintf(line, sizeof(line), "player score %d, lives %d, at %d %d-%d",
                      profile->mScore[mode], profile->mLives[mode], profile->mCurrentMap[mode],
                      profile->mCurrentStage[mode], profile->mCurrentLevel[mode]);
        lines->push_back(line);
    }
}

} // namespace Vela
