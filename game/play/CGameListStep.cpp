/*
 * Advances one update of the modes that are played with chains on paths. ListModeStep fixes the
 * order: shots first, then the chains, then loss, colour removal, backward bird, end runner, win
 * and watchers. Its local flag busy says that some chain was stepped, and the later stages use it
 * to wait until the field is empty. A stage that takes a diamond, ends the backward bird or moves
 * the loss along returns true, which ends the update early and leaves the remaining stages for the
 * next one.
 */
#include "game/play/CGame.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/CLevelPath.h"
#include "game/play/CLevelVariant.h"
#include "game/play/CParticleSystem.h"
#include "game/play/ParticleBursts.h"
#include "game/play/PlayState.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"

#include <algorithm>
#include <cmath>

// The step of the adventure and action modes: birds in flight, the chains, the loss, a
// pending colour removal, the birds flying backward, the end runner, the win and the
// figures watching the path ends.

namespace Vela
{

namespace
{

// Squared pixels.
constexpr float kPickupReach = 300;
constexpr int32_t kDiamondPoints = 1000;
// At this many eaten birds the backward flight ends and is scored.
constexpr int32_t kMaxEaten = 10;
constexpr int32_t kRecolourLength = 9;
constexpr int32_t kWarningPeriod = 200;
// The loss texts stand this long before the level result.
constexpr int32_t kLossResultAt = 399;

// These kinds pass through a coin or diamond; other birds are used up by it.
bool KeepsFlying(const CBird& bird)
{
    return bird.kind == CBird::kNinja || bird.kind == CBird::kRocket;
}

void EmitDiamondSplash(const Diamond& diamond)
{
    // The mask keeps the index within 0 to 3 for whatever kind is stored.
    const int32_t* rgb = Diamond::kSparkle[diamond.mKind & 3];
    CParticleEmitter* emitter = GlobalParticles.AddEmitter();
    emitter->mSpawnX = static_cast<int32_t>(diamond.mX);
    emitter->mSpawnY = static_cast<int32_t>(diamond.mY);
    emitter->mSpawnWidth = 10;
    emitter->mSpawnHeight = 10;
    emitter->mAlphaBase = 255;
    emitter->mSpeedXBase = 2.3f;
    emitter->mSpeedXSpread = 1.0f;
    emitter->mSpeedYBase = 1.0f;
    emitter->mSpeedYSpread = 0.5f;
    emitter->mFrictionBase = 0.04f;
    emitter->mFrictionSpread = 0.03f;
    emitter->mGravityBase = 0.04f;
    emitter->mGravitySpread = 0.03f;
    emitter->mCountBase = 3;
    emitter->mCountSpread = 2;
    emitter->mFadeMode = 1;
    emitter->mLifetime = 200;
    emitter->mLifeBase = 150;
    emitter->mDrift = 10;
    emitter->mImage = GameImages.mSplashSmall;
    emitter->mFrameCount = GameImages.mSplashSmall ? FrameCountOf(GameImages.mSplashSmall) : 0;
    emitter->mFrameDelay = 7;
    emitter->mRandomStartFrame = 1;
    emitter->mRed = rgb[0];
    emitter->mGreen = rgb[1];
    emitter->mBlue = rgb[2];
    emitter->Start(1);
}

// Left squared to spare the root; the pickup limit of 300 is thus a distance of about 17 pixels.
float SquaredDistance(float ax, float ay, float bx, float by)
{
    const float dx = bx - ax;
    const float dy = by - ay;
    return dx * dx + dy * dy;
}

} // namespace

// Steps the shots in flight and returns true when one took a diamond. The index moves on only past
// a bird that stays, because after an erase the next one slides into the same place.
bool CGame::StepListFlight()
{
    const CLevelVariant& variant = CurrentVariant();
    for (size_t i = 0; i < mFlyingBirds.size();)
    {
        CBird* bird = &mFlyingBirds[i];
        if (bird->IsOffField())
        {
            bird->state = CBird::kRemoved;
            // Only a plain bird that leaves the field breaks the combo.
            if (bird->kind == CBird::kPlain)
                mCombo = 0;
            // A rocket's colour is its count of hits, paid when it leaves: 4 hits give 400. The
            // popup needs the anchor the rocket points to, so the anchor is erased after it.
            if (CBird::IsRocketKind(bird->kind) && bird->color > 0)
            {
                const int32_t points = bird->color * 100;
                mScorePopups.SpawnAtNode(points, 0, 0, bird->behind);
                AddScore(points);
                mHitAnchors.erase(bird->behind);
            }
            mFlyingBirds.erase(mFlyingBirds.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        bird->Update();
        if (bird->state != CBird::kFlying)
        {
            ++i;
            continue;
        }

        bool hit = false;
        if (bird->kind != CBird::kNinja)
        {
            // The first chain that reports a hit ends the search, so one shot meets at most one
            // chain per pass. A ninja skips the chains altogether.
            for (size_t c = mChains.size(); c-- > 0;)
            {
                if (mChains[c].mInUse && mChains[c].HitByShot(*this, static_cast<int32_t>(i)))
                {
                    hit = true;
                    break;
                }
            }
        }
        if (hit)
        {
            // The walk starts over; the first bird goes on from its wall test.
            i = 0;
            // The hit may have changed the list, so the old pointer can no longer be used.
            if (mFlyingBirds.empty())
                break;
            bird = &mFlyingBirds[0];
        }
        else if (bird->kind == CBird::kNinja && bird->y <= static_cast<float>(NinjaTargetY))
        {
            BurstIntoRockets(i);
            // The burst works on the same list, so the pointer is taken again from the index.
            bird = &mFlyingBirds[i];
        }

        // Only the wall the bird is heading for is tested; a bird with no sideways speed gets the
        // right one.
        const bool turned = bird->vx < 0 ? bird->BounceLeftWall() : bird->BounceRightWall();
        if (turned && bird->kind == CBird::kNinja)
        {
            BurstIntoRockets(i);
            bird = &mFlyingBirds[i];
        }

        if (bird->kind == CBird::kDrunk)
        {
            TimerPair& sway = mTimers[kTimerAlcoSway];
            // The timer and offsets are shared by the drunk birds. Each time the timer has run
            // out, the direction flips and a new offset of 0 to 3 pixels is drawn, a quarter turn
            // from the bird's angle; it is then added at each step.
            if (!sway.IsRunning())
            {
                AlcoSwayFlag = AlcoSwayFlag ? 0 : 1;
                const float drift = static_cast<float>(Rand() % 4);
                AlcoSwayY = std::cos(bird->angle + 1.57f) * drift;
                AlcoSwayX = std::sin(bird->angle + 1.57f) * drift;
                sway.Start();
            }
            if (sway.IsRunning())
            {
                const float sign = AlcoSwayFlag ? -1.0f : 1.0f;
                bird->x += sign * AlcoSwayX;
                bird->y += sign * AlcoSwayY;
            }
        }

        for (const CDeflector& deflector : variant.mDeflectors)
        {
            if (bird->TakeDeflector(deflector))
            {
                static const int32_t* const kSounds[3] = {&SOUND_STOLB_0, &SOUND_STOLB_1,
                                                          &SOUND_STOLB_2};
                PlayGameSound(*kSounds[Rand() % 3]);
            }
        }

        // An index outside the level's coin points means that no coin is out.
        if (GoldPointIndex >= 0 && static_cast<size_t>(GoldPointIndex) < variant.mCoinPoints.size())
        {
            const CCoinPoint& point = variant.mCoinPoints[static_cast<size_t>(GoldPointIndex)];
            const int32_t px = point.mX - 18;
            const int32_t py = point.mY - 18;
            if (SquaredDistance(bird->x, bird->y, static_cast<float>(px), static_cast<float>(py)) <
                kPickupReach)
            {
                CollectGold(px, py);
                // A bird that keeps flying misses its move for this one update, since the loop
                // goes on before the position changes.
                if (KeepsFlying(*bird))
                {
                    ++i;
                    continue;
                }
                ShedFeathers(*bird);
                bird->state = CBird::kRemoved;
                mFlyingBirds.erase(mFlyingBirds.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }

        for (size_t d = 0; d < mDiamonds.size(); ++d)
        {
            const Diamond diamond = mDiamonds[d];
            if (SquaredDistance(bird->x, bird->y, diamond.mX, diamond.mY) >= kPickupReach)
                continue;
            EmitDiamondSplash(diamond);
            mScorePopups.SpawnAt(kDiamondPoints, 0, 3, static_cast<int32_t>(diamond.mX - 30),
                                 static_cast<int32_t>(diamond.mY), 1);
            mDiamonds.erase(mDiamonds.begin() + static_cast<std::ptrdiff_t>(d));
            if (!KeepsFlying(*bird))
            {
                ShedFeathers(*bird);
                bird->state = CBird::kRemoved;
                mFlyingBirds.erase(mFlyingBirds.begin() + static_cast<std::ptrdiff_t>(i));
            }
            AddScore(kDiamondPoints);
            PlayGameSound(SOUND_BRULIK);
            // The birds after this one, and the rest of the update, wait for the next call.
            return true;
        }

        // The move comes last, so the tests above saw the place the bird had before it.
        bird->x += bird->vx;
        bird->y += bird->vy;
        ++i;
    }
    return false;
}

// Handles the front backward bird, which either eats the leading chain from its head or recolours
// it. Returns true once that bird is finished.
bool CGame::StepReverseBird(bool busy)
{
    if (mReverseBirds.empty())
        return false;
    // No chain was stepped in this update, so the remembered one may be out of date.
    if (!busy)
        mLeadingChain = nullptr;

    // Pays 100 for each bird eaten, so 5 give 500. The popup and the anchor are dealt with before
    // EndReverseBird, as both are reached through the bird it ends.
    const auto finish = [this]()
    {
        CBird& reverse = mReverseBirds.front();
        const int32_t points = mEatenCount * 100;
        if (mEatenCount > 0)
        {
            mScorePopups.SpawnAtNode(points, 0, 0, reverse.behind);
            mHitAnchors.erase(reverse.behind);
        }
        AddScore(points);
        EndReverseBird();
        RebuildModeLists();
        return true;
    };

    CBird& reverse = mReverseBirds.front();
    // Tested before the chain is looked at, so a full count is still paid if the chain has gone.
    if (mEatenCount >= kMaxEaten || (mLeadingChain && reverse.pathPos < 0))
        return finish();
    if (!mLeadingChain || !mLeadingChain->mInUse || mLeadingChain->mBirds.empty())
    {
        EndReverseBird();
        RebuildModeLists();
        return true;
    }
    CChain& chain = *mLeadingChain;
    const BirdRef head = chain.mHead;
    // Contact begins less than 9 path units ahead of the head: with the head at 500, a bird at 508
    // touches it and one at 509 does not.
    if (reverse.pathPos - 9 < head->pathPos)
    {
        if (reverse.kind == CBird::kEater)
        {
            // Nothing but the black bird left to eat.
            if (head == chain.mLastBird || !head->hasBehind)
                return finish();
            if (head->tubeSpan == -1)
                ShedFeathers(*head);
            // A copy of the last bird eaten stays as an anchor, so that the popup has a place once
            // the real one is erased. The previous copy is dropped first, and before the first
            // meal there is none.
            if (mEatenCount > 0)
                mHitAnchors.erase(reverse.behind);
            mHitAnchors.push_back(*head);
            reverse.behind = std::prev(mHitAnchors.end());
            // The next bird is fetched and made the head before the erase, because the old head
            // cannot be followed afterwards.
            const BirdRef newHead = head->behind;
            newHead->hasAhead = false;
            chain.mHead = newHead;
            chain.mBirds.erase(head);
            if (++mEatenCount == 1)
                PlayGameSound(SOUND_FENIX);
            const bool done =
                mMode == kAdventure ? chain.mLastBird == chain.mHead : !chain.mHead->hasBehind;
            if (done)
                return finish();
        }
        else
        {
            const int32_t colour = head->color;
            BirdRef bird = head;
            // The head's colour runs back over at most nine birds, ending at the first gap or
            // before the chain's last bird. An unbroken chain thus gets up to ten of one colour,
            // head included.
            for (int32_t k = 0; k < kRecolourLength; ++k)
            {
                if (!bird->hasBehind || bird->ContactBehind() == 0 ||
                    bird->behind == chain.mLastBird)
                    break;
                bird = bird->behind;
                bird->color = colour;
            }
            EndReverseBird();
            RebuildModeLists();
            PlayGameSound(SOUND_RECOLOR_FENIX);
            return true;
        }
    }
    if (reverse.path)
        reverse.path->PointAt(reverse);
    return false;
}

// The runner travels from the far end of a path towards its start and scores when it has passed
// below that path's target. It does nothing without a path or a valid target.
void CGame::StepEndRunner()
{
    CBird& runner = mEndRunner;
    if (!runner.path || PlayLevel.mPaths.empty() || runner.pathIndex < 0 ||
        static_cast<size_t>(runner.pathIndex) >= mEndRunnerTargets.size())
        return;
    if (mEndRunnerTargets[static_cast<size_t>(runner.pathIndex)] > runner.pathPos)
    {
        runner.color = mEndRunsLeft == 1 ? 3 : 7;
        ShedFeathers(runner);
        ShedFeathers(runner);
        // The share of the way covered, out of 10000. With 1004 points the length is 1000, and
        // stopping at 250 gives 750 * 10000 / 1000 = 7500. Path 0 supplies the length in both
        // runs.
        const float length = static_cast<float>(PlayLevel.mPaths[0].GetPointCount()) - 4;
        const int32_t points = static_cast<int32_t>((length - runner.pathPos) * 10000.0f / length);
        AddScore(points);
        mScorePopups.SpawnAtBird(points, 0, 3, &runner);
        if (mEndRunsLeft == 1)
        {
            mEndRunsLeft = 0;
            return;
        }
        // One more run follows on the other path, starting again near its far end.
        mEndRunsLeft = 1;
        const int32_t other = runner.pathIndex == 1 ? 0 : 1;
        if (static_cast<size_t>(other) >= PlayLevel.mPaths.size())
            return;
        runner.pathIndex = other;
        runner.path = &PlayLevel.mPaths[static_cast<size_t>(other)];
        runner.pathPos = static_cast<float>(runner.path->GetPointCount()) - 4;
        return;
    }
    for (TrailPoint& point : mEndRunnerTrail)
    {
        point.pathPos = runner.pathPos + 6;
        runner.path->PointAt(point);
    }
    runner.path->PointAt(runner);
    runner.Update();
}

// Sets each watcher's state from its chain, then animates it. The win comes first and hides them,
// and the loss is applied after the normal rules so that it overrides them.
void CGame::StepWatchers(bool busy)
{
    const int32_t count = mUpdateCount;
    const int32_t alarmFrames =
        mHudImages[kImageEyeAlarm] ? FrameCountOf(mHudImages[kImageEyeAlarm]) : 1;
    const int32_t mouthFrames =
        mHudImages[kImageFinalTarget] ? FrameCountOf(mHudImages[kImageFinalTarget]) : 1;
    for (size_t i = 0; i < mWatchers.size(); ++i)
    {
        DangerWatcher& watcher = mWatchers[i];
        if (mTimers[kTimerNext].IsRunning())
        {
            watcher.mState = DangerWatcher::kHidden;
            watcher.mPeriod = 10;
            watcher.mDangerLevel = 0;
            continue;
        }
        CChain* chain = watcher.mChain;
        const bool watching = chain && chain->mInUse && !chain->mBirds.empty();
        // A watcher whose chain is gone fades out, whatever it was doing.
        if (!watching && watcher.mState != DangerWatcher::kDisappearing)
            watcher.mState = DangerWatcher::kDisappearing;
        if (!mLosing && watching)
        {
            const CBird& head = *chain->mHead;
            // Keeps the chain whose head is furthest along its path. One that is unused or empty
            // gives way to the chain at hand.
            CChain* danger = MostDangerousChain;
            if (!danger || !danger->mInUse || danger->mBirds.empty() ||
                danger->mHead->pathPos < head.pathPos)
                MostDangerousChain = chain;
            if (head.path && head.path->IsNearEnd(head))
            {
                if (watcher.mState != DangerWatcher::kOn)
                {
                    watcher.mState = DangerWatcher::kAppearing;
                    watcher.mTriggerPosition = head.pathPos + 15;
                }
            }
            else if (watcher.mState == DangerWatcher::kOn)
            {
                watcher.mState = DangerWatcher::kDisappearing;
            }
        }
        // While chains still run during a loss, the watcher is forced on at a fixed pace. The slot
        // limit guards the index into mLastChainOfPath.
        if (mLosing && i < static_cast<size_t>(kMaxPathSlots) && mLastChainOfPath[i] && busy)
        {
            watcher.mState = DangerWatcher::kOn;
            watcher.mPeriod = 10;
            watcher.mDangerLevel = 5;
        }

        if (watcher.mState == DangerWatcher::kOn)
        {
            if (count % kWarningPeriod == 0)
                PlayGameSound(SOUND_WARNING);
            // A smaller period makes the animation faster, as the frames advance once every
            // mPeriod updates.
            if (watcher.mPeriod > 0 && count % watcher.mPeriod == 0)
            {
                watcher.StepAlarmFrames(alarmFrames);
                const CBird* head = watching ? &*chain->mHead : nullptr;
                const float points =
                    head && head->path ? static_cast<float>(head->path->GetPointCount()) : 0;
                // More than one point must be left, so the whole-number divisor below is at least
                // 1.
                if (!mLosing && head && points - 1 > head->pathPos)
                {
                    // The mouth opens as the head nears the end: 25 points left give 100 / 25 - 1
                    // = 3, and 100 or more give 0. The upper limit is the last frame of the image.
                    const int32_t n =
                        std::clamp(100 / static_cast<int32_t>(points - head->pathPos) - 1, 0,
                                   std::max(mouthFrames - 1, 0));
                    if (n > watcher.mMouth)
                        PlayGameSound(SOUND_OPEN_MUND);
                    else if (n < watcher.mMouth)
                        PlayGameSound(SOUND_CLOSE_MUND);
                    watcher.mMouth = n;
                    // Rising danger shortens the period by 2 and falling danger lengthens it,
                    // between 2 and 10. The comparison needs the level of the last check, so that
                    // is overwritten only afterwards.
                    if (watcher.mDangerLevel > n && watcher.mPeriod < 10)
                        watcher.mPeriod += 2;
                    else if (watcher.mDangerLevel < n && watcher.mPeriod > 2)
                        watcher.mPeriod -= 2;
                    watcher.mDangerLevel = n;
                }
            }
        }
        else if (watcher.StepFade())
        {
            // Back to the slowest pace for the next appearance.
            watcher.mPeriod = 10;
            watcher.mDangerLevel = 0;
        }
    }
}

// Returns true when a stage ended the update early.
bool CGame::ListModeStep()
{
    if (StepListFlight())
        return true;

    bool busy = false;
    // Once the win is under way the chains stand still, and busy stays false.
    if (!mTimers[kTimerNext].IsRunning())
    {
        for (CChain& chain : mChains)
        {
            if (!chain.mInUse)
                continue;
            UpdateChains(chain);
            busy = true;
        }
    }
    ErasePendingBirds();

    if (mLosing)
    {
        // At least: an update lost to a lost focus must not skip the result.
        if (mLossStarted && mTimers[kTimerLoss].Elapsed() >= kLossResultAt)
        {
            ShowLevelResult();
            return true;
        }
        // The loss text waits until no chain is in use. The running timer then keeps it from being
        // started again while the result is awaited.
        if (!busy && !mTimers[kTimerLoss].IsRunning())
        {
            StartLoss();
            return true;
        }
    }

    // A value of -1 means nothing is pending. The removal is done here, after the loop over the
    // chains, and each bird taken is worth 100.
    if (PendingColorBomb != -1)
    {
        const int32_t colour = PendingColorBomb;
        const int32_t points = RemoveColorEverywhere(colour) * 100;
        AddScore(points);
        mScorePopups.SpawnAt(points, 0, 0, PendingColorBombX, PendingColorBombY, colour);
        PendingColorBomb = -1;
    }

    if (StepReverseBird(busy))
        return true;

    const bool atRest = mFinished && !mTimers[kTimerNext].IsRunning() && !mLosing && !busy;
    if (atRest && mEndRunsLeft > 0)
        StepEndRunner();
    // A separate test, since the end runner may have just used up its last run; the win then
    // starts in the same update.
    if (atRest && mEndRunsLeft == 0)
        StartWin();

    StepWatchers(busy);
    return false;
}

} // namespace Vela
