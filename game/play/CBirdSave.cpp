/*
 * Writes a bird into a byte block and reads it back, in two forms that share one layout for the
 * head and one for the body. Nothing in the bytes names the fields, so each load helper has to
 * read the same values in the same order and width as its save twin; a field added to one must be
 * added to the other at the same place. Both loads end by clearing the path pointer and the links,
 * so a loaded bird has to be placed and linked again. HasPlayableValues tells whether the numbers
 * lie in usable ranges.
 */
#include "game/play/CBird.h"

#include "game/play/SavedGameBytes.h"

#include <cstdlib>

// The bird's two saved forms. The short one is written from x on without the path and
// the links; the whole one keeps their places (20: path, 28 and 36: the links) as 0.

namespace Vela
{

namespace
{

constexpr size_t kPathWord = 4;
constexpr size_t kLinkWords = 16;
// Counters and frames beyond this are no state play reaches.
constexpr int32_t kCounterReach = 1 << 20;

void SaveHead(SavedGameWriter& out, const CBird& bird)
{
    out.Float(bird.x);
    out.Float(bird.y);
    out.Float(bird.pathPos);
    out.Float(bird.pathSpeed);
    out.Int(bird.color);
}

// Takes 124 bytes: 24 + 28 + 20 + 24 for the four number groups, 12 single bytes, then 16 for the
// glow colour. The short form is thus 20 + 4 + 124 = 148 bytes, and the whole form, with 20 more
// for the path and the links, is 168.
void SaveBody(SavedGameWriter& out, const CBird& bird)
{
    for (float value : {bird.width, bird.height, bird.angle, bird.vx, bird.vy, bird.bounceVx})
        out.Float(value);
    for (int32_t value : {bird.alpha, bird.frame, bird.animMode, bird.animCounter,
                          bird.animCounter2, bird.idleCounter, bird.backwardCount})
        out.Int(value);
    for (float value :
         {bird.shiftTotal, bird.shiftLeft, bird.targetWidth, bird.targetHeight, bird.scaleStep})
        out.Float(value);
    for (int32_t value : {bird.bonusTime, bird.kindFrameDelay, bird.kindFrame, bird.tubeSpan,
                          bird.kind, bird.state})
        out.Int(value);
    out.Byte(static_cast<uint8_t>(bird.facing));
    out.Byte(bird.resetPending);
    out.Byte(static_cast<uint8_t>(bird.shiftDir));
    out.Byte(static_cast<uint8_t>(bird.scaleMode));
    for (bool flag : {bird.hasAhead, bird.hasBehind, bird.touchAhead, bird.touchBehind, bird.loaded,
                      bird.bounced, bird.glowFalling})
        out.Byte(flag);
    out.Byte(bird.glowLevel);
    for (int32_t value :
         {bird.glowColor.mRed, bird.glowColor.mGreen, bird.glowColor.mBlue, bird.glowColor.mAlpha})
        out.Int(value);
}

void LoadHead(SavedGameReader& in, CBird& bird)
{
    bird.x = in.Float();
    bird.y = in.Float();
    bird.pathPos = in.Float();
    bird.pathSpeed = in.Float();
    bird.color = in.Int();
}

void LoadBody(SavedGameReader& in, CBird& bird)
{
    for (float* value :
         {&bird.width, &bird.height, &bird.angle, &bird.vx, &bird.vy, &bird.bounceVx})
        *value = in.Float();
    for (int32_t* value : {&bird.alpha, &bird.frame, &bird.animMode, &bird.animCounter,
                           &bird.animCounter2, &bird.idleCounter, &bird.backwardCount})
        *value = in.Int();
    for (float* value : {&bird.shiftTotal, &bird.shiftLeft, &bird.targetWidth, &bird.targetHeight,
                         &bird.scaleStep})
        *value = in.Float();
    for (int32_t* value : {&bird.bonusTime, &bird.kindFrameDelay, &bird.kindFrame, &bird.tubeSpan,
                           &bird.kind, &bird.state})
        *value = in.Int();
    // The signed fields travel as raw bytes, so the cast through int8_t brings the sign back: -1
    // is written as 255 and read as -1 again.
    bird.facing = static_cast<int8_t>(in.Byte());
    bird.resetPending = in.Byte() != 0;
    bird.shiftDir = static_cast<int8_t>(in.Byte());
    bird.scaleMode = static_cast<int8_t>(in.Byte());
    for (bool* flag : {&bird.hasAhead, &bird.hasBehind, &bird.touchAhead, &bird.touchBehind,
                       &bird.loaded, &bird.bounced, &bird.glowFalling})
        *flag = in.Byte() != 0;
    bird.glowLevel = in.Byte();
    for (int32_t* value : {&bird.glowColor.mRed, &bird.glowColor.mGreen, &bird.glowColor.mBlue,
                           &bird.glowColor.mAlpha})
        *value = in.Int();
}

void Unplace(CBird& bird)
{
    // The flags hasAhead and hasBehind keep their loaded values while the links they vouch for are
    // emptied here. A chain walk follows ahead whenever hasAhead is set, so the links must be
    // restored, or the flags cleared, before such a walk.
    bird.path = nullptr;
    bird.ahead = {};
    bird.behind = {};
}

} // namespace

void CBird::Save(uint8_t* bytes) const
{
    SavedGameWriter out{bytes};
    SaveHead(out, *this);
    out.Int(pathIndex);
    SaveBody(out, *this);
}

void CBird::Load(const uint8_t* bytes)
{
    SavedGameReader in(bytes, kSavedSize);
    LoadHead(in, *this);
    pathIndex = in.Int();
    LoadBody(in, *this);
    Unplace(*this);
}

void CBird::SaveWhole(uint8_t* bytes) const
{
    SavedGameWriter out{bytes};
    SaveHead(out, *this);
    // Zeros rather than the live pointer, whose value would mean nothing once this run ends.
    out.Zeros(kPathWord);
    out.Int(pathIndex);
    out.Zeros(kLinkWords);
    SaveBody(out, *this);
}

void CBird::LoadWhole(const uint8_t* bytes)
{
    SavedGameReader in(bytes, kWholeSavedSize);
    LoadHead(in, *this);
    in.Skip(kPathWord);
    pathIndex = in.Int();
    in.Skip(kLinkWords);
    LoadBody(in, *this);
    Unplace(*this);
}

bool CBird::HasPlayableValues() const
{
    for (float value : {x, y, pathPos, pathSpeed, width, height, angle, vx, vy, bounceVx,
                        shiftTotal, shiftLeft, targetWidth, targetHeight, scaleStep})
    {
        if (!IsPlayableFloat(value))
            return false;
    }
    // The limit is inclusive and works in both directions: 1048576 and -1048576 pass, 1048577
    // fails.
    for (int32_t value : {color, pathIndex, alpha, frame, animMode, animCounter, animCounter2,
                          idleCounter, backwardCount, bonusTime, kindFrameDelay, kindFrame})
    {
        if (std::abs(value) > kCounterReach)
            return false;
    }
    for (int32_t value : {glowColor.mRed, glowColor.mGreen, glowColor.mBlue, glowColor.mAlpha})
    {
        if (value < 0 || value > 255)
            return false;
    }
    // tubeSpan may be -1, the value a bird needs to be hit by a shot, and unlike the counters
    // above it must stay below the limit itself.
    return state >= kRemoved && state <= kDropped && kind >= kPlain && kind <= kColorBomb &&
           tubeSpan >= -1 && tubeSpan < kCounterReach;
}

} // namespace Vela
