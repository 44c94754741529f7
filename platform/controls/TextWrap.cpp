/*
 * Breaks text into lines by pixel width and maps between character indexes, lines and x positions.
 * Everything is measured through TextWidth with the context's font, so the same font must be
 * selected for wrapping and for later lookups. Lines split by wrapping touch each other, while a
 * line end in the text leaves a gap, and LineOfIndex tells the two apart by that.
 */
#include "platform/controls/TextWrap.h"

#include "platform/gdi/TextApi.h"

namespace Platform
{

int32_t TextWidth(HDC context, const std::string& text, size_t start, size_t length)
{
    if (length == 0)
        return 0;
    SIZE size = {0, 0};
    GetTextExtentPoint32A(context, text.c_str() + start, static_cast<int32_t>(length), &size);
    return size.cx;
}

std::vector<WrappedLine> WrapText(HDC context, const std::string& text, int32_t width)
{
    std::vector<WrappedLine> lines;
    size_t paragraph = 0;
    for (;;)
    {
        size_t end = text.find('\n', paragraph);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        size_t shownEnd = end;
        if (!last && shownEnd > paragraph && text[shownEnd - 1] == '\r')
            --shownEnd;

        size_t position = paragraph;
        // The body runs once even for an empty paragraph, so "a\r\n" gives {0,1} and an empty line
        // {3,0}.
        do
        {
            // Whole words while they fit, the blanks after them included.
            size_t lineEnd = position;
            size_t cursor = position;
            while (cursor < shownEnd)
            {
                size_t next = cursor;
                while (next < shownEnd && text[next] != ' ')
                    ++next;
                while (next < shownEnd && text[next] == ' ')
                    ++next;
                // At 10 pixels a character and width 50, "one two three" breaks before "two", as
                // "one two " needs 80; the lines are {0,4}, {4,4} and {8,5}.
                if (TextWidth(context, text, position, next - position) > width &&
                    lineEnd > position)
                    break;
                if (TextWidth(context, text, position, next - position) > width)
                {
                    // A word wider than the line: as many characters as fit, at least one.
                    size_t cut = position + 1;
                    while (cut < next &&
                           TextWidth(context, text, position, cut + 1 - position) <= width)
                        ++cut;
                    lineEnd = cut;
                    break;
                }
                lineEnd = next;
                cursor = next;
            }
            if (lineEnd == position && position < shownEnd)
                lineEnd = position + 1;
            lines.push_back({position, lineEnd - position});
            position = lineEnd;
        } while (position < shownEnd);

        if (last)
            break;
        paragraph = end + 1;
    }
    return lines;
}

size_t LineOfIndex(const std::vector<WrappedLine>& lines, size_t index)
{
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const WrappedLine& line = lines[i];
        const bool continues =
            i + 1 < lines.size() && lines[i + 1].start == line.start + line.length;
        if (index < line.start + line.length || (index == line.start + line.length && !continues))
            return i;
    }
    return lines.empty() ? 0 : lines.size() - 1;
}

size_t IndexAtX(HDC context, const std::string& text, const WrappedLine& line, int32_t x)
{
    size_t best = line.start;
    for (size_t count = 1; count <= line.length; ++count)
    {
        const int32_t before = TextWidth(context, text, line.start, count - 1);
        const int32_t after = TextWidth(context, text, line.start, count);
        // The middle of each character decides: with 10-pixel characters, x 14 gives index 1 and x
        // 16 gives index 2.
        if (x < (before + after) / 2)
            break;
        best = line.start + count;
    }
    return best;
}

} // namespace Platform
