#pragma once

#include "platform/d3d/DeviceRasterizer.h"
#include "platform/d3d/TextureSampler.h"

#include <vector>

namespace Platform
{

// The texture formats the device offers, in the order it lists them:
// A8R8G8B8, A4R4G4B4, R5G6B5 and 8-bit palettized.
std::vector<DDPIXELFORMAT> DeviceTextureFormats();

// The layout the device samples a texture of this format in; false for a
// format it cannot sample.
bool TexelLayoutOf(const DDPIXELFORMAT& format, TexelLayout* layout);

// The layout the device draws into a render target of this format; false
// for a format it cannot draw into.
bool TargetLayoutOf(const DDPIXELFORMAT& format, TargetLayout* layout);

} // namespace Platform
