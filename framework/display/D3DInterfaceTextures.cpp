/*
 * Ties images to their texture records and reads textures back into 32-bit pixels.
 * PrepareImageTexture creates a record on first use and lists the image in mImageSet, which is how
 * Cleanup finds it later; RemoveImageTexture undoes both. Reading back walks the grid of texture
 * pieces, converts each piece from the record's format and places it in one packed array.
 */
#include "framework/display/D3DInterface.h"

#include "framework/display/TextureData.h"
#include "framework/display/TexturePixelFormat.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/d3d/Direct3DInterfaces.h"

#include <algorithm>
#include <cstring>

namespace Vela
{

// The check runs on every call, so an existing record can be refreshed too. The image's own pixels
// may be purged only after it, since the textures are made from the image, and only on the call
// that created the record.
bool D3DInterface::PrepareImageTexture(MemoryImage* image)
{
    bool made = false;
    bool purge = false;
    if (!image->mTextureData)
    {
        mImageSet.insert(image);
        image->mTextureData = new TextureData();
        made = true;
        purge = image->mPurge;
    }
    TextureData* data = image->mTextureData;
    data->CheckCreateTextures(image, mD3DDevice, mDD);
    // The pixels now live in the textures.
    if (made && purge)
        image->PurgeBits();
    return data->mPixelFormat != PixelFormat_Unknown;
}

void D3DInterface::RemoveImageTexture(MemoryImage* image)
{
    if (!image->mTextureData)
        return;
    delete image->mTextureData;
    image->mTextureData = nullptr;
    // Leaving the image in the set would make Cleanup follow its pointer after the image is gone.
    mImageSet.erase(image);
}

bool D3DInterface::ReadTextureIntoBits(MemoryImage* image)
{
    return image->mBits && ReadTextureInto(image, image->mBits);
}

// The array must hold mWidth x mHeight words. On a failed lock it returns false with the earlier
// pieces already written, so the contents count only after true.
bool D3DInterface::ReadTextureInto(const MemoryImage* image, uint32_t* pixels)
{
    const TextureData* data = image->mTextureData;
    if (!data || data->mPixelFormat == PixelFormat_Unknown || data->mWidth != image->mWidth ||
        data->mHeight != image->mHeight)
        return false;
    const int32_t width = data->mWidth;
    for (int32_t row = 0; row < data->mTexPieceRows; ++row)
    {
        for (int32_t column = 0; column < data->mTexPieceCols; ++column)
        {
            // Pieces are stored row by row: with 3 columns, row 1 and column 2 give index 5.
            const TexturePiece& piece =
                data->mTextures[static_cast<size_t>(row) * data->mTexPieceCols + column];
            if (!piece.mTexture)
                return false;
            DDSURFACEDESC2 desc = {};
            desc.dwSize = sizeof(desc);
            if (CheckDXError(
                    piece.mTexture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr),
                    "Lock Texture"))
                return false;
            // Stays all zero when the palette cannot be read, so those pixels come out as 0.
            uint32_t palette[256] = {};
            if (data->mPixelFormat == PixelFormat_Palette8 && data->mPalette)
            {
                PALETTEENTRY entries[256];
                if (SUCCEEDED(data->mPalette->GetEntries(0, 0, 256, entries)))
                {
                    for (int i = 0; i < 256; ++i)
                        palette[i] = uint32_t{entries[i].peFlags} << 24 |
                                     uint32_t{entries[i].peRed} << 16 |
                                     uint32_t{entries[i].peGreen} << 8 | entries[i].peBlue;
                }
            }
            // The cell's pixels: the texture's padding beyond it is not the image's.
            const int32_t x = column * data->mTexPieceWidth;
            const int32_t y = row * data->mTexPieceHeight;
            // The last column may be narrower than its cell: in a 300 wide image with 256 wide
            // cells, column 1 starts at 256 and copies at most 44 pixels.
            const int32_t areaWidth = std::min({width - x, piece.mWidth, data->mTexPieceWidth});
            const int32_t areaHeight =
                std::min({data->mHeight - y, piece.mHeight, data->mTexPieceHeight});
            const auto* bits = static_cast<const uint8_t*>(desc.lpSurface);
            for (int32_t r = 0; r < areaHeight; ++r)
            {
                // The surface pitch is in bytes and may include padding, while the destination
                // rows are packed at the image's width.
                const uint8_t* from = bits + static_cast<int64_t>(r) * desc.lPitch;
                uint32_t* to = pixels + int64_t{y + r} * width + x;
                for (int32_t c = 0; c < areaWidth; ++c)
                {
                    switch (data->mPixelFormat)
                    {
                        case PixelFormat_A8R8G8B8:
                            to[c] = reinterpret_cast<const uint32_t*>(from)[c];
                            break;
                        case PixelFormat_A4R4G4B4:
                        {
                            // Colour nibbles become the top of their bytes; the alpha
                            // nibble widens to the whole byte.
                            const uint32_t q = reinterpret_cast<const uint16_t*>(from)[c];
                            // 0x8F3A becomes 0x88F030A0: alpha 8 times 17 is 0x88, and the colours
                            // keep zero low nibbles.
                            to[c] = ((q >> 12) * 17) << 24 | (q & 0x0F00) << 12 |
                                    (q & 0x00F0) << 8 | (q & 0x000F) << 4;
                            break;
                        }
                        case PixelFormat_R5G6B5:
                        {
                            const uint32_t q = reinterpret_cast<const uint16_t*>(from)[c];
                            // This format has no alpha, so pixels come back opaque. The low bits
                            // are zero: 0xFFFF reads as 0xFFF8FCF8.
                            to[c] = 0xFF000000u | (q >> 11) << 19 | (q & 0x07E0) << 5 |
                                    (q & 0x001F) << 3;
                            break;
                        }
                        default:
                            to[c] = palette[from[c]];
                            break;
                    }
                }
            }
            CheckDXError(piece.mTexture->Unlock(nullptr), "Texture Unlock");
        }
    }
    return true;
}

} // namespace Vela
