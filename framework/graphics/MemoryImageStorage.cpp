#include "framework/graphics/MemoryImage.h"

#include "framework/app/VelaAppBase.h"

namespace Vela
{

void MemoryImage::PurgeBits()
{
    mPurge = true;
    if (mApp && mApp->Is3DAccelerated())
    {
        if (!mTextureData)
            return;
        delete[] mBits;
        mBits = nullptr;
        if (mColorTable)
        {
            // A native cache in palette layout means nothing without the palette.
            delete[] mNativeAlpha;
            mNativeAlpha = nullptr;
        }
        delete[] mColorIndices;
        mColorIndices = nullptr;
        delete[] mColorTable;
        mColorTable = nullptr;
        return;
    }
    if (!mBits && !mColorIndices)
        return;
    // Keep the premultiplied display copy; without one the pixels must stay.
    if (!GetNativeAlphaData(GetAppDisplay()))
        return;
    delete[] mBits;
    mBits = nullptr;
}

void MemoryImage::FreeSoftwareCaches()
{
    if (!mBits && !mColorIndices)
        GetBits();
    delete[] mNativeAlpha;
    mNativeAlpha = nullptr;
    delete[] mRLAdditive;
    mRLAdditive = nullptr;
    delete[] mRLAlpha;
    mRLAlpha = nullptr;
}

void MemoryImage::FreeNativeCaches()
{
    if (!mBits && !mColorIndices)
        GetBits();
    delete[] mNativeAlpha;
    mNativeAlpha = nullptr;
    delete[] mRLAdditive;
    mRLAdditive = nullptr;
}

void MemoryImage::FreeTexture()
{
    if (mApp)
        mApp->RemoveImageTexture(this);
}

void MemoryImage::FreeAllCaches()
{
    FreeSoftwareCaches();
    FreeTexture();
}

void MemoryImage::ApplyStorageFlags()
{
    if (mPalettize)
        Palettize();
    if (mPurge)
        PurgeBits();
}

} // namespace Vela
