#include "tools/datagen/music/LoopBuffer.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

// A comb or all-pass line run twice round the loop; the second pass is kept,
// by which time the first has filled the lines as a real loop would.
void CircularComb(const std::vector<float>& in, size_t delay, float feedback, float damp,
                  std::vector<float>& line)
{
    const size_t n = in.size();
    std::fill(line.begin(), line.end(), 0.0f);
    float low = 0;
    for (size_t pass = 0; pass < 2; ++pass)
    {
        for (size_t i = 0; i < n; ++i)
        {
            const float back = line[(i + n - delay % n) % n];
            low = back * (1 - damp) + low * damp;
            line[i] = in[i] + low * feedback;
        }
    }
}

std::vector<float> CircularAllPass(const std::vector<float>& in, size_t delay, float gain)
{
    const size_t n = in.size();
    std::vector<float> out(n, 0.0f);
    for (size_t pass = 0; pass < 2; ++pass)
    {
        for (size_t i = 0; i < n; ++i)
        {
            const size_t j = (i + n - delay % n) % n;
            out[i] = -gain * in[i] + in[j] + gain * out[j];
        }
    }
    return out;
}

} // namespace

LoopBuffer::LoopBuffer(int32_t rate, size_t frames)
    : mRate(rate), mLeft(frames, 0.0f), mRight(frames, 0.0f)
{
}

void LoopBuffer::Add(const std::vector<float>& mono, size_t at, double gain, double pan)
{
    const size_t n = mLeft.size();
    // Equal power across the field.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * 0.25 * 3.14159265358979323846;
    const float l = static_cast<float>(gain * std::cos(angle) * 1.41421356);
    const float r = static_cast<float>(gain * std::sin(angle) * 1.41421356);
    for (size_t i = 0; i < mono.size(); ++i)
    {
        const size_t j = (at + i) % n;
        mLeft[j] += mono[i] * l;
        mRight[j] += mono[i] * r;
    }
}

void LoopBuffer::Mix(const LoopBuffer& other, double gain)
{
    for (size_t i = 0; i < mLeft.size() && i < other.mLeft.size(); ++i)
    {
        mLeft[i] += static_cast<float>(other.mLeft[i] * gain);
        mRight[i] += static_cast<float>(other.mRight[i] * gain);
    }
}

void LoopBuffer::Reverb(double size, double mix)
{
    static const double kCombs[4] = {0.0297, 0.0371, 0.0411, 0.0437};
    const double spread[2] = {1.0, 1.031};
    std::vector<float>* channels[2] = {&mLeft, &mRight};
    for (int32_t c = 0; c < 2; ++c)
    {
        std::vector<float>& dry = *channels[c];
        std::vector<float> wet(dry.size(), 0.0f);
        std::vector<float> comb(dry.size());
        for (double seconds : kCombs)
        {
            const size_t delay = static_cast<size_t>(seconds * size * spread[c] * mRate);
            CircularComb(dry, delay, 0.8f, 0.3f, comb);
            const size_t n = dry.size();
            for (size_t i = 0; i < n; ++i)
                wet[i] += comb[(i + n - delay % n) % n] * 0.2f;
        }
        wet = CircularAllPass(wet, static_cast<size_t>(0.005 * mRate * spread[c]), 0.6f);
        wet = CircularAllPass(wet, static_cast<size_t>(0.0017 * mRate * spread[c]), 0.6f);
        for (size_t i = 0; i < dry.size(); ++i)
            dry[i] += static_cast<float>(wet[i] * mix);
    }
}

void LoopBuffer::Master(double loudness)
{
    const size_t window = static_cast<size_t>(mRate);
    const size_t n = mLeft.size();
    double sum = 0, best = 0;
    for (size_t i = 0; i < n; ++i)
    {
        sum += 0.5 * (mLeft[i] * mLeft[i] + mRight[i] * mRight[i]);
        if (i >= window)
        {
            const size_t j = i - window;
            sum -= 0.5 * (mLeft[j] * mLeft[j] + mRight[j] * mRight[j]);
        }
        best = std::max(best, sum);
    }
    const double rms = std::sqrt(std::max(best, 1e-12) / static_cast<double>(std::min(window, n)));
    const double gain = loudness / rms;
    constexpr double kKnee = 0.75;
    for (std::vector<float>* channel : {&mLeft, &mRight})
    {
        for (float& s : *channel)
        {
            double v = s * gain;
            const double a = std::fabs(v);
            if (a > kKnee)
                v = (v < 0 ? -1 : 1) * (kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee)));
            s = static_cast<float>(v);
        }
    }
}

} // namespace DataGen
