/*
 * Keeps typed characters in a sliding window and tests whether it ends with a given word.
 */
#include "game/play/CCheatBuffer.h"

#include <cstring>

namespace Vela
{

CCheatBuffer CheatBuffer;

void CCheatBuffer::Append(char character)
{
    if (mLength == kSize)
    {
        std::memmove(mChars, mChars + 1, kSize - 1);
        --mLength;
    }
    mChars[mLength++] = character;
}

bool CCheatBuffer::Match(const char* word)
{
    const size_t length = std::strlen(word);
    // The length tests come first, or memcmp would start before the first character of a short
    // buffer.
    if (length == 0 || length > mLength ||
        std::memcmp(mChars + mLength - length, word, length) != 0)
        return false;
    mLength = 0;
    return true;
}

void AppendCheatChar(char character)
{
    CheatBuffer.Append(character);
}

bool MatchCheatWord(const char* word)
{
    return CheatBuffer.Match(word);
}

} // namespace Vela
