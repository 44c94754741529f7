#pragma once

#include "framework/graphics/ImageLibImage.h"

#include <string>

namespace Vela::ImageLib
{

// The first image of a GIF87a or GIF89a file, at its own size, with the
// GIF89a transparent colour as 0. Pixels the data does not reach stay 0. Null
// when the file does not open or holds no readable image. The caller owns the
// image.
Image* ReadGIFImage(const std::string& path);

} // namespace Vela::ImageLib
