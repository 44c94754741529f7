/*
 * Stands in for a real font in tests: drawing only appends the arguments to a public list, in call
 * order.
 */
#pragma once

#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"

#include <string>
#include <vector>

// A font that records the strings it is asked to draw.
class RecordingFont : public Vela::Font
{
public:
    struct Call
    {
        // Not owned, so it may dangle once the graphics object is gone.
        Vela::Graphics* mGraphics;
        int32_t mX;
        int32_t mY;
        std::string mText;
        Vela::Color mColor;
        Vela::Rect mClip;
    };
    std::vector<Call> mCalls;

    void DrawString(Vela::Graphics* graphics, int32_t x, int32_t y, const std::string& text,
                    const Vela::Color& color, const Vela::Rect& clipRect) override
    {
        mCalls.push_back({graphics, x, y, text, color, clipRect});
    }
    // The heap copy starts with the calls recorded so far, then the two lists diverge.
    Vela::Font* Duplicate() override { return new RecordingFont(*this); }
};
