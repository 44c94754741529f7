/*
 * Draws one picture cel, tinted if asked, and lists the values behind that drawing for comparison
 * between frames.
 */
#include "game/play/PlainBlit.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

namespace Vela
{

void PlainBlit::Draw(Graphics* g) const
{
    if (mColorize)
    {
        g->SetColor(mColor);
        g->SetColorizeImages(true);
    }
    if (mImage)
        g->DrawImageMirror(mImage, mX, mY, mCel, mMirror);
    // Switched off again so that the tint does not reach pictures drawn later.
    if (mColorize)
        g->SetColorizeImages(false);
}

void PlainBlit::AddState(StillPicture::State& state) const
{
    StillPicture::AddImage(state, mImage);
    state.push_back(mX), state.push_back(mY);
    state.push_back(mCel.mX), state.push_back(mCel.mY);
    state.push_back(mCel.mWidth), state.push_back(mCel.mHeight);
    state.push_back(mMirror);
    // Draw ignores the colour of an untinted blit, so -1 replaces it and a change of mColor alone
    // leaves the state equal.
    state.push_back(mColorize ? int64_t{mColor.ToInt()} : -1);
}

} // namespace Vela
