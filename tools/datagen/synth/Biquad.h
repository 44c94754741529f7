#pragma once

namespace DataGen
{

// A two-pole filter section (the usual audio cookbook forms); its
// coefficients may change from sample to sample for sweeps.
class Biquad
{
public:
    enum class Kind
    {
        kLowPass,
        kHighPass,
        kBandPass,
    };

    Biquad(Kind kind, double rate) : mKind(kind), mRate(rate) {}
    // Cutoff or centre in hertz; q 0.707 for a plain slope.
    void Tune(double hertz, double q);
    float Process(float in);

private:
    Kind mKind;
    double mRate;
    double mB0 = 1, mB1 = 0, mB2 = 0, mA1 = 0, mA2 = 0;
    double mX1 = 0, mX2 = 0, mY1 = 0, mY2 = 0;
};

} // namespace DataGen
