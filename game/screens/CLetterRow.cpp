/*
 * Lays a text out as separate letters, centred on the row, and lets them bob up and down on their
 * own. SetText measures the text and places the letters, Update moves their offsets a pixel at a
 * time, and Draw adds the offsets to the base line. Until SetText has accepted a text and a font
 * there is nothing to draw.
 */
#include "game/screens/CLetterRow.h"

#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"

#include <cstring>
#include <string>

namespace Vela
{

namespace
{

constexpr int32_t kBobPeriod = 6;

} // namespace

void CLetterRow::SetText(const char* text, int32_t x, int32_t y, Font* font)
{
    if (!text || *text == '\0' || !font)
        return;
    mX = x;
    mY = y;
    mFont = font;
    const size_t length = std::strlen(text);
    int32_t width = 0;
    for (size_t i = 0; i < length; ++i)
        width += font->CharWidth(text[i]) + kLetterGap;
    // Three letters of 20 pixels take 3 * 24 = 72, so the first stands at (800 - 72) / 2 = 364 and
    // the next at 388.
    mX = (kRowWidth - width) >> 1;
    mLetters.assign(length, CStageLetter());
    for (size_t i = 0; i < length; ++i)
    {
        CStageLetter& letter = mLetters[i];
        letter.mCharacter = text[i];
        letter.mReturning = 0;
        letter.mOffset = 0;
        letter.RandomDrift();
        letter.mX =
            i == 0 ? mX
                   : mLetters[i - 1].mX + font->CharWidth(mLetters[i - 1].mCharacter) + kLetterGap;
    }
    mHeight = font->GetHeight();
}

void CLetterRow::Update(int32_t updateCount)
{
    if (updateCount % kBobPeriod != 0)
        return;
    for (CStageLetter& letter : mLetters)
    {
        // With a target of -3 the offset steps down to -3, spends one step turning round, climbs
        // back to 0 and there draws a new drift.
        if (!letter.mReturning)
        {
            if (letter.mTarget < 0 && letter.mOffset > letter.mTarget)
                --letter.mOffset;
            else if (letter.mTarget > 0 && letter.mOffset < letter.mTarget)
                ++letter.mOffset;
            else
                letter.mReturning = 1;
        }
        else if (letter.mOffset < 0 && letter.mTarget < 0)
        {
            ++letter.mOffset;
        }
        else if (letter.mOffset > 0 && letter.mTarget > 0)
        {
            --letter.mOffset;
        }
        else
        {
            letter.RandomDrift();
        }
    }
}

void CLetterRow::Draw(Graphics* g, int32_t offsetX) const
{
    if (!mFont)
        return;
    g->SetFont(mFont);
    g->SetColor(Color(255, 255, 255, 255));
    for (const CStageLetter& letter : mLetters)
        g->DrawString(std::string(1, letter.mCharacter), letter.mX + offsetX, mY + letter.mOffset);
}

} // namespace Vela
