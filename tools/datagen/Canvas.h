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

    void Blend(int32_t x, int32_t y, uint32_t color);
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);

    bool WritePng(const std::string& path) const;

    static uint32_t Mix(uint32_t a, uint32_t b, double t);

private:
    Vela::ImageLib::Image mImage;
};

} // namespace DataGen
