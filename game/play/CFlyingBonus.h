#pragma once

#include <cstdint>

namespace Vela
{

// One freely flying bird, stored as it stands (40 bytes) in saved games.
struct CFlyingBonus
{
    static constexpr int32_t kSavedSize = 40;

    // Types.
    static constexpr int32_t kFree = 0;
    static constexpr int32_t kFlying = 1;
    static constexpr int32_t kReleased = 2;
    static constexpr int32_t kLeavingWire = 3;
    static constexpr int32_t kFlyingOff = 4;

    // Styles.
    static constexpr uint8_t kSmall = 1;
    static constexpr uint8_t kLarge = 2;
    static constexpr uint8_t kLargeTakingOff = 3;

    float mX = 0;
    float mY = 0;
    float mSpeedX = 0;
    float mSpeedY = 0;
    // Flying birds are pulled down to this vertical speed.
    float mTargetSpeedY = 0;
    int32_t mType = kFree;
    int32_t mFrame = 0;
    // Updates per frame of a flying bird.
    int32_t mFrameDelay = 0;
    // A bird colour index; picks the pictures.
    int32_t mColor = 0;
    uint8_t mStyle = 0;

    bool IsLarge() const { return mStyle == kLarge || mStyle == kLargeTakingOff; }

    void Decode(const uint8_t* bytes);
    void Encode(uint8_t* bytes) const;
};

} // namespace Vela
