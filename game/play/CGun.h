#pragma once

#include "game/play/CBird.h"

#include <cstdint>
#include <vector>

namespace Vela
{

class Graphics;

// The launcher at the bottom of the field. Its queue's first bird is loaded in the gun,
// the others wait in the slots of the rail. It stands at one slot, can be dragged along
// the rail or sent to another slot, turns toward the pointer within a fixed angle, fires,
// swaps the loaded bird with its slot's bird, and refills the slots with colours that
// follow the birds still in play. Its field limits bound every flight.
class CGun
{
public:
    // States.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kDragged = 2;
    static constexpr int32_t kSliding = 3;

    static constexpr int32_t kReloadTime = 130;
    static constexpr int32_t kSlotPitch = 58;
    static constexpr int32_t kGripSize = 40;
    // The aim stops this far (radians) to either side of straight up.
    static constexpr float kAimLimit = 1.32f;

    int32_t reloadTime = 0;
    int32_t reloadLeft = 0;
    // Entry 0 is the loaded bird; 1 .. n - 1 the slots.
    std::vector<CBird> queue;
    int32_t x = 0;
    int32_t y = 0;
    int32_t pivotX = 0;
    int32_t pivotY = 0;
    int32_t state = kIdle;
    int32_t selected = 0;
    int32_t hovered = 0;
    int32_t gripX = 0;
    int32_t gripY = 0;
    int32_t spare = 0;
    int32_t length = 0;
    // Radians from straight up; negative to the right.
    float angle = 0;
    int32_t animFrame = 0;
    int32_t animDelay = 0;
    int32_t dragOffset = 0;
    bool released = false;

    CGun();

    // Set-up at level start with the level's wanted queue length.
    void Setup(int32_t maxLength);
    void OnMouseDown(int32_t clickCode);
    void OnMouseUp();
    void Aim();
    void Update();
    void Draw(Graphics* g) const;
    // Fires the loaded bird into the play screen's flying birds and reloads.
    void Fire();
    // Swaps the loaded bird with the bird of the selected slot.
    void SwapNext();
    // Recolours the loaded and selected birds whose colours left the board.
    void RefreshColors();
    int32_t PickNextColor(bool prefer);

    // Whether the player may act: a running level past its introduction.
    static bool PlayRuns();
    // The first slot whose span holds the pointer's x, or -1.
    int32_t SlotUnderPointer() const;
    // The first slot strictly around px, or 0.
    int32_t SlotAtX(int32_t px) const;
    void LayoutQueue();
    void SnapToSlot();

    // The gun's part of a saved game (CGunSave.cpp): its fields, then its queue in the
    // birds' whole form.
    static constexpr int32_t kSavedHeadSize = 69;
    int32_t SavedSize() const;
    void Save(uint8_t* bytes) const;
    // False (the gun unchanged) for bytes that are not a gun play can go on with.
    bool Restore(const uint8_t* bytes, int32_t size);

private:
    void PushNewBird();
    // A bird that grows from nothing to full size.
    static void Regrow(CBird& bird);
};

// The horizontal limits of the play field, from the poles.
extern uint32_t FieldLeft;
extern uint32_t FieldRight;
// The unit vector from the gun's pivot to the pointer.
extern float AimDirX;
extern float AimDirY;
// The beginner's last three colour picks (indexes) and where the next one goes.
struct CPickHistory
{
    int32_t mIndices[3] = {-1, -1, -1};
    int32_t mPosition = -1;
};
extern CPickHistory PickHistory;
// The index of the last random pick from a level list.
extern int32_t LastPickIndex;
// The pointer height when a ninja bird was fired.
extern int32_t NinjaTargetY;

// The first index holding the value, or -1.
int32_t IndexOfInt(const std::vector<int32_t>& values, int32_t value);

} // namespace Vela
