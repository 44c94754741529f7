/*
 * Names the Windows virtual-key codes that the input code uses for keys and mouse buttons. Letters
 * and digits have no constants, because their codes are the characters 'A' to 'Z' and '0' to '9'
 * themselves. InputState indexes its arrays by these codes.
 */
#pragma once

#include "platform/Types.h"

// Virtual-key codes; every code is below 255.
constexpr int32_t VK_LBUTTON = 0x01;
constexpr int32_t VK_RBUTTON = 0x02;
constexpr int32_t VK_MBUTTON = 0x04;
constexpr int32_t VK_BACK = 0x08;
constexpr int32_t VK_TAB = 0x09;
constexpr int32_t VK_RETURN = 0x0D;
constexpr int32_t VK_SHIFT = 0x10;
constexpr int32_t VK_CONTROL = 0x11;
constexpr int32_t VK_MENU = 0x12;
constexpr int32_t VK_PAUSE = 0x13;
constexpr int32_t VK_CAPITAL = 0x14;
constexpr int32_t VK_ESCAPE = 0x1B;
constexpr int32_t VK_SPACE = 0x20;
constexpr int32_t VK_PRIOR = 0x21;
constexpr int32_t VK_NEXT = 0x22;
constexpr int32_t VK_END = 0x23;
constexpr int32_t VK_HOME = 0x24;
constexpr int32_t VK_LEFT = 0x25;
constexpr int32_t VK_UP = 0x26;
constexpr int32_t VK_RIGHT = 0x27;
constexpr int32_t VK_DOWN = 0x28;
constexpr int32_t VK_SNAPSHOT = 0x2C;
constexpr int32_t VK_INSERT = 0x2D;
constexpr int32_t VK_DELETE = 0x2E;
constexpr int32_t VK_LWIN = 0x5B;
constexpr int32_t VK_RWIN = 0x5C;
constexpr int32_t VK_APPS = 0x5D;
// Keypad 1 to 9 must follow directly, up to 0x69, since VirtualKeyMap computes them from this
// value.
constexpr int32_t VK_NUMPAD0 = 0x60;
constexpr int32_t VK_MULTIPLY = 0x6A;
constexpr int32_t VK_ADD = 0x6B;
constexpr int32_t VK_SUBTRACT = 0x6D;
constexpr int32_t VK_DECIMAL = 0x6E;
constexpr int32_t VK_DIVIDE = 0x6F;
// F1 to F12 are consecutive: VirtualKeyMap adds the key's distance from F1, so F12 is 0x70 + 11 =
// 0x7B.
constexpr int32_t VK_F1 = 0x70;
constexpr int32_t VK_F4 = 0x73;
constexpr int32_t VK_F10 = 0x79;
constexpr int32_t VK_F12 = 0x7B;
constexpr int32_t VK_NUMLOCK = 0x90;
constexpr int32_t VK_SCROLL = 0x91;
// The OEM codes stand for punctuation keys, named by number where the character depends on the
// layout.
constexpr int32_t VK_OEM_1 = 0xBA;
constexpr int32_t VK_OEM_PLUS = 0xBB;
constexpr int32_t VK_OEM_COMMA = 0xBC;
constexpr int32_t VK_OEM_MINUS = 0xBD;
constexpr int32_t VK_OEM_PERIOD = 0xBE;
constexpr int32_t VK_OEM_2 = 0xBF;
constexpr int32_t VK_OEM_3 = 0xC0;
constexpr int32_t VK_OEM_4 = 0xDB;
constexpr int32_t VK_OEM_5 = 0xDC;
constexpr int32_t VK_OEM_6 = 0xDD;
constexpr int32_t VK_OEM_7 = 0xDE;
