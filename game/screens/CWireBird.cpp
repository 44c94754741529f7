/*
 * Runs one bird as a state machine driven by Update, which steps the cells by the tick and changes
 * state when a timer or a run of cells ends. The resting states choose their successor at random
 * in NextState, while hops, cheers and flights are stepped in Update. ResetTimer draws a limit but
 * leaves the timer stopped; it starts once the limit is copied to the remaining count, and Update
 * then takes one off at the end of each call until the bird is gone. Picture ties a state to its
 * strip of cells.
 */
#include "game/screens/CWireBird.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/shell/GameImages.h"

namespace Vela
{

namespace
{

// Distance moved per update while hopping; ten moving updates shift the bird by 7.
constexpr float kHopStep = 0.7f;
constexpr int32_t kSitDownTime = 55;

// 20 to 89 updates, both ends included.
int32_t ShortTime()
{
    return 20 + Rand() % 70;
}

} // namespace

CWireBird::CWireBird()
{
    // Leaves kNotStarted at once, so a new bird is already seated or standing with its timer
    // running.
    NextState();
}

MemoryImage* CWireBird::Picture(int32_t state) const
{
    // mKind can be set from outside; a value out of range gives no picture instead of an index
    // past the table.
    if (mKind < 0 || mKind >= CGameImages::kColors)
        return nullptr;
    switch (state)
    {
        case kSittingDown:
        case kStandingUp:
        case kSeated:
        case kStanding:
        case kFlyLeft:
        case kFlyRight:
            return GameImages.mBirds[CGameImages::kGlow][mKind];
        case kHappy:
            return GameImages.mBirds[CGameImages::kHappyR][mKind];
        case kSad:
            return GameImages.mBirds[CGameImages::kSad][mKind];
        case kYawning:
            return GameImages.mBirds[CGameImages::kYawn][mKind];
        case kDozing:
            return GameImages.mGunBirds[CGameImages::kGunS][mKind];
        // Both directions share one strip; StepHop plays it backwards for a hop to the right.
        case kHopLeft:
        case kHopRight:
            return GameImages.mBirds[CGameImages::kMove][mKind];
        case kCheerUp:
        case kCheerDown:
            return GameImages.mBirds[CGameImages::kHappyE][mKind];
        case kCheerMove:
            return GameImages.mBirds[CGameImages::kHappyM][mKind];
        default:
            return nullptr;
    }
}

int32_t CWireBird::Cells(int32_t state) const
{
    return FrameCountOf(Picture(state));
}

// Draws the limit by the state the bird is in at the call, so it has to run before mState changes.
// The remaining count goes to 0, which keeps the timer stopped until a caller copies the limit
// into it. States not listed keep their timer as it is.
void CWireBird::ResetTimer()
{
    switch (mState)
    {
        case kNotStarted:
        case kHappy:
        case kSad:
        case kDozing:
        case kHopLeft:
        case kHopRight:
        case kCheerDown:
        case kCheerMove:
            mTimer.mLimit = ShortTime();
            mTimer.mRemaining = 0;
            break;
        case kStanding:
            mTimer.mLimit = 200 + Rand() % 800;
            mTimer.mRemaining = 0;
            break;
        default:
            break;
    }
}

void CWireBird::NextState()
{
    switch (mState)
    {
        case kNotStarted:
            ResetTimer();
            if (Rand() % 3 == 1)
                mState = kSeated, mFrame = 0;
            else
                mState = kStanding, mFrame = 2;
            mTimer.mRemaining = mTimer.mLimit;
            break;
        case kSeated:
        {
            // Update counts a happy or sad spell up to five with this, so it starts again from 0
            // here.
            mCount = 0;
            // One chance in four each for happy and sad, two in four for standing up.
            const int32_t pick = Rand() % 4;
            if (pick == 1)
                mState = kHappy;
            else if (pick == 2)
                mState = kSad;
            else
            {
                mState = kStandingUp;
                // Stays stopped while the bird rises; Update starts it once the bird stands.
                mTimer.mLimit = ShortTime();
                mTimer.mRemaining = 0;
            }
            mFrame = 0;
            break;
        }
        case kStanding:
        {
            const int32_t pick = Rand() % 4;
            if (pick == 1)
            {
                // Called while still standing, so the doze gets the long range of 200 to 999
                // updates.
                ResetTimer();
                mState = kDozing;
                mFrame = 0;
                mTimer.mRemaining = mTimer.mLimit;
            }
            else if (pick == 2)
            {
                // The yawn runs on its cells; the doze after it takes this limit.
                ResetTimer();
                mState = kYawning;
                mFrame = 0;
            }
            else
            {
                mTimer.mLimit = ShortTime();
                mTimer.mRemaining = 0;
                mState = kSittingDown;
                // Two steps down: cell 2, then 1, and at 0 Update seats the bird.
                mFrame = 2;
            }
            break;
        }
        case kHappy:
        case kSad:
            ResetTimer();
            mState = kSeated;
            mFrame = 0;
            mTimer.mRemaining = mTimer.mLimit;
            break;
        case kYawning:
            mState = kDozing;
            mFrame = 0;
            mTimer.mRemaining = mTimer.mLimit;
            break;
        case kDozing:
            // Drawn while still dozing, so the stand that follows is a short one of 20 to 89
            // updates.
            ResetTimer();
            mState = kStanding;
            mFrame = 0;
            mTimer.mRemaining = mTimer.mLimit;
            break;
        default:
            break;
    }
}

void CWireBird::StartHop(bool leftward)
{
    switch (mState)
    {
        case kSeated:
        case kHappy:
        case kSad:
            mState = leftward ? kHopLeft : kHopRight;
            // A hop to the right starts on the last cell because StepHop counts it down.
            mFrame = leftward ? 0 : Cells(kHopRight) - 1;
            break;
        case kYawning:
        case kDozing:
            // It sits down first and hops once seated.
            mTimer.mLimit = kSitDownTime;
            // The timer starts only when Update seats the bird; the pushed flag then starts the
            // hop on the next update without waiting for it to run out.
            mTimer.mRemaining = 0;
            mState = kSittingDown;
            mFrame = 2;
            (leftward ? mPushedLeft : mPushedRight) = 1;
            break;
        default:
            break;
    }
}

void CWireBird::Leave(bool leftward)
{
    if (mState == kYawning || mState == kDozing)
    {
        mGone = leftward ? 1 : 2;
        return;
    }
    // mGone stays 0 until Update has run through the flight's cells.
    mState = leftward ? kFlyLeft : kFlyRight;
    mFrame = 0;
}

// Moves the bird on each update except the one that ends the hop, and changes its cell on ticks
// divisible by three. Leftward the cell climbs from 0 to the cell count, rightward it falls from
// the last cell to 0, so with 6 cells a left hop takes six cell steps and a right hop five.
void CWireBird::StepHop(int32_t tick, bool leftward)
{
    const float step = leftward ? -kHopStep : kHopStep;
    if (tick % 3 != 0)
    {
        mX += step;
        return;
    }
    bool done;
    if (leftward)
    {
        ++mFrame;
        done = mFrame >= Cells(kHopLeft);
    }
    else
    {
        --mFrame;
        done = mFrame <= 0;
    }
    if (!done)
    {
        mX += step;
        return;
    }
    // ResetTimer has no case for kSeated, so it must run while the hop state still holds;
    // afterwards it would keep the old limit.
    ResetTimer();
    mState = kSeated;
    mFrame = 0;
    mTimer.mRemaining = mTimer.mLimit;
}

void CWireBird::Update(int32_t tick)
{
    if (mGone)
        return;
    const bool fourth = tick % 4 == 0;
    switch (mState)
    {
        case kSittingDown:
            // The tick test comes first, so the cell changes only on a fourth tick; the other cell
            // steps below rely on the same order.
            if (fourth && --mFrame <= 0)
            {
                mState = kSeated;
                mFrame = 0;
                mTimer.mRemaining = mTimer.mLimit;
            }
            break;
        case kStandingUp:
            if (fourth && ++mFrame >= Cells(kStandingUp))
            {
                mState = kStanding;
                mFrame = 2;
                mTimer.mRemaining = mTimer.mLimit;
            }
            break;
        case kSeated:
        case kStanding:
            // A waiting hop goes before the timer's next state, and left goes first if both are
            // set.
            if (mPushedLeft)
            {
                mPushedLeft = 0;
                StartHop(true);
            }
            else if (mPushedRight)
            {
                mPushedRight = 0;
                StartHop(false);
            }
            else if (!WordPairBothSet(mTimer))
            {
                NextState();
            }
            break;
        case kHappy:
        case kSad:
            // Five random cells, one at each tick divisible by 30; once the fifth is counted, the
            // next update seats the bird again.
            if (mCount < 5)
            {
                if (tick % 30 == 0)
                {
                    mFrame = Rand() % (mState == kHappy ? 19 : 18);
                    ++mCount;
                }
            }
            else
            {
                NextState();
            }
            break;
        case kYawning:
            if (tick % 10 == 0 && ++mFrame >= Cells(kYawning))
                NextState();
            break;
        case kDozing:
            if (WordPairBothSet(mTimer))
            {
                if (tick % 10 == 0 && ++mFrame >= Cells(kDozing))
                    mFrame = 0;
            }
            else
            {
                NextState();
            }
            break;
        case kHopLeft:
            StepHop(tick, true);
            break;
        case kHopRight:
            StepHop(tick, false);
            break;
        case kCheerUp:
            if (tick % 5 == 0)
            {
                // Stops on the last cell, from which kCheerDown steps back.
                if (mFrame + 1 < Cells(kCheerUp))
                    ++mFrame;
                else
                    mState = kCheerDown;
            }
            break;
        case kCheerDown:
            if (tick % 5 == 0 && --mFrame <= 0)
            {
                mFrame = 0;
                // The timer is looked at only when the cells are back at 0, so a rise and fall is
                // finished before the bird goes over to kCheerMove.
                if (WordPairBothSet(mTimer))
                {
                    mState = kCheerUp;
                }
                else
                {
                    ResetTimer();
                    mTimer.mRemaining = mTimer.mLimit;
                    mState = kCheerMove;
                }
            }
            break;
        case kCheerMove:
            if (tick % 8 == 0 && ++mFrame >= Cells(kCheerMove))
            {
                mFrame = 0;
                // Here too a whole pass of cells is played before the change. Within Update the
                // cheer states lead only to one another.
                if (!WordPairBothSet(mTimer))
                {
                    ResetTimer();
                    mTimer.mRemaining = mTimer.mLimit;
                    mState = kCheerUp;
                }
            }
            break;
        case kFlyLeft:
        case kFlyRight:
            if (fourth && ++mFrame >= Cells(mState))
            {
                mGone = mState == kFlyLeft ? 1 : 2;
                mFrame = 2;
            }
            break;
        default:
            break;
    }
    // Also counts the update that started the timer: a limit of 20 set there is used up by the
    // nineteenth update after it, and the twentieth finds it expired.
    if (WordPairBothSet(mTimer))
        --mTimer.mRemaining;
}

// With mX at 100, x from 118 to 136 gives 1, and x above 100 but below 118 gives 2. The left and
// top edges miss, the right and bottom ones count.
int32_t CWireBird::HitTest(float x, float y) const
{
    if (!(mY < y && y <= mY + kSize))
        return 0;
    if (mX + kSize / 2 <= x && x <= mX + kSize)
        return 1;
    if (mX < x && x < mX + kSize / 2)
        return 2;
    return 0;
}

void CWireBird::Draw(Graphics* g, int32_t offsetX) const
{
    // kNotStarted has nothing to draw; the test relies on the order of the State values.
    if (mState < kSittingDown || mState > kFlyRight)
        return;
    MemoryImage* picture = Picture(mState);
    if (!picture)
        return;
    g->DrawImageCelF(picture, mX + static_cast<float>(offsetX), mY, 0, mFrame, false);
}

} // namespace Vela
