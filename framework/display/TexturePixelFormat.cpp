/*
 * Translates between the renderer's one-bit format codes and DirectDraw pixel format descriptions.
 * Both directions, the names and the texel sizes read the same table, so a new format needs a new
 * row there. CollectTexturePixelFormat builds a set of codes while a device lists its formats.
 */
#include "framework/display/TexturePixelFormat.h"

#include "platform/d3d/Direct3DTypes.h"

namespace Vela
{

namespace
{

struct FormatRow
{
    uint32_t mCode;
    const char* mName;
    DWORD mFlags;
    DWORD mBits;
    DWORD mAlpha;
    DWORD mRed;
    DWORD mGreen;
    DWORD mBlue;
};

constexpr FormatRow kFormats[] = {
    {PixelFormat_A8R8G8B8, "A8R8G8B8", DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF000000, 0x00FF0000,
     0x0000FF00, 0x000000FF},
    {PixelFormat_A4R4G4B4, "A4R4G4B4", DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0xF000, 0x0F00, 0x00F0,
     0x000F},
    {PixelFormat_R5G6B5, "R5G6B5", DDPF_RGB, 16, 0, 0xF800, 0x07E0, 0x001F},
    {PixelFormat_Palette8, "Palette8", DDPF_RGB | DDPF_PALETTEINDEXED8, 8, 0, 0, 0, 0},
};

// Compares the whole code, so a set of several bits, such as 3, finds no row.
const FormatRow* RowOf(uint32_t format)
{
    for (const FormatRow& row : kFormats)
    {
        if (row.mCode == format)
            return &row;
    }
    return nullptr;
}

} // namespace

DDPIXELFORMAT MakeTexturePixelFormat(uint32_t format)
{
    // An unknown code leaves everything zero except dwSize.
    DDPIXELFORMAT pixelFormat = {};
    pixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    if (const FormatRow* row = RowOf(format))
    {
        pixelFormat.dwFlags = row->mFlags;
        pixelFormat.dwRGBBitCount = row->mBits;
        pixelFormat.dwRGBAlphaBitMask = row->mAlpha;
        pixelFormat.dwRBitMask = row->mRed;
        pixelFormat.dwGBitMask = row->mGreen;
        pixelFormat.dwBBitMask = row->mBlue;
    }
    return pixelFormat;
}

uint32_t ClassifyTexturePixelFormat(const DDPIXELFORMAT& format)
{
    for (const FormatRow& row : kFormats)
    {
        if (format.dwFlags != row.mFlags || format.dwRGBBitCount != row.mBits)
            continue;
        // An 8-bit texel here is a palette index, so its colour masks say nothing.
        if (row.mCode == PixelFormat_Palette8)
            return row.mCode;
        // Flags and bit count alone are not enough: a 16-bit format with one alpha bit shares both
        // with A4R4G4B4 and is told apart by its masks.
        if (format.dwRGBAlphaBitMask == row.mAlpha && format.dwRBitMask == row.mRed &&
            format.dwGBitMask == row.mGreen && format.dwBBitMask == row.mBlue)
            return row.mCode;
    }
    return PixelFormat_Unknown;
}

const char* TexturePixelFormatName(uint32_t format)
{
    const FormatRow* row = RowOf(format);
    return row ? row->mName : "Unknown";
}

int32_t TexturePixelFormatBytes(uint32_t format)
{
    const FormatRow* row = RowOf(format);
    return row ? static_cast<int32_t>(row->mBits / 8) : 0;
}

// An unknown format adds 0 and leaves the set as it was. The caller must set it to 0 before
// enumerating; returning D3DENUMRET_OK asks for the next format.
HRESULT CollectTexturePixelFormat(LPDDPIXELFORMAT format, LPVOID context)
{
    *static_cast<uint32_t*>(context) |= ClassifyTexturePixelFormat(*format);
    return D3DENUMRET_OK;
}

} // namespace Vela
