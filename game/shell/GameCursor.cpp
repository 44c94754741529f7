/*
 * Keeps the game's mouse cursors in two forms that share one index: system handles loaded from
 * files, and pictures the game draws itself. LoadGameCursors fills the handles and
 * DestroyGameCursors releases them, while the pictures are bound elsewhere, by
 * CGameImages::BindPlay. SetGameCursorPos stores the position that the next DrawGameCursor uses.
 */
#include "game/shell/GameCursor.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/shell/GameOptions.h"
#include "game/shell/GameState.h"
#include "platform/cursor/CursorApi.h"

#include <cstdio>

namespace Vela
{

HCURSOR GameCursorHandles[kGameCursorCount] = {};
int32_t GameCursorIndex = 3;
MemoryImage* GameCursorImages[kGameCursorCount] = {};
int32_t GameCursorFrame = 0;
uint8_t MouseOutsideWindow = 0;
int32_t GameMouseX = 0;
int32_t GameMouseY = 0;

namespace
{

const char* const kNamedCursorFiles[kGameCursorCount - kFirstAnimatedCursor] = {
    "data/images/interface/cursors/cur_bomb.cur",
    "data/images/interface/cursors/cur_ninja.cur",
    "data/images/interface/cursors/cur_rainbow.cur",
    "data/images/interface/cursors/cur_rock.cur",
    "data/images/interface/cursors/cur_rock_b.cur",
    "data/images/interface/cursors/cur_tripple.cur"};

} // namespace

void LoadGameCursors()
{
    char path[64];
    for (int32_t index = 0; index < kFirstAnimatedCursor; ++index)
    {
        std::snprintf(path, sizeof(path), "data/images/interface/cursors/%d.cur", index);
        HCURSOR cursor = LoadCursorFromFileA(path);
        GameCursorHandles[index] = cursor ? cursor : LoadCursorA(nullptr, IDC_ARROW);
    }
    // The named files start at index 8, so cur_bomb is 8 and cur_tripple 13. There is no arrow to
    // fall back on here.
    for (int32_t index = kFirstAnimatedCursor; index < kGameCursorCount; ++index)
        GameCursorHandles[index] =
            LoadCursorFromFileA(kNamedCursorFiles[index - kFirstAnimatedCursor]);
}

void DestroyGameCursors()
{
    for (HCURSOR& cursor : GameCursorHandles)
    {
        // The shared system arrow is not ours to destroy; the layer ignores it.
        if (cursor)
            DestroyCursor(cursor);
        // With the handle cleared, a second call finds nothing to destroy.
        cursor = nullptr;
    }
}

void SetGameCursorPos(int32_t x, int32_t y)
{
    GameMouseX = x;
    GameMouseY = y;
}

void DrawGameCursor(Graphics* g)
{
    // The pictures are bound by the loading thread.
    if (!OptionCustomCursor || MouseOutsideWindow || !GameResourcesLoaded)
        return;
    // Works on a copy, so the index that passed the range check is the one used below.
    const int32_t index = GameCursorIndex;
    if (index < 0 || index >= kGameCursorCount)
        return;
    MemoryImage* image = GameCursorImages[index];
    if (!image)
        return;
    // Subtracting the hot spot puts the arrow's tip on the mouse: at 100, 50 the picture starts at
    // 93, 42. From index 8 up the picture is a strip, of which one cel is drawn.
    if (index < kFirstAnimatedCursor)
        g->DrawImage(image, GameMouseX - kGameCursorHotX, GameMouseY - kGameCursorHotY);
    else
        g->DrawImageCel(image, GameMouseX - kGameCursorHotX, GameMouseY - kGameCursorHotY,
                        GameCursorFrame);
}

} // namespace Vela
