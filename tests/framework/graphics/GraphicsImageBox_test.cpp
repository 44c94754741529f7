/*
 * Checks the nine-part box drawing of Graphics through the calls a RecordingImage notes down. The
 * first test replays those calls onto a per-pixel map and compares it with an independent formula,
 * so it proves coverage and source pixels without fixing the order of the blits. The second test
 * compares the literal call list, order included, and then tries sources with a zero side.
 */
#include "framework/graphics/Graphics.h"
#include "tests/framework/graphics/RecordingImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Vela;

namespace
{

// Replays recorded blits onto a map of the destination, each covered pixel
// holding the source pixel it came from.
struct Coverage
{
    // The -1 source marks a pixel that no blit has reached. When blits overlap, the last one sets
    // the source while hits keeps counting, so an overlap shows up as a count above 1.
    struct Cell
    {
        int hits = 0;
        int srcX = -1;
        int srcY = -1;
    };
    int width;
    int height;
    std::vector<Cell> cells;

    Coverage(int w, int h) : width(w), height(h), cells(w * h) {}

    void Replay(const std::vector<std::string>& calls)
    {
        for (const std::string& call : calls)
        {
            int x, y, sx, sy, sw, sh;
            // All six numbers must parse before they are used, as the variables start
            // uninitialised. Text after the closing bracket, such as colour and mode, is ignored.
            // A failed ASSERT leaves only Replay, and the calling test carries on.
            ASSERT_EQ(
                std::sscanf(call.c_str(), "Blt @%d,%d (%d,%d,%d,%d)", &x, &y, &sx, &sy, &sw, &sh),
                6)
                << call;
            for (int j = 0; j < sh; ++j)
                for (int i = 0; i < sw; ++i)
                {
                    // Guards the index below: a blit past the right side would otherwise count in
                    // the next row.
                    ASSERT_TRUE(x + i >= 0 && x + i < width && y + j >= 0 && y + j < height)
                        << call;
                    Cell& cell = cells[(y + j) * width + x + i];
                    ++cell.hits;
                    cell.srcX = sx + i;
                    cell.srcY = sy + j;
                }
        }
    }
};

// Where a nine-part frame takes destination offset d from: the edges keep
// their place, the middle repeats.
int ExpectedSource(int d, int destLength, int srcLength)
{
    // The middle takes the remainder of the division: a length of 31 gives edges of 10 and a
    // middle of 11. srcLength must be above 0, or the modulo below divides by zero.
    int edge = srcLength / 3;
    int mid = srcLength - 2 * edge;
    if (d < edge)
        return d;
    // The far edge is aligned to the end of the destination. With lengths 31 and 70, offset 60
    // maps to source 21, the first pixel after the middle.
    if (d >= destLength - edge)
        return d - (destLength - edge) + edge + mid;
    // With the same lengths, offset 25 is 15 into the middle and 15 % 11 is 4, so it reads source
    // 14.
    return edge + (d - edge) % mid;
}

} // namespace

TEST(GraphicsImageBox, FillsTheFrameOnceWithCornersEdgesAndTiles)
{
    struct Case
    {
        Rect src;
        Rect dest;
        size_t blits;
    };
    // A 30 x 30 source into 45 x 40: four corners, three tiles on the top and
    // bottom (the last cut), two on each side and 3 x 2 in the centre.
    const Case cases[] = {
        {Rect(0, 0, 30, 30), Rect(3, 4, 45, 40), 20},
        {Rect(5, 2, 31, 20), Rect(0, 0, 70, 33), 4 + 2 * 5 + 2 * 3 + 5 * 3},
        {Rect(0, 0, 30, 30), Rect(10, 10, 20, 20), 4},
    };
    // The last case is exactly two edges wide and high, which leaves no room for a middle, so only
    // the corners are drawn.
    for (const Case& c : cases)
    {
        RecordingImage dest(100, 100);
        RecordingImage source(40, 40);
        Graphics g(&dest);
        g.DrawImageBox(c.src, c.dest, &source);
        EXPECT_EQ(dest.mCalls.size(), c.blits);
        EXPECT_EQ(g.mClipRect, Rect(0, 0, 100, 100)); // the context's clip is untouched

        Coverage coverage(100, 100);
        coverage.Replay(dest.mCalls);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
            {
                const Coverage::Cell& cell = coverage.cells[y * 100 + x];
                int dx = x - c.dest.mX;
                int dy = y - c.dest.mY;
                if (!c.dest.Contains(x, y))
                {
                    ASSERT_EQ(cell.hits, 0) << x << "," << y;
                    continue;
                }
                // Exactly one hit rules out both gaps and overlaps between neighbouring tiles.
                ASSERT_EQ(cell.hits, 1) << x << "," << y;
                ASSERT_EQ(cell.srcX, c.src.mX + ExpectedSource(dx, c.dest.mWidth, c.src.mWidth))
                    << x << "," << y;
                ASSERT_EQ(cell.srcY, c.src.mY + ExpectedSource(dy, c.dest.mHeight, c.src.mHeight))
                    << x << "," << y;
            }
    }
}

TEST(GraphicsImageBox, WholeImageAndDegenerateSources)
{
    RecordingImage dest(100, 100);
    RecordingImage source(3, 3);
    Graphics g(&dest);
    g.Translate(1, 1);
    g.DrawImageBox(Rect(0, 0, 4, 4), &source);
    // Parts of one pixel make the order visible: corners, then top and bottom column by column,
    // left and right row by row, and the centre row by row. The translation moves the box to 1,1,
    // so its far corner is at 4,4.
    EXPECT_EQ(dest.mCalls,
              (std::vector<std::string>{
                  "Blt @1,1 (0,0,1,1) #ffffffff m0", "Blt @4,1 (2,0,1,1) #ffffffff m0",
                  "Blt @1,4 (0,2,1,1) #ffffffff m0", "Blt @4,4 (2,2,1,1) #ffffffff m0",
                  "Blt @2,1 (1,0,1,1) #ffffffff m0", "Blt @2,4 (1,2,1,1) #ffffffff m0",
                  "Blt @3,1 (1,0,1,1) #ffffffff m0", "Blt @3,4 (1,2,1,1) #ffffffff m0",
                  "Blt @1,2 (0,1,1,1) #ffffffff m0", "Blt @4,2 (2,1,1,1) #ffffffff m0",
                  "Blt @1,3 (0,1,1,1) #ffffffff m0", "Blt @4,3 (2,1,1,1) #ffffffff m0",
                  "Blt @2,2 (1,1,1,1) #ffffffff m0", "Blt @3,2 (1,1,1,1) #ffffffff m0",
                  "Blt @2,3 (1,1,1,1) #ffffffff m0", "Blt @3,3 (1,1,1,1) #ffffffff m0"}));

    // Sources without a middle part cannot be tiled and draw nothing.
    dest.mCalls.clear();
    RecordingImage empty(0, 5);
    g.DrawImageBox(Rect(0, 0, 40, 40), &empty);
    g.DrawImageBox(Rect(0, 0, 3, 0), Rect(0, 0, 40, 40), &source);
    EXPECT_TRUE(dest.mCalls.empty());
}
