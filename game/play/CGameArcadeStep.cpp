/*
 * Runs one update of the grid in a fixed order: flying birds step first, StepGrid then tests them
 * against the placed birds and moves the rows, and the deadline and the watcher are judged on the
 * rows as moved. Row 0 is the bottom row, erased once spent; the last row is the top one, whose
 * height decides when more come in. StartArcadeLoss sets mLosing, which keeps StepGrid and row
 * removal from running afterwards. A true result means the step was cut short, by a shot leaving
 * the flying list or by the loss.
 */
#include "game/play/CGame.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/CFlyingBonusList.h"
#include "game/play/CLevelPath.h"
#include "game/play/PlayState.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"

// The arcade step of the play screen: the grid sinks toward the deadline, new rows come in
// at the top, shots attach to the grid, the watcher wakes as the grid comes near, and the
// level is lost when the grid passes the deadline.

namespace Vela
{

namespace
{

constexpr float kDeadlineY = 470;
// How far past the deadline the bottom row may go, whole pixels.
constexpr int32_t kDeadlineSlack = -12;
constexpr int32_t kWatcherReach = 112;
constexpr int32_t kIdleMarkEvery = 100;
// In squared pixels: 712 is a reach of about 26.7 pixels, and 470 below is about 21.7.
constexpr float kTouchReach = 712;
constexpr float kGrazeReach = 470;
constexpr float kRiseSpeed = 0.6f;
// Used for a grid under three tenths of the limit, and as base speed when the level has no path.
// It is no lower bound: with base 0.3 a full grid sinks at about 0.022.
constexpr float kSlowestSink = 0.3f;
constexpr float kLastSinkRatio = 0.93f;

// The first placed bird of a row, scanning from column 0; null when none.
const CBird* FirstPlaced(const std::vector<CBird>& cells)
{
    for (const CBird& bird : cells)
    {
        if (bird.state == CBird::kOnBoard)
            return &bird;
    }
    return nullptr;
}

} // namespace

bool CGame::ArcadeStep()
{
    const size_t rows = mGridRows.size();

    if (!mTimers[kTimerIdleMark].IsRunning() && rows > 1)
    {
        // The divisors leave out the top row and the last column. The width comes from row 0, so
        // the cell is checked with GridCellState before row r is indexed.
        const int32_t r = Rand() % static_cast<int32_t>(rows - 1);
        const int32_t columns = static_cast<int32_t>(mGridRows[0].size());
        const int32_t c = columns > 1 ? Rand() % (columns - 1) : 0;
        if (GridCellState(r, c) != kCellOutside)
        {
            CBird& bird = mGridRows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (bird.state == CBird::kOnBoard && bird.animMode == 0)
                bird.animMode = 2;
        }
        mTimers[kTimerIdleMark].Set(kIdleMarkEvery, kIdleMarkEvery);
    }

    StepFlyingBirds();

    // The fuller the grid, the slower it sinks.
    const int32_t limit = mRowLimit - 1;
    // A limit of zero or less takes the first branch, so the division never sees zero. With 6
    // rows, a limit of 12 and base 0.5, the ratio is 0.5 and the speed 0.2505.
    const float ratio = static_cast<int32_t>(rows) >= limit
                            ? kLastSinkRatio
                            : static_cast<float>(rows) / static_cast<float>(limit);
    float speed = kSlowestSink;
    if (ratio >= 0.3f)
    {
        const float base = PlayLevel.mPaths.empty() ? kSlowestSink : PlayLevel.mPaths[0].mBaseSpeed;
        speed = base - (base - 0.001f) * ratio;
    }

    if (mGridRows.empty())
    {
        AddGridRows(false);
    }
    else if (const CBird* top = FirstPlaced(mGridRows.back()))
    {
        if (top->y >= 0)
            AddGridRows(false);
    }

    bool bottomBusy = false;
    if (!mLosing && StepGrid(speed, bottomBusy))
        return true;

    DangerWatcher* watcher = mWatchers.empty() ? nullptr : &mWatchers.front();
    const bool nextRuns = mTimers[kTimerNext].IsRunning();
    const CBird* bottom = mGridRows.empty() ? nullptr : FirstPlaced(mGridRows.front());
    // Whole pixels from the bottom row to the deadline, truncated; 0 without a bottom row.
    const int32_t distance = bottom ? static_cast<int32_t>(kDeadlineY - bottom->y) : 0;
    const bool watcherOn = watcher && watcher->mState == DangerWatcher::kOn;
    if (!nextRuns || watcherOn)
    {
        // Truncation toward zero sets the exact edge: a bottom bird at y 482.9 gives -12 and play
        // goes on, while 483 gives -13 and loses.
        if (bottom && distance < kDeadlineSlack && !mLosing)
        {
            StartArcadeLoss();
            return true;
        }
        if (watcher && !mLosing && bottom && distance > 0)
        {
            if (distance < kWatcherReach && watcher->mState != DangerWatcher::kOn)
                watcher->mState = DangerWatcher::kAppearing;
            else if ((distance >= kWatcherReach && watcher->mState == DangerWatcher::kOn) ||
                     nextRuns)
                watcher->mState = DangerWatcher::kDisappearing;
        }
        // The state is read again because the branch above may just have moved the watcher out of
        // kOn.
        if (watcher && watcher->mState == DangerWatcher::kOn)
            StepDeadlineRunner(*watcher);
    }
    if (watcher)
        StepArcadeWatcher(*watcher, bottom ? distance : 0);

    // While losing, StepGrid is skipped and bottomBusy stays false, so without the mLosing test a
    // row would vanish on every step.
    if (!bottomBusy && !mLosing && !mGridRows.empty())
        mGridRows.erase(mGridRows.begin());

    if (mFinished)
    {
        if (!mTimers[kTimerNext].IsRunning())
            StartWin();
        if (!mWinSoundPlayed && !mTimers[kTimerWinSound].IsRunning())
        {
            PlayGameSound(SOUND_WIN);
            mWinSoundPlayed = true;
        }
    }
    return false;
}

// Goes from the top row down, testing shots against each placed bird before that bird moves. It
// only ever sets bottomBusy to true, so the caller must clear it first. Falling birds keep row 0
// busy but catch no shots.
bool CGame::StepGrid(float speed, bool& bottomBusy)
{
    const bool frozen = mTimers[kTimerNext].IsRunning();
    for (size_t r = mGridRows.size(); r-- > 0;)
    {
        for (size_t c = 0; c < mGridRows[r].size(); ++c)
        {
            CBird& placed = mGridRows[r][c];
            if (placed.state == CBird::kFalling)
            {
                if (r == 0)
                    bottomBusy = true;
                placed.Update();
                continue;
            }
            if (placed.state != CBird::kOnBoard)
                continue;
            if (r == 0)
                bottomBusy = true;
            const bool edge = c == 0 || static_cast<int32_t>(c) == mLastColumn;
            for (size_t i = 0; i < mFlyingBirds.size(); ++i)
            {
                CBird& shot = mFlyingBirds[i];
                if (shot.state != CBird::kFlying)
                    continue;
                if (shot.SquaredDistanceTo(placed) < kTouchReach)
                {
                    // A shot passing by the side of a bird inside the grid is not caught.
                    const float aheadX = shot.x + 2 * shot.vx - placed.x;
                    const float aheadY = shot.y + 2 * shot.vy - placed.y;
                    // Looks two steps ahead. A shot 24 right of and 10 below the bird, moving up
                    // 10 a step, is in reach at 676 but still 676 away later, so it flies on; from
                    // straight below it would be caught.
                    if (aheadX * aheadX + aheadY * aheadY > kGrazeReach && !edge)
                        continue;
                    if (!CBird::IsRocketKind(shot.kind) && shot.kind != CBird::kColorBomb)
                    {
                        shot.state = CBird::kOnBoard;
                        shot.StartScale(1.0f, 0.2f, 3.0f, 0);
                        shot.path = nullptr;
                        shot.hasAhead = false;
                        shot.hasBehind = false;
                        shot.loaded = false;
                        shot.height = 32;
                    }
                    if (InsertShotBird(static_cast<int32_t>(r), static_cast<int32_t>(c), shot))
                    {
                        // The erase shifts the later shots and ends the use of the shot reference,
                        // so the scan stops at once.
                        mFlyingBirds.erase(mFlyingBirds.begin() + static_cast<std::ptrdiff_t>(i));
                        return true;
                    }
                }
                else if (PlayFlyingBirds.HitTest(shot.x, shot.y, true) &&
                         !CBird::IsRocketKind(shot.kind))
                {
                    mFlyingBirds.erase(mFlyingBirds.begin() + static_cast<std::ptrdiff_t>(i));
                    return true;
                }
            }
            if (!frozen)
            {
                // The order is a priority: rising beats slowing, and slowing beats stopping when
                // several timers run together.
                if (mTimers[kTimerBack].IsRunning())
                    placed.y -= kRiseSpeed;
                else if (mTimers[kTimerSlow].IsRunning())
                    placed.y += speed * 0.5f;
                else if (!mTimers[kTimerStop].IsRunning())
                    placed.y += speed;
            }
            placed.Update();
            if (placed.scaleMode != 0 && placed.IsScaleDone())
                placed.ResetScale(3.0f);
        }
    }
    return false;
}

void CGame::StartArcadeLoss()
{
    StopStageMusic();
    PlayGameSound(SOUND_DEFEAT);
    mLosing = true;
    StartLoss();
    TakeLossSnapshot();
}

// LossSnapshot owns its image, so the old one is deleted before the new copy is stored. If the
// copy fails the pointer is left null, and readers must allow for that.
void CGame::TakeLossSnapshot()
{
    if (!mApp)
        return;
    delete LossSnapshot;
    LossSnapshot = mApp->CopyScreenImage();
    if (!LossSnapshot)
        return;
    uint32_t* bits = LossSnapshot->GetBits();
    if (!bits)
        return;
    const size_t pixels =
        static_cast<size_t>(LossSnapshot->mWidth) * static_cast<size_t>(LossSnapshot->mHeight);
    for (size_t i = 0; i < pixels; ++i)
    {
        const uint32_t p = bits[i];
        const float r = static_cast<float>((p >> 16) & 0xFF);
        const float g = static_cast<float>((p >> 8) & 0xFF);
        const float b = static_cast<float>(p & 0xFF);
        // The weights add up to 1, so the grey fits in a byte: red 255, green 128, blue 0 gives
        // 152.
        const uint32_t v = static_cast<uint32_t>(0.3f * r + 0.59f * g + 0.11f * b);
        bits[i] = (p & 0xFF000000u) | (v << 16) | (v << 8) | v;
    }
    LossSnapshot->NoteBitsChanged();
}

void CGame::StepDeadlineRunner(DangerWatcher& watcher)
{
    const int32_t count = mUpdateCount;
    if (count % 7 == 0 && ++mAlarmFrame >= FrameCountOf(GameImages.mSparkTrail))
        mAlarmFrame = 0;
    if (count % 200 == 0)
        PlayGameSound(SOUND_WARNING);
    const StageImages* stage = CurrentStageImages();
    const MemoryImage* tile = stage ? stage->mDeadline : nullptr;
    const int32_t base = mLeftPole[0] + mLeftPole[1] + mSlideOffset - 7;
    // Without a tile picture the span is 0, and a runner at or past the base is put back there on
    // each step.
    const int32_t span = (tile ? tile->mWidth : 0) * watcher.mIndex;
    if (mDeadlineRunnerX >= base + span)
        mDeadlineRunnerX = base;
    else
        mDeadlineRunnerX += 3;
    // Between 126 and 254, rising first from the 128 of the level start.
    if (mRunnerAlphaFalling)
    {
        // Falling goes 128, 126, then one step only flips the flag; the top at 254 is likewise
        // held for one step.
        if (mRunnerAlpha >= 128)
            mRunnerAlpha -= 2;
        else
            mRunnerAlphaFalling = false;
    }
    else if (mRunnerAlpha < 254)
    {
        mRunnerAlpha += 2;
    }
    else
    {
        mRunnerAlphaFalling = true;
    }
}

void CGame::StepArcadeWatcher(DangerWatcher& watcher, int32_t distance)
{
    if (watcher.mState != DangerWatcher::kOn)
    {
        watcher.StepFade();
        return;
    }
    if (watcher.mPeriod > 0 && mUpdateCount % watcher.mPeriod == 0)
    {
        watcher.StepAlarmFrames(FrameCountOf(mHudImages[kImageEyeAlarm]));
        if (!mLosing && distance > 0)
        {
            // The factor is 1/112, matching kWatcherReach, so levels run from 0 to 9: distance 56
            // gives 5. A smaller level shortens the period and quickens the alarm, but levels 0
            // and 1 leave the last period in place.
            watcher.mDangerLevel =
                static_cast<int32_t>(static_cast<float>(distance) * 0.008928572f * 10.0f);
            if (watcher.mDangerLevel >= 2)
                watcher.mPeriod = watcher.mDangerLevel;
        }
    }
}

} // namespace Vela
