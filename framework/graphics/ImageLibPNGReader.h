#pragma once

#include "framework/graphics/ImageLibImage.h"

#include <string>

namespace Vela::ImageLib
{

// Any PNG colour type, bit depth and interlacing; null when the file does not
// open or is not a readable PNG. The caller owns the image.
Image* ReadPNGImage(const std::string& path);

} // namespace Vela::ImageLib
