#pragma once

#include "framework/graphics/Color.h"

#include <cstdint>
#include <list>

namespace Vela
{

struct CDeflector;
class CLevelPath;
class Graphics;

// Every game piece of the play screen: a chain bird on a path, a grid bird, a bird in the
// gun's queue or loaded in the gun, a shot in flight, a falling bird, a reverse bird and
// the aim guide. The state says which role it plays. A plain record, copied by value.
class CBird
{
public:
    // States.
    static constexpr int32_t kRemoved = 0;
    static constexpr int32_t kQueued = 1;
    static constexpr int32_t kOnBoard = 2;
    static constexpr int32_t kSettling = 3;
    static constexpr int32_t kFlying = 4;
    static constexpr int32_t kFalling = 5;
    static constexpr int32_t kDropped = 6;

    // Kinds: 1..15 bonus types of chain birds, 16 the coin, 17..27 special birds.
    static constexpr int32_t kPlain = 0;
    static constexpr int32_t kCoin = 16;
    static constexpr int32_t kEater = 17;
    static constexpr int32_t kPainter = 18;
    static constexpr int32_t kAimGuide = 19;
    static constexpr int32_t kBomb = 20;
    static constexpr int32_t kRocket = 21;
    static constexpr int32_t kRainbow = 22;
    static constexpr int32_t kTripleRocket = 23;
    static constexpr int32_t kNinja = 24;
    static constexpr int32_t kDrunk = 25;
    static constexpr int32_t kRocketBomb = 26;
    static constexpr int32_t kColorBomb = 27;

    // The kinds that fly on through what they hit.
    static bool IsRocketKind(int32_t kind) { return kind == kRocket || kind == kRocketBomb; }

    // The black last bird of a chain.
    static constexpr int32_t kLastBirdColor = 8;
    static constexpr float kSize = 36;
    // Field limits of the wall bounces and the off-field test.
    static constexpr float kFieldWidth = 800;
    static constexpr float kFieldHeight = 600;

    float x = -100;
    float y = -100;
    float pathPos = 0;
    float pathSpeed = 0;
    int32_t color = 0;
    CLevelPath* path = nullptr;
    int32_t pathIndex = 0;
    std::list<CBird>::iterator ahead{};
    std::list<CBird>::iterator behind{};
    float width = kSize;
    float height = kSize;
    float angle = 0;
    float vx = 0;
    float vy = 0;
    float bounceVx = 0;
    int32_t alpha = 0;
    int32_t frame = 0;
    int32_t animMode = 0;
    int32_t animCounter = 0;
    int32_t animCounter2 = 0;
    int32_t idleCounter = 0;
    int32_t backwardCount = 0;
    float shiftTotal = 0;
    float shiftLeft = 0;
    float targetWidth = kSize;
    float targetHeight = kSize;
    float scaleStep = 0;
    int32_t bonusTime = 0;
    int32_t kindFrameDelay = 10;
    int32_t kindFrame = 0;
    int32_t tubeSpan = -1;
    int32_t kind = kPlain;
    int32_t state = kRemoved;
    int8_t facing = 1;
    bool resetPending = false;
    int8_t shiftDir = 0;
    int8_t scaleMode = 0;
    bool hasAhead = false;
    bool hasBehind = false;
    bool touchAhead = false;
    bool touchBehind = false;
    bool loaded = false;
    bool bounced = false;
    bool glowFalling = false;
    uint8_t glowLevel = 100;
    Color glowColor = Color(0, 0, 0, 255);

    // The per-update step of every role.
    void Update();
    // Wall tests of a flying bird; true on the step that starts a bounce.
    bool BounceLeftWall();
    bool BounceRightWall();
    // Out of the field; a shot that leaves it counts as lost.
    bool IsOffField();
    // A flying bird near a deflector whose course it does not yet follow is set on that
    // course from the deflector; true when it turned.
    bool TakeDeflector(const CDeflector& deflector);
    // Grows or shrinks by the factors, shifting along the path by the width given up
    // when dir is set.
    void StartScale(float widthFactor, float heightFactor, float step, int8_t dir);
    // Back to 36 x 36.
    void ResetScale(float step);
    bool IsScaleDone() const { return width == targetWidth && height == targetHeight; }
    float SquaredDistanceTo(const CBird& other) const
    {
        const float dx = other.x - x;
        const float dy = other.y - y;
        return dx * dx + dy * dy;
    }
    // -1 without the neighbour; 2 overlapping, 1 touching, 0 a gap.
    int32_t ContactAhead() const;
    int32_t ContactBehind() const;
    // The same with the wider reach used when runs of a colour are counted.
    int32_t TouchesAhead() const;
    int32_t TouchesBehind() const;
    // Steps the glow's lightness between the colour's bounds and sets its colour.
    void StepGlow();

    // Drawing (CBirdDraw.cpp): through transforms, or plainly without rotation.
    void Draw(Graphics* g) const;
    void DrawPlain(Graphics* g) const;

    // Saved games (CBirdSave.cpp). The short form holds every field but the path and the
    // links; the whole form (aim guide, gun queue) keeps the writer's path and link words
    // in their places, which the reader skips.
    static constexpr int32_t kSavedSize = 148;
    static constexpr int32_t kWholeSavedSize = 168;
    static int32_t SavedSize() { return kSavedSize; }
    void Save(uint8_t* bytes) const;
    // Fills the bird from the short form, leaving it without path and links.
    void Load(const uint8_t* bytes);
    void SaveWhole(uint8_t* bytes) const;
    void LoadWhole(const uint8_t* bytes);
    // Whether the fields read from a file are ones play can take: known state and kind,
    // finite bounded numbers, counters and frames within reach.
    bool HasPlayableValues() const;

private:
    void StepScale();
    void StepShift();
    void StepWalk();
    void StepGridReaction();
    // The path angle entries of the bird's path, or null when it has none.
    const float* PathAngleAt(int32_t index, bool* leftward) const;
    bool StartWallBounce(float overshoot);
    void FinishWallBounce();
    void DrawIcons(Graphics* g, float offsetX) const;
    void ChooseScaleMode();
};

} // namespace Vela
