/*
 * Gives the image tests an application, an optional display and helpers to build and read images;
 * gtest makes a fresh fixture, and so a fresh mApp, for each test.
 */
#pragma once

#include "framework/app/VelaAppBase.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Vela::Testing
{

// An application object with a display of the given format, for image tests.
class ImageTest : public ::testing::Test
{
protected:
    VelaAppBase mApp;

    void UseDisplay(int32_t depth, uint32_t red, uint32_t green, uint32_t blue)
    {
        // A second call reuses the interface and changes only its pixel format.
        if (!mApp.mDDInterface)
            mApp.mDDInterface = new DDInterface(&mApp);
        mApp.mDDInterface->SetPixelFormat(depth, red, green, blue);
    }

    std::unique_ptr<MemoryImage> MakeImage(int32_t width, int32_t height,
                                           const std::vector<uint32_t>& pixels)
    {
        auto image = std::make_unique<MemoryImage>(&mApp);
        EXPECT_TRUE(image->SetBits(pixels.data(), width, height));
        return image;
    }

    static std::vector<uint32_t> Pixels(MemoryImage& image)
    {
        // GetBits can change the image: it restores purged pixels and expands a palette.
        const uint32_t* bits = image.GetBits();
        return std::vector<uint32_t>(bits, bits + image.GetPixelCount());
    }
};

} // namespace Vela::Testing
