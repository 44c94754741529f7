#pragma once

#include "platform/gdi/FontStyle.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace Gdi
{
class SizedFont;
class Typeface;

// The fonts every font object shares: one opened file per style and one sized font per style
// and size, kept for the life of the process (programs use a handful of sizes).
class FontCache
{
public:
    static FontCache& Instance();

    // The sized font for a logical font's style and size request; null when no font file of
    // the family can be opened.
    SizedFont* Find(FontStyle style, int32_t requestedHeight, int32_t requestedWidth);

    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

private:
    FontCache() = default;
    ~FontCache();

    Typeface* TypefaceLocked(FontStyle style);

    std::mutex mLock;
    std::array<std::unique_ptr<Typeface>, kFontStyleCount> mTypefaces;
    std::array<bool, kFontStyleCount> mOpenTried{};
    std::map<std::tuple<Typeface*, int32_t, int32_t, int32_t, int32_t>, std::unique_ptr<SizedFont>>
        mSizes;
};
} // namespace Gdi
