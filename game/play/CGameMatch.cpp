/*
 * Birds leave a chain through RemoveChainBirds, which unlinks a run, marks its birds dropped and
 * queues them, while the bonuses they carried pass through ApplyBirdBonus. SettleBird scores a
 * bird that has just taken its place in a chain, and ReactChain scores two parts of a chain that
 * meet in the same colour. After a scored removal both call RebuildModeLists, so the colour lists
 * and the gun follow what is left on the board. Reverse birds wait in mReverseBirds, where only
 * the front one works, and EndReverseBird hands over to the next.
 */
#include "game/play/CGame.h"

#include "framework/app/MersenneTwister.h"
#include "game/play/CLevelPath.h"
#include "game/play/CLevelVariant.h"
#include "game/play/ParticleBursts.h"
#include "game/play/PlayState.h"
#include "game/play/RandSpread.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"

#include <algorithm>
#include <cmath>

// Runs of a colour and their points, chain reactions, the bonuses carried by chain birds,
// the birds sent backward, the ninja's rockets, diamonds and the colour lists.

namespace Vela
{

namespace
{

// Bird kinds from kFirstBonus to kLastBonus, both included, are the ones RemoveChainBirds hands to
// ApplyBirdBonus.
constexpr int32_t kFirstBonus = 1;
constexpr int32_t kLastBonus = 15;
constexpr int32_t kBonusTime = 1070;
// Upper limit on the distinct colours taken from a dangerous chain, counted from its head.
constexpr int32_t kPreferredCount = 3;
// Negative, so a reverse bird's path position falls from the end of the path toward its start.
constexpr float kReverseSpeed = -2.4f;
constexpr float kRocketSpeed = 8;

bool Contains(const std::vector<int32_t>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Keeps the order of first appearance: adding 2, 2, 5, 1 to an empty list leaves 2, 5, 1.
void AddUnique(std::vector<int32_t>& list, int32_t value)
{
    if (!Contains(list, value))
        list.push_back(value);
}

} // namespace

// Takes the run from first ahead to last out of the chain's links; first must be last itself or
// lie behind it. The birds stay in the chain's list, and the two pending lists pair each bird with
// its chain at the same index. The result counts only birds newly marked here, so it can be
// smaller than the run.
int32_t CGame::RemoveChainBirds(CChain& chain, BirdRef first, BirdRef last)
{
    // The black last bird pushes the chain: it goes only with the whole chain, or the
    // chain would be left naming a bird that is erased.
    if (first == chain.mLastBird)
    {
        if (first == last || !first->hasAhead)
            return 0;
        first = first->ahead;
    }
    int32_t removed = 0;
    // A run from the middle: the parts on both sides are linked to each other, but their touch
    // flags are cleared because a gap now lies between them. ReactChain skips a bird whose
    // touchBehind is set, so clearing it leaves the pair open to a reaction.
    if (first->hasBehind && last->hasAhead)
    {
        const BirdRef behind = first->behind;
        const BirdRef ahead = last->ahead;
        behind->ahead = ahead;
        ahead->behind = behind;
        behind->touchAhead = false;
        ahead->touchBehind = false;
    }
    else if (first->hasBehind && last == chain.mHead)
    {
        // The run reaches the head, so the bird behind it becomes the new head; otherwise mHead
        // would still name a dropped bird.
        const BirdRef behind = first->behind;
        behind->hasAhead = false;
        behind->touchAhead = false;
        chain.mHead = behind;
    }
    for (BirdRef it = first;; it = it->ahead)
    {
        // A bird already removed in this update is not removed twice.
        if (it->state != CBird::kDropped)
        {
            // The bonus is applied inside the state check, so a bird that is part of two removals
            // gives its bonus once.
            if (it->kind >= kFirstBonus && it->kind <= kLastBonus)
                ApplyBirdBonus(*it);
            it->state = CBird::kDropped;
            if (it->tubeSpan == -1)
                ShedFeathers(*it);
            mPendingPositions.push_back(it);
            mPendingChains.push_back(&chain);
            it->pathSpeed = 0;
            ++removed;
        }
        if (it == last || !it->hasAhead)
            break;
    }
    // The outer links are cut only after the walk, since the loop steps from bird to bird by
    // hasAhead and ahead.
    first->hasAhead = first->hasBehind = false;
    last->hasAhead = last->hasBehind = false;
    return removed;
}

// Returns early until the bird's scaling is done, then puts it on the board and resolves its
// match. A rainbow picks its runs here, while other kinds leave the search to RemoveMatchAt.
void CGame::SettleBird(CChain& chain, BirdRef bird)
{
    if (bird->scaleMode == 0 || !bird->IsScaleDone())
        return;
    bird->ResetScale(1.0f);
    bird->state = CBird::kOnBoard;

    if (bird->kind == CBird::kRainbow)
    {
        // The rainbow takes its neighbours' runs whatever their colours.
        int32_t count = 0;
        // The chain's last bird does not count as a coloured neighbour, so no run is taken from
        // it.
        const bool colouredBehind = bird->hasBehind && bird->behind != chain.mLastBird;
        if (colouredBehind && bird->hasAhead)
        {
            // The rainbow lies between the two run ends, so this single removal takes it along
            // with both runs.
            const BirdRef first = chain.RunEndBehind(bird->behind, count);
            const BirdRef last = chain.RunEndAhead(bird->ahead, count);
            RemoveChainBirds(chain, first, last);
            count += 2;
        }
        else if (colouredBehind)
        {
            const BirdRef first = chain.RunEndBehind(bird->behind, count);
            RemoveChainBirds(chain, first, bird);
            count += 1;
        }
        else if (bird->hasBehind && bird->hasAhead)
        {
            // Here the bird behind is the chain's last bird, so the run starts at the rainbow
            // itself and goes only ahead.
            const BirdRef last = chain.RunEndAhead(bird->ahead, count);
            RemoveChainBirds(chain, bird, last);
            count += 1;
        }
        PlayGameSound(SOUND_RAINBOW);
        // A final count of 4 gives 500 points. The combo neither adds to a rainbow's points nor
        // changes through them.
        const int32_t points = (count + 1) * 100;
        AddScore(points);
        mScorePopups.SpawnAtNode(points, 0, 0, bird);
        RebuildModeLists();
        return;
    }

    const int32_t count = chain.RemoveMatchAt(*this, bird);
    // A count under 2 is no match and breaks the row of successful shots.
    if (count < 2)
    {
        mCombo = 0;
        return;
    }
    static const int32_t* const kSounds[3] = {&SOUND_SL0_0, &SOUND_SL0_1, &SOUND_SL0_2};
    PlayGameSound(*kSounds[Rand() % 3]);
    // Each match in a row adds 100: a count of 2 scores 300 when mCombo is 0 and 400 when it is 1.
    // mCombo is raised only after the popup has used the same value.
    const int32_t points = (mCombo + count + 1) * 100;
    AddScore(points);
    mScorePopups.SpawnAtNode(points, mCombo, 0, bird);
    ++mCombo;
    RebuildModeLists();
}

// Handles the moment a bird meets the one behind it. It acts only while touchBehind is false and
// the colours are equal, so birds of different colours leave the flags unchanged here.
void CGame::ReactChain(CChain& chain, BirdRef bird)
{
    if (bird->touchBehind || !bird->hasBehind || bird->color != bird->behind->color)
        return;
    const BirdRef behind = bird->behind;
    const int32_t count = chain.RemoveMatchAt(*this, bird);
    // The contact is recorded whether or not a run was removed, so a later call does not handle
    // the same meeting again.
    bird->touchBehind = true;
    behind->touchAhead = true;
    if (count < 2)
    {
        PlayGameSound(SOUND_NON_SL);
        return;
    }
    const int32_t reactions = ++chain.mReactionCount;
    static const int32_t* const kSounds[4] = {&SOUND_SL1, &SOUND_SL2, &SOUND_SL3, &SOUND_SL4};
    // The first reaction plays the first sound and the fourth plays the last; the minimum keeps a
    // fifth or later one inside the table.
    PlayGameSound(*kSounds[std::min(reactions, 4) - 1]);
    if (reactions >= 3)
        LoadAlcoBird();
    // The score is the product that the popup shows as two factors: the second reaction with a
    // count of 3 adds 3 * 4 * 100 = 1200, shown as 400 and 3.
    AddScore((reactions + 1) * (count + 1) * 100);
    mScorePopups.SpawnAtNode((count + 1) * 100, reactions + 1, 2, bird);
    LevelStats.mBestChain = std::max(LevelStats.mBestChain, reactions);
    RebuildModeLists();
}

// Called for a bird that is being removed, so it reads the kind, colour and position but leaves
// the bird alone. Kinds without a case, such as 11, have no effect.
void CGame::ApplyBirdBonus(const CBird& bird)
{
    // Null when the gun has nothing queued; every case that changes the loaded bird has to allow
    // for that.
    CBird* loaded = mGun.queue.empty() ? nullptr : &mGun.queue[0];
    // A timer bonus sounds only when its timer was idle, and (re)starts it.
    const auto startTimer = [this](Timer timer, int32_t sound)
    {
        if (!mTimers[timer].IsRunning())
            PlayGameSound(sound);
        mTimers[timer].Start();
    };
    // A bonus that arms the loaded bird sounds only when it changes it.
    const auto arm = [loaded](int32_t kind, int32_t sound)
    {
        if (!loaded || loaded->kind == kind)
            return;
        PlayGameSound(sound);
        loaded->kind = kind;
    };
    switch (bird.kind)
    {
        case 1:
            startTimer(kTimerStop, SOUND_PAUSE_TR);
            break;
        case 2:
            startTimer(kTimerSlow, SOUND_SLOW_TR);
            break;
        case 3:
        case 5:
            // Moving back excludes the other two timers, so slow and stop are cut to zero. While
            // it is already running, a further bonus neither restarts it nor touches them.
            if (!mTimers[kTimerBack].IsRunning())
            {
                PlayGameSound(bird.kind == 3 ? SOUND_BACK_TR : SOUND_UP_TR);
                mTimers[kTimerSlow].mRemaining = 0;
                mTimers[kTimerStop].mRemaining = 0;
                mTimers[kTimerBack].Start();
            }
            break;
        case 4:
            startTimer(kTimerHelp, SOUND_GUIDE_TR);
            if (loaded)
            {
                // The guide is a copy of the loaded bird with its own kind, so the gun keeps the
                // real bird unchanged.
                AimGuideBird = *loaded;
                AimGuideBird.kind = CBird::kAimGuide;
            }
            break;
        case 6:
            arm(CBird::kRainbow, SOUND_RAINBOW_TR);
            break;
        case 7:
            arm(CBird::kBomb, SOUND_BOMB_TR);
            break;
        case 8:
            arm(CBird::kRocket, SOUND_ROCKET_TR);
            break;
        case 9:
        case 15:
            // Ignored while a reverse bird is still in the list, so bonuses do not queue up a
            // second one.
            if (mReverseBirds.empty())
            {
                PlayGameSound(bird.kind == 9 ? SOUND_FENIX_TR : SOUND_RECOLOR_FENIX_TR);
                SpawnReverseBird(bird.kind == 9 ? CBird::kEater : CBird::kPainter);
            }
            break;
        case 10:
            // Colour and position are stored in every mode, but only arcade also turns the loaded
            // bird into a colour bomb.
            PendingColorBomb = bird.color;
            PendingColorBombX = static_cast<int32_t>(bird.x);
            PendingColorBombY = static_cast<int32_t>(bird.y);
            PlayGameSound(SOUND_CBOMB_TR);
            if (mMode == kArcade && loaded)
                loaded->kind = CBird::kColorBomb;
            break;
        case 12:
            arm(CBird::kRocketBomb, SOUND_ROCKETB_TR);
            break;
        case 13:
            if (loaded)
                loaded->kind = CBird::kNinja;
            PlayGameSound(SOUND_NINJA_TR);
            break;
        case 14:
            if (loaded)
                loaded->kind = CBird::kTripleRocket;
            PlayGameSound(SOUND_TRIPLE_ROCK_TR);
            break;
        default:
            break;
    }
}

// Gives one randomly chosen plain bird of a random chain a bonus for a limited time. A chain needs
// at least 5 birds to be considered; arcade and bonus type 0 do nothing.
void CGame::MarkRandomChainBird(int32_t bonusType)
{
    if (mMode == kArcade || bonusType == 0)
        return;
    std::vector<CChain*> candidates;
    for (CChain& chain : mChains)
    {
        if (chain.mInUse && chain.mBirds.size() > 4)
            candidates.push_back(&chain);
    }
    if (candidates.empty())
        return;
    CChain& chain = *candidates[static_cast<size_t>(Rand()) % candidates.size()];
    std::vector<CBird*> birds;
    for (CBird& bird : chain.mBirds)
    {
        // Birds that already carry a bonus, are dropped or have not passed the start of the path
        // are left out.
        if (bird.kind == CBird::kPlain && bird.state != CBird::kDropped && bird.pathPos > 0)
            birds.push_back(&bird);
    }
    // One more draw than birds: sometimes none is marked.
    const size_t pick = static_cast<size_t>(Rand()) % (birds.size() + 1);
    // With 9 suitable birds the draw is from 0 to 9, and 9 marks none. With no suitable bird the
    // only draw is 0, which also ends here, so the index below stays in range.
    if (pick == birds.size())
        return;
    birds[pick]->kind = bonusType;
    birds[pick]->bonusTime = kBonusTime;
}

void CGame::SpawnReverseBird(int32_t kind)
{
    CBird bird;
    bird.kind = kind;
    mReverseBirds.push_back(bird);
    // One bird works at a time: the leading chain, the eaten count and the anchor of the
    // points are the working bird's, so a second one waits for its turn.
    if (mReverseBirds.size() == 1)
        LaunchReverseBird();
}

// Sends the front bird against the chain whose head has covered the largest share of its path. If
// no chain qualifies, the bird is discarded and the next is tried, so the loop ends with a
// launched bird or an empty list.
void CGame::LaunchReverseBird()
{
    while (!mReverseBirds.empty())
    {
        const int32_t lastPath = static_cast<int32_t>(CurrentVariant().mPathCount) - 1;
        CChain* leading = nullptr;
        float best = 0;
        for (CChain& chain : mChains)
        {
            // A chain with another one ahead of it cannot lead, and a head without a path gives no
            // ratio to compare.
            if (!chain.mInUse || chain.mChainAhead || chain.mBirds.empty() || !chain.mHead->path)
                continue;
            // Shares make paths of different length comparable: 200 of 400 points is 0.5 and beats
            // 300 of 1000, which is 0.3. As best starts at 0, a head at position 0 or before is
            // not chosen.
            const float ratio =
                chain.mHead->pathPos / static_cast<float>(chain.mHead->path->GetPointCount());
            if (ratio > best)
            {
                best = ratio;
                leading = &chain;
            }
            if (leading && leading->mPathIndex == lastPath)
                break;
        }
        mLeadingChain = leading;
        if (!leading)
        {
            // No chain to work on: the bird is not sent.
            mReverseBirds.erase(mReverseBirds.begin());
            continue;
        }
        CBird& bird = mReverseBirds.front();
        bird.path = leading->mHead->path;
        bird.pathIndex = leading->mPathIndex;
        // Starts 4 points short of the path's point count.
        bird.pathPos = static_cast<float>(bird.path->GetPointCount()) - 4.0f;
        bird.pathSpeed = kReverseSpeed;
        bird.state = CBird::kOnBoard;
        mEatenCount = 0;
        return;
    }
}

// The list must not be empty: the working bird is its front element.
void CGame::EndReverseBird()
{
    mReverseBirds.erase(mReverseBirds.begin());
    LaunchReverseBird();
}

// Turns one flying bird into four rockets on the diagonals: the bird itself is reused for one and
// three copies are added. An index past the end is ignored.
void CGame::BurstIntoRockets(size_t flyingIndex)
{
    if (flyingIndex >= mFlyingBirds.size())
        return;
    CBird& bird = mFlyingBirds[flyingIndex];
    // The saved game's reader rebuilds a hit anchor only for rockets with a colour above 0, so a
    // new rocket starts without one.
    bird.color = 0;
    bird.facing = 4;
    PlayGameSound(SOUND_NINJA);
    bird.width = bird.height = CBird::kSize;
    bird.kind = CBird::kRocket;
    const auto aim = [](CBird& rocket, float angle)
    {
        rocket.angle = angle;
        // Angle 0 gives (0, -8); 0.785 gives about (-5.7, -5.7), and the speed stays 8 at each
        // angle.
        rocket.vx = -kRocketSpeed * std::sin(angle);
        rocket.vy = -kRocketSpeed * std::cos(angle);
    };
    // Copied by value because push_back may move the vector's storage and leave the reference
    // dangling; for the same reason the last rocket is reached by its index.
    const CBird copy = bird;
    for (float angle : {0.785f, -0.785f, 2.3f})
    {
        mFlyingBirds.push_back(copy);
        aim(mFlyingBirds.back(), angle);
    }
    aim(mFlyingBirds[flyingIndex], -2.3f);
}

void CGame::SpawnDiamond(int32_t x, int32_t y)
{
    Diamond diamond;
    diamond.mX = static_cast<float>(x);
    diamond.mY = static_cast<float>(y);
    float speedX = RandSpreadFloat(1.0f, 0.6f, true);
    // Diamonds fall toward the gun.
    if ((speedX > 0 && static_cast<float>(mGun.x) < diamond.mX) ||
        (speedX < 0 && static_cast<float>(mGun.x) > diamond.mX))
        speedX = -speedX;
    // For a diamond at x 500 and a gun at 300, a drawn speed of 0.8 has become -0.8 here; with
    // equal x the drawn sign stays.
    diamond.mSpeedX = speedX;
    diamond.mSpeedY = RandSpreadFloat(-1.2f, 0.3f, false);
    diamond.mDragX = 0.01f;
    diamond.mGravityY = 0.015f;
    const int32_t kind = Rand() % CGameImages::kDiamonds;
    // The kind is kept beside the image because a saved game finds the image again from it.
    diamond.mKind = static_cast<uint8_t>(kind);
    diamond.mImage = GameImages.mDiamonds[kind];
    mDiamonds.push_back(diamond);
    ++LevelStats.mDiamonds;
}

// Reached from the third reaction of a chain onward; a bird that is already drunk is not changed
// and plays no sound.
void CGame::LoadAlcoBird()
{
    if (mGun.queue.empty() || mGun.queue[0].kind == CBird::kDrunk)
        return;
    PlayGameSound(SOUND_DBOMB_TR);
    mGun.queue[0].kind = CBird::kDrunk;
}

// Only birds on the board count, so birds just marked as dropped no longer contribute a colour.
void CGame::RebuildModeLists()
{
    if (mMode == kArcade)
    {
        preferredColors.clear();
        if (!mGridRows.empty())
        {
            // Arcade takes its colours from the front row alone, and an empty grid leaves the list
            // empty.
            for (const CBird& bird : mGridRows.front())
            {
                if (bird.state == CBird::kOnBoard)
                    AddUnique(preferredColors, bird.color);
            }
        }
    }
    else
    {
        colorsInPlay.clear();
        for (const CChain& chain : mChains)
        {
            if (!chain.mInUse || chain.mBirds.empty())
                continue;
            // Starts at the second bird because the first in the list is the chain's last bird,
            // whose colour is not one to offer.
            for (auto it = std::next(chain.mBirds.begin()); it != chain.mBirds.end(); ++it)
            {
                if (it->state == CBird::kOnBoard)
                    AddUnique(colorsInPlay, it->color);
            }
        }
        const CChain* danger = MostDangerousChain;
        const size_t path = danger ? static_cast<size_t>(danger->mPathIndex) : 0;
        if (danger && danger->mInUse && !danger->mBirds.empty() && path < mWatchers.size() &&
            mWatchers[path].mState == DangerWatcher::kOn)
        {
            preferredColors.clear();
            // The list runs from the last bird to the head, so the reverse walk begins at the
            // head: colours 2, 2, 5, 1, 4 give 2, 5, 1.
            for (auto it = danger->mBirds.rbegin();
                 it != danger->mBirds.rend() && preferredColors.size() < kPreferredCount; ++it)
            {
                if (it->state == CBird::kOnBoard && it->color != CBird::kLastBirdColor)
                    AddUnique(preferredColors, it->color);
            }
        }
        else
        {
            preferredColors = colorsInPlay;
        }
    }
    // Comes last so that the gun sees the finished lists.
    mGun.RefreshColors();
}

} // namespace Vela
