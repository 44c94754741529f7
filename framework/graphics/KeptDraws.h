#pragma once

#include "framework/graphics/Rect.h"
#include "framework/graphics/SurfaceRows.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Vela
{

class DDImage;

// Draws that come again frame after frame over the same pixels (a score over its panel): what
// one left is kept with the pixels it met, and the next time the same draw meets the same
// pixels it is put back in one copy. A draw is described by a key that holds every value it
// reads apart from the destination's pixels, and by an area that holds every pixel it can
// write. Each thread keeps its own. In the puts' check (VELA_CHECK_PUTS=1) every draw is made,
// and a key that misses something or a write outside the area is told as a put that differs.
class KeptDraws
{
public:
    using Key = std::vector<int64_t>;

    // Larger areas are drawn as they are: a copy of them would cost what the draw does.
    static constexpr int64_t kMostPixels = 320 * 240;

    static KeptDraws& OfThisThread();

    // Runs draw on image, or puts back what it left when the key met the same pixels inside
    // area before. The image notes area as written either way.
    void Draw(DDImage* image, const Rect& area, const Key& key, const std::function<void()>& draw);
    void Forget();

private:
    struct Entry
    {
        const DDImage* mImage = nullptr;
        Key mKey;
        Rect mArea;
        SurfaceRows mLayout;
        std::vector<uint8_t> mBefore;
        std::vector<uint8_t> mAfter;
        uint64_t mUsed = 0;
        bool mValid = false;
    };

    static constexpr int kEntries = 16;

    // Runs draw; in the puts' check (StillPicture::Checking) also tells a write outside part.
    void Run(DDImage* image, const Rect& part, const std::function<void()>& draw);
    Entry* Find(const DDImage* image, const Rect& area, const Key& key, const SurfaceRows& rows);
    Entry& Oldest();

    Entry mEntries[kEntries];
    std::vector<uint8_t> mMet;
    std::vector<uint8_t> mWhole;
    uint64_t mClock = 0;
};

} // namespace Vela
