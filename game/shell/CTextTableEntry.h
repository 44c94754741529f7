#pragma once

#include <cstdint>

namespace Vela
{

// One text of the text table: a short lower-case key and the text the player reads.
struct CTextTableEntry
{
    static constexpr int32_t kKeySize = 21;
    static constexpr int32_t kTextOffset = kKeySize;
    static constexpr int32_t kTextSize = 129;
    static constexpr int32_t kSize = 150;
    static_assert(kTextOffset + kTextSize == kSize);

    char mKey[kKeySize] = {};
    char mText[kTextSize] = {};

    // False (the entry unchanged) when the key or the text does not fit.
    bool Set(const char* key, const char* text);

    void Decode(const uint8_t* bytes);
    void Encode(uint8_t* bytes) const;
};

} // namespace Vela
