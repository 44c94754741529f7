#pragma once

#include "framework/graphics/ImageLibImage.h"

#include <string>

namespace Vela::ImageLib
{

// Only uncompressed 32-bit TGA files stored top row first with 8 alpha bits;
// null for anything else or a file that ends early. The caller owns the image.
Image* ReadTGAImage(const std::string& path);

} // namespace Vela::ImageLib
