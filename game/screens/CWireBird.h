#pragma once

#include "game/screens/WordPair.h"

#include <cstdint>

namespace Vela
{

class Graphics;
class MemoryImage;

// One little bird perched on a menu wire: it sits, stands, yawns, dozes, hops sideways and,
// on the level result screen, celebrates; pushed off a wire's end it flies away.
class CWireBird
{
public:
    static constexpr int32_t kKinds = 4;
    static constexpr float kSize = 36.0f;

    enum State
    {
        kNotStarted = 0,
        kSittingDown = 1,
        kStandingUp = 2,
        kSeated = 3,
        kStanding = 4,
        kHappy = 5,
        kSad = 6,
        kYawning = 7,
        kDozing = 8,
        kHopLeft = 9,
        kHopRight = 10,
        kCheerUp = 11,
        kCheerDown = 12,
        kCheerMove = 13,
        kFlyLeft = 14,
        kFlyRight = 15,
    };

    // Picks the bird's pictures, 0..3.
    int32_t mKind = 0;
    int32_t mState = kNotStarted;
    // The top-left corner of the bird's 36 x 36 box.
    float mX = 0;
    float mY = 0;
    int32_t mFrame = 0;
    WordPair mTimer;
    // Cells shown in the happy and sad states.
    int32_t mCount = 0;
    // A hop asked for while the bird was busy.
    uint8_t mPushedLeft = 0;
    uint8_t mPushedRight = 0;
    uint8_t mTriedLeft = 0;
    uint8_t mTriedRight = 0;
    // 0 on the wire, 1 left towards the left, 2 towards the right.
    uint8_t mGone = 0;
    uint32_t mWireLeft = 0;
    int32_t mWireLength = 0;
    int32_t mWireY = 0;
    int32_t mExtra = 0;

    CWireBird();

    void Update(int32_t tick);
    void NextState();
    void ResetTimer();
    // A seated bird hops at once; a yawning or dozing one sits down first.
    void StartHop(bool leftward);
    // 1 on the bird's right half, 2 on its left half, 0 elsewhere.
    int32_t HitTest(float x, float y) const;
    void Draw(Graphics* g, int32_t offsetX) const;
    // Leaves the wire: a dozing or yawning bird at once, any other flies off first.
    void Leave(bool leftward);

    // The picture of a state for this bird's kind; null when there is none.
    MemoryImage* Picture(int32_t state) const;
    // The cells of that picture; a missing one counts as one.
    int32_t Cells(int32_t state) const;

private:
    void StepHop(int32_t tick, bool leftward);
};

} // namespace Vela
