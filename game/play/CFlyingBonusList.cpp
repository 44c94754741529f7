/*
 * Keeps lists of birds that fly freely, from spawning to leaving the screen or being struck.
 * Update drives each bird by its type: a released bird falls until its take-off pictures end and
 * then flies, one leaving a wire rises and then flies off level, and a flying one goes when it
 * passes the edge ahead of it. A list either grows and shrinks or, with a positive mSlotLimit,
 * reuses the free slots of a fixed pool, so updating, drawing and striking pass over free records.
 * Draw and AddFootprints share ImageOf so that their places agree.
 */
#include "game/play/CFlyingBonusList.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/CGame.h"
#include "game/play/ParticleBursts.h"
#include "game/play/PlayState.h"
#include "game/shell/DataFields.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"

#include <cmath>

namespace Vela
{

CFlyingBonusList MenuFlyingBirds;
CFlyingBonusList WireFlyOffBirds;
CFlyingBonusList PlayFlyingBirds;

namespace
{

constexpr float kSpeedStep = 0.00909090880f;
constexpr float kRightEdge = 820.0f;
constexpr float kLeftEdge = -20.0f;
// Squared distances within which a click strikes a bird.
constexpr float kLargeHitDistance = 520.0f;
constexpr float kSmallHitDistance = 260.0f;
// A bird struck on the play screen.
constexpr int32_t kStrikePoints = 300;

// The small picture of colour 0 stands for every flying bird, large ones too, so the flying
// pictures need equal frame counts.
int32_t FlyingFrames()
{
    return FrameCountOf(GameImages.mBirds[CGameImages::kFlySmall][0]);
}

int32_t TakeOffFrames()
{
    return FrameCountOf(GameImages.mBirds[CGameImages::kTakeOff][0]);
}

MemoryImage* BirdImage(int32_t suffix, int32_t colour)
{
    if (colour < 0 || colour >= CGameImages::kColors)
        return nullptr;
    return GameImages.mBirds[suffix][colour];
}

// Only the edge ahead counts: a bird at -30 flying right has yet to come in, while one at -30
// flying left is gone.
bool HasLeftScreen(const CFlyingBonus& bird)
{
    return (bird.mSpeedX > 0 && bird.mX > kRightEdge) || (bird.mSpeedX < 0 && bird.mX < kLeftEdge);
}

// A stored delay of 0 would divide by zero; such a bird flaps every update.
int32_t DelayOf(const CFlyingBonus& bird)
{
    return bird.mFrameDelay > 0 ? bird.mFrameDelay : 1;
}

void PlayStrikeSound()
{
    static int32_t* const kSounds[] = {&SOUND_SL0_0, &SOUND_SL0_1, &SOUND_SL0_2};
    const int32_t pick = Rand() % 3;
    if (gGameApp)
        gGameApp->PlaySample(*kSounds[pick]);
}

} // namespace

void CFlyingBonusList::Init(int32_t style, float x, float y, int32_t colour)
{
    mSpawnX = x;
    mSpawnY = y;
    mColor = colour;
    SpawnRandom(static_cast<int8_t>(style));
}

// A negative style means leftward flight, and its absolute value is the style stored: -1 gives a
// small bird going left.
void CFlyingBonusList::SpawnRandom(int8_t style)
{
    CFlyingBonus bird;
    bird.mX = mSpawnX;
    bird.mY = mSpawnY;
    bird.mSpeedX = static_cast<float>(Rand() % 100) * kSpeedStep;
    // Keeps a bird from standing still: a draw of 0 gives 0.1 and a draw of 10 about 0.19, while
    // 50 stays at about 0.45.
    if (bird.mSpeedX < 0.2f)
        bird.mSpeedX += 0.1f;
    bird.mType = CFlyingBonus::kFlying;
    bird.mFrameDelay = bird.mSpeedX > 0.6f ? 3 : 4;
    bird.mColor = mColor;
    bird.mStyle = static_cast<uint8_t>(style);
    if (style < 0)
    {
        bird.mSpeedX = -bird.mSpeedX;
        bird.mStyle = static_cast<uint8_t>(-style);
    }

    if (mSlotLimit <= 0)
    {
        mBirds.push_back(bird);
        return;
    }
    // The first spawn into a pool sizes it to the limit and takes slot 0; from then on a bird
    // needs a free slot.
    if (Count() < mSlotLimit)
    {
        mBirds.assign(static_cast<size_t>(mSlotLimit), CFlyingBonus());
        mBirds[0] = bird;
        return;
    }
    for (CFlyingBonus& slot : mBirds)
    {
        if (slot.mType == CFlyingBonus::kFree)
        {
            slot = bird;
            return;
        }
    }
    // A full pool drops the bird.
}

void CFlyingBonusList::SpawnReleased(float x, float y, int32_t colour)
{
    CFlyingBonus bird;
    bird.mX = x;
    bird.mY = y;
    bird.mColor = colour;
    bird.mType = CFlyingBonus::kReleased;
    bird.mFrameDelay = 4;
    bird.mStyle = CFlyingBonus::kLargeTakingOff;
    // Birds fly outwards from the middle of the field.
    const float speedX = static_cast<float>(Rand() % 10) * 0.2f;
    bird.mSpeedX = x > 400.0f ? speedX : -speedX;
    // Negative is upward, so the bird starts with a hop of up to 3 units an update before the fall
    // in Update takes over.
    bird.mSpeedY = -(static_cast<float>(Rand() % 10) * 0.33333334f);
    mBirds.push_back(bird);
}

void CFlyingBonusList::SpawnAt(float x, float y, int32_t colour, bool leftward)
{
    CFlyingBonus bird;
    bird.mX = x + 20.0f;
    bird.mY = y + 3.0f;
    bird.mSpeedX = leftward ? -0.3f : 0.3f;
    bird.mSpeedY = -0.1f;
    bird.mType = CFlyingBonus::kLeavingWire;
    bird.mFrameDelay = 4;
    bird.mColor = colour;
    bird.mStyle = CFlyingBonus::kLargeTakingOff;
    mBirds.push_back(bird);
}

// Returns whether index still names the same record: a pool slot is only marked free, but an erase
// moves the later birds down by one.
bool CFlyingBonusList::LeaveScreen(size_t index)
{
    if (mSlotLimit <= 0)
    {
        mBirds.erase(mBirds.begin() + static_cast<std::ptrdiff_t>(index));
        return false;
    }
    mBirds[index].mType = CFlyingBonus::kFree;
    return true;
}

void CFlyingBonusList::Update(int32_t updateCount)
{
    for (size_t index = 0; index < mBirds.size(); ++index)
    {
        CFlyingBonus& bird = mBirds[index];
        switch (bird.mType)
        {
            case CFlyingBonus::kFlying:
            case CFlyingBonus::kFlyingOff:
                if (updateCount % DelayOf(bird) == 0 && ++bird.mFrame >= FlyingFrames())
                    bird.mFrame = 0;
                if (bird.mType == CFlyingBonus::kFlying && bird.mSpeedY > bird.mTargetSpeedY)
                    bird.mSpeedY -= 0.4f;
                if (HasLeftScreen(bird))
                {
                    // After an erase the reference bird is no longer valid, so the pass ends here
                    // and the birds after it move again at the next update.
                    if (!LeaveScreen(index))
                        return;
                    continue;
                }
                bird.mX += bird.mSpeedX;
                bird.mY += bird.mSpeedY;
                break;
            case CFlyingBonus::kReleased:
                if (updateCount % 14 == 0 && ++bird.mFrame >= TakeOffFrames())
                {
                    // The take-off has ended: a negative mSpeedX stays negative, with a new size
                    // between 0.51 and 1.5, and the upward target speed is drawn from the same
                    // range.
                    const float speedX = 1.5f - static_cast<float>(Rand() % 100) * 0.01f;
                    bird.mSpeedX = bird.mSpeedX < 0 ? -speedX : speedX;
                    bird.mTargetSpeedY = -(1.5f - static_cast<float>(Rand() % 100) * 0.01f);
                    bird.mType = CFlyingBonus::kFlying;
                    bird.mFrame = 0;
                    break;
                }
                bird.mSpeedY += 0.2f;
                bird.mX += bird.mSpeedX;
                bird.mY += bird.mSpeedY;
                break;
            case CFlyingBonus::kLeavingWire:
                // Frame 2 is the way out of this type, so wrapping to 2 rather than 0 lets a
                // picture of one or two frames end it too.
                if (updateCount % 30 == 0 && ++bird.mFrame >= TakeOffFrames())
                    bird.mFrame = 2;
                if (bird.mFrame == 2)
                {
                    bird.mSpeedX = bird.mSpeedX < 0 ? -0.3f : 0.3f;
                    bird.mType = CFlyingBonus::kFlyingOff;
                    bird.mFrame = 0;
                    bird.mTargetSpeedY = 0;
                    bird.mSpeedY = 0;
                    break;
                }
                bird.mY += bird.mSpeedY;
                break;
            default:
                break;
        }
    }
}

void CFlyingBonusList::SpeedUp()
{
    for (CFlyingBonus& bird : mBirds)
    {
        if (bird.IsLarge())
            bird.mSpeedX += bird.mSpeedX < 0 ? -0.005f : 0.005f;
    }
}

// left receives the distance from the picture's left edge to mX, which the callers subtract; null
// means there is nothing to draw.
MemoryImage* CFlyingBonusList::ImageOf(const CFlyingBonus& bird, float* left)
{
    *left = 16.0f;
    switch (bird.mType)
    {
        case CFlyingBonus::kFlying:
        case CFlyingBonus::kFlyingOff:
            if (bird.mStyle == CFlyingBonus::kSmall)
            {
                *left = 8.0f;
                return BirdImage(CGameImages::kFlySmall, bird.mColor);
            }
            if (bird.IsLarge())
                return BirdImage(CGameImages::kFly, bird.mColor);
            return nullptr;
        case CFlyingBonus::kReleased:
        case CFlyingBonus::kLeavingWire:
            return BirdImage(CGameImages::kTakeOff, bird.mColor);
        default:
            return nullptr;
    }
}

void CFlyingBonusList::Draw(Graphics* g, int32_t offsetX)
{
    for (const CFlyingBonus& bird : mBirds)
    {
        float left = 0;
        MemoryImage* image = ImageOf(bird, &left);
        if (!image)
            continue;
        g->DrawImageCelF(image, static_cast<float>(offsetX) + bird.mX - left, bird.mY, 0,
                         bird.mFrame, !(bird.mSpeedX > 0));
    }
}

void CFlyingBonusList::AddFootprints(std::vector<Rect>& footprints, int32_t offsetX) const
{
    // A picture at a fractional place reaches into the pixel past each edge.
    constexpr int32_t kMargin = 2;
    for (const CFlyingBonus& bird : mBirds)
    {
        float left = 0;
        const MemoryImage* image = ImageOf(bird, &left);
        if (!image)
            continue;
        // Being a negation, the test below also throws out a NaN place, as its comparisons then
        // come out false.
        const float x = static_cast<float>(offsetX) + bird.mX - left;
        // Far off the screen a place no longer fits an int; nothing is drawn there.
        if (!(std::fabs(x) < 1e6f && std::fabs(bird.mY) < 1e6f))
            continue;
        // A cel 32 wide at 99.5 covers 99.5 to 131.5; the rectangle starts at 97 and is 36 wide,
        // so it ends at 133.
        footprints.emplace_back(static_cast<int32_t>(std::floor(x)) - kMargin,
                                static_cast<int32_t>(std::floor(bird.mY)) - kMargin,
                                image->GetCelWidth() + 2 * kMargin,
                                image->GetCelHeight() + 2 * kMargin);
    }
}

bool CFlyingBonusList::HitTest(float x, float y, bool scoring)
{
    bool hit = false;
    // One click strikes every bird in reach, about 22.8 pixels for large ones and 16.1 for small.
    // Struck birds are marked free, not erased, so the loop over mBirds stays valid.
    for (CFlyingBonus& bird : mBirds)
    {
        if (bird.mType == CFlyingBonus::kFree)
            continue;
        const float dx = x - bird.mX;
        const float dy = y - bird.mY;
        const float distance = dx * dx + dy * dy;
        const bool struck =
            bird.IsLarge() ? distance < kLargeHitDistance
                           : bird.mStyle == CFlyingBonus::kSmall && distance < kSmallHitDistance;
        if (!struck)
            continue;
        hit = true;
        bird.mType = CFlyingBonus::kFree;
        if (bird.IsLarge())
            EmitFeatherRing(bird.mX, bird.mY, bird.mColor);
        EmitFeathers(bird.mX, bird.mY, bird.mColor);
        EmitFeathers(bird.mX, bird.mY, bird.mColor);
        PlayStrikeSound();
        if (scoring && CurrentGame)
        {
            CurrentGame->mScorePopups.SpawnAt(kStrikePoints, 0, CScorePopupList::kBonus,
                                              static_cast<int32_t>(x), static_cast<int32_t>(y),
                                              bird.mColor);
            CurrentGame->AddScore(kStrikePoints);
        }
    }
    return hit;
}

// An empty list takes no bytes, not even for its spawn place, and Restore refuses a size of 0, so
// a caller has to handle that case itself. Save writes the state block whatever the count, so it
// must not be given a buffer of that size.
int32_t CFlyingBonusList::SavedSize() const
{
    if (mBirds.empty())
        return 0;
    return kStateSize + Count() * CFlyingBonus::kSavedSize;
}

void CFlyingBonusList::Save(uint8_t* bytes) const
{
    WriteFieldFloat(bytes, mSpawnX);
    WriteFieldFloat(bytes + 4, mSpawnY);
    WriteFieldInt32(bytes + 8, mColor);
    WriteFieldInt32(bytes + 12, mSlotLimit);
    uint8_t* record = bytes + kStateSize;
    for (const CFlyingBonus& bird : mBirds)
    {
        bird.Encode(record);
        record += CFlyingBonus::kSavedSize;
    }
}

bool CFlyingBonusList::Restore(const uint8_t* bytes, int32_t size)
{
    // The tests all run before the first member is written, so a refused block leaves the list as
    // it was. The state plus 80 bytes gives two birds; the state plus 50 is refused, as the rest
    // is no whole number of records.
    if (!bytes || size < kStateSize || (size - kStateSize) % CFlyingBonus::kSavedSize != 0)
        return false;
    const int32_t slotLimit = ReadFieldInt32(bytes + 12);
    const int32_t count = (size - kStateSize) / CFlyingBonus::kSavedSize;
    // A pool is never larger than its limit, and a negative limit means none.
    if (slotLimit < 0 || (slotLimit > 0 && count > slotLimit))
        return false;
    mSpawnX = ReadFieldFloat(bytes);
    mSpawnY = ReadFieldFloat(bytes + 4);
    mColor = ReadFieldInt32(bytes + 8);
    mSlotLimit = slotLimit;
    mBirds.assign(static_cast<size_t>(count), CFlyingBonus());
    // Records are taken as stored, without range tests: the switches ignore an unknown type,
    // DelayOf turns a delay of 0 into 1, and BirdImage gives null for a colour out of range.
    for (int32_t index = 0; index < count; ++index)
        mBirds[index].Decode(bytes + kStateSize + index * CFlyingBonus::kSavedSize);
    return true;
}

} // namespace Vela
