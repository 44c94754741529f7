#pragma once

#include <string>

namespace Vela
{

// The folder a soak plays in: a fresh copy of the game beside the program (its data as links
// to the files, a level file the game rewrites replacing its link), with its own players,
// settings and instance lock. A soak deletes players, clears the high scores and overwrites
// saved games and level records: it never plays where a player's files are.
class SoakFolder
{
public:
    // Makes the copy of the game folder's data in the folder, which must not exist or be
    // empty; false, with the reason, when it holds anything or cannot be made.
    static bool Make(const std::string& gameFolder, const std::string& folder, std::string* error);
    // A new folder under the system's temporary folder; empty, with the reason, on failure.
    static std::string MakeTemporary(std::string* error);
    // The settings store and the instance lock go into the folder.
    static void KeepSettingsIn(const std::string& folder);
};

} // namespace Vela
