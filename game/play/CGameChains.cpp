/*
 * Runs the bird chains along their level paths, from lining them up before the start to merging,
 * dying or reaching the end. Each chain is a list ordered from the black last bird, which drives
 * it, to the head, and birds also keep iterators to their neighbours. UpdateChains first kills or
 * feeds a chain, then adjusts speeds, drives the black bird, places the birds and tests the end
 * conditions. Chains sharing an Adventure path are linked too, and building, killing and merging
 * keep those links, the path's last chain, the leading chain and the watcher in step.
 */
#include "game/play/CGame.h"

#include "game/play/CLevelPath.h"
#include "game/play/CLevelVariant.h"
#include "game/play/PlayState.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

#include <algorithm>
#include <iterator>

// The chains on their paths: building, the per-update step, merging and dying.

namespace Vela
{

namespace
{

// Path units between the birds of a chain (36 pixels).
constexpr float kBirdUnits = 9;
// The count includes the black bird, so an Action chain starts with 40 coloured ones.
constexpr int32_t kActionChainBirds = 41;
// Action: a new bird is fed in once the black bird has come this far.
constexpr float kFeedPosition = -20;
// Adventure: two chains merge within this many pixels.
constexpr float kMergeReach = 33;
constexpr float kEndRunnerSpeed = -1.6f;
constexpr float kBackSpeed = -0.8f;
constexpr float kRollInLimit = 1.0f;
constexpr float kGapBoost = 0.13f;

// Speed changes per update.
constexpr float kOverlapPush = 0.2f;
constexpr float kBackSlowdown = 0.01f;
constexpr float kGapSlowdown = 0.02f;
constexpr float kPull = 0.05f;
constexpr float kRecoil = 0.05f;
constexpr float kRollInStep = 0.01f;
constexpr float kStopStep = 0.01f;

// The speed moves by step toward 0, landing on 0 within one step.
float TowardZero(float speed, float step)
{
    // With a step of 0.01, -0.015 becomes -0.005 and then exactly 0. Without the landing the speed
    // would flip sign around 0 and never rest.
    if (speed > 0)
        return speed <= step ? 0 : speed - step;
    return speed >= -step ? 0 : speed + step;
}

// Gap behind a bird of the same colour (or the black bird): the front part is pulled back.
void PullRule(CChain::BirdRef bird)
{
    // The bird must have one behind it, since the iterator is followed without a test.
    const CBird& behind = *bird->behind;
    if (behind.color != bird->color && behind.color != CBird::kLastBirdColor)
        return;
    // The pull builds up by 0.05 an update and stops once the speed reaches 1 in either direction,
    // about twenty updates from rest.
    if (std::fabs(bird->pathSpeed) < 1.0f)
        bird->pathSpeed -= kPull;
    CChain::PushAhead(bird);
}

} // namespace

// Pending positions are iterators into the bird list, so the entries of this chain go first;
// clearing the list would leave them dangling for ErasePendingBirds. The two pending vectors run
// in parallel and lose the same index together.
void CGame::EmptyChain(CChain& chain)
{
    for (size_t i = 0; i < mPendingChains.size();)
    {
        if (mPendingChains[i] == &chain)
        {
            mPendingChains.erase(mPendingChains.begin() + static_cast<std::ptrdiff_t>(i));
            mPendingPositions.erase(mPendingPositions.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    chain.mBirds.clear();
    // In an emptied chain both iterators are end() and must not be followed, which is why callers
    // test mBirds.empty() first.
    chain.mLastBird = chain.mBirds.end();
    chain.mHead = chain.mBirds.end();
}

// Takes the dropped birds out of their lists in one go. Neighbour links, mHead and mLastBird are
// not mended here, so they must no longer point at a pending bird.
void CGame::ErasePendingBirds()
{
    for (size_t i = 0; i < mPendingPositions.size() && i < mPendingChains.size(); ++i)
    {
        CChain* chain = mPendingChains[i];
        if (chain && !chain->mBirds.empty())
            chain->mBirds.erase(mPendingPositions[i]);
    }
    mPendingPositions.clear();
    mPendingChains.clear();
}

// Builds from the head backwards, pushing each new bird to the front of the list. A count of 3
// gives positions -9, -18 and -27, stored as -27, -18, -9, with the bird at -27 turned black. The
// path index must be valid and the count at least 1, as the last bird made is recoloured without a
// test.
void CGame::FillChain(CChain& chain, int32_t pathIndex, int32_t count)
{
    EmptyChain(chain);
    CLevelPath* path = &PlayLevel.mPaths[static_cast<size_t>(pathIndex)];
    for (int32_t i = 0; i < count; ++i)
    {
        CBird bird;
        bird.pathPos = -(kBirdUnits * static_cast<float>(i + 1));
        bird.color = PickLevelColor();
        bird.state = CBird::kOnBoard;
        bird.path = path;
        bird.pathIndex = pathIndex;
        chain.mBirds.push_front(bird);
        const CChain::BirdRef added = chain.mBirds.begin();
        if (i == 0)
        {
            chain.mHead = added;
            added->touchBehind = true;
            continue;
        }
        const CChain::BirdRef older = std::next(added);
        older->hasBehind = true;
        older->touchBehind = true;
        older->behind = added;
        added->hasAhead = true;
        added->touchAhead = true;
        added->ahead = older;
    }
    chain.mLastBird = chain.mBirds.begin();
    chain.mLastBird->color = CBird::kLastBirdColor;
    chain.mLastBird->loaded = true;
    chain.mPathIndex = pathIndex;
    // Lets this chain launch one successor, either when its black bird passes the first mark or
    // when the chain dies before that.
    chain.mSuccessorPending = 1;
    chain.mRolledIn = 0;
    chain.mEntrySounded = 0;
    chain.mReactionCount = 0;
}

// Here the chain slot, the path and the watcher share one index, unlike BuildVariantChain, which
// hands out slots in turn.
void CGame::BuildChain(int32_t pathIndex)
{
    if (pathIndex < 0 || static_cast<size_t>(pathIndex) >= mChains.size() ||
        static_cast<size_t>(pathIndex) >= PlayLevel.mPaths.size())
        return;
    CChain& chain = mChains[static_cast<size_t>(pathIndex)];
    FillChain(chain, pathIndex, kActionChainBirds);
    if (static_cast<size_t>(pathIndex) < mWatchers.size())
        mWatchers[static_cast<size_t>(pathIndex)].mChain = &chain;
    chain.mInUse = 1;
}

void CGame::BuildVariantChain(int32_t pathIndex, bool keepPathCursor)
{
    if (mFinished || mChains.empty() || pathIndex < 0 || pathIndex >= kMaxPathSlots ||
        static_cast<size_t>(pathIndex) >= PlayLevel.mPaths.size())
        return;
    if (ChainSlotCursor < 0 || static_cast<size_t>(ChainSlotCursor) >= mChains.size())
        ChainSlotCursor = 0;
    CChain& chain = mChains[static_cast<size_t>(ChainSlotCursor)];
    const CLevelVariant& variant = CurrentVariant();
    // The variant's length counts coloured birds only; the extra one is the black bird.
    FillChain(chain, pathIndex, variant.mChainLength + 1);

    CChain*& last = mLastChainOfPath[pathIndex];
    // A slot taken again while its chain still runs is no chain ahead of itself.
    if (last && last != &chain)
    {
        chain.mChainAhead = last;
        last->mChainBehind = &chain;
    }
    else
    {
        // With no chain in front on this path, the new one is what the path's watcher has to
        // follow.
        chain.mChainAhead = nullptr;
        if (static_cast<size_t>(pathIndex) < mWatchers.size())
            mWatchers[static_cast<size_t>(pathIndex)].mChain = &chain;
    }
    chain.mChainBehind = nullptr;
    last = &chain;
    chain.mInUse = 1;
    ChainSlotCursor = (ChainSlotCursor + 1) % static_cast<int32_t>(mChains.size());
    // With three paths the cursor runs 0, 1, 2 and back to 0. The wrap happens even when the
    // caller asks to keep the cursor; only the step forward is held back.
    if (PathCursor > static_cast<int32_t>(variant.mPathCount) - 2)
        PathCursor = 0;
    else if (!keepPathCursor)
        ++PathCursor;
    RebuildModeLists();
}

// The new bird is a copy of the black one, so it takes over its place, speed and link ahead, and
// the black bird moves back 9 units. Fed at -20, the black bird lands on -29 and must travel 9
// units before the next feed.
void CGame::AppendChain(int32_t pathIndex)
{
    if (pathIndex < 0 || static_cast<size_t>(pathIndex) >= mChains.size())
        return;
    CChain& chain = mChains[static_cast<size_t>(pathIndex)];
    if (chain.mBirds.empty())
        return;
    const CChain::BirdRef black = chain.mLastBird;
    CBird bird = *black;
    bird.color = PickLevelColor();
    bird.loaded = false;
    bird.hasBehind = true;
    bird.touchBehind = true;
    bird.behind = black;
    const CChain::BirdRef added = chain.mBirds.insert(std::next(black), bird);
    black->pathPos -= kBirdUnits;
    // This must be asked before the black bird gets its new link: the old neighbour still points
    // back at the black bird, and without a neighbour the new bird is the head.
    if (black->hasAhead)
        black->ahead->behind = added;
    else
        chain.mHead = added;
    black->hasAhead = true;
    black->ahead = added;
}

// Reads the black bird, so it has to run before the chain is emptied. The black bird's position
// becomes the runner's target, while the runner itself starts 4 units short of the path's point
// count, at 496 for 500 points, and heads back toward the start.
void CGame::StartEndRunner(const CChain& chain)
{
    const CBird& black = *chain.mLastBird;
    if (chain.mPathIndex >= 0 && static_cast<size_t>(chain.mPathIndex) < mEndRunnerTargets.size())
        mEndRunnerTargets[static_cast<size_t>(chain.mPathIndex)] = black.pathPos;
    mEndRunner = CBird();
    mEndRunner.path = black.path;
    mEndRunner.pathIndex = chain.mPathIndex;
    mEndRunner.pathPos = black.path ? static_cast<float>(black.path->GetPointCount()) - 4.0f : 0;
    mEndRunner.pathSpeed = kEndRunnerSpeed;
    mEndRunner.color = CBird::kLastBirdColor;
    mEndRunner.state = CBird::kOnBoard;
    SpawnDiamond(static_cast<int32_t>(black.x), static_cast<int32_t>(black.y));
    PlayGameSound(SOUND_BLACK_KAPUT);
}

// Adventure: a chain without coloured birds dies, starting the end runner and launching its
// successor when it had not yet done so. True when it died.
bool CGame::KillChain(CChain& chain)
{
    // The list can still hold dropped birds waiting for erasure, so its size alone does not show
    // that coloured birds remain; the head must also differ from the black bird.
    if (chain.mBirds.size() >= 2 && chain.mHead != chain.mLastBird)
        return false;
    const int32_t p = chain.mPathIndex;
    if (!chain.mBirds.empty())
    {
        StartEndRunner(chain);
        RebuildModeLists();
    }
    EmptyChain(chain);
    chain.mInUse = 0;
    chain.mRolledIn = 0;
    CChain** lastOfPath = p >= 0 && p < kMaxPathSlots ? &mLastChainOfPath[p] : nullptr;
    // Cleared before the successor is built, so BuildVariantChain cannot link the new chain to
    // this dead one. If a chain ahead remains, it becomes the path's last chain below.
    if (lastOfPath && *lastOfPath == &chain)
        *lastOfPath = nullptr;
    CChain** watched =
        p >= 0 && static_cast<size_t>(p) < mWatchers.size() ? &mWatchers[p].mChain : nullptr;

    CChain* ahead = chain.mChainAhead;
    CChain* behind = chain.mChainBehind;
    // Closes the hole in the path's line of chains. The leading role and the watcher pass to the
    // chain behind; without one, they are cleared.
    if (ahead && behind)
    {
        behind->mChainAhead = ahead;
        ahead->mChainBehind = behind;
        if (mLeadingChain == &chain)
            mLeadingChain = behind;
        if (watched && *watched == &chain)
            *watched = behind;
    }
    else if (ahead)
    {
        ahead->mChainBehind = nullptr;
        if (lastOfPath)
            *lastOfPath = ahead;
        if (mLeadingChain == &chain)
            mLeadingChain = nullptr;
        if (watched && *watched == &chain)
            *watched = nullptr;
    }
    else if (behind)
    {
        behind->mChainAhead = nullptr;
        if (mLeadingChain == &chain)
            mLeadingChain = behind;
        if (watched && *watched == &chain)
            *watched = behind;
    }
    // Must come before the successor is built, because BuildVariantChain may hand out this very
    // slot and set its links anew.
    chain.mChainAhead = nullptr;
    chain.mChainBehind = nullptr;

    if (chain.mSuccessorPending)
    {
        const bool fewPaths = CurrentVariant().mPathCount < 3;
        BuildVariantChain(fewPaths ? p : PathCursor, false);
        // Only a chain without neighbours can still be the leading or watched one here, as the
        // branches above moved or cleared the others. Its place goes to the successor if that was
        // built on the same path, otherwise to null.
        if (mLeadingChain == &chain && !mReverseBirds.empty())
            mLeadingChain = lastOfPath ? *lastOfPath : nullptr;
        if (watched && *watched == &chain)
            *watched = lastOfPath ? *lastOfPath : nullptr;
    }
    chain.mSuccessorPending = 0;
    return true;
}

// Walks from the black bird to the head and treats each detached part of the chain on its own.
// Contact codes are used as 0 for apart, 1 for touching and 2 for overlapping. The gap flag is
// only ever raised here, so the caller clears it first.
void CGame::StepChainBirds(CChain& chain, bool& gap)
{
    const bool backTimer = mTimers[kTimerBack].IsRunning();
    for (CChain::BirdRef it = chain.mBirds.begin(); it != chain.mBirds.end(); ++it)
    {
        CBird& bird = *it;
        const int32_t bc = bird.ContactBehind();
        const int32_t ac = bird.ContactAhead();
        if (bc == 2)
        {
            // Of an overlapping pair the front bird is the one moved, here and in the next test,
            // so the part behind is not pushed back.
            bird.pathPos += kOverlapPush;
            bird.behind->touchAhead = true;
        }
        if (ac == 2)
        {
            bird.ahead->pathPos += kOverlapPush;
            bird.touchAhead = true;
        }
        if (bird.state == CBird::kOnBoard || bird.state == CBird::kSettling)
        {
            if (bird.state == CBird::kOnBoard && bird.scaleMode != 0 && bird.IsScaleDone())
                bird.ResetScale(1.0f);
            if (backTimer && bird.pathSpeed < 0 && ac == 0)
            {
                bird.pathSpeed = TowardZero(bird.pathSpeed, kBackSlowdown);
                CChain::PullBehind(it);
            }
            bool slide = false;
            // A part rolling back toward a different colour is braked until it stops. When the
            // black bird is behind, it falls through to PullRule instead and keeps being drawn
            // back.
            if (bird.pathSpeed < 0 && bc == 0 && bird.color != bird.behind->color &&
                bird.behind != chain.mLastBird)
            {
                bird.pathSpeed = TowardZero(bird.pathSpeed, kGapSlowdown);
                CChain::PushAhead(it);
            }
            else if (bc != 0)
            {
                slide = true;
            }
            else if (bird.pathSpeed > 0 &&
                     !(bird.color == bird.behind->color && chain.mRolledIn != 0))
            {
                bird.pathSpeed = TowardZero(bird.pathSpeed, kGapSlowdown);
                CChain::PushAhead(it);
            }
            else
            {
                PullRule(it);
            }
            // The part rolling back has just met birds that were not moving back: the recoil is
            // handed on behind, and the meeting point is tested for a reaction.
            if (slide && bc == 1 && bird.pathSpeed < 0 && bird.behind->pathSpeed >= 0)
            {
                CChain::PullBehind(it);
                ReactChain(chain, it);
            }
            if (bird.state == CBird::kSettling)
                SettleBird(chain, it);
        }
        // Matching colours close their gap by themselves, so only a gap between different colours
        // counts, and only while the black bird moves forward.
        if (!bird.touchAhead && bird.state != CBird::kDropped && it != chain.mHead &&
            it != chain.mLastBird && bird.hasAhead && bird.ahead->color != bird.color &&
            chain.mLastBird->pathSpeed > 0)
            gap = true;
        bird.Update();
    }
}

// The order of the cases is their priority: back timer, recoil, roll-in or loss, stop timer,
// normal speed. A stop timer therefore has no effect on a chain that is still rolling in.
void CGame::DriveChain(CChain& chain, bool gap)
{
    CBird& black = *chain.mLastBird;
    CBird& head = *chain.mHead;
    const CLevelPath* path = black.path;
    if (mTimers[kTimerBack].IsRunning())
    {
        head.pathSpeed = kBackSpeed;
        CChain::PullBehind(chain.mHead);
        return;
    }
    if (black.pathSpeed < 0)
    {
        // Recoil fades without overshooting into forward motion: -0.12, -0.07, -0.02, 0.
        black.pathSpeed = black.pathSpeed + kRecoil > 0 ? 0 : black.pathSpeed + kRecoil;
    }
    else if ((chain.mRolledIn == 0 && !(path && path->IsPastSecondMark(head))) || mLosing)
    {
        black.pathSpeed += kRollInStep;
        // During a loss the cap is lifted, so the chain keeps gaining 0.01 an update until it has
        // run off the path.
        if (!mLosing && black.pathSpeed >= kRollInLimit)
            black.pathSpeed = kRollInLimit;
        if (!chain.mEntrySounded && head.pathPos >= 0)
        {
            PlayGameSound(SOUND_CICI);
            chain.mEntrySounded = 1;
        }
    }
    else if (mTimers[kTimerStop].IsRunning())
    {
        black.pathSpeed = TowardZero(black.pathSpeed, kStopStep);
    }
    else
    {
        float speed = path ? path->SpeedAt(head) : 0;
        if (mMode == kAdventure && gap && !(path && path->IsInDanger(head)))
            speed += kGapBoost;
        // Applied after the gap boost, so both are cut to a third: 0.4 plus 0.13 becomes about
        // 0.18.
        if (mTimers[kTimerSlow].IsRunning())
            speed *= 1.0f / 3.0f;
        black.pathSpeed = speed;
        // Stays set until the chain is refilled, killed or merged away, so a head pushed back over
        // the second mark does not start the roll-in again.
        chain.mRolledIn = 1;
    }
    CChain::PushAhead(chain.mLastBird);
}

void CGame::MoveChainBirds(CChain& chain)
{
    bool backward = false;
    for (CBird& bird : chain.mBirds)
    {
        if (bird.pathSpeed < 0)
            backward = true;
        if (!bird.path)
            continue;
        bird.path->PointAt(bird);
        const int32_t count = static_cast<int32_t>(bird.path->GetPointCount());
        // Fades birds over the last points. With 500 points, position 496 gives alpha 192, 497
        // gives 129, 499 gives 3, and from 500 on the bird is invisible.
        if (bird.pathPos + 4 > static_cast<float>(count - 1))
        {
            const int32_t whole = static_cast<int32_t>(bird.pathPos + 4);
            bird.alpha = std::clamp((count - whole) * 63 + 192, 0, 255);
        }
    }
    // A combo lasts as long as some bird still rolls back, since that part may yet meet a match.
    if (!backward && chain.mReactionCount != 0)
    {
        LevelStats.mBestCombo = std::max(LevelStats.mBestCombo, chain.mReactionCount);
        chain.mReactionCount = 0;
    }
}

// The end conditions; true when the update of the chain ends.
bool CGame::CheckChainEnd(CChain& chain)
{
    const CBird& head = *chain.mHead;
    const CBird& black = *chain.mLastBird;
    const CLevelPath* path = black.path;
    if (!path)
        return true;
    // The second bird, not the head, decides the loss. Setting mLosing first keeps the sound and
    // the gun's shrinking from repeating on later updates.
    if (!mLosing && head.hasBehind && path->IsAtEnd(*head.behind))
    {
        mLosing = true;
        PlayGameSound(SOUND_DEFEAT);
        StopStageMusic();
        for (size_t i = 0; i < mGun.queue.size(); ++i)
        {
            CBird& queued = mGun.queue[i];
            if (i == 0)
            {
                queued.kind = CBird::kPlain;
                queued.StartScale(-0.1f, -0.1f, 10.0f, 4);
            }
            else
            {
                queued.StartScale(-1.0f, -1.0f, 10.0f, 4);
            }
        }
    }
    if (path->IsAtEnd(black))
    {
        chain.mInUse = 0;
        return true;
    }
    if (mMode == kAdventure && chain.mSuccessorPending && path->IsPastFirstMark(black) && !mLosing)
    {
        chain.mSuccessorPending = 0;
        BuildVariantChain(chain.mPathIndex, true);
        return true;
    }
    if (mMode == kAdventure && chain.mChainAhead && chain.mChainAhead->mInUse &&
        !chain.mChainAhead->mBirds.empty() &&
        BirdPathDistance(head, *chain.mChainAhead->mLastBird) <= kMergeReach)
        MergeSegment(chain);
    return false;
}

void CGame::UpdateChains(CChain& chain)
{
    if (!chain.mInUse)
        return;
    if (mMode == kAdventure && !mLosing && KillChain(chain))
        return;
    if (chain.mBirds.empty())
    {
        chain.mInUse = 0;
        return;
    }
    if (mMode == kAction)
    {
        // Feeding uses up the whole update; the chain moves again on the next one.
        if (chain.mLastBird->pathPos >= kFeedPosition && !mFinished && !mLosing)
        {
            AppendChain(chain.mPathIndex);
            return;
        }
        if (mFinished && (chain.mBirds.size() < 2 || chain.mHead == chain.mLastBird) && !mLosing)
        {
            StartEndRunner(chain);
            EmptyChain(chain);
            chain.mInUse = 0;
            chain.mRolledIn = 0;
            return;
        }
    }
    bool gap = false;
    StepChainBirds(chain, gap);
    DriveChain(chain, gap);
    MoveChainBirds(chain);
    CheckChainEnd(chain);
}

// Copies the coloured birds of the chain ahead onto this head and drops its black bird. A chain of
// 11 meeting one of 6 becomes 16. Links are rebuilt for each copy, since the old iterators belong
// to the list about to be cleared.
void CGame::MergeSegment(CChain& chain)
{
    CChain* ahead = chain.mChainAhead;
    if (!ahead || ahead->mBirds.empty() || !ahead->mLastBird->hasAhead)
        return;
    if (mLeadingChain == ahead)
        mLeadingChain = &chain;
    const size_t p = static_cast<size_t>(chain.mPathIndex);
    if (p < mWatchers.size() && mWatchers[p].mChain == ahead)
        mWatchers[p].mChain = &chain;

    CChain::BirdRef from = ahead->mLastBird->ahead;
    // Bounds the walk to the number of birds other than the black one, whatever the links say.
    const size_t limit = ahead->mBirds.size() - 1;
    for (size_t copied = 0; copied < limit; ++copied)
    {
        CBird bird = *from;
        const CChain::BirdRef oldHead = chain.mHead;
        bird.hasAhead = false;
        bird.hasBehind = true;
        bird.touchBehind = true;
        bird.behind = oldHead;
        chain.mBirds.push_back(bird);
        const CChain::BirdRef added = std::prev(chain.mBirds.end());
        oldHead->hasAhead = true;
        oldHead->ahead = added;
        // The first joint is left out: there the two chains are within merging reach but need not
        // touch yet.
        if (copied != 0)
            oldHead->touchAhead = true;
        chain.mHead = added;
        // A removed bird waits for its erasure in its new chain.
        if (added->state == CBird::kDropped)
        {
            mPendingPositions.push_back(added);
            mPendingChains.push_back(&chain);
        }
        if (!from->hasAhead)
            break;
        from = from->ahead;
    }
    chain.mHead->touchAhead = false;
    PlayGameSound(SOUND_BLACK_KAPUT);

    EmptyChain(*ahead);
    ahead->mInUse = 0;
    ahead->mRolledIn = 0;
    chain.mChainAhead = ahead->mChainAhead;
    // The chain beyond now follows this one.
    if (chain.mChainAhead)
        chain.mChainAhead->mChainBehind = &chain;
    ahead->mChainAhead = nullptr;
    ahead->mChainBehind = nullptr;
}

} // namespace Vela
