#include "framework/graphics/StillPicture.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"

#include <cstring>

namespace Vela
{

void StillPicture::AddImage(State& state, const MemoryImage* picture)
{
    state.push_back(reinterpret_cast<intptr_t>(picture));
    if (picture)
    {
        state.push_back(picture->mWidth);
        state.push_back(picture->mHeight);
        state.push_back(picture->mChangeCount);
    }
}

namespace
{

void ReadRows(uint8_t* out, const uint8_t* bits, int32_t pitch, int32_t rowBytes, int32_t height)
{
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(out + static_cast<size_t>(y) * rowBytes, bits + static_cast<int64_t>(y) * pitch,
                    static_cast<size_t>(rowBytes));
}

// count bytes of each row, from rows whose starts lie rowBytes apart.
void WriteRows(uint8_t* bits, int32_t pitch, const uint8_t* rows, int32_t rowBytes, int32_t count,
               int32_t height)
{
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(bits + static_cast<int64_t>(y) * pitch,
                    rows + static_cast<size_t>(y) * rowBytes, static_cast<size_t>(count));
}

void FillRows(uint8_t* bits, int32_t pitch, uint8_t value, int32_t rowBytes, int32_t height)
{
    for (int32_t y = 0; y < height; ++y)
        std::memset(bits + static_cast<int64_t>(y) * pitch, value, static_cast<size_t>(rowBytes));
}

bool SameRows(const uint8_t* bits, int32_t pitch, const uint8_t* rows, int32_t rowBytes,
              int32_t height)
{
    for (int32_t y = 0; y < height; ++y)
    {
        if (std::memcmp(bits + static_cast<int64_t>(y) * pitch,
                        rows + static_cast<size_t>(y) * rowBytes,
                        static_cast<size_t>(rowBytes)) != 0)
            return false;
    }
    return true;
}

} // namespace

bool StillPicture::Layout::operator==(const Layout& other) const
{
    // The rows may move between locks; what they hold must read the same.
    return mPitch == other.mPitch && mRowBytes == other.mRowBytes && mHeight == other.mHeight &&
           std::memcmp(mFormat, other.mFormat, sizeof(mFormat)) == 0;
}

bool StillPicture::LayoutOf(DDImage* image, Layout& layout)
{
    const DDSURFACEDESC& desc = image->mLockedSurfaceDesc;
    const uint32_t bitCount = desc.ddpfPixelFormat.dwRGBBitCount;
    if (!desc.lpSurface || (bitCount != 16 && bitCount != 32) || desc.dwWidth == 0 ||
        desc.dwHeight == 0 || desc.dwWidth > 16384 || desc.dwHeight > 16384)
        return false;
    layout.mBits = static_cast<const uint8_t*>(desc.lpSurface);
    layout.mPitch = desc.lPitch;
    layout.mRowBytes = static_cast<int32_t>(desc.dwWidth * (bitCount / 8));
    layout.mHeight = static_cast<int32_t>(desc.dwHeight);
    layout.mFormat[0] = bitCount;
    layout.mFormat[1] = desc.ddpfPixelFormat.dwRBitMask;
    layout.mFormat[2] = desc.ddpfPixelFormat.dwGBitMask;
    layout.mFormat[3] = desc.ddpfPixelFormat.dwBBitMask;
    return layout.mPitch >= layout.mRowBytes;
}

bool StillPicture::Put(DDImage* image)
{
    return Put(image, Rect(0, 0, 1 << 30, 1 << 30));
}

bool StillPicture::Put(DDImage* image, const Rect& area)
{
    if (!mKept || !image || image->mVideoOnly || !image->LockSurface())
        return false;
    Layout layout;
    const bool same = LayoutOf(image, layout) && layout == mLayout;
    if (same)
    {
        const int32_t bytes = static_cast<int32_t>(layout.mFormat[0] / 8);
        const Rect part =
            area.Intersection(Rect(0, 0, layout.mRowBytes / bytes, layout.mHeight));
        if (part.mWidth > 0 && part.mHeight > 0)
        {
            const size_t offset = static_cast<size_t>(part.mX) * bytes;
            WriteRows(const_cast<uint8_t*>(layout.mBits) + offset +
                          static_cast<int64_t>(part.mY) * layout.mPitch,
                      layout.mPitch,
                      mRows.data() + offset + static_cast<size_t>(part.mY) * layout.mRowBytes,
                      layout.mRowBytes, part.mWidth * bytes, part.mHeight);
        }
        image->FreeMemoryCopies();
    }
    image->UnlockSurface();
    return same;
}

void StillPicture::Take(DDImage* image, const State& state, const std::function<void()>& draw)
{
    Forget();
    if (!image || image->mVideoOnly || !image->LockSurface())
    {
        draw();
        return;
    }
    mState = state;
    mTried = true;
    draw();
    Layout drawn;
    if (!LayoutOf(image, drawn))
    {
        image->UnlockSurface();
        return;
    }
    mLayout = drawn;
    mRows.resize(static_cast<size_t>(drawn.mRowBytes) * static_cast<size_t>(drawn.mHeight));
    ReadRows(mRows.data(), drawn.mBits, drawn.mPitch, drawn.mRowBytes, drawn.mHeight);
    // Drawn over all bits clear and over all bits set: every kernel is monotonic in the
    // destination, so two equal results mean that no pixel shows what was there before.
    bool covers = true;
    for (const uint8_t under : {uint8_t{0x00}, uint8_t{0xff}})
    {
        Layout layout;
        if (!covers || !LayoutOf(image, layout) || !(layout == mLayout))
        {
            covers = false;
            break;
        }
        FillRows(const_cast<uint8_t*>(layout.mBits), layout.mPitch, under, layout.mRowBytes,
                 layout.mHeight);
        draw();
        covers =
            LayoutOf(image, layout) && layout == mLayout &&
            SameRows(layout.mBits, layout.mPitch, mRows.data(), layout.mRowBytes, layout.mHeight);
    }
    // The frame shows the first drawing, made over what the image held.
    Layout now;
    if (LayoutOf(image, now) && now == mLayout)
        WriteRows(const_cast<uint8_t*>(now.mBits), now.mPitch, mRows.data(), now.mRowBytes,
                  now.mRowBytes, now.mHeight);
    image->FreeMemoryCopies();
    image->UnlockSurface();
    mKept = covers;
    if (!covers)
        std::vector<uint8_t>().swap(mRows);
}

void StillPicture::Forget()
{
    mKept = false;
    mTried = false;
    mState.clear();
    std::vector<uint8_t>().swap(mRows);
}

} // namespace Vela
