/*
 * Writes the gun as a fixed head followed by one equal-sized record per queued bird, and reads it
 * back. The number of birds isn't taken from a count field but from the total size, and must match
 * the stored length. Save and Restore have to list the fields in the same order.
 */
#include "game/play/CGun.h"

#include "game/play/SavedGameBytes.h"

#include <cstdlib>

namespace Vela
{

namespace
{

// More slots than any rail holds.
constexpr int32_t kMaxQueue = 64;
constexpr int32_t kCoordinateReach = 1 << 16;

} // namespace

// The head is 16 integers and one float of 4 bytes each plus one byte: 68 + 1 = 69. A field added
// to Save changes that constant too.
int32_t CGun::SavedSize() const
{
    return kSavedHeadSize + CBird::kWholeSavedSize * static_cast<int32_t>(queue.size());
}

// The caller provides at least SavedSize() bytes; nothing here checks the room.
void CGun::Save(uint8_t* bytes) const
{
    SavedGameWriter out{bytes};
    for (int32_t value : {reloadTime, reloadLeft, x, y, pivotX, pivotY, gripX, gripY, selected,
                          spare, length, hovered})
        out.Int(value);
    out.Float(angle);
    for (int32_t value : {state, animFrame, animDelay, dragOffset})
        out.Int(value);
    out.Byte(released);
    for (const CBird& bird : queue)
    {
        bird.SaveWhole(out.mAt);
        out.mAt += CBird::kWholeSavedSize;
    }
}

bool CGun::Restore(const uint8_t* bytes, int32_t size)
{
    if (!bytes || size < kSavedHeadSize || (size - kSavedHeadSize) % CBird::kWholeSavedSize != 0)
        return false;
    // Bounded before the queue is allocated; the minimum of 2 is the loaded bird and one slot.
    const int32_t count = (size - kSavedHeadSize) / CBird::kWholeSavedSize;
    if (count < 2 || count > kMaxQueue)
        return false;

    // All reading goes into a copy, so each early return leaves this gun unchanged.
    CGun gun = *this;
    SavedGameReader in(bytes, static_cast<size_t>(size));
    for (int32_t* value :
         {&gun.reloadTime, &gun.reloadLeft, &gun.x, &gun.y, &gun.pivotX, &gun.pivotY, &gun.gripX,
          &gun.gripY, &gun.selected, &gun.spare, &gun.length, &gun.hovered})
        *value = in.Int();
    gun.angle = in.Float();
    for (int32_t* value : {&gun.state, &gun.animFrame, &gun.animDelay, &gun.dragOffset})
        *value = in.Int();
    gun.released = in.Byte() != 0;
    gun.queue.assign(static_cast<size_t>(count), CBird());
    for (CBird& bird : gun.queue)
    {
        bird.LoadWhole(in.Take(CBird::kWholeSavedSize));
        if (!bird.HasPlayableValues())
            return false;
    }
    for (int32_t value : {gun.x, gun.y, gun.pivotX, gun.pivotY, gun.gripX, gun.gripY,
                          gun.dragOffset, gun.animFrame})
    {
        if (std::abs(value) > kCoordinateReach)
            return false;
    }
    // These bounds protect later use: selected and hovered index the queue, and animDelay is a
    // divisor.
    const bool playable = gun.length == count && gun.selected >= 0 && gun.selected < count &&
                          gun.hovered >= 0 && gun.hovered < count && gun.reloadTime >= 0 &&
                          gun.reloadLeft >= 0 && gun.reloadLeft <= gun.reloadTime &&
                          gun.animDelay >= 1 && gun.animDelay <= kCoordinateReach &&
                          (gun.state == kIdle || gun.state == kDragged || gun.state == kSliding) &&
                          IsPlayableFloat(gun.angle);
    if (!playable)
        return false;
    *this = std::move(gun);
    return true;
}

} // namespace Vela
