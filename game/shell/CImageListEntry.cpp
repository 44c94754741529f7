/*
 * Converts one image-list record between its file bytes and its fields; Decode and Encode use the
 * same offsets and sizes and must change together. Numbers are taken as they stand, so a delay of
 * 0 or an unknown mode gets through here and is dealt with in CEngineImageBase::Animate.
 */
#include "game/shell/CImageListEntry.h"

#include "game/shell/DataFields.h"

#include <cstring>

namespace Vela
{

void CImageListEntry::Decode(const uint8_t* bytes)
{
    // These leading bytes are kept raw, so a record that is decoded and encoded again carries them
    // over unchanged.
    std::memcpy(mOpaque, bytes, kOpaqueSize);
    ReadFieldText(bytes + kNameOffset, mName, kNameSize);
    mMode = ReadFieldInt32(bytes + kModeOffset);
    mX = ReadFieldInt32(bytes + kXOffset);
    mWidth = ReadFieldInt32(bytes + kWidthOffset);
    mY = ReadFieldInt32(bytes + kYOffset);
    mHeight = ReadFieldInt32(bytes + kHeightOffset);
    ReadFieldText(bytes + kImageFileOffset, mImageFile, kImageFileSize);
    mFrameCount = ReadFieldInt32(bytes + kFrameCountOffset);
    mFrameDelay = ReadFieldInt32(bytes + kFrameDelayOffset);
}

void CImageListEntry::Encode(uint8_t* bytes) const
{
    std::memcpy(bytes, mOpaque, kOpaqueSize);
    WriteFieldText(bytes + kNameOffset, mName, kNameSize);
    WriteFieldInt32(bytes + kModeOffset, mMode);
    WriteFieldInt32(bytes + kXOffset, mX);
    WriteFieldInt32(bytes + kWidthOffset, mWidth);
    WriteFieldInt32(bytes + kYOffset, mY);
    WriteFieldInt32(bytes + kHeightOffset, mHeight);
    WriteFieldText(bytes + kImageFileOffset, mImageFile, kImageFileSize);
    WriteFieldInt32(bytes + kFrameCountOffset, mFrameCount);
    WriteFieldInt32(bytes + kFrameDelayOffset, mFrameDelay);
}

} // namespace Vela
