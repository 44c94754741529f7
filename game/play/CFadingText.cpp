/*
 * Runs a two-line message from Set until its count of updates reaches zero: Update moves the
 * opacity and Draw shows both lines around the middle height.
 */
#include "game/play/CFadingText.h"

#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/play/CGame.h"
#include "game/play/PlayState.h"
#include "game/shell/GameResources.h"

namespace Vela
{

namespace
{

void WriteCentred(Graphics* g, Font* font, const Rect& rect, const std::string& text,
                  int32_t lineSpacing)
{
    if (!font)
        return;
    g->SetFont(font);
    if (CurrentGame)
        CurrentGame->WriteWordWrapped(g, rect, text, lineSpacing, 0);
    else
        g->WriteWordWrapped(rect, text, lineSpacing, 0);
}

} // namespace

void CFadingText::Set(const int32_t* area, const char* first, const char* second, bool halve,
                      int32_t duration)
{
    mArea = area;
    mFirst = first ? first : "";
    mSecond = second ? second : "";
    mDuration = duration;
    mRemaining = duration;
    mFadeSpan = halve ? duration / 2 : 0;
    mAlpha = 0;
}

void CFadingText::Update()
{
    if (!IsShowing())
        return;
    --mRemaining;
    if (mFadeSpan == 0)
        return;
    // Opacity moves by 2 an update, so a full fade takes 128. With a duration of 400 the span is
    // 200: 256 is reached at update 128 and held, the fall starts at update 200 and ends at 327.
    if (mDuration - mRemaining < mFadeSpan)
    {
        if (mAlpha < 255)
            mAlpha += 2;
    }
    else if (mAlpha > 0)
    {
        mAlpha -= 2;
    }
}

void CFadingText::Draw(Graphics* g)
{
    if (!IsShowing() || !mArea)
        return;
    const int32_t s = PlaySlideOffset();
    const int32_t x = mArea[0] + s;
    const int32_t width = mArea[1];
    const int32_t height = mArea[3];
    const int32_t half = static_cast<int32_t>(static_cast<uint32_t>(height) / 2u);
    g->SetColor(Color(255, 255, 255, mAlpha));
    const int32_t h1 = FONT_STAGE ? FONT_STAGE->GetHeight() : 0;
    // The first line starts its own height above the middle and the second at the middle: a height
    // of 600 and an h1 of 40 give 260 and 300.
    WriteCentred(g, FONT_STAGE, Rect(x, half - h1, width, height), mFirst, h1);
    const int32_t h2 = FONT_STAGE_NAME ? FONT_STAGE_NAME->GetHeight() : 0;
    WriteCentred(g, FONT_STAGE_NAME, Rect(x, half, width, height), mSecond, h2);
}

} // namespace Vela
