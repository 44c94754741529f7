/*
 * Makes repeatable noise by hashing integer lattice points and blending between them. Fractal
 * noise adds up octaves of that, optionally wrapping in x. A separate generator steps a state and
 * scrambles it into a number.
 */
#include "tools/datagen/art/Noise.h"

#include <cmath>

namespace DataGen
{

namespace
{

uint32_t Mix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double Smooth(double t)
{
    // Slope and curvature are 0 at both ends, so lattice cells join without visible creases.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

double ValueWrapped(double x, double y, uint32_t seed, int32_t period)
{
    const double fx = std::floor(x), fy = std::floor(y);
    int32_t x0 = static_cast<int32_t>(fx), y0 = static_cast<int32_t>(fy);
    int32_t x1 = x0 + 1;
    if (period > 0)
    {
        // The second modulo handles negatives: with period 4, -1 becomes 3. Only x wraps; y runs
        // on.
        x0 = ((x0 % period) + period) % period;
        x1 = ((x1 % period) + period) % period;
    }
    const double tx = Smooth(x - fx), ty = Smooth(y - fy);
    const double a = Noise::Hash(x0, y0, seed), b = Noise::Hash(x1, y0, seed);
    const double c = Noise::Hash(x0, y0 + 1, seed), d = Noise::Hash(x1, y0 + 1, seed);
    const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return (top + (bottom - top) * ty) * 2 - 1;
}

} // namespace

double Noise::Hash(int32_t x, int32_t y, uint32_t seed)
{
    const uint32_t h = Mix(static_cast<uint32_t>(x) * 0x8DA6B343u ^
                           Mix(static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu));
    // The top 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
    return (h >> 8) * (1.0 / 16777216.0);
}

double Noise::Value(double x, double y, uint32_t seed)
{
    return ValueWrapped(x, y, seed, 0);
}

double Noise::Fractal(double x, double y, int32_t octaves, uint32_t seed)
{
    double sum = 0, amplitude = 0.5, frequency = 1, norm = 0;
    for (int32_t i = 0; i < octaves; ++i)
    {
        sum += amplitude * Value(x * frequency, y * frequency, seed + i * 101u);
        norm += amplitude;
        amplitude *= 0.5;
        frequency *= 2;
    }
    // Dividing by the summed amplitudes keeps the range at -1 to 1; octaves must be at least 1.
    return sum / norm;
}

double Noise::FractalTiled(double x, double y, int32_t octaves, double period, uint32_t seed)
{
    double sum = 0, amplitude = 0.5, frequency = 1, norm = 0;
    for (int32_t i = 0; i < octaves; ++i)
    {
        // The period grows with the frequency, 8, 16, 32, so every octave repeats at the same x;
        // this needs a whole period.
        const int32_t p = static_cast<int32_t>(std::lround(period * frequency));
        sum += amplitude * ValueWrapped(x * frequency, y * frequency, seed + i * 101u, p);
        norm += amplitude;
        amplitude *= 0.5;
        frequency *= 2;
    }
    return sum / norm;
}

uint32_t Random::Next()
{
    mState += 0x6D2B79F5u;
    uint32_t z = mState;
    z = (z ^ (z >> 15)) * (z | 1u);
    z ^= z + (z ^ (z >> 7)) * (z | 61u);
    return z ^ (z >> 14);
}

} // namespace DataGen
