#pragma once

#include "framework/graphics/ImageLibImage.h"

#include <string>

namespace Vela::ImageLib
{

// Grey or colour JPEG files, always opaque; null when the file does not open,
// is not a readable JPEG or has another number of components. The caller owns
// the image.
Image* ReadJPEGImage(const std::string& path);

} // namespace Vela::ImageLib
