#include "framework/widgets/Slider.h"
#include "tests/framework/widgets/ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace Vela;

namespace
{

constexpr uint32_t kBack = 0xFF000000, kLeft = 0xFFFF0000, kMiddle = 0xFF00FF00,
                   kRight = 0xFF0000FF, kThumb = 0xFFFFFFFF;

// A slider at (100, 100), 100 x 20, on a track of three 10-pixel cells and a
// 10 x 20 thumb that travels 90 pixels.
class SliderTest : public ControlTest
{
protected:
    std::unique_ptr<MemoryImage> mTrack = MakeFilledImage(30, 10, kMiddle);
    std::unique_ptr<MemoryImage> mThumb = MakeFilledImage(10, 20, kThumb);
    Slider* mSlider = Add(new Slider(mTrack.get(), mThumb.get(), 4, &mListener), 100, 100, 100, 20);

    void SetUp() override
    {
        Graphics g(mTrack.get());
        g.SetColor(Color(255, 0, 0));
        g.FillRect(0, 0, 10, 10);
        g.SetColor(Color(0, 0, 255));
        g.FillRect(20, 0, 10, 10);
    }
};

} // namespace

TEST_F(SliderTest, DrawsTrackCellsAndThumb)
{
    struct Probe
    {
        int32_t x, y;
        uint32_t color;
    };
    const Probe probes[] = {{0, 5, kLeft},   {9, 14, kLeft},   {10, 5, kMiddle}, {89, 14, kMiddle},
                            {90, 5, kRight}, {99, 14, kRight}, {20, 4, kBack},   {20, 15, kBack},
                            {44, 0, kBack},  {45, 0, kThumb},  {54, 19, kThumb}, {55, 10, kMiddle}};
    mSlider->SetValue(0.5);
    auto screen = MakeFilledImage(200, 20, kBack);
    Graphics g(screen.get());
    mSlider->Draw(&g);
    for (const Probe& p : probes)
        EXPECT_PRED2(SameColor, PixelAt(*screen, p.x, p.y), p.color) << p.x << "," << p.y;

    // Values are not clamped: the thumb is drawn beyond the track.
    mSlider->SetValue(1.5);
    EXPECT_EQ(mSlider->mVal, 1.5);
    mSlider->Draw(&g);
    EXPECT_PRED2(SameColor, PixelAt(*screen, 140, 10), kThumb);
}

TEST_F(SliderTest, DraggingTheThumbReportsClampedValues)
{
    mSlider->SetValue(0.5);
    mManager.MousePosition(147, 110);
    mManager.MouseDown(147, 110, 1); // 2 pixels into the thumb
    mManager.MousePosition(150, 110);
    mManager.MousePosition(192, 130); // y does not matter
    mManager.MousePosition(400, 110);
    mManager.MousePosition(0, 110);
    mManager.MouseUp(0, 110, 1);
    EXPECT_EQ(mListener.Take(),
              (Events{"slider 4 0.533333", "slider 4 1", "slider 4 0", "slider 4 0"}));
    EXPECT_EQ(mApp.mCursors, (std::vector<int32_t>{2, 2, 0}));

    // A drag that ends where it started still reports the value once.
    mSlider->SetValue(0);
    mManager.MouseDown(103, 110, 1);
    mManager.MouseUp(103, 110, 1);
    EXPECT_EQ(mListener.Take(), (Events{"slider 4 0"}));

    // A press beside the thumb moves nothing.
    mManager.MouseDown(180, 110, 1);
    mManager.MousePosition(150, 110);
    mManager.MouseUp(150, 110, 1);
    EXPECT_EQ(mSlider->mVal, 0);
    EXPECT_EQ(mListener.Take(), (Events{"slider 4 0"}));
}

TEST_F(SliderTest, AThumbAsWideAsTheTrackDoesNotMove)
{
    mSlider->Resize(100, 100, 10, 20);
    mManager.MouseDown(105, 110, 1);
    mManager.MousePosition(150, 110);
    mManager.MouseUp(150, 110, 1);
    EXPECT_EQ(mSlider->mVal, 0);
    EXPECT_EQ(mListener.Take(), (Events{"slider 4 0"}));
}
