#include "platform/gdi/FontCache.h"

#include "platform/gdi/FreeTypeLibrary.h"
#include "platform/gdi/ScaledMetrics.h"
#include "platform/gdi/SizedFont.h"
#include "platform/gdi/Typeface.h"

namespace Gdi
{
FontCache& FontCache::Instance()
{
    // The library outlives the cache: it is made first, so it is destroyed last.
    FreeTypeLibrary::Instance();
    static FontCache cache;
    return cache;
}

FontCache::~FontCache()
{
    // Sizes belong to their typefaces and go first.
    mSizes.clear();
}

SizedFont* FontCache::Find(FontStyle style, int32_t requestedHeight, int32_t requestedWidth)
{
    std::lock_guard<std::mutex> guard(mLock);
    Typeface* typeface = TypefaceLocked(style);
    if (typeface == nullptr)
    {
        typeface = TypefaceLocked(FontStyle::Regular);
    }
    if (typeface == nullptr)
    {
        return nullptr;
    }
    const ScaledMetrics metrics =
        ScaledMetrics::Compute(typeface->Design(), requestedHeight, requestedWidth);
    // Requests that come to the same pixel sizes share one sized font.
    const auto key = std::make_tuple(typeface, metrics.emWidth26, metrics.emHeight26,
                                     metrics.ascent, metrics.descent);
    auto found = mSizes.find(key);
    if (found == mSizes.end())
    {
        found = mSizes.emplace(key, std::make_unique<SizedFont>(*typeface, metrics)).first;
    }
    return found->second.get();
}

Typeface* FontCache::TypefaceLocked(FontStyle style)
{
    const auto index = static_cast<size_t>(style);
    if (!mOpenTried[index])
    {
        mOpenTried[index] = true;
        mTypefaces[index] = Typeface::Open(FontFilePath(style));
    }
    return mTypefaces[index].get();
}
} // namespace Gdi
