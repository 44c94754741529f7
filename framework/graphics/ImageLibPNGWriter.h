#pragma once

#include "framework/graphics/ImageLibImage.h"

#include <string>

namespace Vela::ImageLib
{

// 8-bit RGBA, not interlaced; false when the file cannot be written.
bool WritePNGImage(const std::string& path, const Image* image);

} // namespace Vela::ImageLib
