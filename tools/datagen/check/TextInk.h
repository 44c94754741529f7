#pragma once

#include <cstdint>
#include <string>

namespace Vela
{
class Font;
class VelaAppBase;
} // namespace Vela

namespace DataGen
{

// The pixels where a text shows half-opaque ink, written as the screens
// write it; empty (right < left) when nothing shows.
struct InkBox
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;

    bool Empty() const { return right < left; }
};

class TextInk
{
public:
    // Word-wrapped into the rectangle from its top (justification -1 left,
    // 0 centred, 1 right; line spacing -1 the font's own).
    static InkBox Wrapped(Vela::VelaAppBase* app, Vela::Font* font, const std::string& text,
                          int32_t x, int32_t y, int32_t width, int32_t height, int32_t lineSpacing,
                          int32_t justification);
    // One line from x with its baseline at y.
    static InkBox Line(Vela::VelaAppBase* app, Vela::Font* font, const std::string& text, int32_t x,
                       int32_t y);
    // The baseline of the first line of a text written word-wrapped from y.
    static int32_t WrappedBaseline(Vela::Font* font, int32_t y);
};

} // namespace DataGen
