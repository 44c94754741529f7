#include "framework/graphics/MemoryImage.h"

#include "framework/app/VelaAppBase.h"
#include "framework/display/TextureData.h"

namespace Vela
{

void MemoryImage::PurgeBits()
{
    mPurge = true;
    if (mApp && mApp->Is3DAccelerated())
    {
        // Only a texture that gives the pixels back exactly may hold them alone.
        if (!mTextureData || !mTextureData->IsLossless())
            return;
        FreeArray(mBits);
        // A native cache in palette layout means nothing without the palette.
        if (mColorTable)
            FreeArray(mNativeAlpha);
        FreePalette();
        return;
    }
    if (!mBits && !mColorIndices)
        return;
    // Keep the premultiplied display copy; without one the pixels must stay.
    if (!GetNativeAlphaData(GetAppDisplay()))
        return;
    FreeArray(mBits);
}

void MemoryImage::FreeSoftwareCaches()
{
    if (!mBits && !mColorIndices)
        GetBits();
    FreeDerivedCaches();
}

void MemoryImage::FreeNativeCaches()
{
    if (!mBits && !mColorIndices)
        GetBits();
    FreeArray(mNativeAlpha);
    FreeArray(mRLAdditive);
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
