#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Gdi
{
// Splits formatted text into the lines it is drawn as: at line breaks unless it is a single
// line, at spaces when words must wrap, and with '&' shortcut markers taken out unless
// prefixes are off.
class TextLayout
{
public:
    struct Line
    {
        std::string text;
        int32_t width = 0;
        int32_t shortcut = -1; // index in `text` of the character to underline, or -1
    };

    using Measure = std::function<int32_t(const std::string&)>;

    // `flags` are the text layout flags; `wrapWidth` is used only for word breaking.
    TextLayout(const char* text, size_t length, uint32_t flags, int32_t wrapWidth,
               const Measure& measure);

    const std::vector<Line>& Lines() const { return mLines; }
    int32_t Width() const;

private:
    void AddParagraph(const std::string& paragraph);
    void AddWrapped(Line line);
    Line Prepare(const std::string& raw) const;

    uint32_t mFlags;
    int32_t mWrapWidth;
    Measure mMeasure;
    std::vector<Line> mLines;
};
} // namespace Gdi
