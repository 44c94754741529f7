#include "framework/graphics/StillPicture.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Vela
{

void StillPicture::AddImage(State& state, const MemoryImage* picture)
{
    state.push_back(reinterpret_cast<intptr_t>(picture));
    if (picture)
    {
        state.push_back(static_cast<int64_t>(picture->mSerial));
        state.push_back(picture->mWidth);
        state.push_back(picture->mHeight);
        state.push_back(picture->mChangeCount);
    }
}

bool StillPicture::sCheckPuts = false;
bool StillPicture::sCountMismatches = false;
int32_t StillPicture::sMismatches = 0;

namespace
{

std::atomic<uint64_t> sLastNumber{0};

} // namespace

bool StillPicture::Checking()
{
    static const bool fromEnvironment = []
    {
        const char* value = std::getenv("VELA_CHECK_PUTS");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return sCheckPuts || fromEnvironment;
}

bool StillPicture::Put(DDImage* image)
{
    return PutRows(image, nullptr);
}

bool StillPicture::Put(DDImage* image, const Rect& area)
{
    return PutRows(image, &area);
}

const uint8_t* StillPicture::RowsAt(const SurfaceRows& rows, const Rect& part) const
{
    return mRows.data() + static_cast<size_t>(part.mX) * static_cast<size_t>(rows.BytesPerPixel()) +
           static_cast<size_t>(part.mY) * static_cast<size_t>(rows.mRowBytes);
}

void StillPicture::ReportMismatch(const SurfaceRows& rows) const
{
    const size_t pitch = static_cast<size_t>(rows.mRowBytes);
    int32_t row = 0;
    while (row < rows.mHeight &&
           rows.Same(Rect(0, row, rows.Width(), 1), RowsAt(rows, Rect(0, row, 0, 1)), pitch))
        ++row;
    const std::string what = "StillPicture: after a put of the written rows, row " +
                             std::to_string(row) +
                             " differs from the kept picture: a write to the image was not noted";
    Mismatch(what.c_str());
}

void StillPicture::Mismatch(const char* what)
{
    ++sMismatches;
    std::fprintf(stderr, "%s\n", what);
    if (!sCountMismatches)
        std::abort();
}

bool StillPicture::PutRows(DDImage* image, const Rect* area)
{
    if (!mKept || !image || image->mVideoOnly || !image->LockRows())
        return false;
    SurfaceRows rows;
    const bool same = SurfaceRows::Of(image, rows) && rows.SameLayout(mLayout);
    if (same)
    {
        const size_t pitch = static_cast<size_t>(rows.mRowBytes);
        WrittenRows& written = image->mWritten;
        if (area)
        {
            const Rect part = rows.Inside(*area);
            if (part.mWidth > 0 && part.mHeight > 0)
                rows.Write(part, RowsAt(rows, part), pitch);
            image->NoteWritten(part);
        }
        else if (image->mPutPicture == mNumber && !image->IsDrawnBy3D() &&
                 written.Width() == rows.Width() && written.Height() == rows.mHeight)
        {
            written.ForEachSpan(
                [&](int32_t y, int32_t left, int32_t right)
                {
                    const Rect part(left, y, right - left, 1);
                    rows.Write(part, RowsAt(rows, part), pitch);
                });
            if (image->mWrittenSinceShown.Width() != 0)
                image->mWrittenSinceShown.Add(written);
            if (Checking() && !rows.Same(rows.Whole(), mRows.data(), pitch))
            {
                ReportMismatch(rows);
                rows.Write(rows.Whole(), mRows.data(), pitch);
                image->mWrittenSinceShown.MarkWhole();
            }
        }
        else
        {
            rows.Write(rows.Whole(), mRows.data(), pitch);
            image->mWrittenSinceShown.MarkWhole();
        }
        if (!area)
            NoteShown(image, rows);
        image->FreeMemoryCopies();
    }
    image->UnlockRows();
    return same;
}

void StillPicture::NoteShown(DDImage* image, const SurfaceRows& rows) const
{
    // What the 3D device draws is not followed.
    if (image->IsDrawnBy3D())
    {
        image->NoteUnknownWrite();
        return;
    }
    image->mPutPicture = mNumber;
    image->mWritten.Clear(rows.Width(), rows.mHeight);
}

void StillPicture::Take(DDImage* image, const State& state, const std::function<void()>& draw)
{
    Forget();
    // Drawn unlocked: the 3D device draws on no locked surface.
    draw();
    if (!image || image->mVideoOnly || !image->LockRows())
        return;
    mState = state;
    mTried = true;
    SurfaceRows drawn;
    if (!SurfaceRows::Of(image, drawn))
    {
        image->UnlockRows();
        return;
    }
    mLayout = drawn;
    const size_t pitch = static_cast<size_t>(drawn.mRowBytes);
    mRows.resize(pitch * static_cast<size_t>(drawn.mHeight));
    drawn.Read(drawn.Whole(), mRows.data(), pitch);
    // Drawn over all bits clear and over all bits set: every kernel is monotonic in the
    // destination, so two equal results mean that no pixel shows what was there before.
    bool covers = true;
    for (const uint8_t under : {uint8_t{0x00}, uint8_t{0xff}})
    {
        SurfaceRows rows;
        if (!SurfaceRows::Of(image, rows) || !rows.SameLayout(mLayout))
        {
            covers = false;
            break;
        }
        // Not followed: a put in the drawing is whole.
        image->NoteUnknownWrite();
        rows.Fill(under);
        image->UnlockRows();
        draw();
        if (!image->LockRows())
        {
            mKept = false;
            return;
        }
        covers = SurfaceRows::Of(image, rows) && rows.SameLayout(mLayout) &&
                 rows.Same(rows.Whole(), mRows.data(), pitch);
        if (!covers)
            break;
    }
    // The frame shows the first drawing, made over what the image held.
    SurfaceRows now;
    const bool shown = SurfaceRows::Of(image, now) && now.SameLayout(mLayout);
    if (shown)
        now.Write(now.Whole(), mRows.data(), pitch);
    mKept = covers;
    if (covers)
        mNumber = ++sLastNumber;
    // The image shows the picture as a whole put leaves it.
    if (covers && shown)
        NoteShown(image, now);
    image->FreeMemoryCopies();
    image->UnlockRows();
    if (!covers)
        std::vector<uint8_t>().swap(mRows);
}

void StillPicture::Forget()
{
    mKept = false;
    mTried = false;
    mNumber = 0;
    mState.clear();
    std::vector<uint8_t>().swap(mRows);
}

} // namespace Vela
