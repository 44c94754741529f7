/*
 * Puts the question to an installable test, held in one atomic pointer that is loaded once per
 * question.
 */
#include "framework/graphics/DrawnBy3D.h"

#include <atomic>

namespace Vela
{

namespace
{
std::atomic<DrawnBy3DTest> gDrawnBy3DTest{nullptr};
}

void SetDrawnBy3DTest(DrawnBy3DTest test)
{
    gDrawnBy3DTest = test;
}

bool IsDrawnBy3D(const Image* image)
{
    DrawnBy3DTest test = gDrawnBy3DTest;
    return test != nullptr && test(image);
}

} // namespace Vela
