#pragma once

#include <cstdint>

namespace DataGen
{

// Smooth value noise: the same numbers for the same arguments on every run.
class Noise
{
public:
    // -1 to 1, smooth in x and y, one feature per unit.
    static double Value(double x, double y, uint32_t seed);
    // Octaves of value noise, each twice as fine and half as strong; about -1 to 1.
    static double Fractal(double x, double y, int32_t octaves, uint32_t seed);
    // Noise that repeats every period units along x, for pictures that tile.
    static double FractalTiled(double x, double y, int32_t octaves, double period, uint32_t seed);
    // A hash of integers, 0 to 1.
    static double Hash(int32_t x, int32_t y, uint32_t seed);
};

// A small deterministic random source for scattering shapes.
class Random
{
public:
    explicit Random(uint32_t seed) : mState(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next();
    // 0 <= value < 1.
    double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }
    double Range(double low, double high) { return low + (high - low) * Unit(); }
    int32_t Below(int32_t count) { return static_cast<int32_t>(Unit() * count); }

private:
    uint32_t mState;
};

} // namespace DataGen
