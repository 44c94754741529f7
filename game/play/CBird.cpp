/*
 * Advances a bird by one update at a time and answers questions about walls, deflectors and
 * neighbours. Update deals with falling first, then size and shift, then the board animation of
 * the game mode, and last the glow and icon frame. StartScale and ResetScale set targets that
 * later updates step towards. The counters left behind by the animation steps are the cels the
 * drawing code shows. The neighbour tests read positions through the ahead and behind iterators,
 * so a link must stay valid while its flag is set.
 */
#include "game/play/CBird.h"

#include "framework/app/MersenneTwister.h"
#include "framework/app/VelaAppBase.h"
#include "game/play/BirdColorTable.h"
#include "game/play/BirdImages.h"
#include "game/play/CGun.h"
#include "game/play/LevelRecords.h"
#include "game/play/ParticleBursts.h"
#include "game/play/PathDirections.h"
#include "game/play/PlayState.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

#include <cmath>

namespace Vela
{

namespace
{

constexpr int32_t kArcade = 1;
// A path is steep where its angle lies beyond these, short of a half turn.
constexpr float kSteep = 0.485f;
constexpr float kHalfTurn = 2.755f;
// Falling birds speed up by this per update.
constexpr float kGravity = 0.2f;
// How near a deflector turns a bird, in squared pixels.
constexpr float kDeflectorReach = 150;

bool Every(int32_t count, int32_t period)
{
    // The period is tested first because a zero one would divide by zero; such a period simply
    // never comes due.
    return period > 0 && count % period == 0;
}

bool IsListMode()
{
    return GameMode != kArcade;
}

int32_t StripFrames(int32_t suffix, int32_t colour)
{
    return FrameCountOf(ColourStrip(suffix, colour));
}

// Pixels along a path for a difference of positions.
float UnitsToPixels(float units)
{
    // One unit of path position is 4 pixels, so birds 36 pixels wide sit 9 units apart when they
    // just touch.
    return units * 4.0f;
}

} // namespace

void CBird::Update()
{
    if (state == kRemoved || state == kDropped)
        return;
    const int32_t count = PlayUpdateCount();
    if (state == kFalling)
    {
        // The test uses the height before this step's move, so a bird past the bottom moves once
        // more and is skipped from the next update on.
        if (y > kFieldHeight)
            state = kDropped;
        // Speed is raised before the move: from rest the bird drops 0.2 pixels, then 0.4, then
        // 0.6.
        vy += kGravity;
        y += vy;
        x += vx;
    }
    if (state == kFlying && animCounter < 2 && Every(count, 10))
        ++animCounter;

    StepScale();
    StepShift();

    if (IsListMode())
    {
        // The kind outlives the countdown by one update: the step that takes bonusTime from 1 to 0
        // leaves it, and the next one clears it if the bird is on the board.
        if (bonusTime > 0 && kind != kPlain)
            --bonusTime;
        else if (state == kOnBoard)
            kind = kPlain;
        if (state == kOnBoard)
            StepWalk();
    }
    else if (state == kOnBoard)
    {
        StepGridReaction();
    }

    if (kind != kPlain)
    {
        StepGlow();
        if (Every(count, kindFrameDelay))
        {
            // Without a picture there is no frame count to wrap at, so the frame stays where it
            // is.
            if (const MemoryImage* icon = KindIcon(kind))
            {
                if (++kindFrame >= FrameCountOf(icon))
                    kindFrame = 0;
            }
        }
    }
}

// Steps width and height separately towards their targets. Modes: 1 both grow, 2 wider and lower,
// 3 narrower and higher, 4 both shrink. A step may overshoot, so the size is set exactly to the
// targets once both sides are there, which IsScaleDone relies on with its plain comparison.
void CBird::StepScale()
{
    bool done = false;
    switch (scaleMode)
    {
        case 1:
            if (width < targetWidth)
            {
                width += scaleStep;
                // A bird growing in the queue also spins by 0.1 radians a step, until its width is
                // reached.
                if (state == kQueued && !loaded)
                    angle += 0.1f;
            }
            if (height < targetHeight)
                height += scaleStep;
            done = width >= targetWidth && height >= targetHeight;
            break;
        case 2:
            if (width < targetWidth)
                width += scaleStep;
            if (height > targetHeight)
                height -= scaleStep;
            done = width >= targetWidth && height <= targetHeight;
            break;
        case 3:
            if (width > targetWidth)
                width -= scaleStep;
            if (height < targetHeight)
                height += scaleStep;
            done = width <= targetWidth && height >= targetHeight;
            break;
        case 4:
            if (width > targetWidth)
                width -= scaleStep;
            if (height > targetHeight)
                height -= scaleStep;
            done = width <= targetWidth && height <= targetHeight;
            break;
        default:
            return;
    }
    if (!done)
        return;
    width = targetWidth;
    height = targetHeight;
    // Only a reset ends the mode. After StartScale the bird stays at its new size with scaleMode
    // still set, and Touches reads that as contact.
    if (resetPending)
    {
        resetPending = false;
        scaleMode = 0;
    }
}

// Slides the bird along the path while it changes size, back for a positive shiftDir and forward
// for a negative one. The last step may take shiftLeft below zero; the next update then clears
// both fields.
void CBird::StepShift()
{
    if (shiftDir > 0 && shiftLeft > 0)
    {
        pathPos -= scaleStep;
        shiftLeft -= scaleStep;
    }
    else if (shiftDir < 0 && shiftLeft > 0)
    {
        pathPos += scaleStep;
        shiftLeft -= scaleStep;
    }
    else if (shiftLeft != 0)
    {
        shiftLeft = 0;
        shiftDir = 0;
    }
}

// Gives null for a bad path index or a position off the path's ends. The pointer leads into the
// shared table, so it should be used at once and not kept.
const float* CBird::PathAngleAt(int32_t index, bool* leftward) const
{
    if (pathIndex < 0 || static_cast<size_t>(pathIndex) >= PathDirectionTable.size())
        return nullptr;
    const CPathDirections& directions = PathDirectionTable[static_cast<size_t>(pathIndex)];
    if (index < 0 || static_cast<size_t>(index) >= directions.mAngles.size())
        return nullptr;
    if (leftward)
        *leftward = directions.mLeftward[static_cast<size_t>(index)];
    return &directions.mAngles[static_cast<size_t>(index)];
}

// Picks the walking frame, the facing and the pose of a bird on a path. The poses run in two loops
// from level walking (0): steep ground leads through 1 to 2 and back through 3, while standing
// still leads through 4 to 5 and back through 6.
void CBird::StepWalk()
{
    const int32_t count = PlayUpdateCount();

    if (pathIndex >= 0 && static_cast<size_t>(pathIndex) < TubeSpans.size())
    {
        const std::vector<TubeSpan>& spans = TubeSpans[static_cast<size_t>(pathIndex)];
        // The span found is remembered until the bird leaves it, which saves the search. Leaving
        // sets -1, and the search starts again on the next update.
        if (tubeSpan == -1)
        {
            for (size_t i = 0; i < spans.size(); ++i)
            {
                if (static_cast<float>(spans[i].begin) < pathPos &&
                    pathPos < static_cast<float>(spans[i].end))
                {
                    tubeSpan = static_cast<int32_t>(i);
                    break;
                }
            }
        }
        else if (static_cast<size_t>(tubeSpan) >= spans.size() ||
                 static_cast<float>(spans[static_cast<size_t>(tubeSpan)].begin) > pathPos ||
                 static_cast<float>(spans[static_cast<size_t>(tubeSpan)].end) < pathPos)
        {
            tubeSpan = -1;
        }
    }

    // The frame comes from the position and not from time, so the steps match the ground covered.
    // At position 12.3 a normal bird shows 98 % 40 = 18, and the fast last bird 49 % 20 = 9; both
    // cycles repeat every 5 units.
    if (color == kLastBirdColor && pathSpeed > 0.2f && (animMode == 0 || animMode == 1))
        frame = static_cast<int32_t>(pathPos * 4.0f) % 20;
    else if (animMode == 0 || animMode == 1)
        frame = static_cast<int32_t>(pathPos * 8.0f) % 40;
    else if (animMode == 2 || animMode == 3)
        frame = static_cast<int32_t>(pathPos * 4.0f) % 40;

    // Turning round needs a fourth backward update as well as a speed below -0.4, so a short
    // recoil does not flip the bird. Turning forward again needs no such wait.
    if (pathSpeed < 0 && backwardCount < 5)
        ++backwardCount;
    else if (pathSpeed > 0)
        backwardCount = 0;
    if (pathSpeed < -0.4f && facing > 0 && backwardCount > 3)
        facing = -1;
    else if (pathSpeed >= -0.4f && facing < 0)
        facing = 1;

    const float* at = PathAngleAt(static_cast<int32_t>(pathPos), nullptr);
    if (!at)
        return;
    const float a = *at;
    // Angles near a half turn are level ground walked the other way: 1.0 is steep, 3.0 is not.
    const bool steep = (a < -kSteep || a > kSteep) && -kHalfTurn < a && a < kHalfTurn;
    switch (animMode)
    {
        case 0:
            if (pathSpeed == 0)
                ++idleCounter;
            else
                idleCounter = 0;
            if (steep)
            {
                animMode = 1;
                animCounter2 = 0;
                idleCounter = 0;
            }
            else if (pathSpeed == 0 && idleCounter > 20)
            {
                animMode = 4;
                idleCounter = 0;
                animCounter2 = 0;
            }
            break;
        case 1:
            if (Every(count, 5))
                ++animCounter;
            // animCounter stays on the last cel through mode 2, so that mode 3 can count down from
            // it.
            if (animCounter >= StripFrames(CGameImages::kGunInA, color) - 1)
                animMode = 2;
            break;
        case 2:
            if ((-kSteep < a && a < kSteep) || a < -kHalfTurn || a > kHalfTurn)
                animMode = 3;
            break;
        case 3:
            // The counter drops only on every seventh count, because the right side of the && is
            // not evaluated otherwise.
            if (Every(count, 7) && --animCounter <= 0)
            {
                animCounter = 0;
                animMode = 0;
            }
            break;
        case 4:
            if (Every(count, 5))
                ++animCounter2;
            if (animCounter2 >= StripFrames(CGameImages::kGunInS, color) - 1)
            {
                animMode = 5;
                // A random starting cel keeps birds that stopped together from idling in step.
                animCounter2 = Rand() % StripFrames(CGameImages::kGunS, color);
            }
            break;
        case 5:
            // In this mode idleCounter counts moving updates instead of still ones: the third in a
            // row wakes the bird, and steep ground does so at once.
            if (pathSpeed != 0)
                ++idleCounter;
            else
                idleCounter = 0;
            if ((pathSpeed != 0 && idleCounter > 2) || steep)
            {
                animMode = 6;
                // Mode 6 plays back from cel 4, dropping one every seventh count, and ends when it
                // reaches 0.
                animCounter2 = 4;
                idleCounter = 0;
            }
            else if (Every(count, color == kLastBirdColor ? 2 : 10))
            {
                if (++animCounter2 >= StripFrames(CGameImages::kGunS, color))
                    animCounter2 = 0;
            }
            break;
        case 6:
            if (Every(count, 7) && --animCounter2 <= 0)
            {
                animCounter2 = 0;
                animMode = 0;
            }
            break;
        default:
            break;
    }
}

// Plays the arcade reactions. Mode 1 first waits out idleCounter, then uses frame as a peak: with
// frame 3 and animCounter 0 the cels go 1, 2, 3, 2, 1, 0, one every fourth count. Mode 2 runs the
// idle strip three times and then rests.
void CBird::StepGridReaction()
{
    const int32_t count = PlayUpdateCount();
    if (animMode == 1)
    {
        if (idleCounter > 0)
        {
            --idleCounter;
        }
        else if (Every(count, 4))
        {
            if (frame > 0)
            {
                // Clearing frame at the peak is what switches the next steps to counting down.
                if (++animCounter >= frame)
                    frame = 0;
            }
            else if (--animCounter <= 0)
            {
                animCounter = 0;
                animMode = 0;
            }
        }
    }
    else if (animMode == 2 && Every(count, 7))
    {
        if (++animCounter2 >= StripFrames(CGameImages::kGunS, color))
        {
            animCounter2 = 0;
            if (++idleCounter >= 3)
            {
                idleCounter = 0;
                animMode = 0;
            }
        }
    }
}

void CBird::StepGlow()
{
    const BirdGlow& glow = BirdGlowOf(color);
    if (gVelaApp)
    {
        // The colour is made from the level before it moves, so it trails glowLevel by one step.
        const uint32_t rgb = gVelaApp->HSLToRGB(glow.Hue(), glow.Saturation(), glowLevel);
        glowColor =
            Color(static_cast<int32_t>((rgb >> 16) & 0xFF), static_cast<int32_t>((rgb >> 8) & 0xFF),
                  static_cast<int32_t>(rgb & 0xFF), 255);
    }
    // Turning round takes an update of its own, so the glow stays one update longer at either
    // bound. A level that starts outside the bounds walks into them first: colour 0 climbs from
    // 100 to 240 before it swings.
    if (!glowFalling)
    {
        if (glowLevel < glow.High())
            ++glowLevel;
        else
            glowFalling = true;
    }
    else if (glowLevel > glow.Low())
    {
        --glowLevel;
    }
    else
    {
        glowFalling = false;
    }
}

// A bounce takes two steps. This one saves the speed and replaces it with the overshoot;
// FinishWallBounce then restores the saved speed reversed. With the left wall at 0, x 3 and vx
// -10, the speed becomes -7 now and 10 on the next test.
bool CBird::StartWallBounce(float overshoot)
{
    bounceVx = vx;
    vx = overshoot;
    // The aim guide bounces as a shot does, but sheds no feathers.
    if (kind != kAimGuide)
        EmitFeathers(x, y, color);
    if (state == kFlying)
    {
        static int32_t* const kSounds[] = {&SOUND_STOLB_0, &SOUND_STOLB_1, &SOUND_STOLB_2};
        PlayGameSound(*kSounds[Rand() % 3]);
    }
    bounced = true;
    return true;
}

void CBird::FinishWallBounce()
{
    if (!bounced)
        return;
    vx = -bounceVx;
    angle = -angle;
    bounced = false;
}

// Once a bounce has started, the next call of either wall test finishes it, even if the bird is
// still beyond the wall. After a true result the other test must therefore wait for the next step,
// or the bounce would end at once.
bool CBird::BounceLeftWall()
{
    const float b = x + vx;
    const float wall = static_cast<float>(FieldLeft) - 8.0f;
    if (b < wall && !bounced)
        return StartWallBounce(b - wall);
    FinishWallBounce();
    return false;
}

bool CBird::BounceRightWall()
{
    const float b = x + vx + 20.0f;
    const float wall = static_cast<float>(FieldRight) + 35.0f;
    // The overshoot is wall minus b here, so it is negative as at the left wall although the bird
    // was moving right.
    if (b > wall && !bounced)
        return StartWallBounce(wall - b);
    FinishWallBounce();
    return false;
}

bool CBird::IsOffField()
{
    if (!(x > kFieldWidth || x < -86.0f || y > kFieldHeight || y < -86.0f))
        return false;
    // The loss is counted on every call that finds a shot outside, so the caller has to take the
    // bird out of play after a true result.
    if (state == kFlying)
    {
        ++LevelStats.mLostShots;
        PlayGameSound(SOUND_OUT_SCREEN);
    }
    return true;
}

bool CBird::TakeDeflector(const CDeflector& deflector)
{
    const float dx = static_cast<float>(deflector.mX) - x;
    const float dy = static_cast<float>(deflector.mY) - y;
    // The reach is squared: offsets of 10 and 7 give 149 and turn the bird, 10 and 8 give 164 and
    // do not. The angle test is needed because the bird is put 4 pixels from the deflector, still
    // within reach, and would otherwise be caught again.
    if (!(dx * dx + dy * dy < kDeflectorReach && angle != deflector.mAngle))
        return false;
    x = static_cast<float>(deflector.mX) - 4;
    y = static_cast<float>(deflector.mY) - 4;
    vx = deflector.mSpeedX;
    vy = deflector.mSpeedY;
    angle = deflector.mAngle;
    return true;
}

// Picks the mode for the current size and targets. A side already equal to its target matches no
// case, and the mode then stays as it was.
void CBird::ChooseScaleMode()
{
    if (width < targetWidth && height < targetHeight)
        scaleMode = 1;
    else if (width < targetWidth && height > targetHeight)
        scaleMode = 2;
    else if (width > targetWidth && height < targetHeight)
        scaleMode = 3;
    else if (width > targetWidth && height > targetHeight)
        scaleMode = 4;
}

void CBird::StartScale(float widthFactor, float heightFactor, float step, int8_t dir)
{
    // The factors apply to the size of the moment, not to kSize, so repeated calls multiply.
    targetWidth = widthFactor * width;
    targetHeight = heightFactor * height;
    scaleStep = GameMode == kArcade ? step : 1.0f;
    shiftLeft = 0;
    shiftDir = dir;
    if (scaleMode != 0 && resetPending)
    {
        // A new change overrides a reset under way: the size jumps to its targets.
        resetPending = false;
        width = targetWidth;
        height = targetHeight;
    }
    if (dir != 0)
    {
        // A quarter of the width lost is the same length in path units. Shrinking from 36 to 18
        // gives 9 - 4 = 5 units, or 20 pixels; growing gives a negative value and no shift.
        const float shift = static_cast<float>(static_cast<int32_t>(width) / 4 -
                                               static_cast<int32_t>(targetWidth) / 4);
        if (shift > 0)
        {
            shiftTotal = shift;
            shiftLeft = shift;
        }
    }
    ChooseScaleMode();
}

void CBird::ResetScale(float step)
{
    targetWidth = kSize;
    targetHeight = kSize;
    scaleStep = GameMode == kArcade ? step : 1.0f;
    resetPending = true;
    ChooseScaleMode();
}

int32_t CBird::ContactAhead() const
{
    if (!hasAhead)
        return -1;
    // The distance is rounded up, so a gap of 8.7 units (34.8 pixels) counts as 35 and is
    // touching, 8.5 (34) overlaps and 10 (40) is a gap.
    const int32_t d = static_cast<int32_t>(std::ceil(UnitsToPixels(ahead->pathPos - pathPos)));
    return d < 35 ? 2 : d <= 38 ? 1 : 0;
}

int32_t CBird::ContactBehind() const
{
    if (!hasBehind)
        return -1;
    const int32_t d = static_cast<int32_t>(std::ceil(UnitsToPixels(pathPos - behind->pathPos)));
    return d < 35 ? 2 : d <= 38 ? 1 : 0;
}

namespace
{

int32_t Touches(float distance, const CBird& neighbour)
{
    const int32_t d = static_cast<int32_t>(distance);
    // A neighbour that is changing size counts as overlapping at any distance, so a run of birds
    // is not cut at it. Otherwise the distance is rounded down: 11.5 units (46 pixels) still
    // touch, 12 (48) do not.
    if (d <= 35 || neighbour.scaleMode != 0)
        return 2;
    return d < 47 ? 1 : 0;
}

} // namespace

int32_t CBird::TouchesAhead() const
{
    if (!hasAhead)
        return -1;
    return Touches(UnitsToPixels(ahead->pathPos - pathPos), *ahead);
}

int32_t CBird::TouchesBehind() const
{
    if (!hasBehind)
        return -1;
    return Touches(UnitsToPixels(pathPos - behind->pathPos), *behind);
}

} // namespace Vela
