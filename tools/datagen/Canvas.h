#pragma once

#include "framework/graphics/ImageLibImage.h"

#include <cstdint>
#include <string>

namespace DataGen
{

// A picture drawn from plain shapes, for the placeholder art; pixels are
// 0xAARRGGBB, and shapes are blended over what is there.
class Canvas
{
public:
    Canvas(int32_t width, int32_t height);

    int32_t GetWidth() const { return mImage.mWidth; }
    int32_t GetHeight() const { return mImage.mHeight; }
    uint32_t* GetBits() { return mImage.mBits; }

    void Blend(int32_t x, int32_t y, uint32_t color);
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);
    void FillEllipse(double cx, double cy, double rx, double ry, uint32_t color);
    // Top colour to bottom colour, replacing what is there.
    void VerticalGradient(uint32_t top, uint32_t bottom);
    void Frame(uint32_t color);

    bool WritePng(const std::string& path) const;

    static uint32_t Rgba(int32_t r, int32_t g, int32_t b, int32_t a = 255);
    static uint32_t Mix(uint32_t a, uint32_t b, double t);

private:
    Vela::ImageLib::Image mImage;
};

} // namespace DataGen
