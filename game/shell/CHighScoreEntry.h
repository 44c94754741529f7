#pragma once

#include <cstdint>

namespace Vela
{

// One place of a high-score list: the player's name and the score.
struct CHighScoreEntry
{
    static constexpr int32_t kNameSize = 12;
    static constexpr int32_t kScoreOffset = kNameSize;
    static constexpr int32_t kSize = 16;
    static_assert(kScoreOffset + 4 == kSize);

    char mName[kNameSize] = {};
    int32_t mScore = 0;

    void Decode(const uint8_t* bytes);
    void Encode(uint8_t* bytes) const;
};

} // namespace Vela
