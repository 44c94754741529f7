/*
 * Turns text into the lines to draw, each with its width and the index of its shortcut character.
 * The constructor does all the work: it cuts the text at line breaks, Prepare strips the '&'
 * markers and measures, and AddWrapped splits what is too wide. Markers go before wrapping, so
 * widths count only characters that are drawn.
 */
#include "platform/gdi/TextLayout.h"

#include "platform/gdi/GdiTypes.h"

#include <algorithm>

namespace Gdi
{
TextLayout::TextLayout(const char* text, size_t length, uint32_t flags, int32_t wrapWidth,
                       const Measure& measure)
    : mFlags(flags), mWrapWidth(wrapWidth), mMeasure(measure)
{
    const std::string all(text, length);
    // A single line keeps its break characters and ignores the wrap width. Empty text still yields
    // one line here, whereas the loop below yields none.
    if ((mFlags & DT_SINGLELINE) != 0)
    {
        mLines.push_back(Prepare(all));
        return;
    }
    size_t start = 0;
    while (start < all.size())
    {
        const size_t end = all.find_first_of("\r\n", start);
        if (end == std::string::npos)
        {
            AddParagraph(all.substr(start));
            break;
        }
        AddParagraph(all.substr(start, end - start));
        // A break is "\r\n", "\n" or "\r"; text ending in one has no empty line after it.
        start = end + 1;
        if (all[end] == '\r' && start < all.size() && all[start] == '\n')
        {
            ++start;
        }
    }
}

int32_t TextLayout::Width() const
{
    int32_t width = 0;
    for (const Line& line : mLines)
    {
        width = std::max(width, line.width);
    }
    return width;
}

void TextLayout::AddParagraph(const std::string& paragraph)
{
    Line line = Prepare(paragraph);
    if ((mFlags & DT_WORDBREAK) == 0 || line.width <= mWrapWidth)
    {
        mLines.push_back(std::move(line));
        return;
    }
    AddWrapped(std::move(line));
}

// Splits at spaces: "aa bb cc" with room for five equal characters becomes "aa bb" and "cc".
void TextLayout::AddWrapped(Line line)
{
    const std::string& text = line.text;
    size_t start = 0;
    while (start < text.size())
    {
        // Take words while they fit; a word wider than the space still gets a line of its own.
        size_t end = text.find(' ', start);
        end = end == std::string::npos ? text.size() : end;
        while (end < text.size())
        {
            size_t next = text.find(' ', end + 1);
            next = next == std::string::npos ? text.size() : next;
            if (mMeasure(text.substr(start, next - start)) > mWrapWidth)
            {
                break;
            }
            end = next;
        }
        Line piece;
        piece.text = text.substr(start, end - start);
        piece.width = mMeasure(piece.text);
        // Only the piece that holds the shortcut gets it, rebased to its own start: index 6 in a
        // piece starting at 6 becomes 0.
        if (line.shortcut >= static_cast<int32_t>(start) &&
            line.shortcut < static_cast<int32_t>(end))
        {
            piece.shortcut = line.shortcut - static_cast<int32_t>(start);
        }
        mLines.push_back(std::move(piece));
        start = end;
        // Spaces at a break belong to neither line. Skipping them also moves start on when a
        // leading space made the piece empty, so the loop ends.
        while (start < text.size() && text[start] == ' ')
        {
            ++start;
        }
    }
}

TextLayout::Line TextLayout::Prepare(const std::string& raw) const
{
    Line line;
    if ((mFlags & DT_NOPREFIX) != 0)
    {
        line.text = raw;
    }
    else
    {
        line.text.reserve(raw.size());
        for (size_t i = 0; i < raw.size(); ++i)
        {
            if (raw[i] == '&' && i + 1 < raw.size())
            {
                ++i;
                // "&&" is a literal ampersand; '&' before anything else marks a shortcut.
                if (raw[i] != '&' && line.shortcut < 0 && (mFlags & DT_HIDEPREFIX) == 0)
                {
                    // Taken before the character is appended, so it is that character's index in
                    // the stripped text. "Save && E&xit" becomes "Save & Exit" with shortcut 8;
                    // later markers are removed but not recorded.
                    line.shortcut = static_cast<int32_t>(line.text.size());
                }
            }
            else if (raw[i] == '&')
            {
                // A lone '&' at the very end marks nothing and is dropped.
                continue;
            }
            line.text.push_back(raw[i]);
        }
    }
    line.width = mMeasure(line.text);
    return line;
}
} // namespace Gdi
