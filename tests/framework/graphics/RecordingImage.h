/*
 * Turns each overridden drawing call into a line of text instead of pixels. The overrides pass
 * rectangles through R and the colour with its draw mode through CM, then Add formats the whole
 * line and appends it to mCalls. A test that compares whole lines depends on the exact spacing and
 * order of fields here, so a changed format string changes what such a test must expect.
 */
#pragma once

#include "framework/graphics/Image.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// An image that records each drawing call it receives, one line per call, so
// tests can check what a drawing context translated, clipped and dispatched.
class RecordingImage : public Vela::Image
{
public:
    // Grows in call order and is not cleared here, so a test that checks one phase has to clear it
    // first.
    std::vector<std::string> mCalls;

    // Sets only the size; no pixel storage is made, because the overrides write text and not
    // pixels.
    RecordingImage(int32_t width, int32_t height)
    {
        mWidth = width;
        mHeight = height;
    }

    void FillRect(const Vela::Rect& rect, const Vela::Color& color, int32_t drawMode) override
    {
        // The strings from R and CM are temporaries that live until the whole call ends, so their
        // pointers stay valid while Add formats. A rectangle 1,2,3,4 with mode 0 and a colour
        // whose ToInt gives 0xff102030 is recorded as FillRect (1,2,3,4) #ff102030 m0.
        Add("FillRect %s %s", R(rect).c_str(), CM(color, drawMode).c_str());
    }
    void DrawRect(const Vela::Rect& rect, const Vela::Color& color, int32_t drawMode) override
    {
        Add("DrawRect %s %s", R(rect).c_str(), CM(color, drawMode).c_str());
    }
    void DrawLine(double startX, double startY, double endX, double endY, const Vela::Color& color,
                  int32_t drawMode) override
    {
        // %g keeps six significant digits: 100.12345 is recorded as 100.123, and finer differences
        // do not show.
        Add("DrawLine %g,%g %g,%g %s", startX, startY, endX, endY, CM(color, drawMode).c_str());
    }
    void Blt(Vela::Image*, int32_t x, int32_t y, const Vela::Rect& srcRect,
             const Vela::Color& color, int32_t drawMode) override
    {
        // The source image is left out of the text, here and in the other image calls, so calls
        // that differ only in their source record the same line.
        Add("Blt @%d,%d %s %s", x, y, R(srcRect).c_str(), CM(color, drawMode).c_str());
    }
    void BltMirror(Vela::Image*, int32_t x, int32_t y, const Vela::Rect& srcRect,
                   const Vela::Color& color, int32_t drawMode) override
    {
        Add("BltMirror @%d,%d %s %s", x, y, R(srcRect).c_str(), CM(color, drawMode).c_str());
    }
    void BltF(Vela::Image*, float x, float y, const Vela::Rect& srcRect, const Vela::Rect& clip,
              const Vela::Color& color, int32_t drawMode) override
    {
        Add("BltF @%g,%g %s clip%s %s", x, y, R(srcRect).c_str(), R(clip).c_str(),
            CM(color, drawMode).c_str());
    }
    void BltRotated(Vela::Image*, float x, float y, const Vela::Rect& srcRect,
                    const Vela::Rect& clip, const Vela::Color& color, int32_t drawMode,
                    double angle, float centerX, float centerY) override
    {
        Add("BltRotated @%g,%g %s clip%s %s angle %g centre %g,%g", x, y, R(srcRect).c_str(),
            R(clip).c_str(), CM(color, drawMode).c_str(), angle, centerX, centerY);
    }
    void StretchBlt(Vela::Image*, const Vela::Rect& destRect, const Vela::Rect& srcRect,
                    const Vela::Rect& clip, const Vela::Color& color, int32_t drawMode,
                    bool fastStretch) override
    {
        Add("StretchBlt %s %s clip%s %s%s", R(destRect).c_str(), R(srcRect).c_str(),
            R(clip).c_str(), CM(color, drawMode).c_str(), fastStretch ? " fast" : "");
    }
    void BltMatrix(Vela::Image*, float x, float y, const Vela::TransformMatrix3& matrix,
                   const Vela::Rect& clip, const Vela::Color& color, int32_t drawMode,
                   const Vela::Rect& srcRect, bool blend) override
    {
        const auto& m = matrix.m;
        // Only the first two rows of the matrix are written; a difference in the third does not
        // show.
        Add("BltMatrix @%g,%g [%g %g %g; %g %g %g] clip%s %s %s%s", x, y, m[0][0], m[0][1], m[0][2],
            m[1][0], m[1][1], m[1][2], R(clip).c_str(), CM(color, drawMode).c_str(),
            R(srcRect).c_str(), blend ? " smooth" : "");
    }

private:
    static std::string R(const Vela::Rect& rect)
    {
        char text[80];
        // Four 32-bit numbers of up to 11 characters, five marks and the terminator need 50 bytes,
        // so the buffer holds any rectangle.
        std::snprintf(text, sizeof(text), "(%d,%d,%d,%d)", rect.mX, rect.mY, rect.mWidth,
                      rect.mHeight);
        return text;
    }
    static std::string CM(const Vela::Color& color, int32_t drawMode)
    {
        char text[40];
        std::snprintf(text, sizeof(text), "#%08x m%d", color.ToInt(), drawMode);
        return text;
    }
    // The attribute has the compiler check arguments against the format; the positions are 2 and 3
    // because the hidden this pointer counts as 1.
    [[gnu::format(printf, 2, 3)]] void Add(const char* format, ...)
    {
        char text[400];
        va_list args;
        va_start(args, format);
        // Text beyond 399 characters is cut off, and the result is still terminated.
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        mCalls.push_back(text);
    }
};
