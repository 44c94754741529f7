/*
 * Draws text into in-memory surfaces and reads the pixels back, once for each pixel format in
 * kFormats. Tests draw with TextOutA or DrawTextExA and then compare the changed area with the
 * measured text cell, a clip rectangle or a second surface drawn another way. TearDown checks the
 * guard bytes of the fixture's surface after every test. Tests that need other settings or a clean
 * background make their own TestSurface and must take the shared font out of it before the fixture
 * deletes that font. A separate test covers the layouts CreateSurfaceDC rejects.
 */
#include "TestSurface.h"

#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/gdi/TextApi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// The spare bits are non-zero wherever the format has any, so a draw that clears them is noticed.
// The 32-bit format must stay first: the blending test takes kFormats[0] and reads its red channel
// from bits 16 to 23.
const TestSurface::Format kFormats[] = {
    {"XRGB8888", 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xAB000000},
    {"RGB565", 16, 0xF800, 0x07E0, 0x001F, 0},
    {"RGB555", 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
};

// The text has more red and less blue than the background, so blending can only raise red and
// lower blue. The colour checks below rely on that direction.
const COLORREF kBackground = RGB(10, 40, 90);
const COLORREF kText = RGB(250, 240, 16);
constexpr int32_t kWidth = 120;
constexpr int32_t kHeight = 40;

// Edges may touch. The all-zero rectangle of an unchanged surface is not inside one that starts to
// the right of or below the origin, so such a check also fails if nothing was drawn.
bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool IsEmpty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

class TextOutTest : public ::testing::TestWithParam<TestSurface::Format>
{
protected:
    void SetUp() override
    {
        ASSERT_NE(mSurface.Context(), nullptr);
        mFont = CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS,
                            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "SansSerif");
        mPrevious = SelectObject(Context(), mFont);
        // New contexts start out opaque; transparent mode makes ChangedBounds follow the glyphs
        // instead of the filled cell.
        SetBkMode(Context(), TRANSPARENT);
        SetTextColor(Context(), kText);
    }
    void TearDown() override
    {
        SelectObject(Context(), mPrevious);
        DeleteObject(mFont);
        EXPECT_TRUE(mSurface.GuardsIntact());
    }

    HDC Context() const { return mSurface.Context(); }

    // Draws and returns the text's cell.
    RECT Draw(int32_t x, int32_t y, const std::string& text)
    {
        EXPECT_TRUE(TextOutA(Context(), x, y, text.data(), static_cast<int32_t>(text.size())));
        SIZE size{};
        GetTextExtentPoint32A(Context(), text.data(), static_cast<int32_t>(text.size()), &size);
        // Measured with the font still selected from the draw, so the cell fits that text. Right
        // and bottom are exclusive, as in ChangedBounds.
        return RECT{x, y, x + size.cx, y + size.cy};
    }

    TestSurface mSurface{GetParam(), kWidth, kHeight, kBackground};
    HFONT mFont = nullptr;
    HGDIOBJ mPrevious = nullptr;
};
} // namespace

TEST_P(TextOutTest, DrawsInsideTheTextCellInTheTextColour)
{
    const RECT cell = Draw(6, 5, "Hill \xE9");
    const RECT changed = mSurface.ChangedBounds();
    ASSERT_FALSE(IsEmpty(changed));
    EXPECT_TRUE(Inside(changed, cell));
    // Stems of a bold 'H', 'l' and 'l' are fully covered somewhere.
    EXPECT_GT(mSurface.CountPixels(mSurface.Pack(kText)), 20);
    // Anti-aliased edges lie between the two colours, and the spare bits stay.
    for (int32_t y = changed.top; y < changed.bottom; ++y)
    {
        for (int32_t x = changed.left; x < changed.right; ++x)
        {
            const uint32_t pixel = mSurface.Pixel(x, y);
            const uint32_t spare = GetParam().spareBits;
            // The changed area also contains untouched pixels, which is why the limits below
            // include the background value itself. Both sides use the same mask, so the channels
            // compare correctly without being shifted down.
            EXPECT_EQ(pixel & spare, spare);
            EXPECT_GE(pixel & GetParam().redMask, mSurface.Background() & GetParam().redMask);
            EXPECT_LE(pixel & GetParam().blueMask, mSurface.Background() & GetParam().blueMask);
        }
    }
}

TEST_P(TextOutTest, EdgesBlendCoverageOverThePixel)
{
    // White on black in 32 bits records each pixel's coverage in its red channel.
    const TestSurface::Format coverageFormat = kFormats[0];
    // This surface is 32-bit whatever the parameter, since a 5-bit or 6-bit channel could not hold
    // all 256 coverage levels.
    TestSurface coverage(coverageFormat, kWidth, kHeight, RGB(0, 0, 0));
    SelectObject(coverage.Context(), mFont);
    SetBkMode(coverage.Context(), TRANSPARENT);
    SetTextColor(coverage.Context(), RGB(255, 255, 255));
    TextOutA(coverage.Context(), 3, 3, "Sow", 3);
    // The font is still needed by the next surface and is deleted in TearDown, so it must not stay
    // selected here.
    SelectObject(coverage.Context(), GetStockObject(SYSTEM_FONT));

    // Channels of 0 and 255 survive every format exactly, so the blend is predictable.
    TestSurface surface(GetParam(), kWidth, kHeight, RGB(0, 255, 0));
    SelectObject(surface.Context(), mFont);
    SetBkMode(surface.Context(), TRANSPARENT);
    SetTextColor(surface.Context(), RGB(255, 0, 255));
    // Same text, font and position as on the coverage surface, so the two can be compared pixel by
    // pixel.
    TextOutA(surface.Context(), 3, 3, "Sow", 3);
    SelectObject(surface.Context(), GetStockObject(SYSTEM_FONT));

    int32_t partial = 0;
    for (int32_t y = 0; y < kHeight; ++y)
    {
        for (int32_t x = 0; x < kWidth; ++x)
        {
            const uint32_t alpha = (coverage.Pixel(x, y) >> 16) & 0xFF;
            partial += alpha > 0 && alpha < 255 ? 1 : 0;
            // Blends at 8 bits, rounding to nearest, and only then packs. Coverage 128 gives 255
            // -> 128 for red and blue and 255 -> 127 for green, which RGB565 stores as 16, 31 and
            // 16, or 0x83F0.
            const auto mixed = [alpha](uint32_t text, uint32_t background)
            { return static_cast<BYTE>((text * alpha + background * (255 - alpha) + 127) / 255); };
            const uint32_t expected =
                alpha == 0 ? surface.Background()
                           : surface.Pack(RGB(mixed(255, 0), mixed(0, 255), mixed(255, 0)));
            ASSERT_EQ(surface.Pixel(x, y), expected) << x << ", " << y << " coverage " << alpha;
        }
    }
    // Without enough partly covered pixels the comparison above would prove little about blending.
    EXPECT_GT(partial, 10);
}

TEST_P(TextOutTest, TransparentLeavesTheBackgroundAndOpaqueFillsTheCell)
{
    const RECT cell = Draw(4, 4, "i i");
    // The gap between the letters stays untouched.
    const int32_t untouched = mSurface.CountPixels(mSurface.Background());
    // The right side is the number of pixels outside the cell, so a larger count means some inside
    // it were left alone too.
    EXPECT_GT(untouched, kWidth * kHeight - (cell.right - cell.left) * (cell.bottom - cell.top));

    TestSurface opaque(GetParam(), kWidth, kHeight, kBackground);
    SelectObject(opaque.Context(), mFont);
    SetTextColor(opaque.Context(), kText);
    SetBkColor(opaque.Context(), RGB(255, 0, 255));
    // The mode is deliberately not set on this surface: opaque is what a new context starts with.
    EXPECT_EQ(GetBkMode(opaque.Context()), OPAQUE);
    EXPECT_TRUE(TextOutA(opaque.Context(), 4, 4, "i i", 3));
    const uint32_t fill = opaque.Pack(RGB(255, 0, 255));
    // The corners pin down the exclusive edges: right - 1 and bottom - 1 are still filled, while
    // right and bottom are already background.
    EXPECT_EQ(opaque.Pixel(cell.left, cell.top), fill);
    EXPECT_EQ(opaque.Pixel(cell.right - 1, cell.bottom - 1), fill);
    EXPECT_EQ(opaque.Pixel(cell.right, cell.top), opaque.Background());
    EXPECT_EQ(opaque.Pixel(cell.left, cell.bottom), opaque.Background());
    const RECT changed = opaque.ChangedBounds();
    // The fill differs from the background in all the formats, so the changed area must equal the
    // cell exactly, with no glyph pixel outside it. RECT is four integers without padding, so
    // comparing bytes is enough.
    EXPECT_EQ(memcmp(&changed, &cell, sizeof(RECT)), 0);
    SelectObject(opaque.Context(), GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(opaque.GuardsIntact());
}

TEST_P(TextOutTest, ClipRectangleLimitsDrawing)
{
    // Clip rectangles accumulate: {20, 8, 40, 18} and then {25, 0, 100, 100} leave {25, 8, 40,
    // 18}, the area checked below.
    EXPECT_EQ(IntersectClipRect(Context(), 20, 8, 40, 18), SIMPLEREGION);
    // A second rectangle narrows the first.
    EXPECT_EQ(IntersectClipRect(Context(), 25, 0, 100, 100), SIMPLEREGION);
    Draw(2, 2, "WWWWWWWW");
    const RECT changed = mSurface.ChangedBounds();
    ASSERT_FALSE(IsEmpty(changed));
    EXPECT_TRUE(Inside(changed, RECT{25, 8, 40, 18}));

    // This one does not overlap what is left, so the clip becomes empty. It cannot grow again by
    // intersection, hence the fresh surface for the next check.
    EXPECT_EQ(IntersectClipRect(Context(), 50, 50, 60, 60), NULLREGION);
    TestSurface other(GetParam(), kWidth, kHeight, kBackground);
    // The corners are given in reverse and still count as a rectangle. It lies below the 40-pixel
    // surface, so the result describes the clip region and not what is visible.
    EXPECT_EQ(IntersectClipRect(other.Context(), 60, 60, 50, 50), SIMPLEREGION);
    EXPECT_EQ(IntersectClipRect(nullptr, 0, 0, 1, 1), RGN_ERROR);
}

TEST_P(TextOutTest, TextPartlyOutsideTheSurfaceIsCut)
{
    struct Case
    {
        int32_t x;
        int32_t y;
    };
    // Past each edge and corner, and far away.
    const Case cases[] = {{-15, 10},         {kWidth - 12, 10}, {20, -12},
                          {20, kHeight - 8}, {-20, -14},        {kWidth - 5, kHeight - 5},
                          {-100000, 5},      {2000000000, 5},   {5, -2000000000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // A fresh surface for each position ties a damaged guard to the case that caused it. It is
        // left opaque, so the background fill is cut at the edges as well as the glyphs.
        TestSurface surface(GetParam(), kWidth, kHeight, kBackground);
        SelectObject(surface.Context(), mFont);
        SetTextColor(surface.Context(), kText);
        // Text that lies wholly outside still counts as success.
        EXPECT_TRUE(TextOutA(surface.Context(), c.x, c.y, "WMW\x80", 4));
        EXPECT_TRUE(surface.GuardsIntact());
        SelectObject(surface.Context(), GetStockObject(SYSTEM_FONT));
    }
    // Some of a string that straddles the left edge shows.
    Draw(-10, 10, "WWW");
    EXPECT_FALSE(IsEmpty(mSurface.ChangedBounds()));
}

TEST_P(TextOutTest, UnderlineSpansTheText)
{
    const HFONT underlined =
        CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, TRUE, 0, 0, 0, 0, 0, 0, "SansSerif");
    SelectObject(Context(), underlined);
    TEXTMETRICA metrics{};
    GetTextMetricsA(Context(), &metrics);
    const RECT cell = Draw(3, 2, "a b");
    // Some row below the baseline is solid text colour from one end of the text to the other.
    bool found = false;
    // Only rows from the baseline down are searched. The line has to run through the space between
    // the letters too, where no glyph could supply the colour.
    for (int32_t y = cell.top + metrics.tmAscent; y < cell.bottom && !found; ++y)
    {
        bool solid = true;
        for (int32_t x = cell.left; x < cell.right; ++x)
        {
            solid = solid && mSurface.Pixel(x, y) == mSurface.Pack(kText);
        }
        found = solid;
    }
    EXPECT_TRUE(found);
    // The underlined font has to leave the context before it is deleted, and TearDown expects
    // mFont to be in use.
    SelectObject(Context(), mFont);
    DeleteObject(underlined);
}

TEST_P(TextOutTest, DrawTextPlacesAlignedLinesInItsRectangle)
{
    const std::string text = "Mid";
    SIZE size{};
    GetTextExtentPoint32A(Context(), text.data(), 3, &size);
    RECT rect{10, 4, 110, 36};
    std::string buffer = text;
    const int32_t result =
        DrawTextExA(Context(), buffer.data(), 3, &rect,
                    DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, nullptr);
    // The rectangle is 100 wide and 32 high. A text 41 wide and 24 high would start at 10 + 59 / 2
    // = 39 and 4 + 8 / 2 = 8.
    const int32_t left = 10 + (100 - size.cx) / 2;
    const int32_t top = 4 + (32 - size.cy) / 2;
    // With DT_VCENTER the result runs from the top of the rectangle to the bottom of the text, not
    // just the text height; in the same example it is 8 + 24 - 4 = 28.
    EXPECT_EQ(result, top + size.cy - 4);

    TestSurface reference(GetParam(), kWidth, kHeight, kBackground);
    SelectObject(reference.Context(), mFont);
    SetTextColor(reference.Context(), kText);
    SetBkMode(reference.Context(), TRANSPARENT);
    // Plain TextOutA at the computed position must give the same picture, which checks placement
    // and drawing together.
    TextOutA(reference.Context(), left, top, text.data(), 3);
    for (int32_t y = 0; y < kHeight; ++y)
    {
        for (int32_t x = 0; x < kWidth; ++x)
        {
            ASSERT_EQ(mSurface.Pixel(x, y), reference.Pixel(x, y)) << x << ", " << y;
        }
    }
    SelectObject(reference.Context(), GetStockObject(SYSTEM_FONT));

    // Without DT_NOCLIP the rectangle clips; the shortcut letter is underlined.
    TestSurface clipped(GetParam(), kWidth, kHeight, kBackground);
    SelectObject(clipped.Context(), mFont);
    // An array rather than a literal pointer, because DrawTextExA takes mutable text. The surface
    // is opaque, so both the fill and the letters have to stop at the rectangle.
    char shortcut[] = "&Wide text";
    RECT small{5, 5, 30, 30};
    DrawTextExA(clipped.Context(), shortcut, -1, &small, DT_LEFT | DT_TOP, nullptr);
    EXPECT_TRUE(Inside(clipped.ChangedBounds(), small));
    SelectObject(clipped.Context(), GetStockObject(SYSTEM_FONT));
}

TEST_P(TextOutTest, ContextsWithoutPixelsOrArgumentsDrawNothing)
{
    const HDC measuring = PlatformCreateMeasuringDC();
    // A measuring context has no pixels, yet drawing on it succeeds and simply has no effect.
    EXPECT_TRUE(TextOutA(measuring, 0, 0, "abc", 3));
    DeleteDC(measuring);
    EXPECT_FALSE(TextOutA(Context(), 0, 0, "abc", -1));
    EXPECT_FALSE(TextOutA(Context(), 0, 0, nullptr, 3));
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "abc", 3));
    // Zero length is valid and draws nothing, whereas a negative length or null text is an error.
    EXPECT_TRUE(TextOutA(Context(), 0, 0, "", 0));
    EXPECT_TRUE(IsEmpty(mSurface.ChangedBounds()));
}

// The format name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Formats, TextOutTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SurfaceDC, RefusesLayoutsItCannotDrawInto)
{
    // Sixteen 32-bit values make a 4 by 4 surface with a pitch of 16 bytes, the layout the valid
    // descriptor at the end uses.
    uint32_t pixels[16] = {};
    struct Case
    {
        const char* what;
        SurfaceDCDesc desc;
    };
    // A pitch of 12 is short because 4 pixels of 4 bytes need 16. The mask 0x1F0000 starts at bit
    // 16, just past the top of a 16-bit pixel.
    const Case cases[] = {
        {"24 bits", {pixels, 4, 4, 16, 24, 0xFF0000, 0xFF00, 0xFF}},
        {"8 bits", {pixels, 4, 4, 16, 8, 0xE0, 0x1C, 0x03}},
        {"no pixels", {nullptr, 4, 4, 16, 32, 0xFF0000, 0xFF00, 0xFF}},
        {"no width", {pixels, 0, 4, 16, 32, 0xFF0000, 0xFF00, 0xFF}},
        {"short pitch", {pixels, 4, 4, 12, 32, 0xFF0000, 0xFF00, 0xFF}},
        {"overlapping masks", {pixels, 4, 4, 16, 32, 0xFF0000, 0xFFFF00, 0xFF}},
        {"split mask", {pixels, 4, 4, 16, 32, 0xF0F000, 0xFF00, 0xFF}},
        {"mask past 16 bits", {pixels, 4, 4, 16, 16, 0x1F0000, 0x7E0, 0x1F}},
        {"no mask", {pixels, 4, 4, 16, 32, 0, 0xFF00, 0xFF}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CreateSurfaceDC(c.desc), nullptr) << c.what;
    }
    // The accepted layout shows that the refusals above come from the values changed there and not
    // from the buffer or its size.
    const HDC good = CreateSurfaceDC({pixels, 4, 4, 16, 32, 0xFF0000, 0xFF00, 0xFF});
    EXPECT_NE(good, nullptr);
    EXPECT_EQ(GetDeviceCaps(good, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(good, HORZRES), 4);
    DeleteSurfaceDC(good);
}
