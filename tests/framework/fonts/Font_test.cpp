/*
 * Checks what Font works out by itself, its derived metrics and default character widths, through
 * a small subclass that supplies only the string measuring and the copying.
 */
#include "framework/fonts/Font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vela;

namespace
{

// Measures 3 pixels per character and records what it measured.
class MeasuringFont : public Font
{
public:
    std::vector<std::string> mMeasured;

    int32_t StringWidth(const std::string& text) override
    {
        mMeasured.push_back(text);
        return 3 * static_cast<int32_t>(text.size());
    }
    Font* Duplicate() override { return new MeasuringFont(*this); }
};

} // namespace

TEST(Font, MetricsAndDefaultWidths)
{
    MeasuringFont font;
    EXPECT_EQ(font.GetAscent() + font.GetHeight() + font.GetLineSpacing(), 0);
    font.mAscent = 11;
    font.mAscentPadding = 2;
    font.mHeight = 15;
    font.mLineSpacingOffset = -3;
    // Descent is the height less the ascent, 15 - 11 = 4, and line spacing is the height plus the
    // offset, 15 - 3 = 12.
    EXPECT_EQ(font.GetDescent(), 4);
    EXPECT_EQ(font.GetLineSpacing(), 12);
    EXPECT_EQ(font.GetAscentPadding(), 2);
    EXPECT_EQ(font.GetLineSpacingOffset(), -3);

    // Characters are measured as one-character strings, without kerning.
    EXPECT_EQ(font.CharWidth('x'), 3);
    EXPECT_EQ(font.CharWidthKern('y', 'A'), 3);
    // The previous character 'A' was not measured, so the default kerned width ignores it.
    EXPECT_EQ(font.mMeasured, (std::vector<std::string>{"x", "y"}));

    std::unique_ptr<Font> copy(font.Duplicate());
    EXPECT_EQ(copy->GetAscent(), 11);
    EXPECT_EQ(copy->GetLineSpacing(), 12);
}
