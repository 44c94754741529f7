#pragma once

#include <cstdint>
#include <string>

namespace Gdi
{
// Every face name is drawn with one family; these are its four files.
enum class FontStyle : int32_t
{
    Regular = 0,
    Bold = 1,
    Oblique = 2,
    BoldOblique = 3,
};

constexpr int32_t kFontStyleCount = 4;

FontStyle StyleFor(int32_t weight, bool italic);

// The file of a style, in the system's font folder.
std::string FontFilePath(FontStyle style);
} // namespace Gdi
