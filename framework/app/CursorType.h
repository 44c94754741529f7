#pragma once

#include <cstdint>

namespace Vela
{

// What the mouse pointer shows, as asked of the application (SetCursorType).
namespace CursorType
{
constexpr int32_t Arrow = 0;
// The two built-in hand cursors.
constexpr int32_t Hand = 1;
constexpr int32_t Drag = 2;
constexpr int32_t Text = 3;
constexpr int32_t No = 4;
constexpr int32_t SizeAll = 5;
constexpr int32_t SizeNESW = 6;
constexpr int32_t SizeNS = 7;
constexpr int32_t SizeNWSE = 8;
constexpr int32_t SizeWE = 9;
constexpr int32_t Wait = 10;
// No pointer at all (screen-saver mode).
constexpr int32_t None = 11;
// No system pointer; the custom image is drawn even with custom cursors off.
constexpr int32_t ImageOnly = 12;
constexpr int32_t Count = 13;
} // namespace CursorType

} // namespace Vela
