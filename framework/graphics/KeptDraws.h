#pragma once

#include "framework/graphics/Rect.h"
#include "framework/graphics/Room.h"
#include "framework/graphics/SurfaceRows.h"

#include <cstddef>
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
    // A kept draw not met again within this many kept draws is let go: a frame of play makes a
    // few, a busy board twenty, and a draw made once (a bird in flight) is held no longer than
    // a few frames, whatever room is left.
    static constexpr uint64_t kUnusedDraws = 64;

    static KeptDraws& OfThisThread();

    // Runs draw on image, or puts back what it left when the key met the same pixels inside
    // area before. The image notes area as written either way. With drawRows, a draw that
    // gives each row from that row's pixels alone, and the same rows when drawRows(band) draws
    // only those of band: where the pixels met differ in a band of rows only, the rest is put
    // back and the band drawn (a grid sinking over the top of a gun). With pixelsApart as well,
    // a draw that gives each pixel from that pixel alone, and the same pixels when drawRows(part)
    // draws only those of any part: it is followed whatever its size, and stands over others
    // drawn under or over it, made again only in the blocks they wrote in (a veil over a
    // screen whose pieces move).
    void Draw(DDImage* image, const Rect& area, const Key& key, const std::function<void()>& draw,
              const std::function<void(const Rect& band)>& drawRows = {}, bool pixelsApart = false);
    void Forget();
    // The bytes the kept draws hold.
    size_t HeldBytes() const;

private:
    struct Entry
    {
        const DDImage* mImage = nullptr;
        Key mKey;
        Rect mArea;
        SurfaceRows mLayout;
        Room<uint8_t> mBefore;
        Room<uint8_t> mAfter;
        uint64_t mUsed = 0;
        bool mValid = false;
    };

    // Room for every draw of a busy screen (a results board draws twenty texts a frame): the
    // oldest goes first, so with fewer entries than draws a frame, none is ever found again.
    static constexpr int kEntries = 64;
    // Keys kept for one place: a draw that changes every frame (a gun whose bird moves) would
    // otherwise fill every entry with pictures of itself that never come back.
    static constexpr int kEntriesPerPlace = 8;

    // A draw left standing on the image by the frame before, with this key: it stays as it is,
    // made again only in the rows others wrote in (in the puts' check it is also made again
    // whole over what it met and compared). The image is locked on entry and unlocked when
    // it stands.
    bool Stands(DDImage* image, const SurfaceRows& rows, const Rect& part, const Key& key,
                const std::function<void()>& draw,
                const std::function<void(const Rect& band)>& drawRows, bool pixelsApart);
    // Draws on part, or puts back what the draw left there before. The image is locked on
    // entry and unlocked on return.
    void DrawOver(DDImage* image, const SurfaceRows& rows, const Rect& part, const Key& key,
                  const std::function<void()>& draw,
                  const std::function<void(const Rect& band)>& drawRows);
    // Runs draw; in the puts' check (StillPicture::Checking) also tells a write outside part.
    void Run(DDImage* image, const Rect& part, const std::function<void()>& draw);
    Entry* Find(const DDImage* image, const Rect& area, const Key& key, const SurfaceRows& rows);
    // The rows [first, last) of part where entry met other pixels than mMet holds.
    static void ChangedRows(const Entry& entry, const uint8_t* met, size_t pitch, int32_t rows,
                            int32_t& first, int32_t& last);
    // Puts back entry's rows of part outside band, draws band, and keeps what it left. The
    // image is locked on entry and unlocked on return.
    void DrawBand(DDImage* image, const SurfaceRows& rows, const Rect& part, const Rect& band,
                  Entry& entry, const std::function<void()>& draw,
                  const std::function<void(const Rect& band)>& drawRows);
    // The entry a new draw on area of image takes: the oldest of that place's once it has
    // kEntriesPerPlace, else an unused one, else the oldest of all.
    Entry& Oldest(const DDImage* image, const Rect& area);
    // Lets go of the entries not met within the last kUnusedDraws draws.
    void LetGoUnused();

    Entry mEntries[kEntries];
    std::vector<uint8_t> mMet;
    std::vector<uint8_t> mWhole;
    uint64_t mClock = 0;
    // Kept draws inside a kept draw: only the outermost may stand.
    int32_t mDepth = 0;
};

} // namespace Vela
