#include "framework/graphics/Graphics.h"
#include "framework/graphics/KeptDraws.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/StillPicture.h"
#include "tests/framework/graphics/KeptDrawsFixture.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

// A kept draw that left the frame as it was stands from the next put of the same picture: it is
// neither put back, drawn nor noted as written, and every frame still equals the frame drawn
// straight, whatever is drawn under or over it, whether it comes at all, and in the puts'
// check.
namespace Vela::Test
{
namespace
{

class StandingAreasTest : public KeptDrawsFixture
{
protected:
    static MemoryImage Pixels(int32_t width, int32_t height, uint32_t seed, bool translucent)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t alpha = !translucent || i % 3 == 0 ? 0xffu : (seed >> 24) & 0xffu;
            pixels[i] = (seed & 0xffffffu) | alpha << 24;
        }
        MemoryImage image(nullptr);
        image.SetBits(pixels.data(), width, height);
        return image;
    }

    // The frames drawn straight over back, frame i finished by draw(i): what the kept frames are
    // to equal. The kept draws start empty after them.
    static std::vector<std::vector<uint8_t>> Straight(DDImage* screen, MemoryImage& back,
                                                      size_t frames,
                                                      const std::function<void(size_t)>& draw)
    {
        std::vector<std::vector<uint8_t>> expected;
        for (size_t i = 0; i < frames; ++i)
        {
            Graphics(screen).DrawImage(&back, 0, 0);
            draw(i);
            expected.push_back(Rows(screen));
        }
        KeptDraws::OfThisThread().Forget();
        return expected;
    }

    // Frame i's start over back kept: taken for the first frame, put back for the others; false
    // when a put fails.
    static bool Begin(StillPicture& still, DDImage* screen, MemoryImage& back, size_t i)
    {
        if (i == 0)
        {
            still.Take(screen, {1}, [&] { Graphics(screen).DrawImage(&back, 0, 0); });
            return true;
        }
        return still.Put(screen);
    }

    // Runs test on a fresh screen for every case of a table: the puts' check off and on, 16 and
    // 32 bits, and each of windows (windowed or full screen); what names the case for messages.
    template <class Test> void ForEachCase(std::initializer_list<bool> windows, const Test& test)
    {
        for (const bool check : {false, true})
            for (const int32_t bits : {16, 32})
                for (const bool windowed : windows)
                {
                    const std::string what = std::to_string(bits) + " bits" +
                                             (windowed ? ", windowed" : ", full screen") +
                                             (check ? ", checked" : "");
                    DDImage* screen = CaseScreen(check, bits, windowed);
                    ASSERT_NE(screen, nullptr) << what;
                    test(screen, check, what);
                }
    }

    // Whether the display would copy any pixel of area with the frame.
    static bool Noted(DDImage* screen, const Rect& area)
    {
        if (screen->mWrittenSinceShown.IsWhole())
            return true;
        bool noted = false;
        screen->mWrittenSinceShown.ForEachSpan(
            [&](int32_t y, int32_t left, int32_t right)
            {
                noted = noted || (y >= area.mY && y < area.mY + area.mHeight &&
                                  left < area.mX + area.mWidth && area.mX < right);
            });
        return noted;
    }
};

// Frame after frame over one kept background: a kept draw, a sprite drawn before it or after
// it over part of its area, the draw left out or made with another colour. Where nothing else
// met its area the frame before, the draw stands: it does not run and its area is not noted;
// where a sprite met it, it is drawn or put back as a kept draw is.
TEST_F(StandingAreasTest, AKeptDrawStandsWhereNothingElseWritesAndTheFrameStaysWhole)
{
    struct Frame
    {
        bool drawn;
        bool under;
        bool over;
        int32_t alpha;
        int32_t runs;
        // Nothing the frame draws before it is shown notes the area.
        bool untouched;
    };
    const Frame frames[] = {
        {true, false, false, 255, 1, false}, {true, false, false, 255, 0, true},
        {true, false, false, 255, 0, true},  {true, true, false, 255, 1, false},
        {true, false, false, 255, 1, false}, {true, false, false, 255, 0, true},
        {true, false, true, 255, 0, true},   {true, false, false, 255, 0, false},
        {false, false, false, 255, 0, true}, {true, false, false, 255, 0, false},
        {true, false, false, 255, 0, true},  {true, false, false, 120, 1, false},
        {true, false, false, 255, 0, false}, {true, false, false, 255, 0, true}};
    // Large enough to be followed.
    const Rect area(40, 30, 80, 60);
    const auto test = [&](DDImage* screen, bool check, const std::string& what)
    {
        MemoryImage back = Pixels(kWidth, kHeight, 1, false);
        MemoryImage sprite = Pixels(30, 20, 2, true);
        MemoryImage passing = Pixels(24, 16, 3, true);
        // The frames drawn straight first: the screen then follows the kept picture.
        const auto draw = [&](Graphics& g, const Frame& frame)
        {
            g.SetColorizeImages(true);
            g.SetColor(Color(255, 255, 255, frame.alpha));
            g.DrawImage(&sprite, 40, 30);
            g.DrawImage(&sprite, 60, 45);
        };
        const auto under = [&] { Graphics(screen).DrawImage(&passing, 30, 50); };
        const auto over = [&] { Graphics(screen).DrawImage(&passing, 75, 25); };
        const auto expected = Straight(screen, back, std::size(frames),
                                       [&](size_t i)
                                       {
                                           const Frame& frame = frames[i];
                                           Graphics g(screen);
                                           if (frame.under)
                                               under();
                                           if (frame.drawn)
                                               draw(g, frame);
                                           if (frame.over)
                                               over();
                                       });
        StillPicture still;
        for (size_t i = 0; i < std::size(frames); ++i)
        {
            const Frame& frame = frames[i];
            ASSERT_TRUE(Begin(still, screen, back, i)) << what;
            if (frame.under)
                under();
            int32_t runs = 0;
            if (frame.drawn)
            {
                Graphics g(screen);
                g.DrawKept({frame.alpha}, area,
                           [&]
                           {
                               ++runs;
                               draw(g, frame);
                           });
            }
            if (frame.over)
                over();
            if (!check)
            {
                EXPECT_EQ(runs, frame.runs) << what << ", frame " << i;
                EXPECT_EQ(!Noted(screen, Rect(42, 42, 30, 6)), frame.untouched)
                    << what << ", frame " << i;
            }
            ASSERT_TRUE(mDisplay->Redraw());
            EXPECT_EQ(Rows(screen), expected[i]) << what << ", frame " << i;
        }
        EXPECT_EQ(StillPicture::sMismatches, 0) << what;
    };
    ForEachCase({true, false}, test);
}

// A draw kept by what it draws gives each row from that row's pixels alone: where something
// else writes in a band of its rows every frame (a pipe under the bottom of a score, in
// another colour each time), it stands in the other rows and is made again in the band only.
TEST_F(StandingAreasTest, ADrawMadeRowByRowStandsOutsideTheRowsOthersWriteIn)
{
    const Color strips[] = {Color(200, 30, 30), Color(30, 200, 30),  Color(30, 30, 200),
                            Color(30, 200, 30), Color(200, 200, 30), Color(200, 30, 30)};
    const auto test = [&](DDImage* screen, bool check, const std::string& what)
    {
        MemoryImage back = Pixels(kWidth, kHeight, 4, false);
        MemoryImage panel = Pixels(90, 40, 5, true);
        const auto strip = [&](size_t i)
        {
            Graphics g(screen);
            g.SetColor(strips[i]);
            g.FillRect(20, 40, 12, 4);
        };
        const auto draw = [&](Graphics& g)
        {
            g.DrawImage(&panel, 10, 22);
            g.DrawImageF(&panel, 30.5f, 25.25f);
        };
        const auto expected = Straight(screen, back, std::size(strips),
                                       [&](size_t i)
                                       {
                                           strip(i);
                                           Graphics g(screen);
                                           draw(g);
                                       });
        StillPicture still;
        for (size_t i = 0; i < std::size(strips); ++i)
        {
            ASSERT_TRUE(Begin(still, screen, back, i)) << what;
            strip(i);
            const int32_t rows = KeptRowsDrawn(screen, draw);
            // From the second frame on only the strip's rows are drawn.
            if (!check && i >= 1)
            {
                EXPECT_EQ(rows, 4) << what << ", frame " << i;
                EXPECT_FALSE(Noted(screen, Rect(40, 22, 50, 15))) << what << ", frame " << i;
            }
            ASSERT_TRUE(mDisplay->Redraw());
            EXPECT_EQ(Rows(screen), expected[i]) << what << ", frame " << i;
        }
        EXPECT_EQ(StillPicture::sMismatches, 0) << what;
    };
    ForEachCase({true}, test);
}

// A fill gives each pixel from that pixel alone: a veil over the whole screen stands over what
// does not move under it, and is made again only in the blocks others wrote in (a sprite
// passing under it, a box drawn over it every frame), left out, or made in another colour.
TEST_F(StandingAreasTest, AVeilStandsOverAllButTheBlocksOthersWriteIn)
{
    struct Frame
    {
        int32_t spriteX; // -1: none
        int32_t alpha;   // 0: no veil
        // The most pixels the veil may fill; 0 for no bound.
        int32_t most;
    };
    const int32_t whole = kWidth * kHeight;
    const int32_t half = whole / 2;
    const Frame frames[] = {{10, 100, 0},    {14, 100, half}, {18, 100, half}, {-1, 100, half},
                            {-1, 100, 1380}, {60, 100, half}, {-1, 0, 0},      {-1, 100, 0},
                            {-1, 160, 0},    {-1, 160, 1380}, {30, 160, half}, {34, 160, half}};
    const Rect box(70, 40, 40, 30);
    const auto test = [&](DDImage* screen, bool check, const std::string& what)
    {
        MemoryImage back = Pixels(kWidth, kHeight, 8, false);
        MemoryImage sprite = Pixels(20, 16, 9, true);
        MemoryImage panel = Pixels(box.mWidth, box.mHeight, 10, true);
        const auto veil = [&](Graphics& g, int32_t alpha)
        {
            g.SetColor(Color(0, 0, 0, alpha));
            g.FillRect(-kWidth, -kHeight, 3 * kWidth, 3 * kHeight);
        };
        const auto under = [&](const Frame& frame)
        {
            if (frame.spriteX >= 0)
                Graphics(screen).DrawImage(&sprite, frame.spriteX, 50);
        };
        const auto over = [&] { Graphics(screen).DrawImage(&panel, box.mX, box.mY); };
        const auto expected = Straight(screen, back, std::size(frames),
                                       [&](size_t i)
                                       {
                                           under(frames[i]);
                                           Graphics g(screen);
                                           if (frames[i].alpha != 0)
                                               veil(g, frames[i].alpha);
                                           over();
                                       });
        StillPicture still;
        for (size_t i = 0; i < std::size(frames); ++i)
        {
            const Frame& frame = frames[i];
            ASSERT_TRUE(Begin(still, screen, back, i)) << what;
            under(frame);
            int32_t filled = 0;
            if (frame.alpha != 0)
                Graphics(screen).DrawKept(
                    [&](Graphics& kept)
                    {
                        if (kept.mDestImage == screen)
                            filled += kept.mClipRect.mWidth * kept.mClipRect.mHeight;
                        veil(kept, frame.alpha);
                    });
            over();
            if (!check && frame.most != 0)
            {
                EXPECT_LE(filled, frame.most) << what << ", frame " << i;
                // Nothing moves there: the display copies none of it.
                EXPECT_FALSE(Noted(screen, Rect(0, 95, 60, 25))) << what << ", frame " << i;
            }
            ASSERT_TRUE(mDisplay->Redraw());
            EXPECT_EQ(Rows(screen), expected[i]) << what << ", frame " << i;
        }
        EXPECT_EQ(StillPicture::sMismatches, 0) << what;
    };
    ForEachCase({true, false}, test);
}

// In the puts' check a draw left standing is made again: one whose key misses what it reads
// (its colour) is told, and the frame shows the draw made again.
TEST_F(StandingAreasTest, TheCheckTellsAStandingDrawWhoseKeyMissesSomething)
{
    DDImage* screen = CaseScreen(true, 16, true);
    ASSERT_NE(screen, nullptr);
    MemoryImage back = Pixels(kWidth, kHeight, 6, false);
    MemoryImage sprite = Pixels(70, 60, 7, true);
    const int32_t alphas[] = {255, 255, 255, 90};
    const auto draw = [&](size_t i)
    {
        Graphics g(screen);
        g.SetColorizeImages(true);
        g.SetColor(Color(255, 255, 255, alphas[i]));
        g.DrawImage(&sprite, 40, 30);
    };
    const auto expected = Straight(screen, back, std::size(alphas), draw);
    StillPicture still;
    for (size_t i = 0; i < std::size(alphas); ++i)
    {
        ASSERT_TRUE(Begin(still, screen, back, i));
        Graphics(screen).DrawKept({1}, Rect(40, 30, 70, 60), [&] { draw(i); });
        ASSERT_TRUE(mDisplay->Redraw());
        EXPECT_EQ(Rows(screen), expected[i]) << "frame " << i;
        EXPECT_EQ(StillPicture::sMismatches, i == 3 ? 1 : 0) << "frame " << i;
    }
}

} // namespace
} // namespace Vela::Test
