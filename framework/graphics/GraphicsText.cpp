/*
 * Draws and measures text that may carry colour changes, on one line or wrapped to a width.
 * WriteString handles one stretch of text and either draws or only measures it, and
 * WriteWordWrapped finds the line breaks and passes each line to it as an offset and length. A
 * colour set on one line carries over to the next, so the wrapping restores the caller's colour at
 * the end. GetWordWrappedHeight gets its answer by running the same wrapping on a separate
 * context.
 */
#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"

#include <algorithm>

namespace Vela
{

namespace
{

// A colour change is a caret, six hexadecimal digits and one more character.
constexpr int32_t kEscapeLength = 8;

int32_t HexDigitValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Any other character counts as zero, so a malformed colour still gives a value from 0 to 255.
    return 0;
}

int32_t HexByte(const std::string& text, size_t at)
{
    // The first digit is the high one: "1F" gives 1 * 16 + 15 = 31. Both characters must lie
    // inside the text.
    return HexDigitValue(static_cast<unsigned char>(text[at])) * 16 +
           HexDigitValue(static_cast<unsigned char>(text[at + 1]));
}

} // namespace

int32_t Graphics::WriteString(const std::string& text, int32_t x, int32_t y, int32_t width,
                              int32_t justification, bool draw, int32_t offset, int32_t length)
{
    if (mFont == nullptr)
        return 0;

    // Centring (0) and right alignment (1) need the width first, so the text is measured by a call
    // that neither draws nor aligns, which ends the recursion. A text 40 wide in a width of 100
    // moves by 30 or by 60.
    if (draw && (justification == 0 || justification == 1))
    {
        const int32_t textWidth = WriteString(text, x, y, width, -1, false, offset, length);
        if (justification == 0)
            x += (width - textWidth) / 2;
        else
            x += width - textWidth;
    }

    const int32_t size = static_cast<int32_t>(text.size());
    // An offset outside the text is pulled to its nearest end. A negative or too large length
    // means up to the end; comparing with size - start avoids overflowing start + length.
    const int32_t start = std::clamp(offset, 0, size);
    int32_t end = size;
    if (length >= 0 && length <= size - start)
        end = start + length;

    std::string segment;
    int32_t widthSoFar = 0;
    int32_t i = start;
    while (i < end)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != '^' || !mWriteColoredString)
        {
            segment += static_cast<char>(c);
            ++i;
            continue;
        }
        // A doubled caret stands for one literal caret.
        if (i + 1 < end && text[i + 1] == '^')
        {
            segment += '^';
            i += 2;
            continue;
        }
        // Fewer than 8 characters are left, so the escape is incomplete and the rest is dropped;
        // this also keeps the digit reads in range. With end 10, an escape at 2 still fits and one
        // at 3 does not.
        if (end - kEscapeLength < i)
            break;
        if (draw)
        {
            // The text gathered so far must be drawn before the colour changes. The new colour
            // keeps the current alpha.
            DrawString(segment, x + widthSoFar, y);
            mColor = Color(HexByte(text, i + 1), HexByte(text, i + 3), HexByte(text, i + 5),
                           mColor.mAlpha);
        }
        widthSoFar += mFont->StringWidth(segment);
        segment.clear();
        i += kEscapeLength;
    }

    if (draw)
        DrawString(segment, x + widthSoFar, y);
    return widthSoFar + mFont->StringWidth(segment);
}

int32_t Graphics::WriteWordWrapped(const Rect& rect, const std::string& text, int32_t lineSpacing,
                                   int32_t justification, int32_t* maxWidth)
{
    // Without a font maxWidth is not written.
    if (mFont == nullptr)
        return 0;

    const Color savedColor = mColor;
    if (lineSpacing == -1)
        lineSpacing = mFont->GetLineSpacing();

    const int32_t size = static_cast<int32_t>(text.size());
    int32_t lineY = mFont->GetAscent() - mFont->GetAscentPadding();
    int32_t lineStart = 0;
    int32_t lineWidth = 0;
    char previous = 0;
    int32_t breakAt = -1;
    bool forceBreak = false;
    int32_t widest = 0;

    int32_t i = 0;
    while (i < size)
    {
        char c = text[i];
        if (c == ' ')
        {
            // The latest space is remembered as the place to break if a later character does not
            // fit.
            breakAt = i;
        }
        else if (c == '\n')
        {
            breakAt = i;
            forceBreak = true;
        }
        else if (c == '^' && mWriteColoredString && i + 1 < size)
        {
            if (text[i + 1] != '^')
            {
                // The escape takes no room; it may be cut short by the end of the text.
                i += kEscapeLength;
                continue;
            }
            // A doubled caret is one caret on the line.
            ++i;
        }

        lineWidth += mFont->CharWidthKern(c, previous);
        previous = c;
        // With characters 10 wide and a width of 50, "abc def" reaches 60 at the e, so the break
        // goes back to the space: the line is "abc" and the next starts at the d.
        if (!forceBreak && lineWidth <= rect.mWidth)
        {
            ++i;
            continue;
        }

        int32_t lineEnd;
        int32_t nextStart;
        if (breakAt < 0)
        {
            // A character too wide for the line still gets a line of its own.
            lineEnd = std::max(i, lineStart + 1);
            nextStart = lineEnd;
        }
        else
        {
            lineEnd = breakAt;
            nextStart = breakAt + 1;
            // Spaces after a wrapped break are swallowed, but those after a newline are kept as
            // indentation.
            if (text[breakAt] != '\n')
                while (nextStart < size && text[nextStart] == ' ')
                    ++nextStart;
        }
        const int32_t written = WriteString(text, rect.mX, rect.mY + lineY, rect.mWidth,
                                            justification, true, lineStart, lineEnd - lineStart);
        widest = std::max(widest, written);
        lineY += lineSpacing;
        lineWidth = 0;
        previous = 0;
        breakAt = -1;
        forceBreak = false;
        lineStart = nextStart;
        i = nextStart;
    }

    // Writes what remains after the last break. A text ending in a newline gets no extra empty
    // line.
    if (lineStart < size)
    {
        const int32_t written = WriteString(text, rect.mX, rect.mY + lineY, rect.mWidth,
                                            justification, true, lineStart, size - lineStart);
        widest = std::max(widest, written);
        lineY += lineSpacing;
    }

    mColor = savedColor;
    if (maxWidth != nullptr)
        *maxWidth = widest;
    // lineY is already one spacing past the last line, so that is taken off and the descent added.
    // With a first lineY of 10, spacing 15 and descent 3, two lines give 3 + 40 - 15 = 28.
    return mFont->GetDescent() + lineY - lineSpacing;
}

int32_t Graphics::GetWordWrappedHeight(int32_t width, const std::string& text, int32_t lineSpacing,
                                       int32_t* maxWidth)
{
    // The caller's colour and translation stay untouched. The rectangle's height can be 0 because
    // the wrapping never reads it.
    Graphics measuring;
    measuring.SetFont(mFont);
    return measuring.WriteWordWrapped(Rect(0, 0, width, 0), text, lineSpacing, -1, maxWidth);
}

} // namespace Vela
