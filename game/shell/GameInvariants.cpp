#include "game/shell/GameInvariants.h"

#include "framework/widgets/WidgetManager.h"
#include "game/play/CGame.h"
#include "game/play/CLevelPath.h"
#include "game/play/GridGeometry.h"
#include "game/play/PlayState.h"
#include "game/screens/CBaseMenu.h"
#include "game/shell/CPlayerProfile.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <unordered_set>

namespace Vela
{

namespace
{

// Game time a level plays at most before it ends by itself: the chains reach their path's
// end and the grid sinks to its deadline long before, whatever the player does (soaks play
// none longer than three minutes).
constexpr int32_t kLongestLevel = 10 * 60 * 100;
// A bird may run this far past its path's last point before the level is lost: the head
// goes first, and the level is lost as the bird behind it reaches the end. The head alone may
// go further: cut off from the bird behind it at full speed (1.0, which the pull rule leaves
// as it is), it runs on past the end by itself.
constexpr float kPastEndReach = 18;
// Grid birds of one row lag one another by the sinking steps a landing shot cut short.
constexpr float kGridSlack = 8;

std::string Text(const char* format, int32_t a, int32_t b = 0, int32_t c = 0)
{
    char text[160];
    std::snprintf(text, sizeof(text), format, a, b, c);
    return text;
}

bool Finite(const CBird& bird)
{
    return std::isfinite(bird.x) && std::isfinite(bird.y) && std::isfinite(bird.pathPos) &&
           std::isfinite(bird.pathSpeed);
}

// The level's path of an index, or null.
const CLevelPath* PathOf(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= PlayLevel.mPaths.size())
        return nullptr;
    return &PlayLevel.mPaths[static_cast<size_t>(index)];
}

// Whether the reference is one of the level's hit anchors.
bool IsHitAnchor(const CGame& game, std::list<CBird>::const_iterator anchor)
{
    for (auto it = game.mHitAnchors.begin(); it != game.mHitAnchors.end(); ++it)
    {
        if (it == anchor)
            return true;
    }
    return false;
}

std::string CheckChainBirds(const CGame& game, const CChain& chain, int32_t slot)
{
    std::unordered_set<const CBird*> members;
    bool lastFound = false;
    bool headFound = false;
    for (auto it = chain.mBirds.begin(); it != chain.mBirds.end(); ++it)
    {
        members.insert(&*it);
        lastFound = lastFound || it == chain.mLastBird;
        headFound = headFound || it == chain.mHead;
    }
    if (!lastFound || !headFound)
        return Text("chain %d: its black bird or its head is not one of its birds", slot);
    const CBird& black = *chain.mLastBird;
    if (black.color != CBird::kLastBirdColor || black.hasBehind)
        return Text("chain %d does not end in its black bird (colour %d)", slot, black.color);

    // From the black bird along the links to the head: each link agrees both ways.
    size_t linked = 1;
    CChain::BirdRef at = chain.mLastBird;
    std::unordered_set<const CBird*> visited = {&*at};
    while (at->hasAhead)
    {
        const CChain::BirdRef next = at->ahead;
        if (members.count(&*next) == 0 || !visited.insert(&*next).second)
            return Text("chain %d: bird %d links ahead to a bird outside the chain", slot,
                        static_cast<int32_t>(linked));
        if (!next->hasBehind || next->behind != at)
            return Text("chain %d: bird %d and the bird ahead of it disagree on their link", slot,
                        static_cast<int32_t>(linked));
        at = next;
        ++linked;
    }
    if (at != chain.mHead)
        return Text("chain %d: its links end %d birds from the black bird, not at its head",
                    slot, static_cast<int32_t>(linked));
    // The birds off the links wait for their erasure.
    for (const CBird& bird : chain.mBirds)
    {
        if (visited.count(&bird) == 0 && bird.state != CBird::kDropped)
            return Text("chain %d: a bird in state %d is off its links", slot, bird.state);
    }

    const CLevelPath* path = PathOf(chain.mPathIndex);
    if (!path)
        return Text("chain %d runs on path %d, which the level lacks", slot, chain.mPathIndex);
    const float end = static_cast<float>(path->GetPointCount()) + kPastEndReach;
    // In the chain's order, so that a replay names the same bird.
    for (const CBird& linked : chain.mBirds)
    {
        if (visited.count(&linked) == 0)
            continue;
        const CBird* bird = &linked;
        if (bird->path != path || bird->pathIndex != chain.mPathIndex)
            return Text("chain %d on path %d holds a bird of path %d", slot, chain.mPathIndex,
                        bird->pathIndex);
        if (!Finite(*bird))
            return Text("chain %d: a bird's place is not a number", slot);
        if (!game.mLosing && bird != &*chain.mHead && bird->pathPos > end)
            return Text("chain %d: a bird stands %d units past the end of path %d", slot,
                        static_cast<int32_t>(bird->pathPos - end + kPastEndReach),
                        chain.mPathIndex);
    }
    return {};
}

std::string CheckChains(const CGame& game)
{
    const auto isChain = [&game](const CChain* chain)
    {
        for (const CChain& c : game.mChains)
        {
            if (&c == chain)
                return true;
        }
        return chain == nullptr;
    };
    for (size_t i = 0; i < game.mChains.size(); ++i)
    {
        const CChain& chain = game.mChains[i];
        const int32_t slot = static_cast<int32_t>(i);
        if (!chain.mInUse || chain.mBirds.empty())
            continue;
        const std::string broken = CheckChainBirds(game, chain, slot);
        if (!broken.empty())
            return broken;
        if (!isChain(chain.mChainAhead) || !isChain(chain.mChainBehind))
            return Text("chain %d links to a chain that is not the level's", slot);
        if (chain.mChainAhead && chain.mChainAhead->mInUse &&
            chain.mChainAhead->mChainBehind != &chain)
            return Text("chain %d and the chain ahead of it disagree on their link", slot);
        if (chain.mChainBehind && chain.mChainBehind->mInUse &&
            chain.mChainBehind->mChainAhead != &chain)
            return Text("chain %d and the chain behind it disagree on their link", slot);
    }
    for (int32_t p = 0; p < CGame::kMaxPathSlots; ++p)
    {
        if (!isChain(game.mLastChainOfPath[p]))
            return Text("the last chain of path %d is not the level's", p);
    }
    // The first reverse bird works on its path; the ones behind it wait, not yet sent.
    for (size_t i = 0; i < game.mReverseBirds.size(); ++i)
    {
        const CBird& bird = game.mReverseBirds[i];
        if (i > 0)
        {
            if (bird.path)
                return Text("reverse bird %d is sent before the first has done its work",
                            static_cast<int32_t>(i));
            continue;
        }
        const CLevelPath* path = PathOf(bird.pathIndex);
        if (!path || bird.path != path || !Finite(bird))
            return Text("a reverse bird is off its path %d", bird.pathIndex);
        // Its points pop up at the copy of the last bird it ate.
        if (game.mEatenCount > 0 && !IsHitAnchor(game, bird.behind))
            return Text("the reverse bird that ate %d birds has no hit anchor", game.mEatenCount);
        // The chain it works on is one the level rolls.
        if (game.mLeadingChain && (!isChain(game.mLeadingChain) || !game.mLeadingChain->mInUse))
            return "the reverse bird works on a chain that is not in use";
    }
    for (const CBird& bird : game.mFlyingBirds)
    {
        if (CBird::IsRocketKind(bird.kind) && bird.color > 0 && !IsHitAnchor(game, bird.behind))
            return Text("a rocket that hit %d birds has no hit anchor", bird.color);
    }
    // One run from the end of each path at most.
    if (game.mEndRunsLeft > PlayLevel.mPaths.size())
        return Text("%d end runs are left on a level of %d paths", game.mEndRunsLeft,
                    static_cast<int32_t>(PlayLevel.mPaths.size()));
    return {};
}

// Placed birds stand on the columns of their rows, rows alternate in type and lie one cell
// apart.
std::string CheckGrid(const CGame& game)
{
    bool haveOrigin = false;
    float origin = 0;
    bool haveRowBelow = false;
    float rowBelowY = 0;
    int32_t rowBelowType = 0;
    for (size_t r = 0; r < game.mGridRows.size(); ++r)
    {
        const std::vector<CBird>& row = game.mGridRows[r];
        const int32_t rowIndex = static_cast<int32_t>(r);
        if (static_cast<int32_t>(row.size()) != game.mLastColumn + 1)
            return Text("grid row %d has %d cells, not %d", rowIndex,
                        static_cast<int32_t>(row.size()), game.mLastColumn + 1);
        bool placed = false;
        float rowY = 0;
        int32_t rowType = 0;
        for (size_t c = 0; c < row.size(); ++c)
        {
            const CBird& bird = row[c];
            if (bird.state != CBird::kOnBoard)
                continue;
            const int32_t column = static_cast<int32_t>(c);
            if (!Finite(bird) || (bird.pathIndex != 1 && bird.pathIndex != 2))
                return Text("grid cell %d,%d holds a bird of row type %d", rowIndex, column,
                            bird.pathIndex);
            const float x = bird.x - kGridCellSize * static_cast<float>(c) -
                            (bird.pathIndex == 1 ? kGridCellSize / 2 : 0);
            if (!haveOrigin)
            {
                haveOrigin = true;
                origin = x;
            }
            if (std::fabs(x - origin) > 0.5f)
                return Text("grid cell %d,%d: its bird stands %d pixels off its column", rowIndex,
                            column, static_cast<int32_t>(x - origin));
            if (!placed)
            {
                placed = true;
                rowY = bird.y;
                rowType = bird.pathIndex;
            }
            if (bird.pathIndex != rowType || std::fabs(bird.y - rowY) > kGridSlack)
                return Text("grid cell %d,%d: its bird is out of its row", rowIndex, column);
        }
        if (placed && haveRowBelow && r > 0 && rowBelowType == rowType)
            return Text("grid rows %d and %d are of the same type", rowIndex - 1, rowIndex);
        if (placed && haveRowBelow && r > 0 &&
            std::fabs(rowBelowY - rowY - kGridCellSize) > kGridSlack)
            return Text("grid rows %d and %d stand %d pixels apart", rowIndex - 1, rowIndex,
                        static_cast<int32_t>(rowBelowY - rowY));
        // Only a row right below counts: an empty row between breaks the comparison.
        haveRowBelow = placed;
        rowBelowY = rowY;
        rowBelowType = rowType;
    }
    return {};
}

} // namespace

std::string GameInvariants::CheckPlay(const CGame& game)
{
    std::string broken = game.mMode == CGame::kArcade ? CheckGrid(game) : CheckChains(game);
    if (!broken.empty())
        return broken;
    if (!game.mGun.queue.empty() &&
        (game.mGun.selected < 0 ||
         static_cast<size_t>(game.mGun.selected) >= game.mGun.queue.size()))
        return Text("the gun's selected slot %d is outside its queue of %d", game.mGun.selected,
                    static_cast<int32_t>(game.mGun.queue.size()));
    const LevelCounters& stats = LevelStats;
    const int32_t counters[] = {stats.mPoints,   stats.mShots,     stats.mCoins,
                                stats.mDiamonds, stats.mBestCombo, stats.mBestChain,
                                stats.mLostShots, game.mEatenCount};
    for (size_t i = 0; i < sizeof(counters) / sizeof(counters[0]); ++i)
    {
        if (counters[i] < 0)
            return Text("level counter %d is %d", static_cast<int32_t>(i), counters[i]);
    }
    if (!(game.mScore >= 0))
        return Text("the level's score is %d", static_cast<int32_t>(game.mScore));
    return {};
}

GameInvariants::GameInvariants() : mLongestLevel(kLongestLevel) {}

std::string GameInvariants::CheckShell(const GameApp& app)
{
    if (ProfileList.mCount < 0)
        return Text("the player count is %d", ProfileList.mCount);
    if (const CPlayerProfile* profile = ProfileList.GetCurrent())
    {
        for (int32_t mode = 0; mode < CPlayerProfile::kModes; ++mode)
        {
            if (profile->mScore[mode] < 0 || profile->mLives[mode] < 0 || profile->mGold[mode] < 0)
                return Text("mode %d: the player's score %d or lives %d went below zero", mode,
                            profile->mScore[mode], profile->mLives[mode]);
        }
    }
    if (!AScreenIsShown(app))
        return "no screen is shown";
    if (app.mSavedGamesRefused > 0)
        return Text("%d saved games the game wrote were refused at Continue",
                    app.mSavedGamesRefused);
    return {};
}

bool GameInvariants::AScreenIsShown(const GameApp& app)
{
    for (int32_t id = GameApp::kScreenStartup; id <= GameApp::kScreenContinue; ++id)
    {
        const CBaseMenu* screen = app.GetScreen(id);
        // A screen waiting off the window, or taken out of the widget tree, is not seen.
        if (!screen || !screen->mVisible || screen->mParent != app.mWidgetManager)
            continue;
        const bool inWindow = std::abs(screen->mSlideOffset) < std::max(screen->mScreenWidth, 1);
        const bool slidingIn = screen->mEntering && screen->mSlideDirection != 0;
        if (inWindow || slidingIn)
            return true;
    }
    return false;
}

std::string GameInvariants::CheckLevelTime(const GameApp& app)
{
    const CGame* game = CurrentGame;
    // A new play screen, or the level started again on it (its update count starts again).
    if (!game || game != mGame || game->mUpdateCount < mGameUpdates)
        mLevelUpdates = 0;
    mGame = game;
    mGameUpdates = game ? game->mUpdateCount : 0;
    if (!game)
        return {};
    // Won or lost: it has ended; a loss with lives left starts it again.
    if (game->mLosing || game->mTimers[CGame::kTimerNext].IsRunning())
    {
        mLevelUpdates = 0;
        return {};
    }
    // The in-game menu, a window without focus or minimised pause it.
    if (!game->mRunning || game->mInactive || app.mMinimized)
        return {};
    if (++mLevelUpdates > mLongestLevel)
        return Text("a level of mode %d has played %d updates without ending", game->mMode,
                    mLevelUpdates);
    return {};
}

std::string GameInvariants::Check(const GameApp& app)
{
    std::string broken = CheckShell(app);
    if (broken.empty() && CurrentGame)
        broken = CheckPlay(*CurrentGame);
    if (broken.empty())
        broken = CheckLevelTime(app);
    return broken;
}

} // namespace Vela
