#pragma once

#include <cstddef>
#include <cstdint>

namespace Vela
{

struct CDataFile;
struct CPlayerProfile;

// The saved game of a player's place in a mode is "save\<name><map><stage><level><mode>.sav".
// The player's name is written with its letters, digits, '_' and ' ' as they are and every
// other byte as %XX, so that no name can reach outside the folder; every place that builds
// or compares these names goes through FormatSavedGameName.
constexpr size_t kSavedGameNameSize = 64;

// The escaped name of a player, as it stands in a saved game's file name; false when it
// does not fit.
bool EscapeSavedGamePlayer(const char* player, char* destination, size_t destinationSize);

// The saved game's file name of the player at a place; false (the destination empty) when
// it does not fit.
bool FormatSavedGameName(const char* player, int32_t map, int32_t stage, int32_t level,
                         int32_t mode, char* destination, size_t destinationSize);

// The same for the profile's current place in the mode.
bool FormatSavedGameName(const CPlayerProfile& profile, int32_t mode, char* destination,
                         size_t destinationSize);

// Whether the file is a whole saved game: it has the magic, and the 32-bit words after it
// XOR to 0. The second form leaves what it read in file, so that a resume reads it once.
bool CheckSavedGame(const char* fileName);
bool CheckSavedGame(const char* fileName, CDataFile& file);

// Whether the profile has a saved game for its current place in the mode: the name it
// recorded is the name of that place, exactly, and the file passes the check.
bool HasSavedGame(const CPlayerProfile& profile, int32_t mode);
bool HasSavedGame(const CPlayerProfile& profile, int32_t mode, CDataFile& file);

} // namespace Vela
