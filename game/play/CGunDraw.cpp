/*
 * Paints the gun from back to front: barrel and loaded bird, then the rail with its waiting birds,
 * and the gun's main image over them. It only reads the state that play has set, and skips images
 * that are not there.
 */
#include "game/play/CGun.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/BirdImages.h"
#include "game/play/PlayState.h"
#include "game/shell/GameImages.h"

namespace Vela
{

void CGun::Draw(Graphics* g) const
{
    if (queue.empty())
        return;
    const int32_t s = PlaySlideOffset();
    const CBird& loadedBird = queue[0];
    // Special birds have no barrel colour of their own, so they share the strip of the last bird
    // colour.
    MemoryImage* barrel =
        ColourStrip(CGameImages::kGun,
                    loadedBird.kind == CBird::kPlain ? loadedBird.color : CBird::kLastBirdColor);
    if (barrel)
        g->DrawImageRotatedCel(barrel, x + s, y, 0, animFrame, angle, pivotX, pivotY);
    loadedBird.Draw(g);

    const size_t slots = queue.size();
    // One connector per gap: five entries mean four slots and three connectors. Writing j + 1
    // avoids an unsigned size - 1.
    for (size_t j = 1; j + 1 < slots; ++j)
    {
        if (GameImages.mConnector)
            g->DrawImage(GameImages.mConnector, static_cast<int32_t>(queue[j].x) + 38 + s,
                         static_cast<int32_t>(queue[j].y) + 2);
    }
    for (size_t j = 1; j < slots; ++j)
    {
        const CBird& bird = queue[j];
        const int32_t slotX = static_cast<int32_t>(bird.x) + s;
        const int32_t slotY = static_cast<int32_t>(bird.y);
        if (GameImages.mTileGun)
        {
            // A hovered of 0 lights nothing, as j starts at 1.
            const bool lit = static_cast<int32_t>(j) == hovered;
            if (lit)
                g->SetDrawMode(1);
            g->DrawImage(GameImages.mTileGun, slotX - 6, slotY - 4);
            if (lit)
                g->SetDrawMode(0);
        }
        bird.Draw(g);
        if (GameImages.mBlick)
            g->DrawImage(GameImages.mBlick, slotX + 4, slotY);
    }
    if (GameImages.mMainGun)
        g->DrawImage(GameImages.mMainGun, x - 13 + s, y + 38);
}

} // namespace Vela
