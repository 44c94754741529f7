/*
 * Renders characters of a shared typeface at one size and caches them by byte value. The
 * constructor gives the face its own FT_Size, and GetGlyphs fills the cache on demand through
 * GlyphLocked and Render. Face and cache are touched under the typeface's lock, which GetGlyphs
 * holds for the whole text. If the size could not be made, mSize stays null and glyphs come out
 * blank with no advance.
 */
#include "platform/gdi/SizedFont.h"

#include "platform/gdi/Typeface.h"
#include "platform/text/Windows1252.h"

#include FT_SIZES_H

#include <cstring>
#include <mutex>

namespace Gdi
{
SizedFont::SizedFont(Typeface& typeface, const ScaledMetrics& metrics)
    : mTypeface(typeface), mMetrics(metrics)
{
    std::lock_guard<std::mutex> guard(mTypeface.Lock());
    FT_Size size = nullptr;
    if (FT_New_Size(mTypeface.Face(), &size) != 0)
    {
        return;
    }
    // FT_Set_Char_Size changes the face's active size, so the new one is activated first. At 72
    // dpi a point is a pixel, so the 26.6 values are pixel sizes.
    if (FT_Activate_Size(size) != 0 ||
        FT_Set_Char_Size(mTypeface.Face(), mMetrics.emWidth26, mMetrics.emHeight26, 72, 72) != 0)
    {
        FT_Done_Size(size);
        return;
    }
    mSize = size;
}

SizedFont::~SizedFont()
{
    if (mSize != nullptr)
    {
        std::lock_guard<std::mutex> guard(mTypeface.Lock());
        FT_Done_Size(mSize);
    }
}

void SizedFont::GetGlyphs(const char* text, size_t length, std::vector<const Glyph*>& glyphs)
{
    glyphs.clear();
    glyphs.reserve(length);
    std::lock_guard<std::mutex> guard(mTypeface.Lock());
    for (size_t i = 0; i < length; ++i)
    {
        // The cast keeps bytes above 127 from becoming negative where char is signed.
        glyphs.push_back(&GlyphLocked(static_cast<uint8_t>(text[i])));
    }
}

const Glyph& SizedFont::GlyphLocked(uint8_t byte)
{
    std::unique_ptr<Glyph>& slot = mGlyphs[byte];
    // A blank glyph from a failed render is cached too, so it is not tried again.
    if (!slot)
    {
        slot = Render(byte);
    }
    return *slot;
}

std::unique_ptr<Glyph> SizedFont::Render(uint8_t byte)
{
    auto glyph = std::make_unique<Glyph>();
    FT_Face face = mTypeface.Face();
    // Other sizes of the same face may have been active since, so this one is selected again
    // before loading.
    if (mSize == nullptr || FT_Activate_Size(mSize) != 0)
    {
        return glyph;
    }
    // Characters the face lacks load its "missing" box, as the system shows them.
    if (FT_Load_Char(face, Platform::Windows1252::ToCodePoint(byte),
                     FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    {
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    // Rounds 26.6 to whole pixels: 480, or 7.5 pixels, gives 512 >> 6 = 8.
    glyph->advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    // A space has no bitmap but must move the pen, which is why the advance is set before this
    // return.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr)
    {
        return glyph;
    }
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = static_cast<int32_t>(bitmap.width);
    glyph->rows = static_cast<int32_t>(bitmap.rows);
    glyph->coverage.resize(static_cast<size_t>(glyph->width) * glyph->rows);
    for (int32_t row = 0; row < glyph->rows; ++row)
    {
        // With a negative pitch the top row is last in memory, so row 0 of 10 is read from 9
        // pitches in.
        const unsigned char* source = bitmap.pitch >= 0
                                          ? bitmap.buffer + row * bitmap.pitch
                                          : bitmap.buffer + (glyph->rows - 1 - row) * -bitmap.pitch;
        // Copies the pixels without row padding; the slot itself is reused by the next load.
        std::memcpy(glyph->coverage.data() + static_cast<size_t>(row) * glyph->width, source,
                    glyph->width);
    }
    return glyph;
}
} // namespace Gdi
