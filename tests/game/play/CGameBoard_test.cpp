/*
 * Checks how the track pieces of a path turn into tiles, connector marks, tubes and tube spans,
 * and how these are painted on the two board pictures. LayOut replaces the level's paths by one,
 * empties the lists and calls LayOutPathTrack(0), so each count belongs to the latest layout. A
 * straight path moves a fixed number of pixels per unit, which makes the expected positions plain
 * arithmetic, and a closing piece of kind 9 marks where the piece before it ends. The last test
 * fills the lists by hand and calls RenderBoardDecor instead.
 */
#include "framework/graphics/MemoryImage.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

class Track : public PlayScreenTest
{
protected:
    CGame* mPlay = &MakeGame();

    // A picture of the current stage, owned by the application's stage record.
    MemoryImage* StagePicture(MemoryImage*& slot, int32_t width, int32_t height, uint32_t argb)
    {
        auto* image = new MemoryImage();
        image->Create(width, height);
        // One colour over the whole picture lets a single inner pixel tell which picture was
        // drawn.
        std::fill(image->GetBits(), image->GetBits() + width * height, argb);
        image->NoteBitsChanged();
        slot = image;
        return image;
    }
    // Lays out one path with the pieces.
    void LayOut(CLevelPath path, std::vector<CTrackPiece> pieces)
    {
        path.mTrackPieces = std::move(pieces);
        PlayLevel.mPaths = {path};
        mPlay->mConnectorMarks.clear();
        mPlay->mTrackTiles.clear();
        mPlay->mTubeParts.clear();
        mPlay->mTubeCaps.clear();
        TubeSpans.clear();
        mPlay->LayOutPathTrack(0);
    }
    size_t Count(const std::vector<CTrackTile>& list, int32_t type) const
    {
        return static_cast<size_t>(std::count_if(
            list.begin(), list.end(), [&](const CTrackTile& t) { return t.type == type; }));
    }
};

// Length comes before alternate here but after it in CTrackPiece; the fixed 2 is the connector
// type that the first mark shows.
CTrackPiece Piece(float start, int32_t kind, uint32_t length = 0, int32_t alternate = 0)
{
    return {start, kind, 2, alternate, length};
}

TEST_F(Track, DottedLinesStepOneAndAThirdUnitsUntilThePathEnds)
{
    const CLevelPath path = StraightPath(100, 200, 4, 0, 200);
    // Dots stand 1.3 units apart, 5.2 px at 4 px per unit: 13 / 1.3 = 10 steps make 11 dots,
    // counting both ends. The first has x = 100 + 10 * 4 - 18 = 122.
    LayOut(path, {Piece(10, 0), Piece(23, 9)});
    ASSERT_EQ(mPlay->mTrackTiles.size(), 11u) << "13 units give n = 10";
    EXPECT_EQ(mPlay->mConnectorMarks.size(), 2u);
    EXPECT_EQ(mPlay->mConnectorMarks[0].type, 2) << "the piece's connector";
    EXPECT_FLOAT_EQ(mPlay->mTrackTiles[0].x, 100 + 40 - 18);
    EXPECT_FLOAT_EQ(mPlay->mTrackTiles[0].y, 200 - 18);
    EXPECT_NEAR(mPlay->mTrackTiles[1].x - mPlay->mTrackTiles[0].x, 5.2f, 1e-3f);

    // Dots stand at 195, 196.3 and 197.6; a fourth at 198.9 is left out.
    LayOut(path, {Piece(195, 0, 0, 1), Piece(199.5f, 9)});
    EXPECT_EQ(mPlay->mTrackTiles.size(), 3u) << "the fourth step would reach the end";
    EXPECT_EQ(Count(mPlay->mTrackTiles, 17), 3u) << "the alternate dots";

    // A path without pieces still gets its entry in TubeSpans, an empty one.
    LayOut(path, {});
    EXPECT_TRUE(mPlay->mConnectorMarks.empty());
    EXPECT_TRUE(mPlay->mTrackTiles.empty());
    ASSERT_EQ(TubeSpans.size(), 1u);
    EXPECT_TRUE(TubeSpans[0].empty());
}

TEST_F(Track, RunsAndDiagonalsLayTheirTilesTowardTheNextPiece)
{
    StageImages& stage = mApp->mStageImages[0];
    // Tiles lie 40 px apart although the pictures are 44 and 45 px long, so neighbours overlap a
    // little.
    StagePicture(stage.mPieces[1], 10, 44, 0xFF0000FFu);
    StagePicture(stage.mPieces[5], 45, 10, 0xFF00FF00u);

    // 30 units of 4 px make 120 px, which takes tiles at 0, 40, 80 and 120; the alternate flag
    // turns type 1 into 9.
    LayOut(StraightPath(300, 500, 0, -4, 100), {Piece(0, 1, 0, 1), Piece(30, 9)});
    ASSERT_EQ(Count(mPlay->mTrackTiles, 9), 4u) << "120 px up in steps of 40";
    EXPECT_FLOAT_EQ(mPlay->mTrackTiles[3].y, 500 - 18 - 120);

    LayOut(StraightPath(300, 500, 0, -4, 100), {Piece(5, 1), Piece(5, 9)});
    EXPECT_EQ(mPlay->mTrackTiles.size(), 1u) << "a run ending where it starts";

    LayOut(StraightPath(100, 300, 4, 0, 100), {Piece(0, 5), Piece(30, 9)});
    ASSERT_EQ(Count(mPlay->mTrackTiles, 5), 4u);
    EXPECT_FLOAT_EQ(mPlay->mTrackTiles[3].x, 100 - 18 + 120);

    // Kind 2 walks down-left; toward the upper left it lays every tile on its start.
    LayOut(StraightPath(400, 300, -4, 4, 100), {Piece(0, 2, 13), Piece(20, 9)});
    ASSERT_EQ(mPlay->mTrackTiles.size(), 3u);
    EXPECT_FLOAT_EQ(mPlay->mTrackTiles[2].x, 400 - 18 - 5.0f);
    EXPECT_FLOAT_EQ(mPlay->mTrackTiles[2].y, 300 - 18 + 12.0f);
    LayOut(StraightPath(400, 300, -4, -4, 100), {Piece(0, 2, 13, 1), Piece(20, 9)});
    ASSERT_EQ(Count(mPlay->mTrackTiles, 10), 3u);
    EXPECT_EQ(mPlay->mTrackTiles[2].x, mPlay->mTrackTiles[0].x);
    EXPECT_EQ(mPlay->mTrackTiles[2].y, mPlay->mTrackTiles[0].y);
}

TEST_F(Track, TubesHaveABodyPerLengthCapsAtBothEndsAndASpan)
{
    struct Case
    {
        uint32_t length;
        size_t bodies;
    };
    // Lengths 100 and 115 both get two bodies. The span follows the body count, not the exact
    // length: 22 to 38 for one body, 22 to 49 for two, 22 to 60 for three.
    const Case cases[] = {{46, 1}, {100, 2}, {115, 2}, {120, 3}};
    for (const Case& c : cases)
    {
        LayOut(StraightPath(300, 100, 0, 4, 200), {Piece(20.7f, 18, c.length), Piece(80, 9)});
        EXPECT_EQ(Count(mPlay->mTubeParts, 18), c.bodies) << "length " << c.length;
        EXPECT_EQ(mPlay->mTubeCaps.size(), 2u);
        EXPECT_EQ(Count(mPlay->mTubeParts, 22) + Count(mPlay->mTubeParts, 23), 2u);
        ASSERT_EQ(TubeSpans[0].size(), 1u);
        const int32_t n = static_cast<int32_t>(c.bodies);
        EXPECT_EQ(TubeSpans[0][0].begin, 22);
        EXPECT_EQ(TubeSpans[0][0].end, 11 * n + 27);
    }

    // A horizontal tube on a vertical stretch has its span but no pictures.
    LayOut(StraightPath(300, 100, 0, 4, 200), {Piece(10, 19, 50), Piece(80, 9)});
    EXPECT_TRUE(mPlay->mTubeParts.empty());
    EXPECT_TRUE(mPlay->mTubeCaps.empty());
    ASSERT_EQ(TubeSpans[0].size(), 1u);
    EXPECT_EQ(TubeSpans[0][0].begin, 8);
    EXPECT_EQ(TubeSpans[0][0].end, 23);

    // The diagonal tubes go the slant of their kind only.
    LayOut(StraightPath(400, 100, -4, 4, 200), {Piece(10, 20, 80), Piece(80, 9)});
    EXPECT_EQ(Count(mPlay->mTubeParts, 20), 2u);
    LayOut(StraightPath(400, 100, -4, 4, 200), {Piece(10, 21, 80), Piece(80, 9)});
    EXPECT_TRUE(mPlay->mTubeParts.empty());
}

TEST_F(Track, TheBoardIsDrawnOnceUnderAndOverTheBirds)
{
    StageImages& stage = mApp->mStageImages[0];
    StagePicture(stage.mPieces[0], 8, 8, 0xFFFF0000u);
    StagePicture(stage.mTubes[5], 8, 8, 0xFF00FF00u); // vertical body
    MemoryImage under;
    MemoryImage over;
    under.Create(800, 600);
    over.Create(800, 600);
    // Pictures are drawn at float positions: the middle of an 8-pixel one is its colour.
    auto pixel = [](MemoryImage& image, int32_t x, int32_t y)
    { return image.GetBits()[(y + 4) * 800 + x + 4] & 0xFFF0F0F0u; };

    mPlay->mTrackTiles = {{100, 100, 0}, {200, 100, 5}};
    mPlay->RenderBoardDecor(&under, &over);
    // The mask in pixel drops the low four bits of each channel, so slight blending differences do
    // not matter and 0xFFFF0000 reads as 0xFFF00000.
    EXPECT_EQ(pixel(under, 113, 131), 0xFFF00000u) << "a tile at (x + 13, y + 31)";
    EXPECT_EQ(pixel(under, 213, 131), 0u) << "a tile without its picture is skipped";
    EXPECT_TRUE(
        std::all_of(over.GetBits(), over.GetBits() + 800 * 600, [](uint32_t p) { return p == 0; }))
        << "no tubes: nothing over the birds";

    // Diagonal tube bodies without their picture are left out; the others are drawn.
    mPlay->mTubeParts = {{300, 300, 20}, {400, 300, 18}};
    // Only body type 18 has a picture here: the part at (400, 300) is drawn from (395, 313), while
    // the place of the type 20 part stays empty.
    mPlay->RenderBoardDecor(&under, &over);
    EXPECT_EQ(pixel(over, 395, 313), 0xFF00F000u);
    EXPECT_EQ(pixel(over, 287, 287), 0u);
}

} // namespace
