#include "tests/framework/display/DisplayFixture.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/ddraw/DirectDrawInterfaces.h"

#include <cstring>
#include <vector>

// The software cursor moves over the presented frame without leaving trails:
// after every move the screen is the frame with the cursor at one place.
namespace Vela::Test
{
namespace
{

constexpr uint32_t kCursorColor = 0xff2060a0;
constexpr uint32_t kHole = 0x00000000;

class SoftwareCursorTest : public DisplayFixture
{
protected:
    MemoryImage mCursor{nullptr};
    std::vector<uint32_t> mFrame;

    // A 16 x 16 cursor with a transparent 4 x 4 hole at (6, 6).
    void MakeCursor(int32_t size = 16)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(size * size), kCursorColor);
        for (int32_t y = 6; y < 10 && y < size; ++y)
            for (int32_t x = 6; x < 10 && x < size; ++x)
                pixels[static_cast<size_t>(y * size + x)] = kHole;
        mCursor.SetBits(pixels.data(), size, size);
    }

    // Presents a frame of diagonal stripes and remembers how it looks.
    void ShowFrame(bool windowed)
    {
        ASSERT_EQ(InitDisplay(windowed), DDInterface::RESULT_OK);
        ShowFrameAgain();
    }

    void DrawFrame()
    {
        Graphics g(mDisplay->GetScreenImage());
        for (int32_t x = -kHeight; x < kWidth; x += 8)
        {
            g.SetColor(Color(((x + kHeight) * 3) & 0xff, 200, 90));
            for (int32_t w = 0; w < 4; ++w)
                g.DrawLine(x + w, 0, x + w + kHeight, kHeight);
        }
    }

    void ShowFrameAgain()
    {
        DrawFrame();
        mDisplay->SetCursorPos(-1000, -1000);
        ASSERT_TRUE(mDisplay->Redraw());
        mFrame = ScreenOfWindow();
    }

    // The frame with the cursor image centred at (x, y).
    std::vector<uint32_t> Expected(int32_t x, int32_t y)
    {
        std::vector<uint32_t> expected = mFrame;
        const uint32_t* cursor = mCursor.GetBits();
        const int32_t left = x - 32 + (64 - mCursor.GetWidth()) / 2;
        const int32_t top = y - 32 + (64 - mCursor.GetHeight()) / 2;
        for (int32_t j = 0; j < mCursor.GetHeight() && j < 64; ++j)
            for (int32_t i = 0; i < mCursor.GetWidth() && i < 64; ++i)
            {
                const int32_t sx = left + i;
                const int32_t sy = top + j;
                const uint32_t p = cursor[j * mCursor.GetWidth() + i];
                if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight || (p >> 24) == 0)
                    continue;
                expected[static_cast<size_t>(sy * kWidth + sx)] = p & 0xffffff;
            }
        return expected;
    }

    // Columns left of firstColumn are off the screen and not compared; only the bits of the
    // mask are. The page shown is read instead of the screen when asked.
    void ExpectCursorAt(int32_t x, int32_t y, int32_t firstColumn = 0, uint32_t mask = ~0u,
                        bool onPage = false)
    {
        const char* where = onPage ? "page shown" : "screen";
        const std::vector<uint32_t> shown = onPage ? PageShown() : ScreenOfWindow();
        const std::vector<uint32_t> expected = Expected(x, y);
        for (int32_t j = 0; j < kHeight; ++j)
            for (int32_t i = firstColumn; i < kWidth; ++i)
                ASSERT_EQ(shown[static_cast<size_t>(j * kWidth + i)] & mask,
                          expected[static_cast<size_t>(j * kWidth + i)] & mask)
                    << where << ", cursor at " << x << "," << y << ", pixel " << i << "," << j;
    }

    // The page shown itself, not only the screen's copy of it: a stale page shows again once
    // the window is painted whole. The desktop is 32-bit.
    std::vector<uint32_t> PageShown()
    {
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth * kHeight));
        if (mDisplay->mPrimarySurface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY,
                                            nullptr) != DD_OK)
        {
            ADD_FAILURE() << "the page shown cannot be locked";
            return pixels;
        }
        const auto* bits = static_cast<const uint8_t*>(desc.lpSurface);
        for (int32_t j = 0; j < kHeight; ++j)
            std::memcpy(&pixels[static_cast<size_t>(j * kWidth)], bits + j * desc.lPitch,
                        static_cast<size_t>(kWidth) * sizeof(uint32_t));
        mDisplay->mPrimarySurface->Unlock(nullptr);
        return pixels;
    }
};

TEST_F(SoftwareCursorTest, MovesLeaveNoTrails)
{
    // Small steps take the overlapping path, large ones do not; corners and
    // edges cut the box.
    const POINT path[] = {{50, 40}, {53, 42},   {49, 47},   {49, 47}, {120, 100}, {0, 0},
                          {20, 10}, {159, 119}, {100, 119}, {36, 60}, {-20, 60},  {80, 60}};
    for (bool windowed : {true, false})
    {
        MakeCursor();
        ShowFrame(windowed);
        mDisplay->SetCursorImage(&mCursor);
        for (const POINT& p : path)
        {
            mDisplay->SetCursorPos(p.x, p.y);
            ExpectCursorAt(p.x, p.y);
            EXPECT_EQ(mDisplay->mCursorDrawnX, p.x);
        }
    }
}

TEST_F(SoftwareCursorTest, AWindowPartlyOffTheScreenSavesWhatIsOnIt)
{
    MakeCursor();
    ShowFrame(true);
    // The window reaches 60 pixels beyond the screen's left edge.
    MoveWindow(mWindow, -60, 30, kWidth, kHeight, FALSE);
    ASSERT_EQ(mDisplay->Init(mWindow, true), DDInterface::RESULT_OK);
    ShowFrameAgain();
    mDisplay->SetCursorImage(&mCursor);
    for (const POINT& p : {POINT{70, 60}, POINT{74, 62}, POINT{120, 30}, POINT{66, 70}})
    {
        mDisplay->SetCursorPos(p.x, p.y);
        EXPECT_TRUE(mDisplay->mHasOldCursorArea);
        ExpectCursorAt(p.x, p.y, 60);
    }
}

TEST_F(SoftwareCursorTest, APresentedFrameCarriesTheCursorButTheDrawSurfaceDoesNot)
{
    for (bool windowed : {true, false})
    {
        MakeCursor();
        ShowFrame(windowed);
        const std::vector<uint32_t> drawn(mDisplay->GetScreenImage()->GetBits(),
                                          mDisplay->GetScreenImage()->GetBits() + kWidth * kHeight);
        mDisplay->SetCursorImage(&mCursor);
        mDisplay->mCursorX = 70;
        mDisplay->mCursorY = 30;
        ASSERT_TRUE(mDisplay->Redraw());
        ExpectCursorAt(70, 30);
        EXPECT_TRUE(mDisplay->mHasOldCursorArea);
        const uint32_t* afterBits = mDisplay->GetScreenImage()->GetBits();
        EXPECT_EQ(std::vector<uint32_t>(afterBits, afterBits + kWidth * kHeight), drawn)
            << (windowed ? "windowed" : "full screen");
        // The cursor thread carries on from there.
        mDisplay->SetCursorPos(75, 33);
        ExpectCursorAt(75, 33);
    }
}

TEST_F(SoftwareCursorTest, TheBoxIsCentredOnThePosition)
{
    struct Case
    {
        int32_t mSize;
        const char* mWhat;
    };
    // 32 x 32 sits at (16, 16) in the box; 65 x 65 at (0, 0), cut to 64 x 64.
    for (const Case& c : {Case{32, "32"}, Case{65, "65"}, Case{1, "1"}})
    {
        MakeCursor(c.mSize);
        ShowFrame(true);
        mDisplay->SetCursorImage(&mCursor);
        mDisplay->SetCursorPos(80, 60);
        ExpectCursorAt(80, 60);
        mDisplay->SetCursorPos(90, 61);
        ExpectCursorAt(90, 61);
    }
}

TEST_F(SoftwareCursorTest, WithoutAnImageNothingIsDrawn)
{
    MakeCursor();
    ShowFrame(true);
    EXPECT_FALSE(mDisplay->SetCursorImage(nullptr));
    mDisplay->SetCursorPos(50, 50);
    EXPECT_FALSE(mDisplay->mHasOldCursorArea);
    EXPECT_EQ(ScreenOfWindow(), mFrame);
    EXPECT_TRUE(mDisplay->SetCursorImage(&mCursor));
    EXPECT_FALSE(mDisplay->SetCursorImage(&mCursor));
    mDisplay->SetCursorPos(50, 50);
    EXPECT_TRUE(mDisplay->mHasOldCursorArea);
    ExpectCursorAt(50, 50);
}

TEST_F(SoftwareCursorTest, TakingTheCursorOffRestoresTheFrame)
{
    MakeCursor();
    ShowFrame(true);
    mDisplay->SetCursorImage(&mCursor);
    mDisplay->SetCursorPos(0, 0);
    ExpectCursorAt(0, 0);
    mDisplay->RestoreCursorArea(mDisplay->mPrimarySurface, true);
    EXPECT_FALSE(mDisplay->mHasOldCursorArea);
    EXPECT_EQ(ScreenOfWindow(), mFrame);
}

// Full screen each page is brought up to date only where it may differ: the cursor drawn on a
// page before its flip and moved on it while shown, and the spots drawn since, are all gone
// when that page comes back.
TEST_F(SoftwareCursorTest, FullScreenPagesKeepNoOldCursorOrFrame)
{
    MakeCursor();
    ASSERT_EQ(InitDisplay(false), DDInterface::RESULT_OK);
    mDisplay->SetCursorImage(&mCursor);
    mFrame.assign(static_cast<size_t>(kWidth * kHeight), 0x0000FF);
    const auto fill = [&](const Rect& rect, uint32_t rgb)
    {
        Graphics g(mDisplay->GetScreenImage());
        g.SetColor(Color(static_cast<int32_t>(rgb >> 16), static_cast<int32_t>(rgb >> 8 & 0xff),
                         static_cast<int32_t>(rgb & 0xff)));
        g.FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
        const Rect on = rect.Intersection(Rect(0, 0, kWidth, kHeight));
        for (int32_t y = on.mY; y < on.mY + on.mHeight; ++y)
            for (int32_t x = on.mX; x < on.mX + on.mWidth; ++x)
                mFrame[static_cast<size_t>(y * kWidth + x)] = rgb;
    };
    fill(Rect(0, 0, kWidth, kHeight), 0x0000FF);
    for (int32_t frame = 0; frame < 12; ++frame)
    {
        fill(Rect(frame * 17 % kWidth, frame * 11 % kHeight, 9, 7),
             frame % 2 == 0 ? 0xFF00FF : 0x00FFFF);
        // The present draws the cursor where it is; the cursor thread then moves it on the
        // page shown, not at all, once or twice before the next frame.
        const int32_t x = 25 + frame % 3 * 40;
        const int32_t y = 30 + frame % 2 * 10;
        mDisplay->mCursorX = x;
        mDisplay->mCursorY = y;
        ASSERT_TRUE(mDisplay->Redraw());
        // Filled colours come out a step below full.
        ExpectCursorAt(x, y, 0, 0xF0F0F0);
        ExpectCursorAt(x, y, 0, 0xF0F0F0, true);
        for (int32_t move = 0; move < frame % 4 % 3; ++move)
        {
            // Far from where the presents draw it.
            const int32_t movedX = 128 + move * 9 - frame % 2 * 100;
            const int32_t movedY = 95 - move * 7;
            mDisplay->SetCursorPos(movedX, movedY);
            ExpectCursorAt(movedX, movedY, 0, 0xF0F0F0);
            ExpectCursorAt(movedX, movedY, 0, 0xF0F0F0, true);
        }
    }
}

TEST_F(SoftwareCursorTest, WorksOnSixteenBitDesktops)
{
    for (Desktop desktop : {Desktop{16, false}, Desktop{16, true}})
    {
        UseDesktop(desktop);
        // A colour that every layout shows exactly.
        MemoryImage cursor(nullptr);
        std::vector<uint32_t> pixels(64, 0xff000000);
        cursor.SetBits(pixels.data(), 8, 8);
        ShowFrame(true);
        mDisplay->SetCursorImage(&cursor);
        std::vector<uint32_t> last = mFrame;
        for (const POINT& p : {POINT{30, 30}, POINT{33, 31}, POINT{100, 90}})
        {
            mDisplay->SetCursorPos(p.x, p.y);
            const std::vector<uint32_t> screen = ScreenOfWindow();
            for (int32_t j = 0; j < kHeight; ++j)
                for (int32_t i = 0; i < kWidth; ++i)
                {
                    const bool inCursor =
                        i >= p.x - 4 && i < p.x + 4 && j >= p.y - 4 && j < p.y + 4;
                    ASSERT_EQ(screen[static_cast<size_t>(j * kWidth + i)],
                              inCursor ? 0u : mFrame[static_cast<size_t>(j * kWidth + i)])
                        << i << "," << j;
                }
        }
    }
}

} // namespace
} // namespace Vela::Test
