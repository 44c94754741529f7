#pragma once

#include "game/screens/CStageLetter.h"

#include <cstdint>
#include <vector>

namespace Vela
{

class Font;
class Graphics;

// A row of big letters centred across the 800-pixel window, each bobbing on its own.
class CLetterRow
{
public:
    static constexpr int32_t kRowWidth = 800;
    static constexpr int32_t kLetterGap = 4;

    std::vector<CStageLetter> mLetters;
    int32_t mX = 0;
    // The base line.
    int32_t mY = 0;
    int32_t mHeight = 0;
    Font* mFont = nullptr; // not owned

    // One letter per character, centred; an empty or missing text changes nothing.
    void SetText(const char* text, int32_t x, int32_t y, Font* font);
    void Update(int32_t updateCount);
    void Draw(Graphics* g, int32_t offsetX) const;
};

} // namespace Vela
