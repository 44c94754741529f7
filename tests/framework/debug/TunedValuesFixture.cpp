/*
 * Returns constants through the tuned-value macros, whose line and macro number identify each
 * value.
 */
#include "tests/framework/debug/TunedValuesFixture.h"

#include "framework/debug/ModVal.h"

namespace Vela::Test
{

int32_t TunedSpeed()
{
    return M(12);
}

double TunedScale()
{
    return M(0.75);
}

float TunedProduct()
{
    return static_cast<float>(M1(3)) * M2(2.5f);
}

} // namespace Vela::Test
