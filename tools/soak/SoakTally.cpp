/*
 * Turns the game's state after each update into the counters and sets of the soak report. Note
 * samples what is open and which mode is being played, then NoteLevel compares the play screen
 * with the values kept from the call before to find starts, wins, losses and game overs. Those
 * events are seen only as differences between two calls, so a change that comes and goes between
 * them is not counted. Report only formats what has been gathered.
 */
#include "tools/soak/SoakTally.h"

#include "game/play/CGame.h"
#include "game/play/PlayState.h"
#include "game/screens/CDialogAddScore.h"
#include "game/screens/CDialogClearScore.h"
#include "game/screens/CDialogDelScore.h"
#include "game/screens/CDialogDelete.h"
#include "game/screens/CDialogExit.h"
#include "game/screens/CDialogLoading.h"
#include "game/screens/CDialogMap.h"
#include "game/screens/CDialogName.h"
#include "game/screens/CDialogQuit.h"
#include "game/screens/CDialogUniqName.h"
#include "game/shell/CPlayerProfile.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameState.h"

#include <algorithm>

namespace Vela
{

namespace
{

// The set gives ascending order without duplicates: 3, 1 and 3 again come out as "1,3". An empty
// set gives "-", so the report line still has a value.
template <typename Item> std::string Joined(const std::set<Item>& items)
{
    std::string text;
    for (const Item& item : items)
    {
        if (!text.empty())
            text += ",";
        // The choice has to be made at compile time, since std::to_string takes no string and the
        // other branch would not compile.
        if constexpr (std::is_same_v<Item, std::string>)
            text += item;
        else
            text += std::to_string(item);
    }
    return text.empty() ? "-" : text;
}

} // namespace

// The first cast that fits wins and also accepts derived classes, so a dialog derived from another
// one listed here must be tested before its base.
const char* SoakTally::DialogName(const Dialog* dialog)
{
    if (dynamic_cast<const CDialogAddScore*>(dialog))
        return "addscore";
    if (dynamic_cast<const CDialogClearScore*>(dialog))
        return "clearscore";
    if (dynamic_cast<const CDialogDelScore*>(dialog))
        return "delscore";
    if (dynamic_cast<const CDialogDelete*>(dialog))
        return "delete";
    if (dynamic_cast<const CDialogExit*>(dialog))
        return "exit";
    if (dynamic_cast<const CDialogLoading*>(dialog))
        return "loading";
    if (dynamic_cast<const CDialogMap*>(dialog))
        return "map";
    if (dynamic_cast<const CDialogName*>(dialog))
        return "name";
    if (dynamic_cast<const CDialogQuit*>(dialog))
        return "quit";
    if (dynamic_cast<const CDialogUniqName*>(dialog))
        return "uniqname";
    return nullptr;
}

void SoakTally::Note(const GameApp& app)
{
    ++mUpdates;
    // A level's time runs while it plays, not while the in-game menu stands over it.
    const CGame* game = CurrentGame;
    // Each update goes to exactly one of the counters, so the three modes and the menus add up to
    // mUpdates. The range test keeps mMode inside the array.
    if (game && game->mRunning && game->mMode >= 0 && game->mMode < kModes)
        ++mModeUpdates[game->mMode];
    else
        ++mMenuUpdates;
    // Relies on the screen ids being consecutive from the first to the last, both included.
    for (int32_t id = GameApp::kScreenStartup; id <= GameApp::kScreenContinue; ++id)
    {
        if (app.GetScreen(id))
            mScreens.insert(id);
    }
    for (const Dialog* dialog : app.mDialogList)
    {
        const char* name = DialogName(dialog);
        // Dialogs without a name share the one entry "other"; a null must not reach the set's
        // std::string.
        mDialogs.insert(name ? name : "other");
    }
    NoteLevel(game);
    mLongestLevel = std::max(mLongestLevel, app.mInvariants.LevelUpdates());
}

// A level starts with a new play screen (whose update count starts again) and again after
// each loss with lives left; it is won as its next-screen timer starts, lost as it starts
// losing, and the game is over when a lost level ends the mode's run.
void SoakTally::NoteLevel(const CGame* game)
{
    if (!game)
    {
        // Forgetting the screen makes the next one count as fresh, even at the same address. The
        // other remembered values may stay stale, as a fresh screen does not read them.
        mGame = nullptr;
        return;
    }
    const CPlayerProfile* profile = ProfileList.GetCurrent();
    // The mode indexes the profile's arrays below, so a value outside 0 to 2 is taken as the
    // nearest one.
    const int32_t mode = std::clamp(GameMode, 0, kModes - 1);
    const bool runUnderWay = profile && profile->mRunUnderWay[mode] != 0;
    // The pointer alone is not enough, since a new play screen can get the old one's address; a
    // count that falls, say from 500 to 3, gives it away.
    const bool fresh = game != mGame || game->mUpdateCount < mGameUpdates;
    const bool nextRuns = game->mTimers[CGame::kTimerNext].IsRunning();
    if (fresh || (mLosing && !game->mLosing))
    {
        ++mStarted;
        if (profile)
            mLevels.insert(std::to_string(mode) + "/" + std::to_string(profile->mCurrentMap[mode]) +
                           "/" + std::to_string(profile->mCurrentStage[mode]) + "-" +
                           std::to_string(profile->mCurrentLevel[mode]));
    }
    else
    {
        // Each event counts on the update where its condition first holds: a timer that runs for
        // 100 updates is one win.
        mWon += nextRuns && !mNextRuns ? 1 : 0;
        mLost += game->mLosing && !mLosing ? 1 : 0;
        // Needs the run flag to go from set to clear while losing, so a loss that leaves the run
        // under way adds to mLost alone.
        mGameOvers += game->mLosing && mRunUnderWay && !runUnderWay ? 1 : 0;
    }
    // Stored last, because everything above compares with the previous call's values.
    mGame = game;
    mGameUpdates = game->mUpdateCount;
    mLosing = game->mLosing;
    mNextRuns = nextRuns;
    mRunUnderWay = runUnderWay;
}

// The focus name is appended to a string and must not be null.
std::vector<std::string> SoakTally::Report(uint32_t seed, const char* focus) const
{
    std::vector<std::string> lines;
    lines.push_back("soak seed " + std::to_string(seed) + " focus " + focus + " updates " +
                    std::to_string(mUpdates) + " adventure " + std::to_string(mModeUpdates[0]) +
                    " arcade " + std::to_string(mModeUpdates[1]) + " action " +
                    std::to_string(mModeUpdates[2]) + " menus " + std::to_string(mMenuUpdates));
    lines.push_back("soak levels started " + std::to_string(mStarted) + " won " +
                    std::to_string(mWon) + " lost " + std::to_string(mLost) + " gameover " +
                    std::to_string(mGameOvers) + " longest " + std::to_string(mLongestLevel));
    lines.push_back("soak input loading " + std::to_string(mLoadingInputs) + " altenter " +
                    std::to_string(mAltEnters) + " devkeys " + std::to_string(mDeveloperKeys) +
                    " window " + std::to_string(mWindowEvents) + " steps " +
                    std::to_string(mSteps));
    lines.push_back("soak screens " + Joined(mScreens));
    lines.push_back("soak dialogs " + Joined(mDialogs));
    lines.push_back("soak places " + Joined(mLevels));
    return lines;
}

} // namespace Vela
