#pragma once

#include <cstdint>
#include <string>

namespace Vela
{

class CGame;
class GameApp;

// What must hold between any two updates, whatever the player does: every chain ends in
// its black bird and its birds' links agree both ways, no bird leaves its path, what a
// reverse bird or a rocket points to is alive, the grid's birds stand in their cells, no
// counter goes below zero, a screen is shown, a level ends by itself in its time, and a
// saved game is never refused. A broken one is a fault found.
class GameInvariants
{
public:
    GameInvariants();

    // The game time a level plays at most before it ends by itself (GameInvariants.cpp); a
    // test shortens it.
    int32_t mLongestLevel;

    // The first rule broken, in words; empty when all hold. Called once after every
    // update: the level in play counts its time.
    std::string Check(const GameApp& app);
    // Counts the update when the level in play plays; broken when it has played too long.
    std::string CheckLevelTime(const GameApp& app);
    // The updates the level in play has played since it started, pauses left out.
    int32_t LevelUpdates() const { return mLevelUpdates; }

    // The level on the play screen.
    static std::string CheckPlay(const CGame& game);
    // The player's counters, the open screens and the saved games.
    static std::string CheckShell(const GameApp& app);
    // Whether the player sees a screen and can act on it: one that stands in the window, or
    // slides in, and is in the widget tree.
    static bool AScreenIsShown(const GameApp& app);

private:
    const CGame* mGame = nullptr;
    int32_t mGameUpdates = 0;
    int32_t mLevelUpdates = 0;
};

} // namespace Vela
