/*
 * Lets a draw be skipped when its result is already kept, by describing it as a key of integers
 * and passing it to the thread's KeptDraws. One DrawKept takes the key from the caller; the other
 * two run the draw against a DrawRecorder to obtain it, and the one with a KeptRecord repeats that
 * run only when its inputs change. Destinations that are not a DDImage are drawn on directly.
 * After a skipped recorded draw, the context is given the state the draw would have left.
 */
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DrawRecorder.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/KeptDraws.h"
#include "framework/graphics/KeptRecord.h"

#include <algorithm>
#include <cstring>

namespace Vela
{

namespace
{

int64_t Bits(float value)
{
    // Copying the bit pattern keeps every difference between floats; a cast would turn 0.25 and
    // 0.75 both into 0 and make their keys equal.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// What a context's state gives every draw it makes.
void AddState(const GraphicsState& g, std::vector<int64_t>& key)
{
    // The destination is not among these values; the overload that takes a KeptRecord adds it
    // itself.
    for (int64_t value :
         {Bits(g.mTransX), Bits(g.mTransY), int64_t{g.mClipRect.mX}, int64_t{g.mClipRect.mY},
          int64_t{g.mClipRect.mWidth}, int64_t{g.mClipRect.mHeight}, int64_t{g.mColor.mRed},
          int64_t{g.mColor.mGreen}, int64_t{g.mColor.mBlue}, int64_t{g.mColor.mAlpha},
          int64_t{g.mDrawMode}, int64_t{g.mColorizeImages}, int64_t{g.mFastStretch},
          int64_t{g.mWriteColoredString}, int64_t{g.mLinearBlend},
          static_cast<int64_t>(reinterpret_cast<intptr_t>(g.mFont))})
        key.push_back(value);
}

} // namespace

// The context's state is added to the key here, so the caller's part must name everything else the
// draw depends on.
void Graphics::DrawKept(std::vector<int64_t> key, const Rect& area,
                        const std::function<void()>& draw)
{
    auto* image = dynamic_cast<DDImage*>(mDestImage);
    if (image == nullptr || area.mWidth <= 0 || area.mHeight <= 0)
    {
        draw();
        return;
    }
    // Each draw truncates its own translated place: a pixel more on every side holds them all.
    const int64_t left = int64_t{TranslateX(area.mX)} - 1;
    // The sums are in 64 bits, so the extra pixel cannot overflow at the ends of the 32-bit range.
    const int64_t top = int64_t{TranslateY(area.mY)} - 1;
    const int64_t right = int64_t{TranslateX(area.mX + area.mWidth)} + 1;
    const int64_t bottom = int64_t{TranslateY(area.mY + area.mHeight)} + 1;
    const int64_t clipRight = int64_t{mClipRect.mX} + mClipRect.mWidth;
    const int64_t clipBottom = int64_t{mClipRect.mY} + mClipRect.mHeight;
    const int64_t x0 = std::max<int64_t>(left, mClipRect.mX);
    const int64_t y0 = std::max<int64_t>(top, mClipRect.mY);
    const int64_t x1 = std::min(right, clipRight);
    const int64_t y1 = std::min(bottom, clipBottom);
    // Nothing would show, but draw still runs so that whatever it does besides painting happens.
    if (x1 <= x0 || y1 <= y0)
    {
        draw();
        return;
    }
    AddState(*this, key);
    const Rect bounds(static_cast<int32_t>(x0), static_cast<int32_t>(y0),
                      static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0));
    KeptDraws::OfThisThread().Draw(image, bounds, key, draw);
}

// draw may run several times: once on the recorder, then on the real destination, perhaps in
// pieces. It should therefore change nothing but the Graphics it is given.
void Graphics::DrawKept(const std::function<void(Graphics&)>& draw)
{
    auto* image = dynamic_cast<DDImage*>(mDestImage);
    if (image == nullptr || !image->DrawsOnRows())
    {
        draw(*this);
        return;
    }
    KeptRecord record;
    TakeDown(record, draw);
    DrawRecorded(*image, record, draw);
}

void Graphics::DrawKept(KeptRecord& record, std::vector<int64_t> inputs,
                        const std::function<void(Graphics&)>& draw)
{
    auto* image = dynamic_cast<DDImage*>(mDestImage);
    if (image == nullptr || !image->DrawsOnRows())
    {
        record.Forget();
        draw(*this);
        return;
    }
    AddState(*this, inputs);
    // The size belongs to the inputs because the recorder is made as large as the destination.
    inputs.insert(inputs.end(), {static_cast<int64_t>(reinterpret_cast<intptr_t>(mDestImage)),
                                 int64_t{mDestImage->mWidth}, int64_t{mDestImage->mHeight}});
    if (!record.mHeld || record.mInputs != inputs)
    {
        TakeDown(record, draw);
        // The inputs are stored after the take-down, so a draw that throws leaves the earlier
        // record as it was.
        record.mInputs = std::move(inputs);
        record.mHeld = true;
    }
    DrawRecorded(*image, record, draw);
}

void Graphics::TakeDown(KeptRecord& record, const std::function<void(Graphics&)>& draw) const
{
    DrawRecorder recorder(mDestImage->mWidth, mDestImage->mHeight);
    // The recording runs on a copy, so this context keeps its state and destination.
    Graphics taken(*this);
    taken.mDestImage = &recorder;
    draw(taken);
    record.mKey = recorder.Key();
    record.mArea = recorder.Area();
    record.mUsable = recorder.Usable();
    record.mRowsApart = recorder.DrawsRowsApart();
    record.mPixelsApart = recorder.DrawsPixelsApart();
    record.mAfter = taken;
    // The recorder ends with this function, so the pointer to it must not stay in the record.
    record.mAfter.mDestImage = nullptr;
}

void Graphics::DrawRecorded(DDImage& image, const KeptRecord& record,
                            const std::function<void(Graphics&)>& draw)
{
    const Rect& area = record.mArea;
    if (!record.mUsable || area.mWidth <= 0 || area.mHeight <= 0)
    {
        draw(*this);
        return;
    }
    // Set only by whole, the one callback that runs the draw on this context itself and so changes
    // its state.
    bool drawn = false;
    const auto whole = [&]
    {
        drawn = true;
        draw(*this);
    };
    // The band is drawn on a copy clipped to its rows; the state it leaves is the record's.
    const auto band = [&](const Rect& rows)
    {
        Graphics clipped(*this);
        clipped.mClipRect =
            mClipRect.Intersection(Rect(mClipRect.mX, rows.mY, mClipRect.mWidth, rows.mHeight));
        draw(clipped);
    };
    // A part is drawn on a copy clipped to it.
    const auto part = [&](const Rect& pixels)
    {
        Graphics clipped(*this);
        clipped.mClipRect = mClipRect.Intersection(pixels);
        draw(clipped);
    };
    // The finest division comes first: separate pixels allow any part to be redrawn, separate rows
    // only bands, and anything else only the whole.
    if (record.mPixelsApart)
        KeptDraws::OfThisThread().Draw(&image, area, record.mKey, whole, part, true);
    else if (record.mRowsApart)
        KeptDraws::OfThisThread().Draw(&image, area, record.mKey, whole, band);
    else
        KeptDraws::OfThisThread().Draw(&image, area, record.mKey, whole);
    // The draw did not run on this context, so its final state comes from the record. The
    // destination is put back because the record's is null.
    if (!drawn)
    {
        Image* dest = mDestImage;
        CopyState(record.mAfter);
        mDestImage = dest;
    }
}

} // namespace Vela
