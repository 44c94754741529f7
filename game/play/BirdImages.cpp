/*
 * Turns kind and colour numbers into pictures held by GameImages, checking every index before it
 * touches a table.
 */
#include "game/play/BirdImages.h"

#include "game/shell/GameImages.h"

namespace Vela
{

MemoryImage* KindIcon(int32_t kind)
{
    // Bonus kinds count from 1, so kind 1 is entry 0.
    if (kind >= 1 && kind <= CGameImages::kChainBonusTypes)
        return GameImages.mChainBonus[kind - 1];
    // A kind below the first special one gives a negative index, which the range test turns away.
    const int32_t special = kind - CGameImages::kFirstSpecialKind;
    if (special >= 0 && special < CGameImages::kSpecialKinds)
        return GameImages.mSpecials[special];
    return nullptr;
}

MemoryImage* QueuedKindImage(int32_t kind)
{
    // Same scheme as in KindIcon, but counted from the first kind that has a queued picture.
    const int32_t index = kind - CGameImages::kFirstGlowKind;
    if (index >= 0 && index < CGameImages::kGlowKinds)
        return GameImages.mSpecialGlows[index];
    return nullptr;
}

MemoryImage* ColourPicture(int32_t suffix, int32_t colour)
{
    if (suffix < 0 || suffix >= CGameImages::kBirdSuffixCount || colour < 0 ||
        colour >= CGameImages::kColors)
        return nullptr;
    return GameImages.mBirds[suffix][colour];
}

MemoryImage* ColourStrip(int32_t suffix, int32_t colour)
{
    if (suffix < 0 || suffix >= CGameImages::kGunSuffixCount || colour < 0 ||
        colour >= CGameImages::kGunKinds)
        return nullptr;
    return GameImages.mGunBirds[suffix][colour];
}

} // namespace Vela
