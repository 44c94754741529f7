#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace Vela
{

class Graphics;
class MemoryImage;

// The game's mouse cursors: system cursors loaded from the cursor files, and the same
// shapes as pictures of the application's image list, which the game draws itself when
// its own cursor is chosen. Indexes 8 and up are animated strips.
constexpr int32_t kGameCursorCount = 14;
constexpr int32_t kFirstAnimatedCursor = 8;
// The point of a cursor picture drawn at the mouse position: the arrow's tip, where a
// click lands and a shot aims.
constexpr int32_t kGameCursorHotX = 7;
constexpr int32_t kGameCursorHotY = 8;

extern HCURSOR GameCursorHandles[kGameCursorCount];
extern int32_t GameCursorIndex;
extern MemoryImage* GameCursorImages[kGameCursorCount];
// The cel of an animated cursor picture.
extern int32_t GameCursorFrame;
// The pointer is outside the window's client area.
extern uint8_t MouseOutsideWindow;
// The last mouse position in client coordinates.
extern int32_t GameMouseX;
extern int32_t GameMouseY;

// Loads the cursor files: a file of 0..7 that cannot be loaded gives the system arrow, one
// of the named cursors a null handle.
void LoadGameCursors();
void DestroyGameCursors();

void SetGameCursorPos(int32_t x, int32_t y);
// Draws the current cursor picture at the last mouse position, when the game's own cursor
// is on and the pointer is inside the window.
void DrawGameCursor(Graphics* g);

} // namespace Vela
