#pragma once

#include <cstdint>

namespace Vela
{

// One coloured piece falling and swaying down the stage complete screen.
struct CFallingPiece
{
    // A colour of the bird colour table, 0..7.
    int32_t mColor = 0;
    int32_t mDrawnX = 0;
    int32_t mDrawnY = 0;
    int32_t mStartX = 0;
    int32_t mStartY = 0;
    // How far it sways, 0..39 pixels.
    int32_t mSway = 0;
    // Pixels per unit of the time parameter, 10..149.
    int32_t mFallSpeed = 0;
    float mTime = 0;
    // Draws "patel_bg" when set, "patel_sm" otherwise.
    uint8_t mBig = 0;
    int32_t mCel = 0;

    // A new piece above the window at a random place.
    void Respawn();
    // One update: moves, and starts again once below the window.
    void Update(int32_t updateCount);
};

} // namespace Vela
