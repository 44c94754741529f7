/*
 * Drives a 20 x 20 checkbox through a widget manager and checks its toggling, its listener reports
 * and its two ways of drawing. Input enters as mouse calls on the manager and comes back as
 * strings in the listener log. Drawing goes into real pixels for the plain style and into a call
 * log for the image style. Draw is called directly on the widget, so expected positions are
 * relative to the box and leave out its (10, 10) offset.
 */
#include "framework/widgets/Checkbox.h"
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace Vela;

namespace
{

class CheckboxTest : public ControlTest
{
protected:
    // The base fixture is complete before this initialiser runs, so Add can already use its
    // manager and listener.
    Checkbox* mBox = Add(new Checkbox(nullptr, nullptr, 5, &mListener), 10, 10, 20, 20);
};

} // namespace

TEST_F(CheckboxTest, EveryPressToggles)
{
    mManager.MousePosition(15, 15);
    for (int32_t code : {1, -1, 2, 3})
        Click(15, 15, code);
    mBox->SetChecked(true, false); // silent
    mBox->SetChecked(false, true);
    // From unchecked, the four clicks log 1, 0, 1, 0 whatever their code. The silent call adds
    // nothing and the reporting one adds the last 0.
    EXPECT_EQ(mListener.Take(),
              (Events{"checked 5 1", "checked 5 0", "checked 5 1", "checked 5 0", "checked 5 0"}));
    EXPECT_FALSE(mBox->IsChecked());
    EXPECT_EQ(mApp.mCursors, (std::vector<int32_t>{1})); // the hand
}

// The plain style: a white-bordered grey box with a yellow cross when checked.
TEST_F(CheckboxTest, PlainStylePixels)
{
    constexpr uint32_t kWhite = 0xFFFFFFFF, kGrey = 0xFF505050, kYellow = 0xFFFFFF00,
                       kBack = 0xFF000080;
    for (bool checked : {false, true})
    {
        mBox->SetChecked(checked, false);
        auto image = MakeFilledImage(30, 30, kBack);
        Graphics g(image.get());
        mBox->Draw(&g);
        EXPECT_PRED2(SameColor, PixelAt(*image, 0, 0), kWhite);
        EXPECT_PRED2(SameColor, PixelAt(*image, 0, 19), kWhite);
        EXPECT_PRED2(SameColor, PixelAt(*image, 10, 19), kWhite);
        EXPECT_PRED2(SameColor, PixelAt(*image, 10, 2), kGrey);
        // The box covers 0 to 19 each way, so this pixel lies just outside and keeps the
        // background.
        EXPECT_PRED2(SameColor, PixelAt(*image, 20, 20), kBack);
        for (int32_t i : {1, 10, 18}) // the falling stroke
            EXPECT_PRED2(SameColor, PixelAt(*image, i, i), checked ? kYellow : kGrey) << i;
        EXPECT_PRED2(SameColor, PixelAt(*image, 1, 18),
                     checked ? kYellow : kGrey); // the rising one's end
        int32_t yellow = 0;
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 30; ++x)
                yellow += SameColor(PixelAt(*image, x, y), kYellow);
        // One thin diagonal over pixels 1 to 18 has only 18 pixels, so passing 30 takes both
        // strokes.
        EXPECT_EQ(yellow > 30, checked);
    }
}

TEST_F(CheckboxTest, ImageStyles)
{
    // The widths differ so that the logged source rectangle tells which image was drawn whole.
    RecordingImage unchecked(20, 20), checked(21, 20);
    mBox->mUncheckedImage = &unchecked;
    mBox->mCheckedImage = &checked;
    mBox->mColorize = true;
    mBox->mColorizeColor = Color(1, 2, 3, 4);
    struct Case
    {
        Rect checkedRect;
        bool isChecked;
        const char* blit;
    };
    // An empty checked rectangle means whole images for both states, even though mUncheckedRect is
    // set below. Once it is filled, each state uses its own rectangle. The colour is logged with
    // alpha first, so Color(1, 2, 3, 4) reads #04010203.
    const Case cases[] = {
        {Rect(), false, "Blt @0,0 (0,0,20,20) #04010203 m0"},
        {Rect(), true, "Blt @0,0 (0,0,21,20) #04010203 m0"},
        {Rect(0, 10, 20, 10), true, "Blt @0,0 (0,10,20,10) #04010203 m0"},
        {Rect(0, 10, 20, 10), false, "Blt @0,0 (0,0,20,10) #04010203 m0"},
    };
    mBox->mUncheckedRect = Rect(0, 0, 20, 10);
    for (const Case& c : cases)
    {
        mBox->mCheckedRect = c.checkedRect;
        mBox->mChecked = c.isChecked;
        RecordingImage screen(100, 100);
        Graphics g(&screen);
        mBox->Draw(&g);
        EXPECT_EQ(screen.mCalls, Events{c.blit});
        // Draw has to switch colorizing off again, or later drawing with the same Graphics would
        // be tinted.
        EXPECT_FALSE(g.GetColorizeImages());
    }
    // Only the checked image: nothing at all.
    mBox->mUncheckedImage = nullptr;
    mBox->mCheckedRect = Rect();
    RecordingImage screen(100, 100);
    Graphics g(&screen);
    mBox->Draw(&g);
    EXPECT_TRUE(screen.mCalls.empty());
}
