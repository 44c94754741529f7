/*
 * Converts one bird to its saved record and back; both methods repeat the same fixed byte offsets,
 * so a change in one has to be made in the other.
 */
#include "game/play/CFlyingBonus.h"

#include "game/shell/DataFields.h"

#include <cstring>

namespace Vela
{

void CFlyingBonus::Decode(const uint8_t* bytes)
{
    mX = ReadFieldFloat(bytes);
    mY = ReadFieldFloat(bytes + 4);
    mSpeedX = ReadFieldFloat(bytes + 8);
    mSpeedY = ReadFieldFloat(bytes + 12);
    mTargetSpeedY = ReadFieldFloat(bytes + 16);
    mType = ReadFieldInt32(bytes + 20);
    mFrame = ReadFieldInt32(bytes + 24);
    mFrameDelay = ReadFieldInt32(bytes + 28);
    mColor = ReadFieldInt32(bytes + 32);
    mStyle = bytes[36];
}

void CFlyingBonus::Encode(uint8_t* bytes) const
{
    // The last field sits at byte 36; clearing first gives bytes 37 to 39 a fixed value whatever
    // the buffer held.
    std::memset(bytes, 0, kSavedSize);
    WriteFieldFloat(bytes, mX);
    WriteFieldFloat(bytes + 4, mY);
    WriteFieldFloat(bytes + 8, mSpeedX);
    WriteFieldFloat(bytes + 12, mSpeedY);
    WriteFieldFloat(bytes + 16, mTargetSpeedY);
    WriteFieldInt32(bytes + 20, mType);
    WriteFieldInt32(bytes + 24, mFrame);
    WriteFieldInt32(bytes + 28, mFrameDelay);
    WriteFieldInt32(bytes + 32, mColor);
    bytes[36] = mStyle;
}

} // namespace Vela
