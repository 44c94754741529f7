#pragma once

#include <cstdint>

namespace DataGen
{

// The correction of a step in a band-limited wave near the step; t is the phase
// in turns, dt the phase step of one sample.
inline double PolyBlep(double t, double dt)
{
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt)
    {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// White noise in [-1, 1) from a xorshift generator: the same start, the same noise.
class WhiteNoise
{
public:
    explicit WhiteNoise(uint32_t state) : mState(state) {}
    double Next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return (mState >> 8) * (2.0 / 16777216.0) - 1.0;
    }

private:
    uint32_t mState;
};

} // namespace DataGen
