#pragma once

#include "game/play/LevelRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vela
{

class MemoryImage;

// One group of a level's decor objects on the stage background: per object its picture (of
// the application's image list), a copy of its item and the offset that moves it.
struct StageDecorList
{
    std::vector<MemoryImage*> mImages;
    std::vector<CDecorItem> mItems;
    // DecorOffsetFast or DecorOffsetSlow.
    std::vector<int32_t*> mOffsets;

    void Add(MemoryImage* image, const CDecorItem& item, int32_t* offset);
    void Clear();
    size_t Size() const { return mItems.size(); }
    bool Empty() const { return mItems.empty(); }
};

// The current level's objects drawn behind the near layers, and the others drawn in front;
// and the same of the level being left while the background slides to a new one.
extern StageDecorList DecorBackList;
extern StageDecorList DecorFrontList;
extern StageDecorList DecorBackLeaving;
extern StageDecorList DecorFrontLeaving;

// 0 no decor, 1 standing still, 3 a level change under way, 255 a level being rebuilt.
extern uint8_t DecorMode;
// Horizontal offsets of decor moving with the near layer and with the middle one.
extern int32_t DecorOffsetFast;
extern int32_t DecorOffsetSlow;

} // namespace Vela
