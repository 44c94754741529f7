/*
 * Fills a text table entry from strings or from its 150-byte record, key first and text right
 * after it.
 */
#include "game/shell/CTextTableEntry.h"

#include "game/shell/DataFields.h"

#include <cstring>

namespace Vela
{

bool CTextTableEntry::Set(const char* key, const char* text)
{
    // Both lengths are checked before either field is written, so a refusal cannot leave a new key
    // beside the old text.
    if (std::strlen(key) >= kKeySize || std::strlen(text) >= kTextSize)
        return false;
    SetFieldText(mKey, kKeySize, key);
    SetFieldText(mText, kTextSize, text);
    return true;
}

void CTextTableEntry::Decode(const uint8_t* bytes)
{
    ReadFieldText(bytes, mKey, kKeySize);
    ReadFieldText(bytes + kTextOffset, mText, kTextSize);
}

void CTextTableEntry::Encode(uint8_t* bytes) const
{
    WriteFieldText(bytes, mKey, kKeySize);
    WriteFieldText(bytes + kTextOffset, mText, kTextSize);
}

} // namespace Vela
