#pragma once

#include <cstddef>
#include <cstdint>

namespace Vela
{

// The characters last typed on the play screen, matched against the developer words. Only
// the latest characters are kept: enough for the longest word.
class CCheatBuffer
{
public:
    static constexpr size_t kSize = 32;

    void Append(char character);
    // True when the typed characters end with the word (case included); a match empties
    // the buffer.
    bool Match(const char* word);
    void Clear() { mLength = 0; }
    size_t Length() const { return mLength; }

private:
    char mChars[kSize] = {};
    size_t mLength = 0;
};

extern CCheatBuffer CheatBuffer;

void AppendCheatChar(char character);
bool MatchCheatWord(const char* word);

} // namespace Vela
