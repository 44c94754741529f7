#pragma once

#include "framework/graphics/ImageLibImage.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Vela::ImageLib
{

// The RGB colour given to an alpha image found without its colour image.
extern std::atomic<uint32_t> AlphaImageColor;

// Reads path by its extension (.tga, .jpg, .png, .gif, letter case ignored),
// or tries each of them in that order when it has none. With lookForAlpha a
// grey image named after it gives the alpha: "dir/_name.ext", "path_" or the
// path less its last character followed by "_". The caller owns the image.
Image* GetImage(const std::string& path, bool lookForAlpha);

// The first name GetImage looks for the alpha of path under: an underscore
// before the file name ("dir/_name.ext"). Writers of alpha images use it.
std::string AlphaImagePath(const std::string& path);

} // namespace Vela::ImageLib
