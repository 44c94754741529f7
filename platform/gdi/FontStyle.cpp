/*
 * Reduces a weight and an italic flag to one of four styles and names the font file of each.
 */
#include "platform/gdi/FontStyle.h"

namespace Gdi
{
namespace
{
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
// Indexed by the FontStyle value, so the order must match the enum.
constexpr const char* kFileNames[kFontStyleCount] = {
    "DejaVuSans.ttf",
    "DejaVuSans-Bold.ttf",
    "DejaVuSans-Oblique.ttf",
    "DejaVuSans-BoldOblique.ttf",
};
constexpr int32_t kBoldWeight = 700;
} // namespace

FontStyle StyleFor(int32_t weight, bool italic)
{
    // Weight 600 still gives Regular; 700 is the first to give Bold.
    const bool bold = weight >= kBoldWeight;
    if (bold)
    {
        return italic ? FontStyle::BoldOblique : FontStyle::Bold;
    }
    return italic ? FontStyle::Oblique : FontStyle::Regular;
}

std::string FontFilePath(FontStyle style)
{
    return std::string(kFontFolder) + kFileNames[static_cast<int32_t>(style)];
}
} // namespace Gdi
