/*
 * Holds a stereo loop of fixed length and does its time-based work modulo that length. Signals are
 * summed in first, Reverb then adds a room derived from whatever the buffers contain at that
 * moment, and Master sets the final level. The order matters: a signal added after Reverb stays
 * dry, and one added after Master escapes both the levelling and the bending of peaks.
 */
#include "tools/datagen/music/LoopBuffer.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

// Comb and all-pass lines run round the loop: a lead-in over the loop's
// last seconds fills the lines as the previous pass would have left them
// (the room has died away long before), then the whole loop is computed.
constexpr double kLeadIn = 3.0;

// line must be as long as in and a different vector, since it is cleared before in is read. The
// one-pole low-pass in the feedback path makes high frequencies die away faster than low ones.
void CircularComb(const std::vector<float>& in, size_t delay, float feedback, float damp,
                  size_t leadIn, std::vector<float>& line)
{
    const size_t n = in.size();
    std::fill(line.begin(), line.end(), 0.0f);
    float low = 0;
    for (size_t k = 0; k < leadIn + n; ++k)
    {
        // Starts leadIn frames before the seam and reaches frame 0 when k equals leadIn: with n 10
        // and leadIn 3, i runs 7, 8, 9, then 0 to 9. The second visit to a frame overwrites its
        // lead-in value.
        const size_t i = (k + n - leadIn % n) % n;
        const float back = line[(i + n - delay % n) % n];
        low = back * (1 - damp) + low * damp;
        line[i] = in[i] + low * feedback;
    }
}

// in and out must be separate vectors here too: in[j] is still needed after out[j] has been
// written.
void CircularAllPass(const std::vector<float>& in, size_t delay, float gain, size_t leadIn,
                     std::vector<float>& out)
{
    const size_t n = in.size();
    std::fill(out.begin(), out.end(), 0.0f);
    for (size_t k = 0; k < leadIn + n; ++k)
    {
        const size_t i = (k + n - leadIn % n) % n;
        const size_t j = (i + n - delay % n) % n;
        out[i] = -gain * in[i] + in[j] + gain * out[j];
    }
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
    // The factor of root two puts the centre at unity: pan 0 gives an angle of pi/4, whose cosine
    // and sine times 1.414 are both 1. Hard left gives 1.414 and 0.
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
    // One room for both channels, fed by their sum; the last all-pass
    // differs a little per side, for width.
    static const double kCombs[4] = {0.0297, 0.0371, 0.0411, 0.0437};
    const size_t n = mLeft.size();
    const size_t leadIn = std::min(n, static_cast<size_t>(kLeadIn * mRate));
    std::vector<float> sum(n);
    for (size_t i = 0; i < n; ++i)
        sum[i] = 0.5f * (mLeft[i] + mRight[i]);
    std::vector<float> wet(n, 0.0f), comb(n);
    for (double seconds : kCombs)
    {
        // The size stretches the delay: 0.0297 s at size 1.4 and 44100 Hz becomes 1833 frames.
        const size_t delay = static_cast<size_t>(seconds * size * mRate);
        CircularComb(sum, delay, 0.8f, 0.3f, leadIn, comb);
        for (size_t i = 0; i < n; ++i)
            wet[i] += comb[(i + n - delay % n) % n] * 0.2f;
    }
    // The buffers are used again: sum takes the diffused room, comb each side.
    CircularAllPass(wet, static_cast<size_t>(0.005 * mRate), 0.6f, leadIn, sum);
    // Both sides start from the same diffused sum, so changing mLeft first does not leak into the
    // right. At 44100 Hz the delays are 74 and 101 frames.
    CircularAllPass(sum, static_cast<size_t>(0.0017 * mRate), 0.6f, leadIn, comb);
    for (size_t i = 0; i < n; ++i)
        mLeft[i] += static_cast<float>(comb[i] * mix);
    CircularAllPass(sum, static_cast<size_t>(0.0023 * mRate), 0.6f, leadIn, comb);
    for (size_t i = 0; i < n; ++i)
        mRight[i] += static_cast<float>(comb[i] * mix);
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
    // A loop shorter than a second is averaged over its own length. The floor keeps the division
    // defined for silence, which stays silent at any gain.
    const double rms = std::sqrt(std::max(best, 1e-12) / static_cast<double>(std::min(window, n)));
    const double gain = loudness / rms;
    constexpr double kKnee = 0.75;
    for (std::vector<float>* channel : {&mLeft, &mRight})
    {
        for (float& s : *channel)
        {
            double v = s * gain;
            const double a = std::fabs(v);
            // The curve leaves the knee with slope 1, so there is no corner: 1.25 becomes 0.75 +
            // 0.25 * tanh(2), about 0.99.
            if (a > kKnee)
                v = (v < 0 ? -1 : 1) * (kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee)));
            s = static_cast<float>(v);
        }
    }
}

} // namespace DataGen
