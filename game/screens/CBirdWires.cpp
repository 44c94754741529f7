/*
 * Seats birds at random places along horizontal wires and lets them shy away from the cursor. A
 * layout call fills the wires first; after that an update steps each bird, and every sixth tick
 * pushes those under the cursor aside. A push looks only at neighbouring entries, so a wire's
 * birds must stay ordered by rising x, as seating leaves them. A bird marked gone passes from its
 * wire to the separate fly-off birds, which are stepped and drawn after the perched ones. A click
 * takes a bird off its wire directly, with feathers and a sound.
 */
#include "game/screens/CBirdWires.h"

#include "framework/app/MersenneTwister.h"
#include "game/play/CFlyingBonusList.h"
#include "game/play/ParticleBursts.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameResources.h"

#include <algorithm>

namespace Vela
{

namespace
{

// A neighbour this close leaves no room to hop.
constexpr float kRoomToHop = 49.0f;
// A bird stops this far before a wire's right end.
constexpr int32_t kRightMargin = 30;
constexpr int32_t kBirdWidth = 36;
constexpr int32_t kPerchHeight = 40;
constexpr int32_t kPushPasses = 3;
// The cursor is looked at on ticks 0, 6, 12 and so on.
constexpr int32_t kAvoidPeriod = 6;

// Each row is x, length, y and an extra value copied to the birds: two wires side by side at three
// heights.
const int32_t kMainMenuWires[6][4] = {{233, 140, 139, 0}, {560, 130, 139, 0}, {233, 140, 297, 0},
                                      {560, 130, 297, 0}, {233, 140, 454, 0}, {560, 130, 454, 0}};

bool IsFlyingOff(const CWireBird& bird)
{
    return bird.mState == CWireBird::kFlyLeft || bird.mState == CWireBird::kFlyRight;
}

} // namespace

// Walks from the wire's left end, each bird at least one bird width beyond the last, until a place
// falls at or past the end. For the wire {233, 140, 139, 0} the end is 337 and the first x is 269
// plus a draw: 67 seats a bird at 336, 68 stops with the wire empty.
void CBirdWires::Seat(const int32_t rect[4], size_t wire, const CWireBird& model, bool celebrating)
{
    const int32_t left = rect[0];
    const int32_t end = rect[0] + rect[1] - kBirdWidth;
    int32_t place = left;
    int32_t gap = 0;
    do
    {
        // The unsigned remainder keeps the kind within 0..kKinds - 1 whatever the sign of the
        // draw.
        const int32_t kind = static_cast<int32_t>(static_cast<uint32_t>(Rand()) %
                                                  static_cast<uint32_t>(CWireBird::kKinds));
        const int32_t x = Rand() % 100 + gap + place + kBirdWidth;
        if (x >= end)
            break;
        CWireBird bird = model;
        bird.mKind = kind;
        bird.mX = static_cast<float>(x);
        bird.mY = static_cast<float>(rect[2] - kPerchHeight);
        bird.mWireLeft = static_cast<uint32_t>(rect[0]);
        bird.mWireLength = rect[1];
        bird.mWireY = rect[2];
        bird.mExtra = rect[3];
        if (celebrating)
        {
            // One draw in three gives the cheer-up state, the other two the moving one; the state
            // must be set first, since the frame's range depends on its cells.
            bird.mState = Rand() % 3 == 2 ? CWireBird::kCheerUp : CWireBird::kCheerMove;
            // A strip of one cell would leave nothing to pick from.
            bird.mFrame = Rand() % std::max(bird.Cells(bird.mState) - 1, 1);
        }
        mWires[wire].push_back(bird);
        place = x;
        gap = Rand() % 45 + Rand() % 5;
    } while (end > place);
}

// Adds at most one wire per call, so indices must come in rising order from 0; a negative index
// does nothing.
void CBirdWires::Layout(const int32_t rect[4], int32_t wire)
{
    if (wire < 0)
        return;
    if (mWires.size() < static_cast<size_t>(wire) + 1)
        mWires.emplace_back();
    // Wires are laid out in order; a skipped index has no wire to seat on.
    if (static_cast<size_t>(wire) >= mWires.size())
        return;
    // Every bird of a wire starts as a copy of one bird: the same state and timer.
    const CWireBird model;
    Seat(rect, static_cast<size_t>(wire), model, false);
}

void CBirdWires::LayoutMainMenu()
{
    for (int32_t wire = 0; wire < 6; ++wire)
        Layout(kMainMenuWires[wire], wire);
}

void CBirdWires::LayoutNextLevel(const int32_t rect[4])
{
    // Leaves exactly one wire, so that index 0 exists for the seating.
    mWires.resize(1);
    const CWireBird model;
    Seat(rect, 0, model, true);
}

void CBirdWires::Update(int32_t tick)
{
    if (tick % kAvoidPeriod == 0)
        AvoidCursor(GameMouseX, GameMouseY);
    for (Wire& wire : mWires)
    {
        for (size_t i = 0; i < wire.size(); ++i)
        {
            CWireBird& bird = wire[i];
            if (bird.mGone)
            {
                // One bird moves to the fly-off list per update; that update ends here.
                WireFlyOffBirds.SpawnAt(bird.mX, bird.mY, bird.mKind, bird.mGone == 1);
                // Erasing keeps the order of the remaining birds, which the pushes rely on.
                wire.erase(wire.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
            bird.Update(tick);
        }
    }
    WireFlyOffBirds.Update(tick);
}

void CBirdWires::Draw(Graphics* g, int32_t offsetX) const
{
    for (const Wire& wire : mWires)
    {
        for (const CWireBird& bird : wire)
            bird.Draw(g, offsetX);
    }
    WireFlyOffBirds.Draw(g, offsetX);
}

// Takes at most one bird per click, the first hit in wire order, and returns whether there was
// one.
bool CBirdWires::Click(int32_t x, int32_t y)
{
    const float pointX = static_cast<float>(x);
    const float pointY = static_cast<float>(y);
    for (Wire& wire : mWires)
    {
        for (size_t i = 0; i < wire.size(); ++i)
        {
            const CWireBird bird = wire[i];
            if (bird.HitTest(pointX, pointY) == 0)
                continue;
            EmitFeatherRing(bird.mX, bird.mY, bird.mKind);
            EmitFeathers(bird.mX, bird.mY, bird.mKind);
            EmitFeathers(bird.mX, bird.mY, bird.mKind);
            wire.erase(wire.begin() + static_cast<std::ptrdiff_t>(i));
            // The table holds addresses, so the sound ids are read at the click and not when the
            // table is first set up.
            static int32_t* const kSounds[] = {&SOUND_SL0_0, &SOUND_SL0_1, &SOUND_SL0_2};
            const int32_t pick = Rand() % 3;
            if (gGameApp)
                gGameApp->PlaySample(*kSounds[pick]);
            return true;
        }
    }
    return false;
}

void CBirdWires::AvoidCursor(int32_t mouseX, int32_t mouseY)
{
    const float x = static_cast<float>(mouseX);
    const float y = static_cast<float>(mouseY);
    for (size_t w = 0; w < mWires.size(); ++w)
    {
        for (size_t b = 0; b < mWires[w].size(); ++b)
        {
            const CWireBird& bird = mWires[w][b];
            // Celebrating birds take no notice of the cursor, nor do those after them.
            if (bird.mState == CWireBird::kCheerUp || bird.mState == CWireBird::kCheerMove)
                return;
            const int32_t half = bird.HitTest(x, y);
            if (half == 0 || bird.mGone)
                continue;
            // A hit of 1 pushes the bird left, any other non-zero hit pushes it right.
            if (half == 1)
                PushLeft(b, w);
            else
                PushRight(b, w);
        }
    }
}

// Hops the bird left if it has room, otherwise tries the neighbour on its left, whose hop opens
// the space.
void CBirdWires::PushLeft(size_t bird, size_t wire)
{
    Wire& birds = mWires[wire];
    size_t back = 0;
    for (int32_t pass = 0; pass < kPushPasses; ++pass)
    {
        const size_t d = bird - back;
        CWireBird& candidate = birds[d];
        // The step back is not advanced here, so the remaining passes meet the same bird and
        // nothing moves.
        if (IsFlyingOff(candidate))
            continue;
        // With the left neighbour at 251, a bird at 300 has just enough room; at 299 it has not.
        if (d == 0 || candidate.mX - birds[d - 1].mX >= kRoomToHop)
        {
            // The left end is unsigned, so both sides are widened to keep a negative x from
            // comparing as a huge number.
            if (static_cast<int64_t>(static_cast<int32_t>(candidate.mX)) >=
                static_cast<int64_t>(candidate.mWireLeft))
            {
                candidate.StartHop(true);
                birds[bird].mTriedLeft = 0;
                birds[bird].mTriedRight = 0;
            }
            else
            {
                candidate.Leave(true);
            }
            return;
        }
        if (++back == 2)
        {
            // The flags end the back-and-forth between the two pushes: a bird found crowded on
            // both sides leaves the wire.
            birds[bird].mTriedLeft = 1;
            if (!birds[bird].mTriedRight)
                PushRight(bird, wire);
            else
                birds[bird].Leave(true);
        }
    }
}

// The mirror of the left push, looking at birds of higher index.
void CBirdWires::PushRight(size_t bird, size_t wire)
{
    Wire& birds = mWires[wire];
    size_t ahead = 0;
    for (int32_t pass = 0; pass < kPushPasses; ++pass)
    {
        const size_t d = bird + ahead;
        // The neighbours ahead may be fewer than the passes.
        if (d >= birds.size())
            return;
        CWireBird& candidate = birds[d];
        if (IsFlyingOff(candidate))
            continue;
        if (d + 1 == birds.size() || birds[d + 1].mX - candidate.mX >= kRoomToHop)
        {
            // For a wire at 233 of length 140 this is 343: a bird at 343 still hops, one at 344
            // leaves.
            const int64_t end =
                static_cast<int64_t>(candidate.mWireLeft) + candidate.mWireLength - kRightMargin;
            if (static_cast<int64_t>(static_cast<int32_t>(candidate.mX)) > end)
            {
                candidate.Leave(false);
            }
            else
            {
                candidate.StartHop(false);
                birds[bird].mTriedLeft = 0;
                birds[bird].mTriedRight = 0;
            }
            return;
        }
        if (++ahead == 2)
        {
            birds[bird].mTriedRight = 1;
            if (!birds[bird].mTriedLeft)
                PushLeft(bird, wire);
            else
                birds[bird].Leave(false);
        }
    }
}

} // namespace Vela
