/*
 * Holds each decor object's picture, item and offset pointer at one index across three vectors, so
 * Add and Clear must change all three together.
 */
#include "game/screens/StageDecorLists.h"

namespace Vela
{

StageDecorList DecorBackList;
StageDecorList DecorFrontList;
StageDecorList DecorBackLeaving;
StageDecorList DecorFrontLeaving;
uint8_t DecorMode = 0;
int32_t DecorOffsetFast = 0;
int32_t DecorOffsetSlow = 0;

void StageDecorList::Add(MemoryImage* image, const CDecorItem& item, int32_t* offset)
{
    mImages.push_back(image);
    mItems.push_back(item);
    mOffsets.push_back(offset);
}

void StageDecorList::Clear()
{
    mImages.clear();
    mItems.clear();
    mOffsets.clear();
}

} // namespace Vela
