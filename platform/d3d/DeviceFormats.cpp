/*
 * Describes the pixel formats the device works with and translates DirectDraw format descriptions
 * into its own layouts. DeviceTextureFormats builds the list offered to programs, and
 * TexelLayoutOf accepts those same four, so a change to one needs the same change to the other.
 * TargetLayoutOf covers render targets, which have a different set of layouts.
 */
#include "platform/d3d/DeviceFormats.h"

namespace Platform
{
namespace
{

DDPIXELFORMAT Format(DWORD flags, DWORD bits, DWORD alpha, DWORD red, DWORD green, DWORD blue)
{
    DDPIXELFORMAT format = {};
    format.dwSize = sizeof(DDPIXELFORMAT);
    format.dwFlags = flags;
    format.dwRGBBitCount = bits;
    format.dwRGBAlphaBitMask = alpha;
    format.dwRBitMask = red;
    format.dwGBitMask = green;
    format.dwBBitMask = blue;
    return format;
}

bool Masks(const DDPIXELFORMAT& f, DWORD bits, DWORD alpha, DWORD red, DWORD green, DWORD blue)
{
    return f.dwRGBBitCount == bits && f.dwRGBAlphaBitMask == alpha && f.dwRBitMask == red &&
           f.dwGBitMask == green && f.dwBBitMask == blue;
}

} // namespace

std::vector<DDPIXELFORMAT> DeviceTextureFormats()
{
    constexpr DWORD kAlpha = DDPF_RGB | DDPF_ALPHAPIXELS;
    return {Format(kAlpha, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF),
            Format(kAlpha, 16, 0xF000, 0x0F00, 0x00F0, 0x000F),
            Format(DDPF_RGB, 16, 0, 0xF800, 0x07E0, 0x001F),
            Format(DDPF_RGB | DDPF_PALETTEINDEXED8, 8, 0, 0, 0, 0)};
}

bool TexelLayoutOf(const DDPIXELFORMAT& format, TexelLayout* layout)
{
    // The alpha flag must agree with the masks: R5G6B5 with the flag set is refused, as is
    // A8R8G8B8 without it.
    const bool alpha = (format.dwFlags & DDPF_ALPHAPIXELS) != 0;
    // Palettized formats carry the RGB flag as well, so they must be sorted out before the mask
    // tests. For these, *layout is written even when the bit count makes the result false.
    if (format.dwFlags & DDPF_PALETTEINDEXED8)
    {
        *layout = TexelLayout::Palette8;
        return format.dwRGBBitCount == 8;
    }
    if (!(format.dwFlags & DDPF_RGB))
        return false;
    else if (alpha && Masks(format, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF))
        *layout = TexelLayout::Argb8888;
    else if (alpha && Masks(format, 16, 0xF000, 0x0F00, 0x00F0, 0x000F))
        *layout = TexelLayout::Argb4444;
    else if (!alpha && Masks(format, 16, 0, 0xF800, 0x07E0, 0x001F))
        *layout = TexelLayout::Rgb565;
    else
        return false;
    return true;
}

bool TargetLayoutOf(const DDPIXELFORMAT& format, TargetLayout* layout)
{
    if (!(format.dwFlags & DDPF_RGB) || (format.dwFlags & DDPF_PALETTEINDEXED8))
        return false;
    // Passing the format's own alpha mask makes that comparison always true, so alpha is ignored:
    // 32-bit targets with and without alpha bits both become Rgb8888. The colour masks still have
    // to match, which is why A4R4G4B4 is no target.
    if (Masks(format, 16, format.dwRGBAlphaBitMask, 0xF800, 0x07E0, 0x001F))
        *layout = TargetLayout::Rgb565;
    else if (Masks(format, 16, format.dwRGBAlphaBitMask, 0x7C00, 0x03E0, 0x001F))
        *layout = TargetLayout::Rgb555;
    else if (Masks(format, 32, format.dwRGBAlphaBitMask, 0xFF0000, 0xFF00, 0xFF))
        *layout = TargetLayout::Rgb8888;
    else if (Masks(format, 24, format.dwRGBAlphaBitMask, 0xFF0000, 0xFF00, 0xFF))
        *layout = TargetLayout::Rgb888;
    else
        return false;
    return true;
}

} // namespace Platform
