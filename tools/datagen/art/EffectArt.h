#pragma once

#include "tools/datagen/ImageLists.h"
#include "tools/datagen/art/Picture.h"

namespace DataGen
{

// The play field's moving pieces: particles (gold dust, sparks, feathers,
// splashes, glow), the deflector, the watchers at the paths' ends and the
// deadline, and the gun with its rail of slots.
class EffectArt
{
public:
    static Picture Particle(const ListEntry& entry);
    static Picture Deflector(const ListEntry& entry);
    static Picture Watcher(const ListEntry& entry);
    static Picture GunPart(const ListEntry& entry);
};

} // namespace DataGen
