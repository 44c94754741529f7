/*
 * Runs the gun from level set-up through aiming, shooting, reloading and moving along the rail.
 * Setup derives the field limits and the queue length that the later steps index by. Mouse presses
 * and releases change the state or raise a flag, and Update then carries a drag or slide on and
 * ends it through SnapToSlot. Aim writes the shared direction AimDirX and AimDirY along with the
 * loaded bird's place and speed, so Fire can push that bird into the game's flying birds as it
 * stands. Refill colours come from PickNextColor, which reads the game's colour lists and the
 * global PickHistory.
 */
#include "game/play/CGun.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/CGame.h"
#include "game/play/PlayState.h"
#include "game/play/RandSpread.h"
#include "game/shell/CPlayerProfile.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

#include <algorithm>
#include <cmath>

namespace Vela
{

uint32_t FieldLeft = 0;
uint32_t FieldRight = 0;
// Both stay zero until Aim accepts a pointer position, and then keep the last accepted direction
// while the pointer is out of reach.
float AimDirX = 0;
float AimDirY = 0;
CPickHistory PickHistory;
int32_t LastPickIndex = 0;
int32_t NinjaTargetY = 0;

namespace
{

// Distance from the pivot to the loaded bird along the aim. Aim and Update both place the bird
// with it, and their formulas have to agree or the bird jumps when a drag or slide begins.
constexpr float kMuzzle = 45.0f;
// Length of the velocity Aim gives the loaded bird: straight up is vx 0, vy -8.
constexpr float kShotSpeed = 8.0f;
// A queue needs the loaded bird and one slot.
constexpr int32_t kMinLength = 2;

int32_t Trunc(float value)
{
    return static_cast<int32_t>(value);
}

// The cursor that shows a loaded special kind, or -1 for kinds that keep the cursor.
int32_t CursorOfKind(int32_t kind)
{
    switch (kind)
    {
        case CBird::kBomb:
            return 8;
        case CBird::kRocket:
            return 11;
        case CBird::kRainbow:
            return 10;
        case CBird::kTripleRocket:
            return 13;
        case CBird::kNinja:
            return 9;
        case CBird::kRocketBomb:
            return 12;
        default:
            return -1;
    }
}

bool Contains(const std::vector<int32_t>& values, int32_t value)
{
    return IndexOfInt(values, value) != -1;
}

} // namespace

int32_t IndexOfInt(const std::vector<int32_t>& values, int32_t value)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (values[i] == value)
            return static_cast<int32_t>(i);
    }
    return -1;
}

CGun::CGun() = default;

// The null test comes first, so a true result also tells OnMouseDown that CurrentGame can be
// dereferenced.
bool CGun::PlayRuns()
{
    return CurrentGame && CurrentGame->PlayRuns();
}

void CGun::Regrow(CBird& bird)
{
    bird.width = 0;
    bird.height = 0;
    bird.ResetScale(1.0f);
}

// Gives the bird no position; Setup calls LayoutQueue once the queue is full.
void CGun::PushNewBird()
{
    CBird bird;
    bird.color = PickNextColor(false);
    bird.state = CBird::kQueued;
    Regrow(bird);
    bird.angle = static_cast<float>(Rand() % 300);
    queue.push_back(bird);
}

void CGun::Setup(int32_t maxLength)
{
    // A missing "gun0" would leave the reload dividing by zero: it then paces every update.
    animDelay = CurrentGame ? std::max(CurrentGame->GetAppFrameDelay("gun0"), 1) : 1;
    pivotX = 21;
    pivotY = 50;

    const int32_t* left = CurrentGame ? CurrentGame->mLeftPole : nullptr;
    const int32_t* right = CurrentGame ? CurrentGame->mRightPole : nullptr;
    const uint32_t xL = left ? static_cast<uint32_t>(left[0]) : 0;
    const uint32_t wL = left ? static_cast<uint32_t>(left[1]) : 0;
    const uint32_t xR = right ? static_cast<uint32_t>(right[0]) : 0;
    const uint32_t wR = right ? static_cast<uint32_t>(right[1]) : 0;
    // Three quarters of the left pole's width lie outside the field, with each part truncated on
    // its own: a width of 10 adds 2 + 5 = 7.
    FieldLeft = wL / 4 + wL / 2 + xL;
    FieldRight = xR - wR / 4;

    dragOffset = 0;
    released = false;

    const uint32_t span = FieldRight - FieldLeft;
    // The length counts the loaded bird too. A span of 600 gives 600 / 58 - 1 = 9, so eight slots.
    // A span below 58 wraps to -1 after the cast and is raised to the minimum below.
    length = static_cast<int32_t>(span / kSlotPitch - 1);
    if (maxLength < length)
        length = maxLength;
    // Poles too close for two slots (or none at all) still give the gun one slot.
    length = std::max(length, kMinLength);

    angle = 0;
    // With a length of at least 2 this lies between 1 and length - 1, so the gun starts at a real
    // slot and not at entry 0.
    selected = length / 2;
    spare = 0;
    reloadTime = kReloadTime;
    reloadLeft = 0;
    state = kIdle;
    hovered = 0;
    animFrame = 0;

    // Only a first placing: LayoutQueue moves x to the selected slot.
    x = static_cast<int32_t>(span / 2 - static_cast<uint32_t>(pivotX) + FieldLeft);
    y = 510;

    queue.clear();
    for (int32_t i = 0; i < length; ++i)
        PushNewBird();
    LayoutQueue();
}

// Centres the slots between the field limits and stands the gun 5 to the left of its selected
// bird. With FieldLeft 100, a span of 600 and length 9, off is (600 - 464) / 2 + 37 = 105, so the
// first slot's bird is at 210, the next at 268. Entry 0 gets no place here, as it follows the aim.
void CGun::LayoutQueue()
{
    const uint32_t off =
        (FieldRight - static_cast<uint32_t>(length - 1) * kSlotPitch - FieldLeft) / 2 + 37;
    for (size_t j = 1; j < queue.size(); ++j)
    {
        queue[j].x = static_cast<float>(
            static_cast<int32_t>(static_cast<uint32_t>(j - 1) * kSlotPitch + FieldLeft + off + 5));
        queue[j].y = static_cast<float>(pivotY + y + 5);
    }
    if (selected >= 0 && static_cast<size_t>(selected) < queue.size())
        x = Trunc(queue[static_cast<size_t>(selected)].x) - 5;
    gripX = x + 1;
    gripY = y + kGripSize;
    if (!queue.empty())
        queue[0].loaded = true;
}

int32_t CGun::SlotUnderPointer() const
{
    const float px = static_cast<float>(PlayMouseX);
    for (size_t j = 1; j < queue.size(); ++j)
    {
        if (queue[j].x <= px && px <= queue[j].x + CBird::kSize)
            return static_cast<int32_t>(j);
    }
    return -1;
}

// Zero can mean "none" because entry 0 is the loaded bird and the search starts at 1.
int32_t CGun::SlotAtX(int32_t px) const
{
    const float at = static_cast<float>(px);
    for (size_t j = 1; j < queue.size(); ++j)
    {
        if (queue[j].x < at && at < queue[j].x + CBird::kSize)
            return static_cast<int32_t>(j);
    }
    return 0;
}

// Above the pivot line the pointer turns the gun; below it, it picks the slot to light up. Fire
// and SwapNext end with a call to this, so that a newly loaded bird takes over the current aim.
void CGun::Aim()
{
    if (!PlayRuns() || queue.empty())
        return;
    const int32_t cx = x + pivotX;
    const int32_t cy = y + pivotY;
    const int32_t mouseY = static_cast<int32_t>(PlayMouseY);
    const int32_t mouseX = static_cast<int32_t>(PlayMouseX);

    if (state == kIdle)
    {
        if (mouseY > y + 50)
        {
            const int32_t slot = SlotUnderPointer();
            if (slot != selected)
                hovered = slot == -1 ? 0 : slot;
        }
        else
        {
            hovered = 0;
        }
    }
    // Past this test the pointer is above the pivot Setup places at y + 50, so dirY is negative
    // and the division below can't be by zero.
    if (state == kDragged || mouseY >= y + 50)
        return;

    float dirX = static_cast<float>(mouseX - cx);
    float dirY = static_cast<float>(mouseY - cy);
    NormalizeVector(dirX, dirY, 1.0f);
    // A pointer 100 right and 100 up gives atan(-1), about -0.79, and is taken. At 100 right and
    // 20 up it is about -1.37, past the limit, so direction, angle and bird stay as they were.
    // Testing one bound per side is enough, as the side fixes the sign.
    const float a = std::atan(-dirX / -dirY);
    const bool rightSide = PlayMouseX > static_cast<uint32_t>(cx);
    if ((rightSide && a > -kAimLimit) || (!rightSide && a < kAimLimit))
    {
        AimDirX = dirX;
        AimDirY = dirY;
        angle = a;
        CBird& loadedBird = queue[0];
        loadedBird.x = static_cast<float>(cx - 23) + kMuzzle * AimDirX;
        loadedBird.y = static_cast<float>(cy - 23) + kMuzzle * AimDirY;
        loadedBird.vx = kShotSpeed * AimDirX;
        loadedBird.vy = kShotSpeed * AimDirY;
    }
    queue[0].angle = angle;
}

// A negative code swaps and zero does nothing. A positive code tries a lit slot first, then the
// grip, and otherwise shoots, so a press on the rail's controls doesn't fire.
void CGun::OnMouseDown(int32_t clickCode)
{
    if (!PlayRuns())
        return;
    if (clickCode < 0)
    {
        SwapNext();
        return;
    }
    if (clickCode == 0 || state != kIdle)
        return;
    const int32_t mouseX = static_cast<int32_t>(PlayMouseX);
    const int32_t mouseY = static_cast<int32_t>(PlayMouseY);
    if (hovered != 0 && mouseY > y + 50)
    {
        state = kSliding;
        PlayGameSound(SOUND_GUN_MOVE);
    }
    else if (gripX <= mouseX && mouseX <= gripX + kGripSize && gripY <= mouseY &&
             mouseY <= gripY + kGripSize)
    {
        state = kDragged;
        // Remembers where the gun was gripped, so it doesn't jump to the pointer when Update sets
        // x.
        dragOffset = mouseX - x;
        hovered = 0;
    }
    else
    {
        const CGame* game = CurrentGame;
        if (!game->mInactive && game->mPauseDim < 120 && game->mSlideOffset == 0)
            Fire();
        ++LevelStats.mShots;
    }
}

void CGun::OnMouseUp()
{
    // Only a flag: Update ends the drag after it has followed the pointer and clamped x to the
    // rail.
    if (state == kDragged)
        released = true;
}

// Copies the loaded bird into flight, moves the selected slot's bird into the gun and puts a new
// plain bird in that slot. A reloadTime of zero switches the waiting off.
void CGun::Fire()
{
    if ((reloadLeft != 0 && reloadTime != 0) || state == kDragged || queue.size() < 2 ||
        !CurrentGame)
        return;
    reloadLeft = reloadTime;
    PlayGameSound(SOUND_SHOT);

    std::vector<CBird>& flying = CurrentGame->mFlyingBirds;
    CBird& shot = queue[0];
    shot.state = CBird::kFlying;
    if (shot.kind != CBird::kPlain)
        shot.color = 0;
    switch (shot.kind)
    {
        case CBird::kPlain:
        case CBird::kRainbow:
            // The shot stretches as it leaves.
            shot.StartScale(0.5f, 1.6f, 1.0f, 0);
            break;
        case CBird::kTripleRocket:
        {
            // Three rockets share vy and spread in vx by half of it. Straight up, with vy -8, h is
            // -4: the first gets vx 0, the second -4, and the third, pushed after the switch, +4.
            const float h = shot.vy * 0.5f;
            shot.facing = 3;
            shot.kind = CBird::kRocket;
            flying.push_back(shot);
            shot.vx += h;
            flying.push_back(shot);
            shot.vx -= 2 * h;
            break;
        }
        case CBird::kNinja:
            NinjaTargetY = static_cast<int32_t>(PlayMouseY);
            break;
        default:
            break;
    }
    if (shot.kind == CBird::kDrunk)
    {
        PlayGameSound(SOUND_DBOMB);
        // Flies at half speed. The speed is doubled back afterwards because the slot's bird takes
        // it over from shot below.
        shot.vx *= 0.5f;
        shot.vy *= 0.5f;
        flying.push_back(shot);
        shot.vx *= 2.0f;
        shot.vy *= 2.0f;
    }
    else
    {
        flying.push_back(shot);
    }

    CBird& slot = queue[static_cast<size_t>(selected)];
    slot.angle = shot.angle;
    slot.vx = shot.vx;
    slot.vy = shot.vy;
    // The new loaded bird keeps its own colour and kind but takes the fired bird's place and path
    // values. The copy is made before the slot is refilled, or its colour and kind would be lost.
    CBird next = slot;
    next.x = shot.x;
    next.y = shot.y;
    next.pathPos = shot.pathPos;
    next.pathSpeed = shot.pathSpeed;
    Regrow(next);
    next.loaded = true;
    queue[0] = next;

    // Reuses the slot's entry, so its x and y stay valid without another LayoutQueue.
    CBird& fresh = queue[static_cast<size_t>(selected)];
    fresh.angle = static_cast<float>(Rand() % 360);
    fresh.color = PickNextColor(true);
    Regrow(fresh);
    fresh.kind = CBird::kPlain;
    Aim();
}

// Places stay and birds change over: position, path values and loaded flag belong to the entry,
// while colour and kind travel with the bird. Both copies are finished before either entry is
// overwritten.
void CGun::SwapNext()
{
    if (state != kIdle || queue.size() < 2)
        return;
    PlayGameSound(SOUND_SWAP);
    CBird& loadedBird = queue[0];
    CBird& slot = queue[static_cast<size_t>(selected)];
    CBird toGun = slot;
    toGun.x = loadedBird.x;
    toGun.y = loadedBird.y;
    toGun.pathPos = loadedBird.pathPos;
    toGun.pathSpeed = loadedBird.pathSpeed;
    toGun.angle = angle;
    toGun.vx = loadedBird.vx;
    toGun.vy = loadedBird.vy;
    toGun.loaded = true;
    CBird toSlot = loadedBird;
    toSlot.x = slot.x;
    toSlot.y = slot.y;
    toSlot.pathPos = slot.pathPos;
    toSlot.pathSpeed = slot.pathSpeed;
    toSlot.angle = slot.angle;
    toSlot.loaded = false;
    loadedBird = toGun;
    slot = toSlot;
    Aim();
}

// An unfinished action game uses the level's own pick. Elsewhere a non-zero difficulty draws
// evenly from the colours in play, while zero, or no profile, takes the path that avoids long
// runs. An empty list falls back to the level's pick.
int32_t CGun::PickNextColor(bool prefer)
{
    CGame* game = CurrentGame;
    if (!game)
        return 0;
    if (GameMode == CGame::kAction && !game->mFinished)
        return game->PickLevelColor();
    const std::vector<int32_t>& inPlay = game->colorsInPlay;
    const CPlayerProfile* profile = CGame::CurrentProfile();
    const int32_t mode = std::clamp(GameMode, 0, CPlayerProfile::kModes - 1);
    const int32_t difficulty = profile ? profile->mDifficulty[mode] : 0;
    if (difficulty != 0)
    {
        if (!inPlay.empty())
            return inPlay[static_cast<size_t>(Rand()) % inPlay.size()];
        return game->PickLevelColor();
    }

    // Steps through 0, 1, 2 and back to 0; the initial -1 becomes 0.
    PickHistory.mPosition = PickHistory.mPosition >= 2 ? 0 : PickHistory.mPosition + 1;
    if (inPlay.empty())
        return game->PickLevelColor();
    const std::vector<int32_t>& preferred = game->preferredColors;
    const std::vector<int32_t>& from = prefer && !preferred.empty() ? preferred : inPlay;
    int32_t index = static_cast<int32_t>(static_cast<size_t>(Rand()) % from.size());
    int32_t* history = PickHistory.mIndices;
    history[PickHistory.mPosition] = index;
    // The history holds list indexes, not colours. With 2, 2 stored and 2 drawn again, the last
    // entry is drawn anew, and that second draw stands even if it is 2 once more.
    if (!(history[0] == history[1] && history[1] == history[2]))
        return from[static_cast<size_t>(index)];
    // Three equal picks in a row: one more draw from the colours in play.
    index = static_cast<int32_t>(static_cast<size_t>(Rand()) % inPlay.size());
    history[PickHistory.mPosition] = index;
    return inPlay[static_cast<size_t>(index)];
}

void CGun::RefreshColors()
{
    CGame* game = CurrentGame;
    if (queue.empty() || !game)
        return;
    if (GameMode == CGame::kAction && !game->mFinished)
        return;
    for (size_t index : {static_cast<size_t>(0), static_cast<size_t>(selected)})
    {
        if (index >= queue.size())
            continue;
        CBird& bird = queue[index];
        // Special birds are left alone, since their colour doesn't decide what they are.
        if (bird.kind == CBird::kPlain && !Contains(game->colorsInPlay, bird.color))
            bird.color = PickNextColor(false);
    }
}

// Probes both ends of a 42 wide span, x and x + 42, and tries its middle only when neither end is
// in a slot. Needs a filled queue and a valid selected, which is used as an index even if no slot
// is found.
void CGun::SnapToSlot()
{
    const int32_t i1 = SlotAtX(x);
    const int32_t i2 = SlotAtX(x + 42);
    int32_t choice = 0;
    if (i1 != 0 && i2 != 0)
    {
        const float toSecond = static_cast<float>(x + 42) - queue[static_cast<size_t>(i2)].x;
        const float toFirst = static_cast<float>(x) - queue[static_cast<size_t>(i1)].x;
        choice = toSecond < toFirst ? i1 : i2;
    }
    else if (i1 != 0 || i2 != 0)
    {
        choice = i1 != 0 ? i1 : i2;
    }
    else
    {
        choice = SlotAtX(x + 21);
    }
    // Between the slots the gun keeps the slot it had: slot 0 is the loaded bird.
    if (choice != 0)
        selected = choice;
    x = Trunc(queue[static_cast<size_t>(selected)].x) - 5;
    gripX = x + 1;
    RefreshColors();
}

void CGun::Update()
{
    if (queue.empty())
        return;
    const int32_t cursor =
        queue[0].kind == CBird::kPlain ? queue[0].color : CursorOfKind(queue[0].kind);
    if (cursor >= 0)
        GameCursorIndex = cursor;

    for (CBird& bird : queue)
        bird.Update();

    const int32_t count = PlayUpdateCount();
    // The reload ends with whichever comes first, the last animation frame or the countdown. The
    // second test keeps reloadLeft from dropping below zero when the animation has just ended it.
    if (reloadLeft != 0 && reloadTime != 0)
    {
        if (count % std::max(animDelay, 1) == 0 &&
            ++animFrame >= FrameCountOf(GameImages.mGunBirds[CGameImages::kGun][0]))
        {
            reloadLeft = 0;
            animFrame = 0;
        }
        if (reloadLeft != 0 && reloadTime != 0)
            --reloadLeft;
    }

    const size_t last = static_cast<size_t>(std::max(length - 1, 1));
    if (state == kDragged && queue.size() > last)
    {
        x = static_cast<int32_t>(PlayMouseX) - dragOffset;
        if (static_cast<float>(x) < queue[1].x)
            x = Trunc(queue[1].x) - 5;
        if (static_cast<float>(x) > queue[last].x)
            x = Trunc(queue[last].x) - 5;
        if (released)
        {
            state = kIdle;
            released = false;
            SnapToSlot();
        }
        gripX = x + 1;
    }
    else if (state == kSliding)
    {
        if (hovered <= 0 || static_cast<size_t>(hovered) >= queue.size())
        {
            hovered = 0;
            state = kIdle;
        }
        else
        {
            const float target = queue[static_cast<size_t>(hovered)].x;
            // Steps of 8 with a tolerance of 4 can't swing back and forth: a gun more than 4 short
            // of the target ends less than 4 beyond it. SnapToSlot then sets the exact place.
            if (static_cast<float>(x + 4) < target)
            {
                x += 8;
                gripX += 8;
            }
            else if (static_cast<float>(x - 4) > target)
            {
                x -= 8;
                gripX -= 8;
            }
            else
            {
                hovered = 0;
                SnapToSlot();
                // Has to precede Aim, which looks for a slot to light up only in the idle state.
                state = kIdle;
                Aim();
            }
        }
    }

    // Carries the loaded bird along with the moving gun, using the last accepted direction.
    if (state == kDragged || state == kSliding)
    {
        queue[0].x = static_cast<float>(x + pivotX - 23) + kMuzzle * AimDirX;
        queue[0].y = static_cast<float>(pivotY + y - 23) + kMuzzle * AimDirY;
    }
}

} // namespace Vela
