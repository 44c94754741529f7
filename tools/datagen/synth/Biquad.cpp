/*
 * Computes normalised second-order filter coefficients and runs samples through them one at a
 * time. Tune leaves the sample history alone, so a sweep continues without a restart.
 */
#include "tools/datagen/synth/Biquad.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

void Biquad::Tune(double hertz, double q)
{
    constexpr double kPi = 3.14159265358979323846;
    // Staying below half the rate keeps sin(w) and so alpha positive, which keeps the filter
    // stable.
    const double f = std::clamp(hertz, 10.0, mRate * 0.45);
    const double w = 2 * kPi * f / mRate;
    const double cs = std::cos(w), alpha = std::sin(w) / (2 * std::max(q, 0.05));
    double b0, b1, b2;
    switch (mKind)
    {
        case Kind::kLowPass:
            b0 = (1 - cs) / 2, b1 = 1 - cs, b2 = (1 - cs) / 2;
            break;
        case Kind::kHighPass:
            b0 = (1 + cs) / 2, b1 = -(1 + cs), b2 = (1 + cs) / 2;
            break;
        default:
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;
    }
    const double a0 = 1 + alpha;
    mB0 = b0 / a0, mB1 = b1 / a0, mB2 = b2 / a0;
    mA1 = -2 * cs / a0, mA2 = (1 - alpha) / a0;
}

float Biquad::Process(float in)
{
    const double y = mB0 * in + mB1 * mX1 + mB2 * mX2 - mA1 * mY1 - mA2 * mY2;
    // The older value must be shifted before the newer one is overwritten.
    mX2 = mX1, mX1 = in;
    mY2 = mY1, mY1 = y;
    return static_cast<float>(y);
}

} // namespace DataGen
