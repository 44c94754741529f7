/*
 * Carries a finished level to its outcome. StartWin and StartLoss only put up the texts and start
 * a timer; the lasting changes to the profile come later, in ShowLevelResult, which the list modes
 * call once the loss timer has run long enough. A life is therefore taken after the loss text is
 * chosen, and the text counts the lives as they were before.
 */
#include "game/play/CGame.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/sound/MusicInterface.h"
#include "game/play/PlayState.h"
#include "game/screens/CDialogAddScore.h"
#include "game/shell/CHighScoreTable.h"
#include "game/shell/CPlayerProfile.h"
#include "game/shell/CProfileList.h"
#include "game/shell/FormatScore.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// How a level ends: the win texts and the way to the level result, the loss texts, and
// after a loss a life less and the level again, or the end of the game.

namespace Vela
{

namespace
{

constexpr int32_t kWinTextTime = 480;
constexpr int32_t kLossTextTime = 400;
constexpr size_t kMaxLevelEndNotes = 100;

} // namespace

// Keeps the first 100 notes and ignores the rest. Without an application or profile the figures
// are written as 0.
void CGame::NoteLevelEnd(const char* what)
{
    if (LevelEndNotes.size() >= kMaxLevelEndNotes)
        return;
    const CPlayerProfile* profile = CurrentProfile();
    // The mode indexes the profile's arrays, so it is first forced into their range.
    const int32_t mode = std::clamp(mMode, 0, CPlayerProfile::kModes - 1);
    char line[160];
    std::snprintf(line, sizeof(line), "level %s at update %d: level points %d, score %d, lives %d",
                  what, mApp ? mApp->mUpdateCount : 0, LevelStats.mPoints,
                  profile ? profile->mScore[mode] : 0, profile ? profile->mLives[mode] : 0);
    LevelEndNotes.push_back(line);
}

void CGame::StopStageMusic()
{
    if (mApp && mApp->mMusicInterface)
        mApp->mMusicInterface->StopMusic(mApp->mCurrentStage + 1);
}

// The running kTimerNext also keeps ListModeStep from starting the same win again at its next
// update.
void CGame::StartWin()
{
    mFadingText.Set(mHudRects[kRectFadingText], GetText("level_up"), GetText("congra"), true,
                    kWinTextTime);
    mTimers[kTimerNext].Start();
    StopStageMusic();
    NoteLevelEnd("won");
    // Arcade waits for its win-sound delay, and sounds the win once.
    if (mMode != kArcade || (!mTimers[kTimerWinSound].IsRunning() && !mWinSoundPlayed))
    {
        PlayGameSound(SOUND_WIN);
        mWinSoundPlayed = true;
    }
}

// With 0 lives left the text is the end of the game, and with 1, outside arcade, the last life. A
// missing profile reads as 0 lives.
void CGame::StartLoss()
{
    mTimers[kTimerLoss].Start();
    mLossStarted = true;
    const CPlayerProfile* profile = CurrentProfile();
    const int32_t lives = profile ? profile->mLives[mMode] : 0;
    const char* first = GetText("try_again");
    const char* second = GetText("lost_live");
    if (lives == 0)
    {
        first = GetText("game_over");
        second = "";
    }
    else if (lives == 1 && mMode != kArcade)
    {
        second = GetText("last_life");
    }
    mFadingText.Set(mHudRects[kRectFadingText], first, second, true, kLossTextTime);
    NoteLevelEnd("lost");
}

// With 2 lives the count becomes 1 and the level restarts; with 0 the run ends and its score goes
// to the table.
void CGame::ShowLevelResult()
{
    CPlayerProfile* profile = CurrentProfile();
    if (!profile)
        return;
    if (profile->mLives[mMode] > 0)
    {
        // Wiped before the restart, so the state of the lost attempt is not kept.
        std::memset(profile->mSavedGame, 0, sizeof(profile->mSavedGame));
        --profile->mLives[mMode];
        NoteLevelEnd("again");
        StartLevel(mMode, true);
        return;
    }

    delete LossSnapshot;
    LossSnapshot = nullptr;
    // GameMode is used as an index below, so mMode replaces it when it is out of range.
    const int32_t mode = GameMode >= 0 && GameMode < CPlayerProfile::kModes ? GameMode : mMode;
    const int32_t place = HighScoreTable.Insert(mode);
    NoteLevelEnd(place > 0 ? "game over with a high score" : "game over");
    // The score is turned into text before the profile's progress is reset, since the dialog shows
    // it afterwards.
    char score[20];
    FormatScore(profile->mScore[mode], score, sizeof(score));
    CProfileList::ResetModeProgress(profile, mode);
    profile->mRunUnderWay[mode] = 0;
    mRunning = false;
    if (!mApp)
        return;
    if (place > 0)
    {
        const auto text = [this](const char* key)
        {
            const char* found = GetText(key);
            // A std::string must not be built from a null pointer, so a missing text becomes an
            // empty one.
            return std::string(found ? found : "");
        };
        auto* dialog =
            new CDialogAddScore(text("congra") + ", " + profile->mName, text("you_erned"), score,
                                text("excelent_result"), mApp, place - 1);
        CGameDialog::Show(mApp, dialog, mWidth);
        return;
    }
    mApp->SwitchScreen(2, GameApp::kScreenMainMenu, GameApp::kScreenGame, -1);
}

} // namespace Vela
