/*
 * Checks, output pixel by output pixel, that the fitting of a picture into an output and the copy
 * made through that fit agree with each other. The fit tests cover the mapping of points and
 * areas; the copier tests use the same mapping to work out which source pixel an output pixel must
 * show. Sources are filled from a fixed pseudo-random sequence, so a failure repeats exactly. A
 * single copy is compared with values converted and packed one at a time. A repeated copy depends
 * on what the copier kept from its previous call, so it is compared with the result of a new
 * copier.
 */
#include "platform/desktop/PixelConverter.h"
#include "platform/window/PictureCopier.h"
#include "platform/window/PictureFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

// How the screen's picture reaches a native window: where it sits when the
// window has another size, how points map both ways, and the copy that
// converts and scales it.
namespace Platform
{
namespace
{

// Compares edges, not areas, so two empty rectangles at different places differ. The case with an
// output 0 wide therefore demands exactly {0, 0, 0, 0}, not just something empty.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PictureFit, ThePictureKeepsItsProportionsCentredInTheOutput)
{
    struct Case
    {
        int32_t mPictureWidth, mPictureHeight, mOutputWidth, mOutputHeight;
        RECT mShown;
    };
    // The smaller of the two scales wins and the rest becomes bars. For 800x600 in 1920x1080 the
    // scales are 2.4 and 1.8, so 1440 columns are shown and the other 480 split into 240 on each
    // side. For 640x480 in 500x600 the 375 shown rows leave 225, and the odd one goes below: 112
    // above, 113 under.
    const Case cases[] = {
        {800, 600, 800, 600, {0, 0, 800, 600}},       {800, 600, 1024, 768, {0, 0, 1024, 768}},
        {800, 600, 1920, 1080, {240, 0, 1680, 1080}}, {800, 600, 1280, 1024, {0, 32, 1280, 992}},
        {640, 480, 500, 600, {0, 112, 500, 487}},     {800, 600, 0, 600, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const PictureFit fit =
            PictureFit::Of(c.mPictureWidth, c.mPictureHeight, c.mOutputWidth, c.mOutputHeight);
        EXPECT_TRUE(SameRect(fit.shown, c.mShown))
            << c.mOutputWidth << "x" << c.mOutputHeight << ": " << fit.shown.left << ","
            << fit.shown.top << "," << fit.shown.right << "," << fit.shown.bottom;
    }
    // Identity means equal sizes, not just the absence of bars: 1024x768 has the proportions of
    // 800x600 and is filled completely, yet it is scaled.
    EXPECT_TRUE(PictureFit::Of(800, 600, 800, 600).IsIdentity());
    EXPECT_FALSE(PictureFit::Of(800, 600, 1024, 768).IsIdentity());
}

TEST(PictureFit, PointsMapThroughTheCentresOfPixels)
{
    // The first fit is the only one with side bars, which the last check of the loop needs. The
    // second scales up without bars, the third is unscaled, and the fourth scales down to three
    // quarters.
    for (const PictureFit& fit :
         {PictureFit::Of(800, 600, 1920, 1080), PictureFit::Of(640, 480, 1024, 768),
          PictureFit::Of(800, 600, 800, 600), PictureFit::Of(800, 600, 600, 450)})
    {
        SCOPED_TRACE(testing::Message() << fit.outputWidth << "x" << fit.outputHeight);
        // Every output pixel of the shown part lands on the picture pixel it shows.
        for (int32_t x = fit.shown.left; x < fit.shown.right; ++x)
        {
            const int32_t pictureX = fit.PictureX(x);
            ASSERT_GE(pictureX, 0);
            ASSERT_LT(pictureX, fit.pictureWidth);
        }
        // Each picture pixel's output point shows that pixel (upscaled, none is left out).
        for (int32_t x = 0; x < fit.pictureWidth; x += 7)
            for (int32_t y = 0; y < fit.pictureHeight; y += 5)
            {
                const POINT out = fit.ToOutput({x, y});
                const POINT back = fit.ToPicture(out);
                // Scaled up or unscaled, the round trip must be exact. Scaled down from 800 to 600
                // columns, four picture pixels share three output pixels, so some have no output
                // pixel of their own; the sum of 2 leaves room for one pixel of error on each
                // axis.
                if (fit.outputWidth >= fit.pictureWidth)
                    ASSERT_TRUE(back.x == x && back.y == y) << x << "," << y;
                else
                    ASSERT_LE(std::abs(back.x - x) + std::abs(back.y - y), 2);
            }
        // The bars lie outside the picture.
        if (fit.shown.left > 0)
        {
            // Bar columns are not clamped to the nearest picture column: they map below 0 on the
            // left and to the width or beyond on the right, which lets callers tell bars from
            // picture.
            EXPECT_LT(fit.PictureX(0), 0);
            EXPECT_GE(fit.PictureX(fit.outputWidth - 1), fit.pictureWidth);
        }
    }
}

TEST(PictureFit, TheOutputAreaOfAPartIsWhatSamplesIt)
{
    for (const PictureFit& fit : {PictureFit::Of(80, 60, 192, 108), PictureFit::Of(80, 60, 80, 60),
                                  PictureFit::Of(80, 60, 50, 40), PictureFit::Of(64, 48, 100, 75)})
    {
        // The parts are a whole picture, a small inner piece, the last pixel, one that starts
        // before the picture, and an empty one 0 wide. They are sized for 80x60, so for the 64x48
        // picture the part at (79, 59) lies wholly outside and its output area must hold no pixel.
        for (const RECT& part : {RECT{0, 0, 80, 60}, RECT{10, 7, 13, 9}, RECT{79, 59, 80, 60},
                                 RECT{-5, -5, 3, 2}, RECT{30, 30, 30, 40}})
        {
            const RECT area = fit.OutputArea(part);
            for (int32_t y = 0; y < fit.outputHeight; ++y)
                for (int32_t x = 0; x < fit.outputWidth; ++x)
                {
                    // The part starting at (-5, -5) covers negative coordinates, and columns in a
                    // left bar map to such coordinates too. Without this test, bar pixels beside
                    // the picture would count as samples of that part.
                    const bool inShown = x >= fit.shown.left && x < fit.shown.right &&
                                         y >= fit.shown.top && y < fit.shown.bottom;
                    const int32_t px = fit.PictureX(x);
                    const int32_t py = fit.PictureY(y);
                    const bool samples = inShown && px >= part.left && px < part.right &&
                                         py >= part.top && py < part.bottom;
                    const bool inArea =
                        x >= area.left && x < area.right && y >= area.top && y < area.bottom;
                    // Equality checks both directions: the area may neither miss a pixel that
                    // samples the part nor hold one that does not.
                    ASSERT_EQ(inArea, samples)
                        << "output " << x << "," << y << " of " << fit.outputWidth << "x"
                        << fit.outputHeight << " part " << part.left << "," << part.top;
                }
        }
    }
}

// A picture in plain memory in some layout.
struct Buffer
{
    // A view into the bytes below; it owns nothing. Copying a Buffer would leave the copy's view
    // on the first one's memory, and resizing bytes would leave it dangling.
    PixelRows rows;
    std::vector<uint8_t> bytes;

    // The bit depth must be a whole number of bytes. A row of 20 pixels at 16 bits takes 40 + 8 =
    // 48 bytes; a row of 13 pixels at 32 bits takes 52 + 5 = 57, so its later rows start off word
    // boundaries.
    Buffer(int32_t width, int32_t height, int32_t bits, uint32_t red, uint32_t green, uint32_t blue,
           uint32_t alpha = 0, uint8_t fill = 0)
    {
        rows.width = width;
        rows.height = height;
        rows.bitsPerPixel = bits;
        // Whole words per row, except for odd widths, whose rows are unaligned.
        rows.pitch = width * (bits / 8) + (width % 2 ? 5 : 8);
        rows.redMask = red;
        rows.greenMask = green;
        rows.blueMask = blue;
        rows.alphaMask = alpha;
        // The fill covers the padding after each row as well, which gives the checks for writes
        // past the last pixel a known value to look for.
        bytes.assign(static_cast<size_t>(rows.pitch) * height, fill);
        rows.bits = bytes.data();
    }
    // Copies bytes instead of reading a word, because rows may be unaligned and a pixel may be 2
    // or 3 bytes long. The bytes not copied stay zero, so on a little-endian machine the pixel's
    // value sits in the low bits.
    uint32_t Get(int32_t x, int32_t y) const
    {
        uint32_t p = 0;
        std::memcpy(&p, rows.Row(y) + static_cast<size_t>(x) * (rows.bitsPerPixel / 8),
                    static_cast<size_t>(rows.bitsPerPixel / 8));
        return p;
    }
    // Stores only as many bytes as a pixel has; on a little-endian machine the higher bits of p
    // are dropped, so a random 32-bit value can be handed to a 16-bit buffer.
    void Set(int32_t x, int32_t y, uint32_t p)
    {
        std::memcpy(rows.Row(y) + static_cast<size_t>(x) * (rows.bitsPerPixel / 8), &p,
                    static_cast<size_t>(rows.bitsPerPixel / 8));
    }
};

// The output value of 0x00RRGGBB: each channel's top bits in place, alpha opaque.
uint32_t Pack(const PixelRows& rows, uint32_t rgb)
{
    uint32_t p = rows.alphaMask;
    // Each mask must be one unbroken run of 1 to 8 bits: the search for the lowest bit does not
    // end properly on a zero mask, and a wider one would make the later shift by 8 - bits
    // negative.
    const uint32_t masks[3] = {rows.redMask, rows.greenMask, rows.blueMask};
    for (int c = 0; c < 3; ++c)
    {
        int32_t shift = 0;
        int32_t bits = 0;
        while (!((masks[c] >> shift) & 1))
            ++shift;
        // The bound of 32 comes first so that a mask reaching the top bit does not cause a shift
        // by the full width of the word.
        while (shift + bits < 32 && ((masks[c] >> (shift + bits)) & 1))
            ++bits;
        // Red, green and blue are taken from bits 16, 8 and 0 of rgb. With the masks 0xF800, 0x7E0
        // and 0x1F, 0x804020 gives 0x10 << 11, 0x10 << 5 and 4, together 0x8204.
        p |= (((rgb >> (16 - 8 * c)) & 0xff) >> (8 - bits)) << shift;
    }
    return p;
}

TEST(PictureCopier, CopiesConvertAndScaleExactlyTheAreaAsked)
{
    struct Layout
    {
        int32_t mBits;
        uint32_t mRed, mGreen, mBlue, mAlpha;
    };
    const Layout sources[] = {{32, 0xff0000, 0xff00, 0xff, 0},
                              {16, 0xF800, 0x7E0, 0x1F, 0},
                              {16, 0x7C00, 0x3E0, 0x1F, 0},
                              {32, 0xff, 0xff00, 0xff0000, 0}};
    const Layout outputs[] = {{32, 0xff0000, 0xff00, 0xff, 0},
                              {32, 0xff0000, 0xff00, 0xff, 0xff000000},
                              {32, 0xff, 0xff00, 0xff0000, 0},
                              {24, 0xff0000, 0xff00, 0xff, 0},
                              {16, 0xF800, 0x7E0, 0x1F, 0}};
    struct Case
    {
        int32_t mOutputWidth, mOutputHeight;
        // The place of the picture's top left pixel in the source. It may be negative or so far in
        // that the picture runs off the far edge: from (15, 10) a 20x15 picture would need 35x25
        // source pixels, and there are 30x20.
        POINT mOrigin;
        // In output pixels, not picture pixels; what lies outside it must keep its old content.
        RECT mArea;
    };
    // The picture is 20x15 at (3, 2) of a 30x20 source; some cases reach past the source.
    const Case cases[] = {
        {20, 15, {3, 2}, {0, 0, 20, 15}},   {20, 15, {3, 2}, {4, 5, 11, 9}},
        {48, 27, {3, 2}, {0, 0, 48, 27}},   {48, 27, {3, 2}, {9, 3, 30, 20}},
        {13, 11, {3, 2}, {0, 0, 13, 11}},   {20, 15, {15, 10}, {0, 0, 20, 15}},
        {20, 15, {-4, -3}, {2, 1, 19, 14}},
    };
    // Carries on through all the cases, so each gets a different source. After the shift by 4,
    // bits up to 27 are filled, so 32-bit source pixels also hold values outside their colour
    // channels.
    uint32_t seed = 9;
    for (const Layout& in : sources)
        for (const Layout& out : outputs)
            for (const Case& c : cases)
            {
                Buffer source(30, 20, in.mBits, in.mRed, in.mGreen, in.mBlue);
                for (int32_t y = 0; y < 20; ++y)
                    for (int32_t x = 0; x < 30; ++x)
                        source.Set(x, y, (seed = seed * 1664525u + 1013904223u) >> 4);
                Buffer output(c.mOutputWidth, c.mOutputHeight, out.mBits, out.mRed, out.mGreen,
                              out.mBlue, out.mAlpha, 0x5A);
                std::vector<std::vector<uint32_t>> before(
                    static_cast<size_t>(c.mOutputHeight),
                    std::vector<uint32_t>(static_cast<size_t>(c.mOutputWidth)));
                // Keeps the output as it was before the copy, since pixels outside the area are
                // later compared with it bit for bit.
                for (int32_t y = 0; y < c.mOutputHeight; ++y)
                    for (int32_t x = 0; x < c.mOutputWidth; ++x)
                        before[static_cast<size_t>(y)][static_cast<size_t>(x)] = output.Get(x, y);
                const PictureFit fit = PictureFit::Of(20, 15, c.mOutputWidth, c.mOutputHeight);
                PictureCopier copier;
                copier.Copy(source.rows, c.mOrigin, fit, output.rows, c.mArea);
                const PixelConverter converter(in.mRed, in.mGreen, in.mBlue);
                for (int32_t y = 0; y < c.mOutputHeight; ++y)
                    for (int32_t x = 0; x < c.mOutputWidth; ++x)
                    {
                        const bool inArea = x >= c.mArea.left && x < c.mArea.right &&
                                            y >= c.mArea.top && y < c.mArea.bottom;
                        uint32_t expected = before[static_cast<size_t>(y)][static_cast<size_t>(x)];
                        if (inArea)
                        {
                            const int32_t px = fit.PictureX(x);
                            const int32_t py = fit.PictureY(y);
                            const int32_t sx = c.mOrigin.x + px;
                            const int32_t sy = c.mOrigin.y + py;
                            // Two limits apply: the pixel must belong to the picture, not a bar,
                            // and the picture must have source there. With the origin at (-4, -3),
                            // output column 2 needs source column -2 and is expected black; alpha,
                            // where the output has it, is still opaque.
                            const bool shows = px >= 0 && px < 20 && py >= 0 && py < 15 &&
                                               sx >= 0 && sx < 30 && sy >= 0 && sy < 20;
                            expected =
                                Pack(output.rows, shows ? converter.ToRgb(source.Get(sx, sy)) : 0);
                        }
                        // Bits outside the output's channels carry nothing.
                        const uint32_t used = out.mRed | out.mGreen | out.mBlue | out.mAlpha;
                        // Inside the area only bits of the output's channels are compared; outside
                        // it all bits count, so even a write of unused bits there fails.
                        ASSERT_EQ(output.Get(x, y) & (inArea ? used : ~0u), expected)
                            << "at " << x << "," << y << " source " << in.mBits << "-bit "
                            << std::hex << in.mRed << " output " << out.mBits << "-bit " << out.mRed
                            << std::dec << " case " << c.mOutputWidth << "x" << c.mOutputHeight
                            << " origin " << c.mOrigin.x;
                    }
                // Nothing beyond the rows' pixels was written.
                for (int32_t y = 0; y < c.mOutputHeight; ++y)
                    for (int32_t i = c.mOutputWidth * (out.mBits / 8); i < output.rows.pitch; ++i)
                        ASSERT_EQ(output.rows.Row(y)[i], 0x5A);
            }
}

// Edges are half open, as in the rectangles themselves, and an empty list holds no point.
bool Inside(const std::vector<RECT>& parts, int32_t x, int32_t y)
{
    for (const RECT& part : parts)
    {
        if (x >= part.left && x < part.right && y >= part.top && y < part.bottom)
            return true;
    }
    return false;
}

TEST(PictureCopier, APresentOverAnEarlierFrameShowsWhatAFreshOneWould)
{
    // The window keeps the frame before; the copier writes only where the picture changed, in
    // pieces that hold every pixel written, whether the picture is shown unscaled, scaled up
    // with or without bars, or scaled down. A present of the changed part alone shows what a
    // whole one does. Scribbled over and forgotten, the window is written whole again; asked to
    // show the frame whole (another window lay over it), it is written whole, changed or not.
    struct Layout
    {
        int32_t mBits;
        uint32_t mRed, mGreen, mBlue;
    };
    const Layout layouts[] = {
        {16, 0xF800, 0x7E0, 0x1F}, {16, 0x7C00, 0x3E0, 0x1F}, {32, 0xff0000, 0xff00, 0xff}};
    struct Output
    {
        int32_t mWidth, mHeight;
    };
    // The picture is 45x7 at (2, 1) of a 50x9 source.
    const Output outputs[] = {{45, 7}, {58, 9}, {70, 9}, {30, 5}, {90, 30}};
    struct Case
    {
        std::vector<POINT> mChanged;
        bool mPartOnly = false;
        bool mScribbled = false;
        bool mWhole = false;
        // Told which source pixels changed, row by row.
        bool mRows = false;
    };
    const Case cases[] = {
        {{}},
        {{{0, 0}}},
        {{{44, 6}, {17, 3}}},
        {{{31, 2}, {32, 2}, {40, 5}}, true},
        {{{15, 1}, {16, 4}}, true},
        {{{0, 6}, {44, 0}}, true},
        {{{3, 3}}, false, true},
        {{}, false, true},
        {{}, false, false, true},
        {{{3, 3}}, false, false, true},
        {{}, false, false, false, true},
        {{{0, 0}}, false, false, false, true},
        {{{44, 6}, {17, 3}, {20, 3}}, false, false, false, true},
        {{{31, 2}, {32, 2}, {40, 5}}, true, false, false, true},
    };
    for (const Layout& layout : layouts)
        for (const Output& size : outputs)
            for (const uint32_t alpha : {0u, 0xff000000u})
                for (const Case& c : cases)
                {
                    SCOPED_TRACE(
                        testing::Message()
                        << layout.mBits << "-bit " << std::hex << layout.mRed << std::dec
                        << " into " << size.mWidth << "x" << size.mHeight << " alpha " << alpha
                        << " changes " << c.mChanged.size() << (c.mPartOnly ? " part" : "")
                        << (c.mScribbled ? " scribbled" : "") << (c.mWhole ? " whole" : "")
                        << (c.mRows ? " rows" : ""));
                    Buffer source(50, 9, layout.mBits, layout.mRed, layout.mGreen, layout.mBlue);
                    uint32_t seed = 5;
                    for (int32_t y = 0; y < 9; ++y)
                        for (int32_t x = 0; x < 50; ++x)
                            source.Set(x, y, (seed = seed * 1664525u + 1013904223u) >> 5);
                    const POINT origin = {2, 1};
                    const PictureFit fit = PictureFit::Of(45, 7, size.mWidth, size.mHeight);
                    const RECT all = {0, 0, size.mWidth, size.mHeight};
                    // Whole words per row, as a window's memory has them, and a few more
                    // pixels in each row than the window shows.
                    const int32_t padded = (size.mWidth + 4) & ~1;
                    // For a width of 45 the padded width is 48, for 58 it is 62. It is even, so
                    // the buffer's rows get 8 bytes of padding and stay whole words.
                    Buffer shown(padded, size.mHeight, 32, 0xff0000, 0xff00, 0xff, alpha);
                    // Narrows what the copier may write while the pitch stays. Get and Set go by
                    // the pitch alone, so the extra pixels can still be read at the end.
                    shown.rows.width = size.mWidth;
                    PictureCopier copier;
                    // This first present must come before the source is changed: it gives the
                    // copier the earlier frame that the second one builds on.
                    copier.Copy(source.rows, origin, fit, shown.rows, all);
                    std::vector<uint32_t> before;
                    for (int32_t y = 0; y < size.mHeight; ++y)
                        for (int32_t x = 0; x < size.mWidth; ++x)
                            before.push_back(shown.Get(x, y));

                    // Starts inside out so that the first point sets all four edges. The points
                    // (31, 2), (32, 2) and (40, 5) end as {31, 2, 41, 6}. Without points it stays
                    // reversed, which is harmless as the cases that present only a part all have
                    // some.
                    RECT changed = {45, 7, 0, 0};
                    ChangedRows rows;
                    for (const POINT& at : c.mChanged)
                    {
                        const int32_t x = origin.x + at.x;
                        const int32_t y = origin.y + at.y;
                        // Changed rows are given in source coordinates with the end excluded,
                        // while the rectangle being gathered is in picture coordinates: the
                        // picture's (44, 6) is noted as source row 7, columns 46 to 47.
                        rows.Add(y, x, x + 1);
                        // The bits flipped are 0, 5 and 10, which lie in colour channels in all
                        // three layouts. With 0x7C00, 0x3E0 and 0x1F they are the lowest bit of
                        // each channel, the smallest change there is.
                        source.Set(x, y, source.Get(x, y) ^ 0x0421);
                        changed = {std::min(changed.left, at.x), std::min(changed.top, at.y),
                                   std::max<LONG>(changed.right, at.x + 1),
                                   std::max<LONG>(changed.bottom, at.y + 1)};
                    }
                    // Scribbled over behind the copier's back: only a whole present mends it.
                    if (c.mScribbled || c.mWhole)
                    {
                        shown.Set(size.mWidth - 1, 0, 0x123456);
                        shown.Set(2, size.mHeight - 1, 0);
                    }
                    // Without this the copier would compare with a frame the window no longer
                    // shows and leave the scribbles in place. In the cases that ask for a whole
                    // present it is left out on purpose, as that request alone must be enough.
                    if (c.mScribbled)
                        copier.Forget();
                    const RECT area = c.mPartOnly ? fit.OutputArea(changed) : all;
                    // A null pointer means the copier is not told what changed and has to find it;
                    // an empty list of rows means it is told that nothing did.
                    const RECT written =
                        copier.Copy(source.rows, origin, fit, shown.rows, area, c.mWhole,
                                    c.mRows ? &rows : nullptr);
                    Buffer fresh(size.mWidth, size.mHeight, 32, 0xff0000, 0xff00, 0xff, alpha);
                    PictureCopier().Copy(source.rows, origin, fit, fresh.rows, all);
                    // Bits outside the output's channels carry nothing.
                    const uint32_t used = 0xffffff | alpha;
                    for (int32_t y = 0; y < size.mHeight; ++y)
                        for (int32_t x = 0; x < size.mWidth; ++x)
                        {
                            const uint32_t now = shown.Get(x, y);
                            ASSERT_EQ(now & used, fresh.Get(x, y) & used) << x << "," << y;
                            // The comparison is with the frame before the scribbles, so a scribble
                            // mended to its old value is not looked at here; the check for whole
                            // presents covers it.
                            if (now != before[static_cast<size_t>(y) * size.mWidth + x])
                            {
                                // A changed pixel must lie both in one of the listed parts and in
                                // the returned rectangle, so a caller may pass on either without
                                // losing a pixel.
                                ASSERT_TRUE(Inside(copier.WrittenParts(), x, y)) << x << "," << y;
                                ASSERT_TRUE(x >= written.left && x < written.right &&
                                            y >= written.top && y < written.bottom)
                                    << x << "," << y;
                            }
                        }
                    if (c.mWhole)
                    {
                        EXPECT_TRUE(SameRect(written, all));
                        for (int32_t y = 0; y < size.mHeight; ++y)
                            for (int32_t x = 0; x < size.mWidth; ++x)
                                ASSERT_TRUE(Inside(copier.WrittenParts(), x, y)) << x << "," << y;
                    }
                    // Unchanged, and nobody asked for it whole: nothing is written.
                    if (c.mChanged.empty() && !c.mScribbled && !c.mWhole)
                    {
                        EXPECT_TRUE(written.right <= written.left || written.bottom <= written.top);
                        EXPECT_TRUE(copier.WrittenParts().empty());
                    }
                    // Nothing beyond the rows' pixels was written.
                    for (int32_t y = 0; y < size.mHeight; ++y)
                        for (int32_t x = size.mWidth; x < padded; ++x)
                            ASSERT_EQ(shown.Get(x, y), 0u);
                }
}

// Told of changes far apart in a row, the copier compares and writes every run that holds
// them, scaled or not, and shows what a fresh copy would.
TEST(PictureCopier, ChangesFarApartInARowAreAllWritten)
{
    constexpr int32_t w = ChangedRows::kBlockWidth;
    const int32_t width = w * 8;
    // The second output is 10 w wide but still 3 high. As proportions are kept, the picture stays
    // 8 w wide between bars of width w, and its column x appears at x + w.
    for (const int32_t outputWidth : {width, width * 5 / 4})
    {
        SCOPED_TRACE(testing::Message() << "output " << outputWidth);
        Buffer source(width, 3, 16, 0xF800, 0x7E0, 0x1F);
        uint32_t seed = 9;
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < width; ++x)
                source.Set(x, y, (seed = seed * 1664525u + 1013904223u) >> 7);
        const PictureFit fit = PictureFit::Of(width, 3, outputWidth, 3);
        const RECT all = {0, 0, outputWidth, 3};
        Buffer shown(outputWidth, 3, 32, 0xff0000, 0xff00, 0xff);
        PictureCopier copier;
        copier.Copy(source.rows, {0, 0}, fit, shown.rows, all);
        ChangedRows rows;
        // The changes lie near the start, just past the middle and in the last column, with long
        // unchanged stretches between them. A copier that stopped after the first run would leave
        // the later ones stale.
        for (const int32_t x : {3, w * 4 + 5, width - 1})
        {
            source.Set(x, 1, source.Get(x, 1) ^ 0x0421);
            rows.Add(1, x, x + 1);
        }
        // The whole output is passed as the area, so it is the list of rows that tells the copier
        // where to look; a run it overlooks shows up as a difference from the fresh copy.
        copier.Copy(source.rows, {0, 0}, fit, shown.rows, all, false, &rows);
        Buffer fresh(outputWidth, 3, 32, 0xff0000, 0xff00, 0xff);
        PictureCopier().Copy(source.rows, {0, 0}, fit, fresh.rows, all);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < outputWidth; ++x)
                ASSERT_EQ(shown.Get(x, y), fresh.Get(x, y)) << x << "," << y;
    }
}

} // namespace
} // namespace Platform
