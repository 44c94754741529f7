/*
 * Keeps a copy of a logical font description and looks up the sized font for it once, at
 * construction.
 */
#include "platform/gdi/FontObject.h"

#include "platform/gdi/FontCache.h"
#include "platform/gdi/FontStyle.h"

#include <algorithm>
#include <cstring>

namespace Gdi
{
FontObject::FontObject(const LOGFONTA& logFont) : mLogFont(logFont)
{
    // The face name is always a terminated string, whatever the caller passed.
    mLogFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    mSized = FontCache::Instance().Find(StyleFor(mLogFont.lfWeight, IsItalic()), mLogFont.lfHeight,
                                        mLogFont.lfWidth);
}

int32_t FontObject::Describe(int32_t size, void* out) const
{
    const auto full = static_cast<int32_t>(sizeof(LOGFONTA));
    if (out == nullptr)
    {
        return full;
    }
    // A negative size copies nothing and an oversized one stops at the structure's end.
    const int32_t count = std::clamp(size, 0, full);
    std::memcpy(out, &mLogFont, static_cast<size_t>(count));
    return count;
}

bool FontObject::IsBold() const
{
    // Passing false for italic leaves Regular and Bold as the possible results, so a bold oblique
    // font counts as bold too.
    return StyleFor(mLogFont.lfWeight, false) == FontStyle::Bold;
}
} // namespace Gdi
