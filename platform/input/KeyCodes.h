#pragma once

#include <cstdint>

namespace Platform
{

// Key identities of the display library as plain numbers: a character key is its lower-case
// character, any other key its keyboard usage id with bit 30 set. Tests build events with them.
namespace KeyCode
{
constexpr int32_t Special = 1 << 30;
constexpr int32_t Return = '\r';
constexpr int32_t Escape = 0x1B;
constexpr int32_t Backspace = '\b';
constexpr int32_t Tab = '\t';
constexpr int32_t Space = ' ';
constexpr int32_t CapsLock = Special | 57;
constexpr int32_t F1 = Special | 58; // F1..F12 follow in order
constexpr int32_t F4 = Special | 61;
constexpr int32_t F10 = Special | 67;
constexpr int32_t F12 = Special | 69;
constexpr int32_t PrintScreen = Special | 70;
constexpr int32_t ScrollLock = Special | 71;
constexpr int32_t Pause = Special | 72;
constexpr int32_t Insert = Special | 73;
constexpr int32_t Home = Special | 74;
constexpr int32_t PageUp = Special | 75;
constexpr int32_t Delete = 0x7F;
constexpr int32_t End = Special | 77;
constexpr int32_t PageDown = Special | 78;
constexpr int32_t Right = Special | 79;
constexpr int32_t Left = Special | 80;
constexpr int32_t Down = Special | 81;
constexpr int32_t Up = Special | 82;
constexpr int32_t NumLock = Special | 83;
constexpr int32_t KeypadDivide = Special | 84;
constexpr int32_t KeypadMultiply = Special | 85;
constexpr int32_t KeypadMinus = Special | 86;
constexpr int32_t KeypadPlus = Special | 87;
constexpr int32_t KeypadEnter = Special | 88;
constexpr int32_t Keypad1 = Special | 89; // keypad 1..9 follow, then keypad 0 and the point
constexpr int32_t Keypad0 = Special | 98;
constexpr int32_t KeypadPeriod = Special | 99;
constexpr int32_t Application = Special | 101;
constexpr int32_t LeftCtrl = Special | 224;
constexpr int32_t LeftShift = Special | 225;
constexpr int32_t LeftAlt = Special | 226;
constexpr int32_t LeftGui = Special | 227;
constexpr int32_t RightCtrl = Special | 228;
constexpr int32_t RightShift = Special | 229;
constexpr int32_t RightAlt = Special | 230;
constexpr int32_t RightGui = Special | 231;
} // namespace KeyCode

// Keyboard usage ids of the physical key positions, for keys whose character is not ASCII.
namespace ScanCode
{
constexpr int32_t A = 4;       // A..Z follow in order
constexpr int32_t Digit1 = 30; // 1..9 follow, then 0
constexpr int32_t Digit0 = 39;
constexpr int32_t Minus = 45;
constexpr int32_t Equals = 46;
constexpr int32_t LeftBracket = 47;
constexpr int32_t RightBracket = 48;
constexpr int32_t Backslash = 49;
constexpr int32_t Semicolon = 51;
constexpr int32_t Apostrophe = 52;
constexpr int32_t Grave = 53;
constexpr int32_t Comma = 54;
constexpr int32_t Period = 55;
constexpr int32_t Slash = 56;
constexpr int32_t NonUsBackslash = 100;
} // namespace ScanCode

} // namespace Platform
