/*
 * Checks the span fills against exact pixel values, since their cut-offs and rounding are part of
 * the expected result. Cases builds a table in which each entry names a fill, its inputs, the
 * pixel underneath and the pixel that must come out. One test runs the whole table through a small
 * triangle and reads back pixel (0, 0). Two further tests cover the step between 16-bit rows when
 * the pitch is odd, and the fill that draws nothing.
 */
#include "tests/framework/rasterizer/FillTestSupport.h"

#include <gtest/gtest.h>

// Exact pixels of the span fills, one pixel per case: a flat triangle (the
// same colour and texel position at every vertex) covering pixel (0, 0).
namespace Vela::Testing
{
namespace
{

// Half a texel in 16.16, which is the middle of texel 0. Adding 0x10000 moves one texel on, so
// 0x18000 is the middle of texel 1 and -0x8000 lies left of the texture.
constexpr int32_t kCentre = 0x8000;
// The order is alpha, red, green, blue. It is also what cases pass when the global colour is not
// the point.
constexpr FillColor kWhite = {255, 255, 255, 255};

// Entries are filled by position, here and in the two helpers below. A member that is added or
// moved therefore has to be changed in Textured, in Vertexed and in each entry written out in
// full.
struct FillCase
{
    const char* mName;
    TriangleFillFn mFill;
    int32_t mBytes;
    // Empty for fills without a texture. Otherwise the texels are in rows of mTextureWidth, and
    // their number, not a height, is what the fill receives.
    std::vector<uint32_t> mTexels;
    int32_t mTextureWidth;
    int32_t mU;
    int32_t mV;
    // Packed alpha, red, green, blue, given to all three vertices so that nothing varies across
    // the triangle.
    uint32_t mVertexColor;
    // The 16.16 vertex alpha, when the thresholds need one between whole values.
    int32_t mVertexAlpha;
    // Scales each channel when the fill has the C feature. In "888 TC opaque" the texel 0x804020
    // with {255, 255, 128, 64} gives 0x80 * 255 >> 8 = 0x7F, 0x40 * 128 >> 8 = 0x20 and 0x20 * 64
    // >> 8 = 0x08, which is 0x7F2008.
    FillColor mColor;
    // Written to the whole target before the fill runs, so an entry whose expected pixel equals it
    // shows that the pixel was skipped or left unchanged.
    uint32_t mDest;
    // For 16-bit formats the pixel is in the low half. The texel 0x123456 packs to 565 as 2, 13
    // and 10, which is 0x11AA, and to 555 as 2, 6 and 10, which is 0x08CA.
    uint32_t mExpected;
};

template <class Format, uint32_t Features> constexpr TriangleFillFn Fill()
{
    // Each pair of format and features is a separate instantiation, but all have the same function
    // type, so a single table can hold them.
    return &TriFill<Format, Features>;
}

using F8 = FillArgb8888;
using F3 = FillRgb888;
using F5 = FillRgb565;
using F55 = FillRgb555;

// A texel, its position and the colours, over one destination pixel.
FillCase Textured(const char* name, TriangleFillFn fill, int32_t bytes, uint32_t texel,
                  FillColor color, uint32_t dest, uint32_t expected)
{
    // One texel sampled at its centre. The -1 leaves the vertex alpha as packed in the colour,
    // which is 0 here.
    return {name, fill, bytes, {texel}, 1, kCentre, kCentre, 0, -1, color, dest, expected};
}

// A vertex alpha of 0 or more replaces the one in argb and is in 16.16, because the cut-offs lie
// between whole values. 0x80000 is exactly 8.0 and draws nothing, while 0x80001 blends as 8.
// 0xF00000 is 240.0 and still blends, while 0xF00001 is opaque. Pass -1 to keep the alpha from
// argb.
FillCase Vertexed(const char* name, TriangleFillFn fill, int32_t bytes, uint32_t argb,
                  int32_t alpha, FillColor color, uint32_t dest, uint32_t expected)
{
    return {name, fill, bytes, {}, 0, 0, 0, argb, alpha, color, dest, expected};
}

// The cut-offs depend on where the alpha comes from. A texel alpha of 8 skips the pixel, 9 to 239
// blend and 240 is already opaque, whereas a vertex or global alpha of 240 still blends and only
// more than that is opaque. Cases on both sides of each limit keep a change from < to <= from
// passing unnoticed.
std::vector<FillCase> Cases()
{
    // Two by two texels, sampled by the bilinear cases at (0x10000, 0x10000), the corner where all
    // four meet. The plain average of the reds 0x10, 0x40, 0x70 and 0xA0 is 0x58, but the table
    // expects 0x56, so the loss in the fixed-point steps is pinned as well.
    const std::vector<uint32_t> four = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    // The same colours at alpha 0x80, so that the sample is blended with the destination instead
    // of replacing it.
    const std::vector<uint32_t> fourHalf = {0x80102030, 0x80405060, 0x80708090, 0x80A0B0C0};
    // Four white texels sampled at their common corner do not give full white in 565: 0xFFDF has
    // red and blue at 31 but green at 62 of 63. A single white texel sampled at its centre does
    // give 0xFFFF.
    const std::vector<uint32_t> white4(4, 0xFFFFFFFF);
    // The blue value is the texel's index plus one, so the result tells which texel was read. With
    // a width of 2, column 2 of row 0 is index 2 and gives 0xFF000003: a position past a row's end
    // runs into the next row. Column 2 of row 1 is index 4, past the last texel, and reads as 0
    // with the alpha made opaque.
    const std::vector<uint32_t> numbered = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
    // Blended values are cut down, not rounded. White at alpha 9 over black gives 9 * 255 >> 8 =
    // 8, so 0x080808 in 32 bits and 1, 2, 1 or 0x0841 in 565. White at 128.0 over white gives 127
    // + 126 = 253, hence 0xFDFDFD and not full white. In the cases where the colour counts once,
    // 128 * 255 >> 8 = 127 packs to 15, 31, 15 or 0x7BEF in 565; applying the alpha twice would
    // give about half that.
    return {
        // 32-bit ARGB: the blend divides by the combined coverage.
        Textured("8888 TA alpha 8 skips", Fill<F8, T | A>(), 4, 0x08FFFFFF, kWhite, 0xFF000000,
                 0xFF000000),
        Textured("8888 TA alpha 9 blends", Fill<F8, T | A>(), 4, 0x09FFFFFF, kWhite, 0xFF000000,
                 0xFF080808),
        Textured("8888 TA alpha 239 blends", Fill<F8, T | A>(), 4, 0xEFFFFFFF, kWhite, 0xFF000000,
                 0xFFEEEEEE),
        Textured("8888 TA alpha 240 is opaque", Fill<F8, T | A>(), 4, 0xF0FFFFFF, kWhite,
                 0xFF000000, 0xFFFFFFFF),
        Textured("8888 sa 0 over opaque leaves alpha 254", Fill<F8, T | C>(), 4, 0xFFFFFFFF,
                 {0, 255, 255, 255}, 0xFF808080, 0xFE7F7F7F),
        Textured("8888 over transparent takes the source, alpha sa - 1", Fill<F8, T | A>(), 4,
                 0x80FF0000, kWhite, 0x00000000, 0x7FFE0000),
        Textured("8888 T ignores the texel alpha", Fill<F8, T>(), 4, 0x00123456, kWhite, 0x00000000,
                 0xFF123456),
        Textured("8888 TF at a texel centre: weight 254", Fill<F8, T | F>(), 4, 0xFFFFFFFF, kWhite,
                 0, 0xFFFDFDFD),
        {"8888 TVC with vertex alpha 0 over nothing",
         Fill<F8, T | V | C>(),
         4,
         {0xFFFFFFFF},
         1,
         kCentre,
         kCentre,
         0x00FFFFFF,
         -1,
         {128, 255, 0, 0},
         0x00112233,
         0x00112233},
        {"8888 nearest past a row's end", Fill<F8, T>(), 4, numbered, 2, 0x20000, kCentre, 0, -1,
         kWhite, 0, 0xFF000003},
        {"8888 nearest past the last row's end", Fill<F8, T>(), 4, numbered, 2, 0x20000, 0x18000, 0,
         -1, kWhite, 0, 0xFF000000},
        Vertexed("8888 V 8.0 draws nothing", Fill<F8, V>(), 4, 0xFFFFFF, 0x80000, kWhite,
                 0xFF000000, 0xFF000000),
        Vertexed("8888 V 240.0 blends", Fill<F8, V>(), 4, 0xFFFFFF, 0xF00000, kWhite, 0xFF000000,
                 0xFFEFEFEF),
        Vertexed("8888 V above 240.0 is opaque", Fill<F8, V>(), 4, 0xFFFFFF, 0xF00001, kWhite,
                 0xFF000000, 0xFFFFFFFF),

        // 32-bit opaque: a weighted sum, the top byte written per member.
        Textured("888 T stores the texel word", Fill<F3, T>(), 4, 0x40123456, kWhite, 0xFFFFFFFF,
                 0x40123456),
        {"888 T outside the texture stores 0",
         Fill<F3, T>(),
         4,
         {0xFF123456},
         1,
         0x18000,
         kCentre,
         0,
         -1,
         kWhite,
         0xFFFFFFFF,
         0},
        Vertexed("888 V 128.0 over white", Fill<F3, V>(), 4, 0xFFFFFF, 0x800000, kWhite, 0xFFFFFFFF,
                 0x00FDFDFD),
        Vertexed("888 V 240.0 blends", Fill<F3, V>(), 4, 0xFFFFFF, 0xF00000, kWhite, 0, 0x00EFEFEF),
        Vertexed("888 V above 240.0 is opaque", Fill<F3, V>(), 4, 0xFFFFFF, 0xF00001, kWhite, 0,
                 0xFFFFFFFF),
        Vertexed("888 V 8.0 draws nothing", Fill<F3, V>(), 4, 0xFFFFFF, 0x80000, kWhite, 0x12345678,
                 0x12345678),
        Vertexed("888 V above 8.0 blends with 8", Fill<F3, V>(), 4, 0xFFFFFF, 0x80001, kWhite, 0,
                 0x00070707),
        Vertexed("888 VC scales the vertex colours", Fill<F3, V | C>(), 4, 0xFFFFFFFF, -1,
                 {128, 255, 255, 255}, 0, 0x007E7E7E),
        Textured("888 TA alpha 8 skips", Fill<F3, T | A>(), 4, 0x08FFFFFF, kWhite, 0, 0),
        Textured("888 TA alpha 9 blends", Fill<F3, T | A>(), 4, 0x09FFFFFF, kWhite, 0, 0xFF080808),
        Textured("888 TA alpha 239 blends", Fill<F3, T | A>(), 4, 0xEFFFFFFF, kWhite, 0,
                 0xFFEEEEEE),
        Textured("888 TA alpha 240 stores the texel", Fill<F3, T | A>(), 4, 0xF0804020, kWhite, 0,
                 0xF0804020),
        Textured("888 TC opaque", Fill<F3, T | C>(), 4, 0x7F804020, {255, 255, 128, 64}, 0,
                 0x007F2008),
        Textured("888 TC colour alpha 241 is opaque", Fill<F3, T | C>(), 4, 0x7F804020,
                 {241, 255, 128, 64}, 0, 0x007F2008),
        Textured("888 TC colour alpha 240 blends", Fill<F3, T | C>(), 4, 0x7F804020,
                 {240, 255, 128, 64}, 0, 0xFF761D07),
        Textured("888 TC colour alpha 0 lowers each channel", Fill<F3, T | C>(), 4, 0xFFFFFFFF,
                 {0, 255, 255, 255}, 0x12345600, 0xFF335500),
        {"888 TF between four texels", Fill<F3, T | F>(), 4, four, 2, 0x10000, 0x10000, 0, -1,
         kWhite, 0, 0xFC566676},
        {"888 TAF blends the premultiplied sample", Fill<F3, T | A | F>(), 4, fourHalf, 2, 0x10000,
         0x10000, 0, -1, kWhite, 0x11223344, 0xFF3C4C5C},

        // RGB565: truncated to the top bits, the destination kept in 32nds.
        Textured("565 T packs", Fill<F5, T>(), 2, 0xFF123456, kWhite, 0, 0x11AA),
        Textured("565 T white", Fill<F5, T>(), 2, 0xFFFFFFFF, kWhite, 0, 0xFFFF),
        {"565 T left of the texture reads 0",
         Fill<F5, T>(),
         2,
         {0xFFFFFFFF},
         1,
         -0x8000,
         kCentre,
         0,
         -1,
         kWhite,
         0x1234,
         0x0000},
        {"565 TA left of the texture skips",
         Fill<F5, T | A>(),
         2,
         {0xFFFFFFFF},
         1,
         -0x8000,
         kCentre,
         0,
         -1,
         kWhite,
         0x1234,
         0x1234},
        Textured("565 TF at a texel centre", Fill<F5, T | F>(), 2, 0xFFFFFFFF, kWhite, 0, 0xFFFF),
        {"565 TF between texel centres", Fill<F5, T | F>(), 2, white4, 2, 0x10000, 0x10000, 0, -1,
         kWhite, 0, 0xFFDF},
        Textured("565 TA alpha 8 skips", Fill<F5, T | A>(), 2, 0x08FFFFFF, kWhite, 0, 0x0000),
        Textured("565 TA alpha 9 blends", Fill<F5, T | A>(), 2, 0x09FFFFFF, kWhite, 0, 0x0841),
        Textured("565 TA alpha 239 blends", Fill<F5, T | A>(), 2, 0xEFFFFFFF, kWhite, 0, 0xEF7D),
        Textured("565 TA alpha 240 is opaque", Fill<F5, T | A>(), 2, 0xF0FFFFFF, kWhite, 0, 0xFFFF),
        Textured("565 TA half white over white", Fill<F5, T | A>(), 2, 0x80FFFFFF, kWhite, 0xFFFF,
                 0xEF9D),
        Textured("565 TC alpha 240 over black", Fill<F5, T | C>(), 2, 0xFFFFFFFF,
                 {240, 255, 255, 255}, 0, 0xEF7D),
        Textured("565 TC alpha 240 over white", Fill<F5, T | C>(), 2, 0xFFFFFFFF,
                 {240, 255, 255, 255}, 0xFFFF, 0xF7DE),
        Textured("565 TC alpha 241 is opaque", Fill<F5, T | C>(), 2, 0xFFFFFFFF,
                 {241, 255, 255, 255}, 0, 0xFFFF),
        Textured("565 TC alpha 0 over white", Fill<F5, T | C>(), 2, 0xFFFFFFFF, {0, 255, 255, 255},
                 0xFFFF, 0xF7BE),
        Vertexed("565 V 240.0 blends", Fill<F5, V>(), 2, 0xFFFFFF, 0xF00000, kWhite, 0, 0xEF7D),
        Vertexed("565 V above 240.0 is opaque", Fill<F5, V>(), 2, 0xFFFFFF, 0xF00001, kWhite, 0,
                 0xFFFF),
        Vertexed("565 V 8.0 draws nothing", Fill<F5, V>(), 2, 0xFFFFFF, 0x80000, kWhite, 0x1234,
                 0x1234),
        Vertexed("565 V above 8.0 blends", Fill<F5, V>(), 2, 0xFFFFFF, 0x80001, kWhite, 0, 0x0020),
        {"565 TVC: the colour counts once",
         Fill<F5, T | V | C>(),
         2,
         {0xFFFFFFFF},
         1,
         kCentre,
         kCentre,
         0xFFFFFFFF,
         -1,
         {128, 255, 255, 255},
         0,
         0x7BEF},
        Textured("565 TC: the colour counts once", Fill<F5, T | C>(), 2, 0xFFFFFFFF,
                 {128, 255, 255, 255}, 0, 0x7BEF),
        Vertexed("565 VC: the colour counts once", Fill<F5, V | C>(), 2, 0xFFFFFFFF, -1,
                 {128, 255, 255, 255}, 0, 0x7BEF),

        // RGB555: as 565 with five bits of green; bit 15 always ends 0.
        Textured("555 TC alpha 0 over white", Fill<F55, T | C>(), 2, 0xFF123456, {0, 255, 255, 255},
                 0x7FFF, 0x7BDE),
        Textured("555 TC alpha 240 blends", Fill<F55, T | C>(), 2, 0xFFFFFFFF, {240, 255, 255, 255},
                 0, 0x77BD),
        Textured("555 TC alpha 241 is opaque", Fill<F55, T | C>(), 2, 0xFFFFFFFF,
                 {241, 255, 255, 255}, 0, 0x7FFF),
        Textured("555 T packs", Fill<F55, T>(), 2, 0xFF123456, kWhite, 0, 0x08CA),
        Textured("555 T ignores the texel alpha", Fill<F55, T>(), 2, 0x00123456, kWhite, 0, 0x08CA),
        Textured("555 TA alpha 8 skips", Fill<F55, T | A>(), 2, 0x08FFFFFF, kWhite, 0x1234, 0x1234),
        Textured("555 TA alpha 240 packs", Fill<F55, T | A>(), 2, 0xF0FFFFFF, kWhite, 0, 0x7FFF),
        Textured("555 TA half white over white", Fill<F55, T | A>(), 2, 0x80FFFFFF, kWhite, 0x7FFF,
                 0x77BD),
        Textured("555 a blend clears bit 15", Fill<F55, T | A>(), 2, 0x80000000, kWhite, 0xFFFF,
                 0x39CE),
        {"555 T outside the texture stores 0",
         Fill<F55, T>(),
         2,
         {0xFFFFFFFF},
         1,
         0x18000,
         kCentre,
         0,
         -1,
         kWhite,
         0x1234,
         0x0000},
        {"555 TA outside the texture skips",
         Fill<F55, T | A>(),
         2,
         {0xFFFFFFFF},
         1,
         0x18000,
         kCentre,
         0,
         -1,
         kWhite,
         0x1234,
         0x1234},
        Vertexed("555 V 240.0 blends", Fill<F55, V>(), 2, 0xFF0000, 0xF00000, kWhite, 0x7FFF,
                 0x7400),
        Vertexed("555 V above 240.0 is opaque", Fill<F55, V>(), 2, 0xFF0000, 0xF00001, kWhite,
                 0x7FFF, 0x7C00),
        Vertexed("555 V 8.0 draws nothing", Fill<F55, V>(), 2, 0xFF0000, 0x80000, kWhite, 0x7FFF,
                 0x7FFF),
        Vertexed("555 V above 8.0 blends with 8", Fill<F55, V>(), 2, 0xFF0000, 0x80001, kWhite,
                 0x7FFF, 0x77BD),
        Vertexed("555 VC: 255 x 255 still packs to 31", Fill<F55, V | C>(), 2, 0xFFFFFFFF, -1,
                 kWhite, 0, 0x7FFF),
        {"555 TVC: the colour counts once",
         Fill<F55, T | V | C>(),
         2,
         {0xFFFFFFFF},
         1,
         kCentre,
         kCentre,
         0xFFFFFFFF,
         -1,
         {128, 255, 255, 255},
         0,
         0x3DEF},
        Textured("555 TC: the colour counts once", Fill<F55, T | C>(), 2, 0xFFFFFFFF,
                 {128, 255, 255, 255}, 0, 0x3DEF),
        Vertexed("555 VC: the colour counts once", Fill<F55, V | C>(), 2, 0xFFFFFFFF, -1,
                 {128, 255, 255, 255}, 0, 0x3DEF),
    };
}

TEST(SpanFills, PixelsOfEveryFamily)
{
    // The table lives until the loop ends, which matters because each texture below points
    // straight into its entry's texels.
    for (const FillCase& c : Cases())
    {
        // Adds the case's name to any failure, as the expectations below show only numbers.
        SCOPED_TRACE(c.mName);
        // The whole of pixel (0, 0) lies inside this triangle, its far corner (1, 1) just touching
        // the long side. Pixels further out are cut by that side, so only this one is compared.
        FillVertex vertices[3] = {Vertex(0, 0, c.mVertexColor, c.mU, c.mV),
                                  Vertex(2, 0, c.mVertexColor, c.mU, c.mV),
                                  Vertex(0, 2, c.mVertexColor, c.mU, c.mV)};
        // Replaced after the vertices are built, since Vertex can only make whole alpha values.
        if (c.mVertexAlpha >= 0)
        {
            for (FillVertex& v : vertices)
                v.a = c.mVertexAlpha;
        }
        // A copy taken before the call shows whether the fill changed the caller's vertices, which
        // must stay usable for another fill.
        FillVertex before[3];
        std::memcpy(before, vertices, sizeof(before));
        // The third value is the number of texels, which is what bounds a read past the last row.
        const FillTexture texture = {c.mTexels.data(), c.mTextureWidth,
                                     static_cast<int32_t>(c.mTexels.size())};
        FillTarget target(4, 4, c.mBytes, c.mDest);
        c.mFill(vertices, target.Bits(), target.Pitch(), &texture, &c.mColor);
        EXPECT_EQ(target.Get(0, 0), c.mExpected);
        EXPECT_EQ(std::memcmp(before, vertices, sizeof(before)), 0) << "the records are kept";
    }
}

TEST(SpanFills, SixteenBitRowsStartHalfAnOddPitchApart)
{
    // A pitch of 9 bytes: rows are 4 words apart.
    const uint32_t texel = 0xFFFFFFFF;
    // A single white texel, so each covered pixel becomes 0x7FFF in 555.
    const FillTexture texture = {&texel, 1, 1};
    // One pixel wide at the top and two rows high, so the first pixel drawn in each row marks
    // where that row starts.
    const FillVertex vertices[3] = {Vertex(0, 0, 0, kCentre, kCentre),
                                    Vertex(1, 0, 0, kCentre, kCentre),
                                    Vertex(0, 2, 0, kCentre, kCentre)};
    // Room for three rows of four words. 9 / 2 gives 4, so the second row starts at word 4, and
    // the third row has to stay 0.
    std::vector<uint16_t> words(12, 0);
    TriFill<FillRgb555, T>(vertices, words.data(), 9, &texture, &kWhite);
    EXPECT_EQ(words, (std::vector<uint16_t>{0x7FFF, 0, 0, 0, 0x7FFF, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(SpanFills, EmptyFillDrawsNothing)
{
    // Opaque white corners spanning the target: a fill that drew anything would show against the
    // background value.
    const FillVertex vertices[3] = {Vertex(0, 0, 0xFFFFFFFF), Vertex(4, 0, 0xFFFFFFFF),
                                    Vertex(0, 4, 0xFFFFFFFF)};
    FillTarget target(4, 4, 4, 0x12345678);
    // No texture is needed, as this fill draws nothing whatever it is given.
    EmptyTriangleFill(vertices, target.Bits(), target.Pitch(), nullptr, &kWhite);
    // All 16 pixels are checked, not just the first, because nothing may change anywhere.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(target.Get(x, y), 0x12345678u);
}

} // namespace
} // namespace Vela::Testing
