#pragma once

#include <string>

namespace Vela
{

class CGame;
class GameApp;

// What must hold between any two updates, whatever the player does: every chain ends in
// its black bird and its birds' links agree both ways, no bird leaves its path, the grid's
// birds stand in their cells, no counter goes below zero, and a screen is always open.
// The soak checks them after every update; a broken one is a fault found.
class GameInvariants
{
public:
    // The first rule broken, in words; empty when all hold.
    static std::string Check(const GameApp& app);
    // The level on the play screen.
    static std::string CheckPlay(const CGame& game);
    // The player's counters and the open screens.
    static std::string CheckShell(const GameApp& app);
};

} // namespace Vela
