/*
 * Turns a player's place in a mode into a saved game's file name and checks that the file there is
 * whole. The name is escaped first, then joined with the place into a caller's buffer; the profile
 * form reads the place from the profile's current values. HasSavedGame builds that name afresh,
 * compares it with the recorded one and only then loads the file. A false from an earlier step
 * ends the later ones, and the forms without a CDataFile use a local one and drop what was read.
 */
#include "game/shell/SavedGameName.h"

#include "game/play/CSavedGame.h"
#include "game/play/SavedGameBytes.h"
#include "game/shell/CDataFile.h"
#include "game/shell/CPlayerProfile.h"

#include <cstdio>
#include <cstring>

namespace Vela
{

namespace
{

// The ranges are spelled out rather than left to isalnum, whose answer depends on the locale.
bool KeptAsItIs(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '_' || byte == ' ';
}

} // namespace

bool EscapeSavedGamePlayer(const char* player, char* destination, size_t destinationSize)
{
    if (destinationSize == 0)
        return false;
    static const char kHex[] = "0123456789ABCDEF";
    size_t length = 0;
    for (const char* c = player; c && *c != '\0'; ++c)
    {
        const auto byte = static_cast<unsigned char>(*c);
        const size_t needed = KeptAsItIs(byte) ? 1 : 3;
        // The >= keeps one byte for the terminator: with a size of 4, "abc" fits, but "a." does
        // not, as 1 + 3 reaches 4.
        if (length + needed >= destinationSize)
        {
            destination[0] = '\0';
            return false;
        }
        if (needed == 1)
        {
            destination[length++] = static_cast<char>(byte);
        }
        else
        {
            // A '.' (0x2E) becomes "%2E". '%' is itself escaped, to "%25", so two different names
            // never escape to the same text.
            destination[length++] = '%';
            destination[length++] = kHex[byte >> 4];
            destination[length++] = kHex[byte & 15];
        }
    }
    destination[length] = '\0';
    return true;
}

bool FormatSavedGameName(const char* player, int32_t map, int32_t stage, int32_t level,
                         int32_t mode, char* destination, size_t destinationSize)
{
    if (destinationSize == 0)
        return false;
    char escaped[kSavedGameNameSize];
    const int written = EscapeSavedGamePlayer(player, escaped, sizeof(escaped))
                            ? std::snprintf(destination, destinationSize, "save\\%s%d%d%d%d.sav",
                                            escaped, map, stage, level, mode)
                            : -1;
    // snprintf returns the length it wanted to write, so a result equal to the size already means
    // a cut name.
    if (written < 0 || static_cast<size_t>(written) >= destinationSize)
    {
        destination[0] = '\0';
        return false;
    }
    return true;
}

bool FormatSavedGameName(const CPlayerProfile& profile, int32_t mode, char* destination,
                         size_t destinationSize)
{
    // The mode indexes the profile's arrays below, so it is checked before they are read.
    if (mode < 0 || mode >= CPlayerProfile::kModes)
    {
        if (destinationSize > 0)
            destination[0] = '\0';
        return false;
    }
    // One byte longer than the field and zeroed, so a name that fills the field still ends.
    char player[CPlayerProfile::kNameSize + 1] = {};
    std::memcpy(player, profile.mName, CPlayerProfile::kNameSize);
    return FormatSavedGameName(player, profile.mCurrentMap[mode], profile.mCurrentStage[mode],
                               profile.mCurrentLevel[mode], mode, destination, destinationSize);
}

bool CheckSavedGame(const char* fileName, CDataFile& file)
{
    if (!file.SetPath(fileName) || !file.Load(true, CSavedGame::kMaxFileSize))
        return false;
    // The magic is left out of the sum.
    return XorChecksum(file.mBuffer + CDataFile::kMagicSize,
                       static_cast<size_t>(file.mSize - CDataFile::kMagicSize)) == 0;
}

bool CheckSavedGame(const char* fileName)
{
    CDataFile file;
    return CheckSavedGame(fileName, file);
}

bool HasSavedGame(const CPlayerProfile& profile, int32_t mode, CDataFile& file)
{
    char name[kSavedGameNameSize];
    if (!FormatSavedGameName(profile, mode, name, sizeof(name)))
        return false;
    // The recorded name may fill its field without an end.
    char recorded[CPlayerProfile::kSavedGameSize + 1] = {};
    std::memcpy(recorded, profile.mSavedGame[mode], CPlayerProfile::kSavedGameSize);
    return std::strcmp(name, recorded) == 0 && CheckSavedGame(name, file);
}

bool HasSavedGame(const CPlayerProfile& profile, int32_t mode)
{
    CDataFile file;
    return HasSavedGame(profile, mode, file);
}

} // namespace Vela
