/*
 * Converts a score entry to and from its 16-byte record: the name in bytes 0 to 11, the score
 * after it.
 */
#include "game/shell/CHighScoreEntry.h"

#include "game/shell/DataFields.h"

namespace Vela
{

void CHighScoreEntry::Decode(const uint8_t* bytes)
{
    ReadFieldText(bytes, mName, kNameSize);
    mScore = ReadFieldInt32(bytes + kScoreOffset);
}

void CHighScoreEntry::Encode(uint8_t* bytes) const
{
    WriteFieldText(bytes, mName, kNameSize);
    WriteFieldInt32(bytes + kScoreOffset, mScore);
}

} // namespace Vela
