/*
 * Checks the frame tables AnimInfo computes and the base behaviour of Image that other images
 * build on. AnimInfo::Compute turns a cel count and optional delays into a frame order, a delay
 * per frame and a total time. The Image tests look at how outlines and scan lines are reduced to
 * FillRect calls, and at what copying does with animation data.
 */
#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/Image.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vela;

// Ping-pong over 4 cels runs back without repeating either end, giving 6 frames; a single cel
// needs no map. The second argument replaces the first frame's delay, 10 + 2 + 2 = 14, and the
// third the last one's, 1 * 4 + 7 = 11. An existing map sets the frame count, 5 rather than 3, and
// a frame delay of 0 is raised to 1.
TEST(AnimInfo, Compute)
{
    AnimInfo pingPong;
    pingPong.mAnimType = AnimType_PingPong;
    pingPong.Compute(4);
    EXPECT_EQ(pingPong.mFrameMap, (std::vector<int32_t>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(pingPong.mFrameCount, 6);
    EXPECT_EQ(pingPong.mTotalAnimTime, 6);

    AnimInfo single;
    single.mAnimType = AnimType_PingPong;
    single.Compute(1);
    EXPECT_TRUE(single.mFrameMap.empty());
    EXPECT_EQ(single.mFrameCount, 1);

    AnimInfo loop;
    loop.mAnimType = AnimType_Loop;
    loop.mFrameDelay = 2;
    loop.Compute(3, 10);
    EXPECT_EQ(loop.mPerFrameDelay, (std::vector<int32_t>{10, 2, 2}));
    EXPECT_EQ(loop.mTotalAnimTime, 14);

    AnimInfo mapped;
    mapped.mFrameMap = {0, 2, 1, 2, 0};
    mapped.mFrameDelay = 0;
    mapped.Compute(3, 0, 7);
    EXPECT_EQ(mapped.mFrameCount, 5);
    EXPECT_EQ(mapped.mFrameDelay, 1);
    EXPECT_EQ(mapped.mPerFrameDelay, (std::vector<int32_t>{1, 1, 1, 1, 7}));
    EXPECT_EQ(mapped.mTotalAnimTime, 11);
}

// Records the rectangles the base operations break into.
class FillRecorder : public Image
{
public:
    std::vector<Rect> mFills;
    // The only operation overridden, so whatever is recorded comes from the base class calling
    // this virtual function.
    void FillRect(const Rect& rect, const Color&, int32_t) override { mFills.push_back(rect); }
};

TEST(Image, DrawRectAndScanLinesBreakIntoFills)
{
    FillRecorder image;
    // A rectangle of size 0 still marks one pixel. Its sides get height 0 - 1 = -1, so a FillRect
    // override has to cope with negative sizes.
    image.DrawRect(Rect(1, 2, 0, 0), Color::White, DrawMode_Normal);
    EXPECT_EQ(image.mFills, (std::vector<Rect>{Rect(1, 2, 1, 1), Rect(1, 2, 1, 1),
                                               Rect(1, 3, 1, -1), Rect(1, 3, 1, -1)}));
    image.mFills.clear();
    image.DrawRect(Rect(0, 0, 4, 3), Color::White, DrawMode_Normal);
    EXPECT_EQ(image.mFills, (std::vector<Rect>{Rect(0, 0, 5, 1), Rect(0, 3, 5, 1), Rect(0, 1, 1, 2),
                                               Rect(4, 1, 1, 2)}));
    image.mFills.clear();
    // A span holds y, x and width in that order: {5, 1, 3} becomes Rect(1, 5, 3, 1).
    Span spans[2] = {{5, 1, 3}, {6, 2, 4}};
    image.FillScanLines(spans, 2, Color::White, DrawMode_Normal);
    EXPECT_EQ(image.mFills, (std::vector<Rect>{Rect(1, 5, 3, 1), Rect(2, 6, 4, 1)}));
}

TEST(Image, CopiesAnimationInfoDeeply)
{
    Image source;
    source.mNumRows = 2;
    source.mNumCols = 3;
    source.mAnimInfo = new AnimInfo();
    source.mAnimInfo->mFrameDelay = 9;
    Image copy(source);
    ASSERT_NE(copy.mAnimInfo, nullptr);
    // The copy must have its own AnimInfo with equal contents, not a second pointer to the
    // source's.
    EXPECT_NE(copy.mAnimInfo, source.mAnimInfo);
    EXPECT_EQ(copy.mAnimInfo->mFrameDelay, 9);

    Image other;
    other.CopyCelInfo(source);
    EXPECT_EQ(other.mNumRows, 2);
    EXPECT_EQ(other.mNumCols, 3);
    ASSERT_NE(other.mAnimInfo, nullptr);

    // Drawing into a bare image does nothing and does not fail.
    Image::Empty().Blt(&source, 0, 0, Rect(0, 0, 1, 1), Color::White, DrawMode_Normal);
    EXPECT_FALSE(Image::Empty().FillPolygon(nullptr, 0, Rect(), Color::White, 0, 0, 0, 0));
}
