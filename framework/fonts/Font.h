#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

#include <cstdint>
#include <string>

namespace Vela
{

class Graphics;

// The abstract font through which all text is measured and drawn. Characters
// are 8-bit; strings are narrow.
class Font
{
public:
    int32_t mAscent = 0;
    // Empty pixels of the ascent that may overlap the line above.
    int32_t mAscentPadding = 0;
    int32_t mHeight = 0;
    int32_t mLineSpacingOffset = 0;

    Font() = default;
    Font(const Font& other) = default;
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

    virtual int32_t GetAscent() const { return mAscent; }
    virtual int32_t GetAscentPadding() const { return mAscentPadding; }
    virtual int32_t GetDescent() const { return mHeight - mAscent; }
    virtual int32_t GetHeight() const { return mHeight; }
    virtual int32_t GetLineSpacingOffset() const { return mLineSpacingOffset; }
    virtual int32_t GetLineSpacing() const { return mHeight + mLineSpacingOffset; }

    virtual int32_t StringWidth(const std::string& text);
    virtual int32_t CharWidth(char character);
    // Fonts without kerning ignore the previous character.
    virtual int32_t CharWidthKern(char character, char previousCharacter);
    // y is the baseline; the font applies the context's translation itself.
    virtual void DrawString(Graphics* graphics, int32_t x, int32_t y, const std::string& text,
                            const Color& color, const Rect& clipRect);
    // Controls keep their own copy of the font they are given.
    virtual Font* Duplicate() = 0;
};

} // namespace Vela
