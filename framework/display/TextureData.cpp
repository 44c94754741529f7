/*
 * Keeps an image on the 3D device as a grid of textures and brings them up to date when the image
 * changes. CheckCreateTextures compares the image with the values recorded at the last upload; on
 * a difference CreateTextures picks a pixel format, has SetupPieces lay out a new grid if size,
 * format or hints changed, and uploads each cell. A pixel-only change reuses the existing
 * surfaces. The upload also finds out whether a piece has any visible texel, which ForEachPiece
 * uses to skip it.
 */
#include "framework/display/TextureData.h"

#include "framework/display/D3DInterface.h"
#include "framework/display/TextureDimensions.h"
#include "framework/display/TexturePixelFormat.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/d3d/Direct3DInterfaces.h"

#include <algorithm>
#include <cstring>

namespace Vela
{

namespace
{

// Keeps the top four bits of each channel without rounding: 0x80FF4020 becomes 0x8F42. An alpha
// below 16 therefore becomes 0.
uint16_t ToA4R4G4B4(uint32_t p)
{
    return static_cast<uint16_t>((p >> 16 & 0xF000) | (p >> 12 & 0x0F00) | (p >> 8 & 0x00F0) |
                                 (p >> 4 & 0x000F));
}

// Drops the alpha and the low bits of each colour: 0x00FF8040 becomes 0xFC08, that is red 31,
// green 32, blue 8.
uint16_t ToR5G6B5(uint32_t p)
{
    return static_cast<uint16_t>((p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x001F));
}

} // namespace

TextureData::~TextureData()
{
    ReleaseTextures();
}

void TextureData::ReleaseTextures()
{
    for (TexturePiece& piece : mTextures)
        ReleaseInterface(piece.mTexture);
    mTextures.clear();
    mTexMemSize = 0;
    ReleaseInterface(mPalette);
}

// The two 16-bit formats cut channel bits away, while a palette keeps the full colour words and
// the texels keep the exact indices.
bool TextureData::IsLossless() const
{
    return mPixelFormat == PixelFormat_A8R8G8B8 || mPixelFormat == PixelFormat_Palette8;
}

// Clips against the size recorded at the last complete upload, so the result suits ForEachPiece,
// which looks up a grid entry for each position.
Rect TextureData::InsideImage(const Rect& srcRect) const
{
    return srcRect.Intersection(Rect(0, 0, mWidth, mHeight));
}

void TextureData::CheckCreateTextures(MemoryImage* image, IDirect3DDevice7* device,
                                      IDirectDraw7* dd)
{
    // The unknown format covers both a record that was never filled and one whose last creation
    // failed halfway.
    if (mPixelFormat == PixelFormat_Unknown || image->mWidth != mWidth ||
        image->mHeight != mHeight || image->mChangeCount != mBitsChangedCount ||
        image->mTextureHints != mImageFlags)
        CreateTextures(image, device, dd);
}

// Works out the cell size and the texture sizes at the grid's edges. If a 300 pixel wide image
// gets 256 pixel cells, there are (300 + 255) / 256 = 2 columns, and the last one asks for a
// texture to hold the remaining 44 pixels.
void TextureData::SetupPieces(MemoryImage* image)
{
    const int32_t width = image->mWidth;
    const int32_t height = image->mHeight;
    int32_t pieceWidth = width;
    int32_t pieceHeight = height;
    GetBestTextureDimensions(pieceWidth, pieceHeight, false, true, mImageFlags);

    int32_t rightWidth = pieceWidth;
    int32_t rightHeight = pieceHeight;
    if (width % pieceWidth > 0)
    {
        rightWidth = width % pieceWidth;
        GetBestTextureDimensions(rightWidth, rightHeight, true, true, mImageFlags);
    }
    int32_t bottomWidth = pieceWidth;
    int32_t bottomHeight = pieceHeight;
    if (height % pieceHeight > 0)
    {
        bottomHeight = height % pieceHeight;
        GetBestTextureDimensions(bottomWidth, bottomHeight, true, true, mImageFlags);
    }
    // The corner piece holds both remainders, so its size starts from the right column's width and
    // the bottom row's height.
    int32_t cornerWidth = rightWidth;
    int32_t cornerHeight = bottomHeight;
    GetBestTextureDimensions(cornerWidth, cornerHeight, true, true, mImageFlags);

    mTexPieceWidth = pieceWidth;
    mTexPieceHeight = pieceHeight;
    mTexPieceCols = (width + pieceWidth - 1) / pieceWidth;
    mTexPieceRows = (height + pieceHeight - 1) / pieceHeight;
    mTextures.assign(static_cast<size_t>(mTexPieceCols) * mTexPieceRows,
                     TexturePiece{nullptr, pieceWidth, pieceHeight});
    // The order of these writes matters because the last column and last row overlap: the row
    // overwrites the column's last entry, and the corner is set after both. In a grid of one piece
    // the corner size is the one that stays.
    for (int32_t row = 0; row < mTexPieceRows; ++row)
        mTextures[static_cast<size_t>(row) * mTexPieceCols + mTexPieceCols - 1] = {
            nullptr, rightWidth, rightHeight};
    for (int32_t column = 0; column < mTexPieceCols; ++column)
        mTextures[static_cast<size_t>(mTexPieceRows - 1) * mTexPieceCols + column] = {
            nullptr, bottomWidth, bottomHeight};
    if (!mTextures.empty())
        mTextures.back() = {nullptr, cornerWidth, cornerHeight};
    // For 300 pixels in 256 pixel cells this is 1.171875: one whole cell and 44/256 of the next.
    mMaxTotalU = static_cast<float>(width) / static_cast<float>(pieceWidth);
    mMaxTotalV = static_cast<float>(height) / static_cast<float>(pieceHeight);
}

void TextureData::CreateTextures(MemoryImage* image, IDirect3DDevice7* device, IDirectDraw7* dd)
{
    image->FreeSoftwareCaches();
    image->UpdateAlphaFlags();
    // A reference to the shared set, so clearing the palette bit after a failed CreatePalette also
    // stops later images from trying it.
    uint32_t& supported = D3DInterface::sSupportedPixelFormats;
    const uint32_t hints = image->mTextureHints;

    // The choices below run in order of precedence: R5G6B5 for images without any transparency,
    // then a palette overriding either format, and A4R4G4B4 replacing just a format that is still
    // A8R8G8B8.
    uint32_t format = PixelFormat_A8R8G8B8;
    if (!image->mHasAlpha && !image->mHasTrans && (supported & PixelFormat_R5G6B5) &&
        !(hints & TextureHint_NoR5G6B5))
        format = PixelFormat_R5G6B5;
    IDirectDrawPalette* palette = nullptr;
    if (image->IsPalettized() && (supported & PixelFormat_Palette8))
    {
        // Each entry is the colour word with red and blue exchanged: red,
        // green, blue, then alpha in the flags byte.
        PALETTEENTRY entries[256];
        // All 256 entries are read however few the image uses, so its colour table must have that
        // many.
        for (int i = 0; i < 256; ++i)
        {
            const uint32_t p = image->mColorTable[i];
            entries[i] = {static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8),
                          static_cast<BYTE>(p), static_cast<BYTE>(p >> 24)};
        }
        if (SUCCEEDED(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries,
                                        &palette, nullptr)))
            format = PixelFormat_Palette8;
        else
            supported &= ~PixelFormat_Palette8;
    }
    if (format == PixelFormat_A8R8G8B8 &&
        (((hints & TextureHint_PreferA4R4G4B4) && (supported & PixelFormat_A4R4G4B4)) ||
         !(supported & PixelFormat_A8R8G8B8)))
        format = PixelFormat_A4R4G4B4;

    // Stays false when the grid still fits; the surfaces are then kept and just filled again.
    // After a failed creation the recorded format is unknown, which differs from any chosen one
    // and forces a rebuild.
    bool newTextures = false;
    if (image->mWidth != mWidth || image->mHeight != mHeight || format != mPixelFormat ||
        hints != mImageFlags)
    {
        ReleaseTextures();
        mPixelFormat = format;
        mImageFlags = hints;
        SetupPieces(image);
        newTextures = true;
    }
    ReleaseInterface(mPalette);
    mPalette = palette;

    const int32_t bytes = TexturePixelFormatBytes(format);
    size_t index = 0;
    // Steps through the cells in the row by row order SetupPieces used, so index meets the
    // matching piece.
    for (int32_t y = 0; y < image->mHeight; y += mTexPieceHeight)
    {
        for (int32_t x = 0; x < image->mWidth; x += mTexPieceWidth)
        {
            TexturePiece& piece = mTextures[index++];
            if (newTextures)
            {
                piece.mTexture =
                    CreateTextureSurface(device, dd, piece.mWidth, piece.mHeight, format);
                // The pieces made so far stay in mTextures until the next attempt releases them.
                if (!piece.mTexture)
                {
                    // No valid textures: the next draw of the image tries again.
                    mPixelFormat = PixelFormat_Unknown;
                    return;
                }
            }
            // A palette made now replaces the one older textures hold.
            if (mPalette)
                piece.mTexture->SetPalette(mPalette);
            piece.mShows = UploadTexturePiece(image, piece.mTexture, x, y, mTexPieceWidth,
                                              mTexPieceHeight, format);
        }
    }
    // Recorded after the last upload, since these values tell CheckCreateTextures that the
    // textures match the image.
    mWidth = image->mWidth;
    mHeight = image->mHeight;
    mBitsChangedCount = image->mChangeCount;
    // A palette counts as 256 entries of four bytes. The sum is kept in 64 bits and capped to fit
    // the 32-bit field.
    int64_t memory = mPalette ? 1024 : 0;
    for (const TexturePiece& piece : mTextures)
        memory += int64_t{piece.mWidth} * bytes * piece.mHeight;
    mTexMemSize = static_cast<int32_t>(std::min<int64_t>(memory, INT32_MAX));
}

// The caller owns the returned surface; CreateTextures stores it in a piece, and ReleaseTextures
// lets it go. Stage 0 is unbound first, and a failure there also gives null.
IDirectDrawSurface7* CreateTextureSurface(IDirect3DDevice7* device, IDirectDraw7* dd, int32_t width,
                                          int32_t height, uint32_t format)
{
    if (D3DInterface::CheckDXError(device->SetTexture(0, nullptr), "SetTexture NULL"))
        return nullptr;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.ddsCaps.dwCaps2 = DDSCAPS2_D3DTEXTUREMANAGE;
    desc.ddpfPixelFormat = MakeTexturePixelFormat(format);
    IDirectDrawSurface7* texture = nullptr;
    // Not a renderer failure: the image is only left undrawn.
    if (FAILED(dd->CreateSurface(&desc, &texture, nullptr)))
        return nullptr;
    return texture;
}

bool UploadTexturePiece(MemoryImage* image, IDirectDrawSurface7* texture, int32_t x, int32_t y,
                        int32_t pieceWidth, int32_t pieceHeight, uint32_t format)
{
    // Here and when the lock fails the texels are unknown, so the piece counts as showing and is
    // still drawn.
    if (!texture)
        return true;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (D3DInterface::CheckDXError(
            texture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), "Lock Texture"))
        return true;
    auto* bits = static_cast<uint8_t*>(desc.lpSurface);
    // The cell size passed in can exceed the texture's own size at the right and bottom edges.
    // Clamping to the image keeps the copy within the remainder, and the clearing below goes by
    // the locked surface's pitch and height instead of the cell's.
    const int32_t width = std::min(pieceWidth, image->mWidth - x);
    const int32_t height = std::min(pieceHeight, image->mHeight - y);
    // Outside the image the texture is transparent black.
    if (width < pieceWidth || height < pieceHeight)
        std::memset(bits, 0, static_cast<size_t>(desc.lPitch) * desc.dwHeight);
    const bool palettized = image->IsPalettized();
    const uint32_t* pixels = palettized ? nullptr : image->GetBits();
    // The alpha bits the texels keep, all of them together; the padding is transparent.
    uint32_t alphas = 0;
    // Without pixel words nothing is copied, alphas stays 0 and the piece is reported as showing
    // nothing.
    if (width > 0 && height > 0 && (palettized || pixels))
    {
        for (int32_t row = 0; row < height; ++row)
        {
            const int64_t from = int64_t{y + row} * image->mWidth + x;
            // Rows advance by the surface's pitch in bytes, which may be more than the texels of a
            // row take up.
            uint8_t* to = bits + static_cast<int64_t>(row) * desc.lPitch;
            for (int32_t column = 0; column < width; ++column)
            {
                if (format == PixelFormat_Palette8)
                {
                    // The entries' alphas are the texels'.
                    const uint8_t index = image->mColorIndices[from + column];
                    to[column] = index;
                    alphas |= image->mColorTable[index];
                    continue;
                }
                const uint32_t p = palettized
                                       ? image->mColorTable[image->mColorIndices[from + column]]
                                       : pixels[from + column];
                if (format == PixelFormat_A8R8G8B8)
                {
                    reinterpret_cast<uint32_t*>(to)[column] = p;
                    alphas |= p;
                }
                else if (format == PixelFormat_A4R4G4B4)
                {
                    const uint16_t texel = ToA4R4G4B4(p);
                    reinterpret_cast<uint16_t*>(to)[column] = texel;
                    // Tests the alpha after its reduction, as that is what gets blended: 0x0F
                    // counts as transparent, while 0x10 gives 0x10000000 here.
                    alphas |= uint32_t{texel & 0xF000u} << 16;
                }
                else
                {
                    reinterpret_cast<uint16_t*>(to)[column] = ToR5G6B5(p);
                    // This format stores no alpha, so its texels are opaque and a single one makes
                    // the piece show.
                    alphas = 0xFF000000u;
                }
            }
        }
    }
    D3DInterface::CheckDXError(texture->Unlock(nullptr), "Texture Unlock");
    return (alphas & 0xFF000000u) != 0;
}

} // namespace Vela
