/*
 * Turns the watcher and diamond records into fixed-size bytes and back. Each Save and its Load
 * must go through the same fields in the same order, since the bytes carry no names or tags.
 * Pointers are not kept: four zero bytes hold their place, and Load leaves them null for the
 * caller to set again.
 */
#include "game/play/PlayRecords.h"

#include "game/play/SavedGameBytes.h"

namespace Vela
{

void DangerWatcher::Save(uint8_t* bytes) const
{
    // The writer does not check the room: the buffer needs kSavedSize bytes. Here 20 fields and
    // the 4 zero bytes make 21 x 4 = 84.
    SavedGameWriter out{bytes};
    for (int32_t value : {mX, mY, mState, mIndex, mEye1X, mEye1Y})
        out.Int(value);
    out.Float(mEye1OffsetX);
    out.Float(mEye1OffsetY);
    out.Int(mEye2X);
    out.Int(mEye2Y);
    out.Float(mEye2OffsetX);
    out.Float(mEye2OffsetY);
    for (int32_t value : {mFrameA, mFrameB, mDangerLevel, mPeriod})
        out.Int(value);
    out.Zeros(4);
    out.Int(mAlpha);
    out.Float(mTriggerPosition);
    out.Int(mSlotWord);
    out.Int(mMouth);
}

void DangerWatcher::Load(const uint8_t* bytes)
{
    SavedGameReader in(bytes, kSavedSize);
    for (int32_t* value : {&mX, &mY, &mState, &mIndex, &mEye1X, &mEye1Y})
        *value = in.Int();
    mEye1OffsetX = in.Float();
    mEye1OffsetY = in.Float();
    mEye2X = in.Int();
    mEye2Y = in.Int();
    mEye2OffsetX = in.Float();
    mEye2OffsetY = in.Float();
    for (int32_t* value : {&mFrameA, &mFrameB, &mDangerLevel, &mPeriod})
        *value = in.Int();
    in.Skip(4);
    // Null until the caller links the chain again; mSlotWord below is the saved key to it.
    mChain = nullptr;
    mAlpha = in.Int();
    mTriggerPosition = in.Float();
    mSlotWord = in.Int();
    mMouth = in.Int();
}

void Diamond::Save(uint8_t* bytes) const
{
    SavedGameWriter out{bytes};
    for (float value : {mX, mY, mSpeedX, mSpeedY, mDragX, mGravityY})
        out.Float(value);
    out.Int(mFrame);
    out.Zeros(4);
    out.Byte(mKind);
    // Fills the record up to 36 bytes: 24 for the floats, 4 for the frame, 4 for the picture, 1
    // for the kind and these 3.
    out.Zeros(3);
}

void Diamond::Load(const uint8_t* bytes)
{
    SavedGameReader in(bytes, kSavedSize);
    for (float* value : {&mX, &mY, &mSpeedX, &mSpeedY, &mDragX, &mGravityY})
        *value = in.Float();
    mFrame = in.Int();
    in.Skip(4);
    // The picture has to be chosen again from mKind.
    mImage = nullptr;
    mKind = in.Byte();
}

} // namespace Vela
