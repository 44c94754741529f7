#pragma once

#include "framework/graphics/ImageLibImage.h"

#include <string>

namespace Vela::ImageLib
{

// Baseline JPEG of quality 80; alpha is dropped. False when the file cannot
// be written.
bool WriteJPEGImage(const std::string& path, const Image* image);

} // namespace Vela::ImageLib
