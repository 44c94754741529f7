#pragma once

#include "framework/graphics/Rect.h"
#include "game/play/CFlyingBonus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vela
{

class Graphics;
class MemoryImage;

// Birds that fly freely over a screen: decorative birds crossing the menus, birds leaving
// the menu wires, and birds released from the arcade grid. They flap, take off, speed up
// and leave the screen; a click or a shot can strike them into feathers. With a slot limit
// the list is a pool of that many records in which free ones are reused.
class CFlyingBonusList
{
public:
    static constexpr int32_t kStateSize = 16;

    std::vector<CFlyingBonus> mBirds;
    float mSpawnX = 0;
    float mSpawnY = 0;
    // The colour of the birds that SpawnRandom makes.
    int32_t mColor = 0;
    // 0: the list grows and shrinks; above 0, a pool of that many records.
    int32_t mSlotLimit = 0;

    // Sets the spawn point and colour, and sends one bird from there.
    void Init(int32_t style, float x, float y, int32_t colour);
    // A flying bird from the spawn point, leftwards for a negative style.
    void SpawnRandom(int8_t style);
    // A bird released from the grid at (x, y): it falls, then takes off outwards.
    void SpawnReleased(float x, float y, int32_t colour);
    // A bird leaving a menu wire at the point.
    void SpawnAt(float x, float y, int32_t colour, bool leftward);

    void Update(int32_t updateCount);
    // The large birds speed up as they cross a menu.
    void SpeedUp();
    void Draw(Graphics* g, int32_t offsetX);
    // Rectangles that hold everything Draw draws at the offset.
    void AddFootprints(std::vector<Rect>& footprints, int32_t offsetX) const;
    int32_t Count() const { return static_cast<int32_t>(mBirds.size()); }
    // Strikes every bird near the point; true when one was hit.
    bool HitTest(float x, float y, bool scoring);

    // The saved form: the list's state, then its records; nothing for an empty list.
    int32_t SavedSize() const;
    void Save(uint8_t* bytes) const;
    // False (the list unchanged) for bytes that do not hold the state and whole records.
    bool Restore(const uint8_t* bytes, int32_t size);

private:
    // The picture Draw shows of the bird, null for none, and how far left of the bird's x
    // it starts.
    static MemoryImage* ImageOf(const CFlyingBonus& bird, float* left);
    // Takes the bird off after the update in which it left the screen; false when the
    // list's update must end here.
    bool LeaveScreen(size_t index);
};

// Decorative birds crossing the menus (a pool of 20), birds that left a menu wire, and the
// birds flying over the play field.
extern CFlyingBonusList MenuFlyingBirds;
extern CFlyingBonusList WireFlyOffBirds;
extern CFlyingBonusList PlayFlyingBirds;

} // namespace Vela
