#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Vela
{

class CGame;
class Dialog;
class GameApp;

// What a soak run reached, noted after every update: its updates in each mode's levels and
// in the menus, the screens and dialogs that were open, the levels started, how many were
// won and lost and how many runs ended in game over, and the longest a level played.
class SoakTally
{
public:
    // Updates spent in each mode's levels (0 adventure, 1 arcade, 2 action), and elsewhere.
    static constexpr int32_t kModes = 3;
    int64_t mUpdates = 0;
    int64_t mModeUpdates[kModes] = {};
    int64_t mMenuUpdates = 0;
    std::set<int32_t> mScreens;
    std::set<std::string> mDialogs;
    // "mode/map/stage-level".
    std::set<std::string> mLevels;
    int32_t mStarted = 0;
    int32_t mWon = 0;
    int32_t mLost = 0;
    int32_t mGameOvers = 0;
    // Updates of play, as the invariants count them.
    int32_t mLongestLevel = 0;
    // The input beyond keys and the mouse: decisions taken while loading, full screen and
    // window swapped, developer keys, window events, updates stepped one at a time.
    int32_t mLoadingInputs = 0;
    int32_t mAltEnters = 0;
    int32_t mDeveloperKeys = 0;
    int32_t mWindowEvents = 0;
    int32_t mSteps = 0;

    void Note(const GameApp& app);
    // The report's lines, each starting "soak ", as scripts/soak reads them.
    std::vector<std::string> Report(uint32_t seed, const char* focus) const;
    // The name of an open dialog, or null for one the soak does not know.
    static const char* DialogName(const Dialog* dialog);

private:
    void NoteLevel(const CGame* game);

    const CGame* mGame = nullptr;
    int32_t mGameUpdates = 0;
    bool mLosing = false;
    bool mNextRuns = false;
    bool mRunUnderWay = false;
};

} // namespace Vela
