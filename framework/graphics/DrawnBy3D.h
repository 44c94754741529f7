#pragma once

namespace Vela
{

class Image;

// Whether the 3D renderer draws into the image. The display installs the test
// once it can tell; until then no image is.
using DrawnBy3DTest = bool (*)(const Image* image);
void SetDrawnBy3DTest(DrawnBy3DTest test);
bool IsDrawnBy3D(const Image* image);

} // namespace Vela
