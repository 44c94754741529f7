/*
 * Resolves one shot against one chain. HitByShot looks for the first bird in reach, then takes one
 * of three ways: a blast that scores and ends the shot, a rocket hit that takes out one bird and
 * lets the shot fly on, or an insertion that copies the shot into the list and links it to its
 * neighbours. An insertion must leave three things agreeing: the list order, the ahead and behind
 * links with their flags, and mHead. The helpers squash the neighbours and set the touching flags
 * on both sides of each new contact.
 */
#include "game/play/CChain.h"

#include "framework/app/MersenneTwister.h"
#include "game/play/CGame.h"
#include "game/play/CLevelPath.h"
#include "game/play/ParticleBursts.h"
#include "game/play/PathDirections.h"
#include "game/play/PlayState.h"
#include "game/shell/GameResources.h"

#include <cmath>
#include <iterator>

// A shot meeting a chain: bombs blast, rockets pass through, anything else is inserted.

namespace Vela
{

namespace
{

// Squared pixels within which a shot touches a chain bird.
constexpr float kHitReach = 512;
// A shot lands this many units ahead of the bird it hit.
constexpr float kInsertAhead = 4;
// A rocket of kind 26 turns into a bomb on this hit.
constexpr int32_t kRocketBombHits = 3;

// True for directions nearer vertical than horizontal, from about 45 to 135 degrees either way, in
// radians: 1.57 is steep, 0 and 3.14 are not.
bool IsSteep(float angle)
{
    const float a = std::fabs(angle);
    return a > 0.785f && a < 2.355f;
}

// Squashes a full-size neighbour of a newly inserted bird so that the chain opens for it.
void SquashNeighbour(CBird& neighbour, int8_t dir)
{
    // The cast drops the fraction toward zero, so -0.5 still reads entry 0. A negative path index
    // turns into a huge size_t and fails the same bound test as one that is too large.
    const int32_t whole = static_cast<int32_t>(neighbour.pathPos);
    if (whole < 0 || static_cast<size_t>(neighbour.pathIndex) >= PathDirectionTable.size())
        return;
    const std::vector<float>& angles =
        PathDirectionTable[static_cast<size_t>(neighbour.pathIndex)].mAngles;
    if (static_cast<size_t>(whole) >= angles.size())
        return;
    if (neighbour.tubeSpan != -1)
        return;
    if (IsSteep(angles[static_cast<size_t>(whole)]))
        neighbour.StartScale(1.2f, 0.5f, 1.0f, dir);
    else
        neighbour.StartScale(0.5f, 1.2f, 1.0f, dir);
}

// Sets or clears the touching bytes between an inserted bird and one neighbour.
void JoinNeighbour(CBird& neighbour, int32_t contact, bool& insertedTouch, bool& neighbourTouch,
                   bool squash, int8_t dir)
{
    // A contact of 2 sets both flags even while the neighbour is scaling, and 0 clears them; a
    // contact of 1 with a scaling neighbour leaves both flags as they were.
    if (neighbour.scaleMode == 0 && contact > 0)
    {
        if (squash)
            SquashNeighbour(neighbour, dir);
        insertedTouch = true;
        neighbourTouch = true;
    }
    else if (contact == 0)
    {
        insertedTouch = false;
        neighbourTouch = false;
    }
    else if (contact == 2)
    {
        insertedTouch = true;
        neighbourTouch = true;
    }
}

} // namespace

bool CChain::HitByShot(CGame& game, int32_t shotIndex)
{
    const bool probe = shotIndex == kAimProbe;
    if (!probe && (shotIndex < 0 || static_cast<size_t>(shotIndex) >= game.mFlyingBirds.size()))
        return false;
    CBird& shot = probe ? AimGuideBird : game.mFlyingBirds[static_cast<size_t>(shotIndex)];

    BirdRef hit = mBirds.end();
    // The search runs from the last bird toward the head and stops at the first bird in reach,
    // about 22.6 pixels, even if a later one is nearer.
    for (BirdRef it = mBirds.begin(); it != mBirds.end(); ++it)
    {
        if (it->state != CBird::kDropped && it->tubeSpan == -1 &&
            shot.SquaredDistanceTo(*it) < kHitReach)
        {
            hit = it;
            break;
        }
    }
    if (hit == mBirds.end())
        return false;
    if (shot.kind == CBird::kPlain)
        EmitFeathers(shot.x, shot.y, shot.color);
    if (probe)
        return true;

    // Erasing leaves shot referring to a removed element, so this runs only after the last use of
    // shot.
    const auto eraseShot = [&game, shotIndex]()
    { game.mFlyingBirds.erase(game.mFlyingBirds.begin() + shotIndex); };

    if (shot.kind == CBird::kBomb || shot.kind == CBird::kDrunk)
    {
        // A rocket that turned into a bomb still holds its hit count in color: with 3 there and 5
        // from the blast, the points are 800.
        const int32_t points = (game.ExplodeAt(shot) + shot.color) * 100;
        game.AddScore(points);
        game.mScorePopups.SpawnAtBird(points, 0, 0, &shot);
        eraseShot();
        return true;
    }

    if (CBird::IsRocketKind(shot.kind))
    {
        if (hit->color == CBird::kLastBirdColor || hit->pathPos <= 0)
        {
            // Bounces off the first time, flies through afterwards.
            if (shot.hasAhead)
                return false;
            PlayGameSound(SOUND_STOLB_0);
            shot.hasAhead = true;
            shot.angle = -shot.angle;
            shot.vx = -shot.vx;
            return true;
        }
        // The rocket keeps the copy of the bird it hit last, where its points pop up.
        game.mHitAnchors.push_back(*hit);
        // color counts the rocket's hits here, and behind is a valid place in mHitAnchors only
        // once that count is above 0.
        if (shot.color > 0)
            game.mHitAnchors.erase(shot.behind);
        else
            PlayGameSound(SOUND_FENIX);
        shot.behind = std::prev(game.mHitAnchors.end());
        ++shot.color;
        if (shot.kind == CBird::kRocketBomb && shot.color == kRocketBombHits)
        {
            shot.kind = CBird::kBomb;
            game.mHitAnchors.erase(shot.behind);
        }
        game.RemoveChainBirds(*this, hit, hit);
        game.RebuildModeLists();
        return true;
    }

    static const int32_t* const kInsertSounds[3] = {&SOUND_INTER_0, &SOUND_INTER_1, &SOUND_INTER_2};
    PlayGameSound(*kInsertSounds[Rand() % 3]);

    CBird bird = shot;
    bird.frame = hit->frame;
    bird.animMode = hit->animMode;
    bird.animCounter = hit->animCounter;
    bird.animCounter2 = hit->animCounter2;
    bird.facing = hit->facing;

    // Nearer the point behind the hit bird than the point ahead: the shot goes behind it.
    const CLevelPath* path = hit->path;
    // Both distances stay 0 without a path, so the comparison below fails and the shot goes ahead
    // of the hit bird.
    float aheadDistance = 0;
    float behindDistance = 0;
    if (path)
    {
        CBird scratch = *hit;
        scratch.pathSpeed = kInsertAhead;
        path->PointAt(scratch);
        aheadDistance = shot.SquaredDistanceTo(scratch);
        scratch.pathPos = hit->pathPos;
        scratch.pathSpeed = -kInsertAhead;
        path->PointAt(scratch);
        behindDistance = shot.SquaredDistanceTo(scratch);
    }
    bird.path = hit->path;
    bird.pathIndex = hit->pathIndex;
    bird.touchAhead = false;
    bird.touchBehind = false;
    bird.loaded = false;
    hit->pathSpeed = 0;

    BirdRef inserted;
    // A bird with none behind it takes the shot ahead of it whatever the distances, so a hit on
    // the last bird leaves the list's first element, and with it mLastBird, as it was.
    if (aheadDistance > behindDistance && hit->hasBehind)
    {
        bird.pathPos = hit->pathPos;
        inserted = mBirds.insert(hit, bird);
        inserted->hasAhead = true;
        inserted->ahead = hit;
        inserted->hasBehind = true;
        inserted->behind = hit->behind;
        // The old neighbour is reached through hit->behind, so its link must be turned before
        // hit->behind is overwritten.
        hit->behind->ahead = inserted;
        hit->behind = inserted;
    }
    else
    {
        bird.pathPos = hit->pathPos + kInsertAhead;
        inserted = mBirds.insert(std::next(hit), bird);
        inserted->hasBehind = true;
        inserted->behind = hit;
        inserted->hasAhead = hit->hasAhead;
        if (hit->hasAhead)
        {
            inserted->ahead = hit->ahead;
            hit->ahead->behind = inserted;
        }
        else
        {
            mHead = inserted;
        }
        hit->hasAhead = true;
        hit->ahead = inserted;
    }

    inserted->pathSpeed = 0;
    if (path)
        path->PointAt(*inserted);
    inserted->state = CBird::kSettling;
    if (inserted->scaleMode != 0 && inserted->IsScaleDone())
        inserted->StartScale(2.1f, 0.5f, 1.0f, 0);
    inserted->angle = 0;
    PushAhead(inserted);

    if (inserted->hasBehind)
    {
        CBird& neighbour = *inserted->behind;
        const bool squash = neighbour.color != CBird::kLastBirdColor;
        JoinNeighbour(neighbour, inserted->ContactBehind(), inserted->touchBehind,
                      neighbour.touchAhead, squash, 1);
    }
    if (inserted->hasAhead)
    {
        CBird& neighbour = *inserted->ahead;
        JoinNeighbour(neighbour, inserted->ContactAhead(), inserted->touchAhead,
                      neighbour.touchBehind, true, -1);
    }
    eraseShot();
    return true;
}

} // namespace Vela
