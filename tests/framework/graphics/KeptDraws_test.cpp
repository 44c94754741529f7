#include "framework/graphics/Graphics.h"
#include "framework/graphics/KeptDraws.h"
#include "framework/graphics/KeptRecord.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/StillPicture.h"
#include "framework/graphics/Transform.h"
#include "framework/rasterizer/TriangleFillTable.h"
#include "tests/framework/graphics/KeptDrawsFixture.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <vector>

// A draw that comes again over the same pixels is put back from what it left, and drawn anew
// whenever its key or the pixels it lands on differ.
namespace Vela::Test
{
namespace
{

class KeptDrawsTest : public KeptDrawsFixture
{
protected:
    // Opaque pixels everywhere, varied by seed.
    static MemoryImage Background(uint32_t seed)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        for (uint32_t& p : pixels)
            p = (seed = seed * 1664525u + 1013904223u) | 0xff000000u;
        MemoryImage image(nullptr);
        image.SetBits(pixels.data(), kWidth, kHeight);
        return image;
    }

    // Opaque, translucent and transparent pixels.
    static MemoryImage Sprite()
    {
        std::vector<uint32_t> pixels(30 * 20);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint32_t>(i * 2654435761u) >> 8 |
                        (i % 3 == 0 ? 0xff000000u : static_cast<uint32_t>(i * 53) << 24);
        MemoryImage image(nullptr);
        image.SetBits(pixels.data(), 30, 20);
        return image;
    }
};

// Frame after frame a kept background is put back and a sprite drawn over it through the kept
// draws, as the background, the sprite's colour and the context's translation change and come
// back; a smaller kept draw elsewhere comes first in every frame. Every frame equals the same
// frame drawn straight, and each draw runs only when its key is new, or the pixels differ from
// those it met last with that key: a put not noted as written would not be put back with the
// background, and the next frame would meet other pixels.
TEST_F(KeptDrawsTest, AKeptDrawIsPutBackOnlyOverTheSamePixelsAndWithTheSameKey)
{
    struct Frame
    {
        int32_t back;
        int32_t alpha;
        int32_t shift;
        bool drawn;
        bool smallDrawn;
    };
    const Frame frames[] = {
        {0, 255, 0, true, true},   {0, 255, 0, false, false}, {0, 255, 0, false, false},
        {1, 255, 0, true, true},   {1, 255, 0, false, false}, {1, 120, 0, true, true},
        {1, 255, 0, false, false}, {1, 255, 3, true, false},  {0, 255, 0, true, true}};
    for (int32_t bits : {16, 32})
    {
        DDImage* screen = CaseScreen(false, bits, true);
        ASSERT_NE(screen, nullptr);
        MemoryImage sprite = Sprite();
        MemoryImage backs[] = {Background(1), Background(2)};
        auto background = [&](const Frame& frame)
        {
            Graphics g(screen);
            g.DrawImage(&backs[frame.back], 0, 0);
        };
        auto drawSmall = [&](Graphics& g, const Frame& frame)
        {
            g.SetColorizeImages(true);
            g.SetColor(Color(255, 255, 255, frame.alpha));
            g.DrawImage(&sprite, 5, 5);
        };
        auto draw = [&](Graphics& g, const Frame& frame)
        {
            g.Translate(frame.shift, 0);
            g.SetColorizeImages(true);
            g.SetColor(Color(255, 255, 255, frame.alpha));
            g.DrawImage(&sprite, 40, 30);
            g.DrawImage(&sprite, 60, 45);
        };
        std::vector<std::vector<uint8_t>> expected;
        for (const Frame& frame : frames)
        {
            background(frame);
            Graphics small(screen);
            drawSmall(small, frame);
            Graphics g(screen);
            draw(g, frame);
            expected.push_back(Rows(screen));
        }

        KeptDraws::OfThisThread().Forget();
        StillPicture still;
        for (size_t i = 0; i < std::size(frames); ++i)
        {
            const Frame& frame = frames[i];
            if (i == 0 || frames[i - 1].back != frame.back)
                still.Take(screen, {frame.back}, [&] { background(frame); });
            else
                ASSERT_TRUE(still.Put(screen));
            int32_t smallRuns = 0;
            Graphics small(screen);
            small.DrawKept({frame.alpha}, Rect(5, 5, 30, 20),
                           [&]
                           {
                               ++smallRuns;
                               drawSmall(small, frame);
                           });
            EXPECT_EQ(smallRuns, frame.smallDrawn ? 1 : 0) << bits << " bits, frame " << i;
            int32_t runs = 0;
            Graphics g(screen);
            Graphics shifted(screen);
            shifted.Translate(frame.shift, 0);
            shifted.DrawKept({frame.alpha}, Rect(40, 30, 50, 35),
                             [&]
                             {
                                 ++runs;
                                 draw(g, frame);
                             });
            EXPECT_EQ(runs, frame.drawn ? 1 : 0) << bits << " bits, frame " << i;
            EXPECT_EQ(Rows(screen), expected[i]) << bits << " bits, frame " << i;
        }
    }
}

// In the puts' check every kept draw is made again: a key that misses something the draw reads
// (here its colour) and a draw outside the area it was kept in are each told, and the frame
// still shows the draw.
TEST_F(KeptDrawsTest, TheCheckTellsAKeyThatMissesSomethingAndAWriteOutsideTheArea)
{
    DDImage* screen = CaseScreen(true, 16, true);
    ASSERT_NE(screen, nullptr);
    MemoryImage sprite = Sprite();
    MemoryImage back = Background(3);
    struct Case
    {
        int32_t alpha;
        Rect area;
        int32_t mismatches;
    };
    const Case cases[] = {{255, Rect(40, 30, 30, 20), 0},
                          {255, Rect(40, 30, 30, 20), 0},
                          {90, Rect(40, 30, 30, 20), 1},
                          {90, Rect(40, 30, 20, 20), 2}};
    for (const Case& c : cases)
    {
        auto draw = [&]
        {
            Graphics g(screen);
            g.SetColorizeImages(true);
            g.SetColor(Color(255, 255, 255, c.alpha));
            g.DrawImage(&sprite, 40, 30);
        };
        {
            Graphics g(screen);
            g.DrawImage(&back, 0, 0);
        }
        draw();
        const std::vector<uint8_t> expected = Rows(screen);
        {
            Graphics g(screen);
            g.DrawImage(&back, 0, 0);
            g.DrawKept({1}, c.area, draw);
        }
        EXPECT_EQ(Rows(screen), expected);
        EXPECT_EQ(StillPicture::sMismatches, c.mismatches);
    }
}

// A draw kept by what it draws: each kind of draw it may make, taken down first on a context
// that draws nothing. Frame after frame over a still background it equals the same draw made
// straight and leaves the context in the same state; it is made only when its values are new
// (a change and its way back are both kept); a draw it cannot take down is always made.
TEST_F(KeptDrawsTest, ADrawTakenDownIsKeptByWhatItDraws)
{
    for (int32_t bits : {16, 32})
    {
        DDImage* screen = CaseScreen(false, bits, true);
        ASSERT_NE(screen, nullptr);
        InitTriangleFillers();
        MemoryImage sprite = Sprite();
        MemoryImage back = Background(4);
        Image foreign;
        foreign.mWidth = 4;
        foreign.mHeight = 4;
        Transform turn;
        turn.Scale(1.5f, 0.75f);
        turn.RotateRad(0.4f);
        // Which value the frame changes, if any; each frame is also drawn straight.
        const int32_t changes[] = {-1, -1, 0, 0, 1, 2, 3, 4, 5, 6, -1, 7, 7};
        for (size_t i = 0; i < std::size(changes); ++i)
        {
            const int32_t change = changes[i];
            auto draw = [&](Graphics& g)
            {
                g.SetColorizeImages(true);
                g.SetColor(Color(255, 255, 255, change == 0 ? 128 : 255));
                g.DrawImage(&sprite, 10, change == 1 ? 6 : 5);
                g.DrawImageF(&sprite, change == 2 ? 40.75f : 40.5f, 12.25f);
                g.DrawImageRotated(&sprite, 70, 20, change == 3 ? 0.3 : 0.2, 15, 10);
                g.DrawImageTransform(&sprite, turn, change == 4 ? 110.0f : 111.0f, 60.0f);
                g.DrawImageMirror(&sprite, 20, 70, true);
                g.SetColor(Color(200, 40, change == 5 ? 90 : 30));
                g.FillRect(5, 100, 30, 8);
                g.DrawLine(40, 100, change == 6 ? 90 : 80, 115);
                // A source that is no memory image is not taken down.
                if (change == 7)
                    g.DrawImage(&foreign, 100, 100);
                g.SetColor(Color(1, 2, 3));
            };
            {
                Graphics g(screen);
                g.DrawImage(&back, 0, 0);
                draw(g);
            }
            const std::vector<uint8_t> expected = Rows(screen);
            {
                Graphics g(screen);
                g.DrawImage(&back, 0, 0);
            }
            int32_t made = 0;
            Graphics g(screen);
            g.DrawKept(
                [&](Graphics& kept)
                {
                    made += kept.mDestImage == screen;
                    draw(kept);
                });
            const bool again =
                change != 7 && std::find(changes, changes + i, change) != changes + i;
            EXPECT_EQ(made, again ? 0 : 1) << bits << " bits, frame " << i;
            EXPECT_EQ(Rows(screen), expected) << bits << " bits, frame " << i;
            EXPECT_EQ(g.GetColor().ToInt(), Color(1, 2, 3).ToInt());
            EXPECT_TRUE(g.GetColorizeImages());
        }
    }
}

// A screen of many kept draws (a results board's texts) is put back whole in the next frame:
// each draw keeps what it left however many others come between it and its next turn.
TEST_F(KeptDrawsTest, EveryDrawOfABusyScreenIsPutBackInTheNextFrame)
{
    DDImage* screen = CaseScreen(false, 16, true);
    ASSERT_NE(screen, nullptr);
    MemoryImage sprite = Sprite();
    MemoryImage back = Background(5);
    std::vector<uint8_t> first;
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        {
            Graphics g(screen);
            g.DrawImage(&back, 0, 0);
        }
        int32_t made = 0;
        for (int32_t cell = 0; cell < 30; ++cell)
        {
            Graphics g(screen);
            g.DrawKept(
                [&](Graphics& kept)
                {
                    made += kept.mDestImage == screen;
                    kept.DrawImage(&sprite, cell % 5 * 32, cell / 5 * 20);
                });
        }
        EXPECT_EQ(made, frame == 0 ? 30 : 0) << "frame " << frame;
        if (frame == 0)
            first = Rows(screen);
        else
            EXPECT_EQ(Rows(screen), first) << "frame " << frame;
    }
}

// What the kept draws hold follows the screen of the moment: large draws taken over by small
// ones give back their room, and draws no longer made are let go.
TEST_F(KeptDrawsTest, TheKeptDrawsHoldOnlyWhatTheScreenOfTheMomentDraws)
{
    DDImage* screen = CaseScreen(false, 16, true);
    ASSERT_NE(screen, nullptr);
    KeptDraws& kept = KeptDraws::OfThisThread();
    MemoryImage back = Background(7);
    MemoryImage sprite = Sprite();
    auto draw = [&](MemoryImage& image, int32_t x, int32_t y)
    {
        Graphics g(screen);
        g.DrawKept([&](Graphics& drawn) { drawn.DrawImage(&image, x, y); });
    };
    // Each draw is kept with what it met and what it left, two bytes a pixel.
    const size_t large = size_t{kWidth - 8} * (kHeight - 8) * 2 * 2;
    const size_t small = 30 * 20 * 2 * 2;
    for (int32_t i = 0; i < 64; ++i)
        draw(back, i % 8, i / 8);
    EXPECT_GE(kept.HeldBytes(), 64 * large);
    for (int32_t i = 0; i < 64; ++i)
        draw(sprite, i % 8 * 16, i / 8 * 12);
    EXPECT_LE(kept.HeldBytes(), 64 * small * 2);
    for (uint64_t i = 0; i <= KeptDraws::kUnusedDraws; ++i)
        draw(sprite, 100, 90);
    EXPECT_LE(kept.HeldBytes(), small * 2);
    EXPECT_GT(kept.HeldBytes(), 0u);
}

// A draw kept with a record is taken down only when its inputs, the context's state or the
// image differ from the record's: frame after frame with the same ones it is neither laid out
// nor drawn. A picture it draws changed counts among the pictures changed. Every frame equals the
// same draw made straight, in the puts' check too, and the context is left as the draw leaves it.
TEST_F(KeptDrawsTest, ARecordedDrawIsTakenDownAgainOnlyWhenWhatItReadsChanges)
{
    struct Frame
    {
        // The draw's input (where the sprite goes), the context's translation and alpha.
        int32_t input;
        int32_t shift;
        int32_t alpha;
        // Whether the draw was taken down, and made on the screen.
        bool taken;
        bool drawn;
        // The sprite's pixels changed before the frame: no input says so, the count of
        // pictures changed does.
        bool repaint = false;
    };
    const Frame frames[] = {{0, 0, 255, true, true},
                            {0, 0, 255, false, false},
                            {1, 0, 255, true, true},
                            {1, 0, 255, false, false},
                            {1, 3, 255, true, true},
                            {1, 3, 128, true, true},
                            // Back to the first: taken down, then put back by the kept draw.
                            {0, 0, 255, true, false},
                            {0, 0, 255, false, false},
                            {0, 0, 255, true, true, true},
                            {0, 0, 255, false, false}};
    for (const bool check : {false, true})
        for (int32_t bits : {16, 32})
        {
            DDImage* screen = CaseScreen(check, bits, true);
            ASSERT_NE(screen, nullptr);
            MemoryImage sprite = Sprite();
            MemoryImage back = Background(6);
            KeptRecord record;
            for (size_t i = 0; i < std::size(frames); ++i)
            {
                const Frame& frame = frames[i];
                if (frame.repaint)
                {
                    for (int64_t k = 0; k < sprite.GetPixelCount(); k += 2)
                        sprite.GetBits()[k] ^= 0x00ff00;
                    sprite.NoteBitsChanged();
                }
                auto draw = [&](Graphics& g)
                {
                    g.SetColorizeImages(true);
                    g.DrawImage(&sprite, 10 + 40 * frame.input, 5);
                    g.SetColor(Color(1, 2, 3));
                };
                auto start = [&](Graphics& g)
                {
                    g.Translate(frame.shift, 2 * frame.shift);
                    g.SetColor(Color(255, 255, 255, frame.alpha));
                };
                {
                    Graphics g(screen);
                    g.DrawImage(&back, 0, 0);
                    start(g);
                    draw(g);
                }
                const std::vector<uint8_t> expected = Rows(screen);
                {
                    Graphics g(screen);
                    g.DrawImage(&back, 0, 0);
                }
                int32_t taken = 0;
                int32_t drawn = 0;
                Graphics g(screen);
                start(g);
                g.DrawKept(record,
                           {frame.input, static_cast<int64_t>(MemoryImage::PictureChanges())},
                           [&](Graphics& kept)
                           {
                               ++(kept.mDestImage == screen ? drawn : taken);
                               draw(kept);
                           });
                EXPECT_EQ(taken, frame.taken ? 1 : 0) << bits << " bits, frame " << i;
                if (!check)
                {
                    EXPECT_EQ(drawn, frame.drawn ? 1 : 0) << bits << " bits, frame " << i;
                }
                EXPECT_EQ(Rows(screen), expected) << bits << " bits, frame " << i;
                EXPECT_EQ(g.GetColor().ToInt(), Color(1, 2, 3).ToInt());
                EXPECT_TRUE(g.GetColorizeImages());
            }
            EXPECT_EQ(StillPicture::sMismatches, 0) << bits << " bits";
        }
}

// A draw kept by what it draws over pixels that changed in a band of its rows only (a grid
// sinking over the top of a gun): the rest is put back and the band drawn again, clipped to
// its rows; a wider band, or a draw with a line or a matrix in it, is drawn whole. Each frame
// equals the same draw made straight, in the puts' check too, where the check finds nothing to
// tell.
TEST_F(KeptDrawsTest, ADrawOverRowsThatChangedIsMadeAgainInThoseRowsOnly)
{
    struct Frame
    {
        // Rows of the background taken from another picture, by its seed.
        int32_t top;
        int32_t rows;
        uint32_t seed;
        // With a line and a scaled turn, which are drawn whole.
        bool whole;
        // The rows the draw was made in; 0 for none, kHeight for the whole.
        int32_t drawn;
    };
    const Frame frames[] = {{0, 0, 0, false, kHeight},   {20, 6, 1, false, 6},
                            {20, 6, 1, false, 0},        {20, 6, 2, false, 6},
                            {0, 0, 0, false, 6},         {88, 3, 5, false, 3},
                            {15, 70, 3, false, kHeight}, {15, 70, 3, false, 0},
                            {30, 4, 6, true, kHeight},   {31, 4, 6, true, kHeight}};
    for (const bool check : {false, true})
        for (int32_t bits : {16, 32})
        {
            DDImage* screen = CaseScreen(check, bits, true);
            ASSERT_NE(screen, nullptr);
            InitTriangleFillers();
            MemoryImage sprite = Sprite();
            MemoryImage back = Background(8);
            Transform turn;
            turn.RotateRad(0.7f);
            Transform scaled = turn;
            scaled.Scale(1.25f, 0.8f);
            for (size_t i = 0; i < std::size(frames); ++i)
            {
                const Frame& frame = frames[i];
                MemoryImage changed = Background(20 + frame.seed);
                auto background = [&]
                {
                    Graphics g(screen);
                    g.DrawImage(&back, 0, 0);
                    g.DrawImage(&changed, 0, frame.top, Rect(0, frame.top, kWidth, frame.rows));
                };
                auto draw = [&](Graphics& g)
                {
                    g.DrawImage(&sprite, 30, 20);
                    g.DrawImageF(&sprite, 60.5f, 30.25f);
                    g.DrawImageRotated(&sprite, 100, 40, 0.3, 15, 10);
                    g.DrawImageTransform(&sprite, turn, 60.0f, 75.0f);
                    g.DrawImageMirror(&sprite, 20, 70, true);
                    g.SetColor(Color(200, 40, 90, 140));
                    g.FillRect(5, 60, 30, 30);
                    g.SetDrawMode(1);
                    g.DrawImage(&sprite, 110, 70);
                    g.SetDrawMode(0);
                    if (frame.whole)
                    {
                        g.DrawLine(40, 25, 120, 90);
                        g.DrawImageTransform(&sprite, scaled, 90.0f, 60.0f);
                    }
                };
                background();
                {
                    Graphics g(screen);
                    draw(g);
                }
                const std::vector<uint8_t> expected = Rows(screen);
                background();
                const int32_t drawn = KeptRowsDrawn(screen, draw);
                if (!check)
                {
                    EXPECT_EQ(drawn, frame.drawn) << bits << " bits, frame " << i;
                }
                EXPECT_EQ(Rows(screen), expected) << bits << " bits, frame " << i;
            }
            EXPECT_EQ(StillPicture::sMismatches, 0) << bits << " bits";
        }
}

// A picture made where another was, of its size and with as many changes, is another picture:
// a draw from it is made again.
TEST_F(KeptDrawsTest, APictureMadeWhereAnotherWasIsDrawnAnew)
{
    DDImage* screen = CaseScreen(false, 16, true);
    ASSERT_NE(screen, nullptr);
    MemoryImage back = Background(5);
    alignas(MemoryImage) unsigned char place[sizeof(MemoryImage)];
    for (uint32_t seed : {6u, 7u})
    {
        auto* picture = new (place) MemoryImage(Background(seed));
        {
            Graphics g(screen);
            g.DrawImage(&back, 0, 0);
            g.DrawImage(picture, 0, 0, Rect(0, 0, 20, 10));
        }
        const std::vector<uint8_t> expected = Rows(screen);
        {
            Graphics g(screen);
            g.DrawImage(&back, 0, 0);
            g.DrawKept([&](Graphics& kept) { kept.DrawImage(picture, 0, 0, Rect(0, 0, 20, 10)); });
        }
        EXPECT_EQ(Rows(screen), expected) << "picture " << seed;
        picture->~MemoryImage();
    }
}

} // namespace
} // namespace Vela::Test
