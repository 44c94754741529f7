#pragma once

#include "framework/graphics/ImageLibImage.h"
#include "framework/graphics/ImageLibPNGWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Vela::Testing
{

// Writes the pixels (0xAARRGGBB, row by row) as a PNG file.
inline void WritePng(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& pixels)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ImageLib::Image image;
    ASSERT_TRUE(image.Create(width, height));
    for (size_t i = 0; i < pixels.size(); ++i)
        image.mBits[i] = pixels[i];
    ASSERT_TRUE(ImageLib::WritePNGImage(path, &image));
}

// A PNG file of one colour.
inline void WriteSolidPng(const std::string& path, int width, int height,
                          uint32_t color = 0xFFFFFFFF)
{
    WritePng(path, width, height,
             std::vector<uint32_t>(static_cast<size_t>(width) * height, color));
}

} // namespace Vela::Testing
