/*
 * Lays out the descriptor's fixed header twice: as byte offsets in the file and as fields in
 * memory. Decode fills the fields and Encode writes them back, and the text arrays take their
 * lengths from the same size constants.
 */
#pragma once

#include <cstdint>

namespace Vela
{

// The fixed header of the game's data descriptor, after its magic: window size, names
// and the base name of the text table.
struct CEngineHeader
{
    static constexpr int32_t kWidthOffset = 0;
    static constexpr int32_t kHeightOffset = 4;
    static constexpr int32_t kProductNameOffset = 8;
    static constexpr int32_t kProductNameSize = 21;
    static constexpr int32_t kProductVersionOffset = kProductNameOffset + kProductNameSize;
    static constexpr int32_t kProductVersionSize = 42;
    static constexpr int32_t kRegistryPrefixOffset = kProductVersionOffset + kProductVersionSize;
    static constexpr int32_t kRegistryPrefixSize = 531;
    static constexpr int32_t kTextTableNameOffset = kRegistryPrefixOffset + kRegistryPrefixSize;
    static constexpr int32_t kTextTableNameSize = 22;
    static constexpr int32_t kSize = 624;
    // Each text offset is the one before plus its size: 8 + 21 = 29, 29 + 42 = 71, 71 + 531 = 602,
    // and 602 + 22 = 624. A changed size moves the later fields, and these checks stop the build
    // before existing files are misread.
    static_assert(kProductVersionOffset == 29 && kRegistryPrefixOffset == 71 &&
                  kTextTableNameOffset == 602);
    static_assert(kTextTableNameOffset + kTextTableNameSize == kSize);

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    char mProductName[kProductNameSize] = {};
    char mProductVersion[kProductVersionSize] = {};
    char mRegistryPrefix[kRegistryPrefixSize] = {};
    char mTextTableName[kTextTableNameSize] = {};

    void Decode(const uint8_t* bytes);
    void Encode(uint8_t* bytes) const;
};

} // namespace Vela
