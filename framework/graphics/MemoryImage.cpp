/*
 * Holds the storage side of an image, whose picture may live as 32-bit words, as a palette with
 * indexes, or only in a form made for the display or the 3D renderer. GetBits turns whichever form
 * is there into plain words on demand. SetBits and AdoptBits meet in TakeBits, which swaps the
 * array; TakeBits, Create and Clear all go through NoteBitsChanged, which drops the software
 * caches and marks the alpha flags stale. One counter shared by all images tells callers that some
 * picture changed.
 */
#include "framework/graphics/MemoryImage.h"

#include "framework/app/VelaAppBase.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"
#include "framework/display/SaturationTable.h"
#include "framework/graphics/VisibleSpans.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace Vela
{

namespace
{

// Gives null both for a null source and when memory runs out, so a copied image may lack a form
// that its source has.
template <typename T> T* CopyArray(const T* source, int64_t count)
{
    if (!source)
        return nullptr;
    T* copy = new (std::nothrow) T[count];
    if (copy)
        std::memcpy(copy, source, static_cast<size_t>(count) * sizeof(T));
    return copy;
}

std::atomic<uint64_t> gPictureChanges{0};

} // namespace

uint64_t MemoryImage::NextSerial()
{
    // Serials start at 1, and the atomic increment gives images made on different threads
    // different numbers.
    static std::atomic<uint64_t> last{0};
    CountPictureChange();
    return ++last;
}

uint64_t MemoryImage::PictureChanges()
{
    // Relaxed order is enough for a bare count, but reading it does not make another thread's
    // pixel writes visible.
    return gPictureChanges.load(std::memory_order_relaxed);
}

void MemoryImage::CountPictureChange()
{
    gPictureChanges.fetch_add(1, std::memory_order_relaxed);
}

MemoryImage::MemoryImage() : MemoryImage(gVelaApp) {}

MemoryImage::MemoryImage(VelaAppBase* app) : MemoryImage(app, true) {}

MemoryImage::MemoryImage(VelaAppBase* app, bool listed) : mApp(app)
{
    if (mApp && listed)
        mApp->AddMemoryImage(this);
}

// The copy gets a serial of its own and starts without a texture or visible spans, which are not
// taken over.
MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other), mChangeCount(other.mChangeCount), mTextureHints(other.mTextureHints),
      mForced(other.mForced), mHasTrans(other.mHasTrans), mHasAlpha(other.mHasAlpha),
      mVolatile(other.mVolatile), mPurge(other.mPurge), mPalettize(other.mPalettize),
      mAlphaFlagsStale(other.mAlphaFlagsStale), mApp(other.mApp),
      mAlphaStaleArea(other.mAlphaStaleArea), mTransWitness(other.mTransWitness),
      mPartialWitness(other.mPartialWitness), mWitnessesKnown(other.mWitnessesKnown)
{
    const int64_t count = GetPixelCount();
    if (other.mBits)
    {
        // The extra word brings the guard word along.
        mBits = CopyArray(other.mBits, count + 1);
    }
    else if (!other.mColorTable)
    {
        // Only a derived form holds the picture: decode it for the copy alone.
        mBits = new (std::nothrow) uint32_t[count + 1];
        if (mBits)
        {
            other.DecodePixelsInto(mBits);
            mBits[count] = kGuardWord;
        }
    }
    mColorTable = CopyArray(other.mColorTable, 256);
    mColorIndices = CopyArray(other.mColorIndices, count);
    // With a palette the native cache has one entry for each of the 256 colours, otherwise one for
    // each pixel.
    mNativeAlpha = CopyArray(other.mNativeAlpha, other.mColorTable ? 256 : count);
    mRLAlpha = CopyArray(other.mRLAlpha, count);
    mRLAdditive = CopyArray(other.mRLAdditive, count);
    if (mApp)
        mApp->AddMemoryImage(this);
}

MemoryImage::~MemoryImage()
{
    CountPictureChange();
    if (mApp)
        mApp->RemoveMemoryImage(this);
    delete[] mBits;
    delete[] mNativeAlpha;
    delete[] mRLAlpha;
    delete[] mRLAdditive;
    delete mVisibleSpans;
    FreePalette();
}

int64_t MemoryImage::GetPixelCount() const
{
    if (mWidth <= 0 || mHeight <= 0)
        return 0;
    return static_cast<int64_t>(mWidth) * mHeight;
}

const uint8_t* MemoryImage::GetSaturationTable() const
{
    // Filled once, on the first call, then shared by images without an application.
    static const uint8_t* const builtIn = []
    {
        static uint8_t table[512];
        FillSaturationTable(table, 512, 255);
        return table;
    }();
    return mApp ? mApp->mAdditiveSaturationTable : builtIn;
}

NativeDisplay* MemoryImage::GetAppDisplay() const
{
    return mApp ? mApp->mDDInterface : nullptr;
}

void MemoryImage::FreePalette()
{
    FreeArray(mColorIndices);
    FreeArray(mColorTable);
}

void MemoryImage::FreeDerivedCaches()
{
    FreeArray(mNativeAlpha);
    FreeArray(mRLAlpha);
    FreeArray(mRLAdditive);
    delete mVisibleSpans;
    mVisibleSpans = nullptr;
}

void MemoryImage::DecodePixelsInto(uint32_t* out) const
{
    const int64_t count = GetPixelCount();
    if (mColorTable && mColorIndices)
    {
        for (int64_t i = 0; i < count; ++i)
            out[i] = mColorTable[mColorIndices[i]];
        return;
    }
    const NativeDisplay* display = GetAppDisplay();
    if (mNativeAlpha && !mColorTable && display)
    {
        // Undo the premultiplication in the display's channel layout.
        struct Channel
        {
            uint32_t mask;
            int32_t shift;
        };
        const Channel channels[3] = {
            {display->mRedMask, display->mRedShift + display->mRedBits},
            {display->mGreenMask, display->mGreenShift + display->mGreenBits},
            {display->mBlueMask, display->mBlueShift + display->mBlueBits}};
        // Each channel is multiplied by 256 / (alpha + 1), then moved to the low 8 bits. With a
        // red mask of 0xff0000, shift 16 and 8 bits, alpha 0x80 and stored red 0x40 give 0x7f:
        // rounding down means the original value is not always met exactly.
        for (int64_t i = 0; i < count; ++i)
        {
            const uint32_t p = mNativeAlpha[i];
            const uint32_t a = p >> 24;
            const uint32_t u = a + 1;
            uint32_t word = a;
            for (const Channel& c : channels)
                word =
                    (word << 8) | ((((c.mask & ((c.mask & p) * 256 / u)) * 256) >> c.shift) & 0xff);
            out[i] = word;
        }
        return;
    }
    // Else the 3D renderer reads its texture back; without one the picture is lost.
    if (mTextureData && D3DInterface::ReadTextureInto(this, out))
        return;
    std::fill(out, out + count, 0u);
}

uint32_t* MemoryImage::GetBits()
{
    if (mBits)
        return mBits;
    const int64_t count = GetPixelCount();
    mBits = new (std::nothrow) uint32_t[count + 1];
    if (!mBits)
        return nullptr;
    mBits[count] = kGuardWord;
    DecodePixelsInto(mBits);
    if (mColorTable)
    {
        // The palettized form and its palette-layout native cache are gone now.
        FreePalette();
        // This cache is indexed by colour; left in place without the palette, it would be read as
        // one word per pixel.
        FreeArray(mNativeAlpha);
    }
    return mBits;
}

void MemoryImage::NoteBitsChanged()
{
    ++mChangeCount;
    CountPictureChange();
    mAlphaFlagsStale = true;
    // The stale flag already covers the whole picture, so no area is needed. NoteAreaChanged saves
    // the old area before calling this and narrows the flag again afterwards.
    mAlphaStaleArea = Rect();
    mWitnessesKnown = false;
    FreeDerivedCaches();
}

void MemoryImage::SetForcedAlphaFlags(bool hasTrans, bool hasAlpha)
{
    // While mForced is set, UpdateAlphaFlags returns at once, so no scan replaces these values.
    mForced = true;
    mHasTrans = hasTrans;
    mHasAlpha = hasAlpha;
}

void MemoryImage::SetVolatile(bool isVolatile)
{
    mVolatile = isVolatile;
}

bool MemoryImage::SetBits(const uint32_t* bits, int32_t width, int32_t height, bool commitBits)
{
    if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension)
        return false;
    // Widened before multiplying; the largest size, 16384 x 16384, gives 268435456 words, or 1
    // GiB.
    const int64_t count = static_cast<int64_t>(width) * height;
    uint32_t* newBits = new (std::nothrow) uint32_t[count + 1];
    if (!newBits)
        return false;
    if (bits)
        std::memcpy(newBits, bits, static_cast<size_t>(count) * sizeof(uint32_t));
    else
        std::fill(newBits, newBits + count, 0u);
    // The old array is deleted only in here, after the copy, so bits may point into this image's
    // own pixels.
    TakeBits(newBits, width, height, commitBits);
    return true;
}

bool MemoryImage::AdoptBits(uint32_t* bits, int32_t width, int32_t height, bool commitBits)
{
    if (!bits || width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension)
    {
        delete[] bits;
        return false;
    }
    TakeBits(bits, width, height, commitBits);
    return true;
}

void MemoryImage::TakeBits(uint32_t* bits, int32_t width, int32_t height, bool commitBits)
{
    bits[static_cast<int64_t>(width) * height] = kGuardWord;
    FreePalette();
    delete[] mBits;
    mBits = bits;
    mWidth = width;
    mHeight = height;
    NoteBitsChanged();
    // Runs after the new size and array are set, because the scan reads both. Without commitBits
    // the flags stay stale until UpdateAlphaFlags is next called.
    if (commitBits)
        UpdateAlphaFlags();
}

bool MemoryImage::Create(int32_t width, int32_t height)
{
    if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension)
        return false;
    // The old palettized form no longer matches the size: drop it with the pixels.
    FreePalette();
    // No new array is made here; GetBits allocates one for the new size when the pixels are first
    // asked for.
    FreeArray(mBits);
    mHasTrans = true;
    mHasAlpha = true;
    mWidth = width;
    mHeight = height;
    // This also frees the native cache, which was made for the old size and which GetBits would
    // otherwise decode.
    NoteBitsChanged();
    return true;
}

void MemoryImage::Clear()
{
    // Asking through GetBits also drops a palette, so the zeros become the picture's only software
    // form.
    uint32_t* bits = GetBits();
    if (!bits)
        return;
    std::fill(bits, bits + GetPixelCount(), 0u);
    NoteBitsChanged();
}

} // namespace Vela
