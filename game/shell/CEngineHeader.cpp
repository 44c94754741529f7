/*
 * Copies the header between its fields and the 624-byte block that follows the magic in the
 * descriptor. Decode and Encode walk the same offsets and sizes, so a field changed in one must
 * change in the other. Both rely on the caller for kSize bytes of room; neither checks a length.
 */
#include "game/shell/CEngineHeader.h"

#include "game/shell/DataFields.h"

namespace Vela
{

void CEngineHeader::Decode(const uint8_t* bytes)
{
    mWidth = ReadFieldInt32(bytes + kWidthOffset);
    mHeight = ReadFieldInt32(bytes + kHeightOffset);
    ReadFieldText(bytes + kProductNameOffset, mProductName, kProductNameSize);
    ReadFieldText(bytes + kProductVersionOffset, mProductVersion, kProductVersionSize);
    ReadFieldText(bytes + kRegistryPrefixOffset, mRegistryPrefix, kRegistryPrefixSize);
    ReadFieldText(bytes + kTextTableNameOffset, mTextTableName, kTextTableNameSize);
}

void CEngineHeader::Encode(uint8_t* bytes) const
{
    WriteFieldInt32(bytes + kWidthOffset, mWidth);
    WriteFieldInt32(bytes + kHeightOffset, mHeight);
    WriteFieldText(bytes + kProductNameOffset, mProductName, kProductNameSize);
    WriteFieldText(bytes + kProductVersionOffset, mProductVersion, kProductVersionSize);
    WriteFieldText(bytes + kRegistryPrefixOffset, mRegistryPrefix, kRegistryPrefixSize);
    WriteFieldText(bytes + kTextTableNameOffset, mTextTableName, kTextTableNameSize);
}

} // namespace Vela
