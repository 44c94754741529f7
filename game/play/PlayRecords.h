#pragma once

#include <cstdint>

namespace Vela
{

class CChain;
class MemoryImage;

// A countdown of updates: it runs while both counts are non-zero, is started by setting
// the remaining count to the duration and counts down once per update at its place in
// the play screen's update.
struct TimerPair
{
    int32_t mDuration = 0;
    int32_t mRemaining = 0;

    bool IsRunning() const { return mDuration != 0 && mRemaining != 0; }
    void Set(int32_t duration, int32_t remaining)
    {
        mDuration = duration;
        mRemaining = remaining;
    }
    void Start() { mRemaining = mDuration; }
    int32_t Elapsed() const { return mDuration - mRemaining; }
    void CountDown()
    {
        if (IsRunning())
            --mRemaining;
    }
};

// The figure at the end of a path (or, in arcade, at the deadline) whose eyes follow the
// pointer and which opens its mouth as a chain comes near.
struct DangerWatcher
{
    // States.
    static constexpr int32_t kHidden = 0;
    static constexpr int32_t kAppearing = 1;
    static constexpr int32_t kOn = 2;
    static constexpr int32_t kDisappearing = 3;

    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mState = kHidden;
    // List modes: the path; arcade: the deadline tiles.
    int32_t mIndex = 0;
    int32_t mEye1X = 0;
    int32_t mEye1Y = 0;
    float mEye1OffsetX = 0;
    float mEye1OffsetY = 0;
    int32_t mEye2X = 0;
    int32_t mEye2Y = 0;
    float mEye2OffsetX = 0;
    float mEye2OffsetY = 0;
    int32_t mFrameA = 0;
    int32_t mFrameB = 0;
    int32_t mDangerLevel = 0;
    // Updates per alarm frame, 2 to 10.
    int32_t mPeriod = 10;
    CChain* mChain = nullptr;
    int32_t mAlpha = 0;
    float mTriggerPosition = 0;
    // The watched chain's slot in a saved game.
    int32_t mSlotWord = 0;
    int32_t mMouth = 0;

    // One alarm frame on for both eyes: they count down from the last of the frames to 1.
    void StepAlarmFrames(int32_t frames)
    {
        if (--mFrameA < 1)
            mFrameA = frames - 1;
        if (--mFrameB < 1)
            mFrameB = frames - 1;
    }
    // One step of fading in or out; true when the watcher has just faded out.
    bool StepFade()
    {
        if (mState == kAppearing)
        {
            mAlpha += 3;
            if (mAlpha >= 253)
                mState = kOn;
        }
        else if (mState == kDisappearing)
        {
            if (mAlpha > 3)
            {
                mAlpha -= 3;
                return false;
            }
            mState = kHidden;
            return true;
        }
        return false;
    }

    // The record as a saved game keeps it (PlayRecordsSave.cpp); the chain's word holds
    // nothing the reader uses.
    static constexpr int32_t kSavedSize = 84;
    void Save(uint8_t* bytes) const;
    void Load(const uint8_t* bytes);
};

// A diamond falling where a chain died; a shot that touches it scores.
struct Diamond
{
    // The colour of its sparkle and its splash, by kind.
    static constexpr int32_t kSparkle[4][3] = {
        {255, 255, 255}, {255, 107, 225}, {255, 0, 0}, {0, 255, 0}};

    float mX = 0;
    float mY = 0;
    float mSpeedX = 0;
    float mSpeedY = 0;
    float mDragX = 0;
    float mGravityY = 0;
    int32_t mFrame = 0;
    MemoryImage* mImage = nullptr;
    // 0..3: the picture, and the colour of its sparkle.
    uint8_t mKind = 0;

    // The record as a saved game keeps it; the picture's word holds nothing the reader uses.
    static constexpr int32_t kSavedSize = 36;
    void Save(uint8_t* bytes) const;
    void Load(const uint8_t* bytes);
};

// A positioned picture of the board: a track tile, a tube part or cap, or a connector
// mark. (x, y) is the top-left corner of a bird centred on the path point.
struct CTrackTile
{
    float x = 0;
    float y = 0;
    int32_t type = 0;
};

// A stretch of a path, in path units, that lies inside a tube.
struct TubeSpan
{
    int32_t begin = 0;
    int32_t end = 0;
};

// The counters of the level shown by the level result screen.
struct LevelCounters
{
    int32_t mPoints = 0;
    int32_t mShots = 0;
    int32_t mCoins = 0;
    int32_t mDiamonds = 0;
    int32_t mBestCombo = 0;
    // List modes: the best chain reaction; arcade: birds dropped.
    int32_t mBestChain = 0;
    int32_t mLostShots = 0;
};

} // namespace Vela
