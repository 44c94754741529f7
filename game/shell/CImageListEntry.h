#pragma once

#include <cstdint>

namespace Vela
{

// One named picture of a screen's image list: its image file, its place on the screen
// and how it animates. Rectangles are kept in the stored order x, width, y, height.
struct CImageListEntry
{
    static constexpr int32_t kOpaqueSize = 4;
    static constexpr int32_t kNameOffset = 4;
    static constexpr int32_t kNameSize = 24;
    static constexpr int32_t kModeOffset = kNameOffset + kNameSize;
    static constexpr int32_t kXOffset = kModeOffset + 4;
    static constexpr int32_t kWidthOffset = kXOffset + 4;
    static constexpr int32_t kYOffset = kWidthOffset + 4;
    static constexpr int32_t kHeightOffset = kYOffset + 4;
    static constexpr int32_t kImageFileOffset = kHeightOffset + 4;
    static constexpr int32_t kImageFileSize = 68;
    static constexpr int32_t kFrameCountOffset = kImageFileOffset + kImageFileSize;
    static constexpr int32_t kFrameDelayOffset = kFrameCountOffset + 4;
    static constexpr int32_t kSize = 124;
    static_assert(kModeOffset == 28 && kImageFileOffset == 48 && kFrameCountOffset == 116);
    static_assert(kFrameDelayOffset + 4 == kSize);

    // Modes.
    static constexpr int32_t kStatic = 1;
    static constexpr int32_t kLoop = 2;
    static constexpr int32_t kOnce = 3;
    static constexpr int32_t kPingPong = 4;

    // Not used by the game; kept as stored so that a list is written back unchanged.
    uint8_t mOpaque[kOpaqueSize] = {};
    char mName[kNameSize] = {};
    int32_t mMode = kStatic;
    int32_t mX = 0;
    int32_t mWidth = 0;
    int32_t mY = 0;
    int32_t mHeight = 0;
    char mImageFile[kImageFileSize] = {};
    int32_t mFrameCount = 1;
    int32_t mFrameDelay = 1;

    void Decode(const uint8_t* bytes);
    void Encode(uint8_t* bytes) const;
};

} // namespace Vela
