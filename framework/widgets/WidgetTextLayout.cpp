#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"

// Justified and word-wrapped text through the drawing context, with colour
// changes as the widget-wide switch says.

namespace Vela
{

bool Widget::sWriteColoredString = true;

namespace
{

// Sets the context's colour-change switch for one call and puts it back.
class ColorEscapeScope
{
public:
    explicit ColorEscapeScope(Graphics* g) : mGraphics(g), mSaved(g->mWriteColoredString)
    {
        g->mWriteColoredString = Widget::sWriteColoredString;
    }
    ~ColorEscapeScope() { mGraphics->mWriteColoredString = mSaved; }
    ColorEscapeScope(const ColorEscapeScope&) = delete;
    ColorEscapeScope& operator=(const ColorEscapeScope&) = delete;

private:
    Graphics* mGraphics;
    bool mSaved;
};

} // namespace

int32_t Widget::WriteString(Graphics* g, const std::string& text, int32_t x, int32_t y,
                            int32_t width, int32_t justification, bool draw, int32_t offset,
                            int32_t length)
{
    ColorEscapeScope scope(g);
    return g->WriteString(text, x, y, width, justification, draw, offset, length);
}

int32_t Widget::WriteWordWrapped(Graphics* g, const Rect& rect, const std::string& text,
                                 int32_t lineSpacing, int32_t justification)
{
    ColorEscapeScope scope(g);
    return g->WriteWordWrapped(rect, text, lineSpacing, justification);
}

int32_t Widget::GetWordWrappedHeight(Graphics* g, int32_t width, const std::string& text,
                                     int32_t lineSpacing)
{
    return g->GetWordWrappedHeight(width, text, lineSpacing);
}

} // namespace Vela
