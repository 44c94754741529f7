#include "game/shell/GameIcon.h"

#include "game/shell/GameApp.h"
#include "platform/cursor/IconApi.h"

#include <cmath>
#include <cstdint>

namespace Vela
{

namespace
{

constexpr int32_t kSize = 32;

// Inside the ellipse centred at (cx, cy) with radii rx, ry.
bool InEllipse(float x, float y, float cx, float cy, float rx, float ry)
{
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// A round bird facing right: a body, a wing, an eye and a beak on a clear background.
Platform::CursorImage DrawBirdIcon()
{
    Platform::CursorImage icon;
    icon.width = kSize;
    icon.height = kSize;
    icon.pixels.assign(kSize * kSize, 0);
    for (int32_t y = 0; y < kSize; ++y)
    {
        for (int32_t x = 0; x < kSize; ++x)
        {
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            uint32_t colour = 0;
            if (InEllipse(px, py, 15.0f, 17.0f, 12.5f, 11.5f))
                colour = 0xFFE8402Au; // body
            if (InEllipse(px, py, 15.0f, 21.0f, 8.0f, 5.5f))
                colour = 0xFFF7C9A0u; // belly
            if (InEllipse(px, py, 10.0f, 16.0f, 6.5f, 4.0f))
                colour = 0xFFB02418u; // wing
            if (InEllipse(px, py, 20.5f, 12.5f, 3.2f, 3.2f))
                colour = 0xFFFFFFFFu; // eye
            if (InEllipse(px, py, 21.3f, 12.8f, 1.5f, 1.5f))
                colour = 0xFF101010u; // pupil
            if (px >= 26.0f && px <= 31.0f && std::fabs(py - 16.0f) <= (31.0f - px) * 0.6f)
                colour = 0xFFF5B417u; // beak
            icon.pixels[y * kSize + x] = colour;
        }
    }
    return icon;
}

} // namespace

void RegisterGameIcons()
{
    const Platform::CursorImage icon = DrawBirdIcon();
    Platform::RegisterIcon(MAKEINTRESOURCEA(GameApp::kIconId), icon);
    Platform::RegisterIcon("IDI_MAIN_ICON", icon);
}

} // namespace Vela
