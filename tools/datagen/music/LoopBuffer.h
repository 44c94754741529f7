#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace DataGen
{

// A stereo piece of music that repeats: everything written past its end
// comes in again at its start, so notes and echoes that ring over the end
// are heard at the start of the next pass and the loop has no seam.
class LoopBuffer
{
public:
    LoopBuffer(int32_t rate, size_t frames);

    int32_t Rate() const { return mRate; }
    size_t Frames() const { return mLeft.size(); }
    const std::vector<float>& Left() const { return mLeft; }
    const std::vector<float>& Right() const { return mRight; }

    // Adds a mono signal from a frame on, panned (-1 left to 1 right).
    void Add(const std::vector<float>& mono, size_t at, double gain, double pan);
    void Mix(const LoopBuffer& other, double gain);

    // A room around the sound, computed round the loop so that its tail
    // wraps too; mix is how much of the room is heard.
    void Reverb(double size, double mix);
    // Brings the loudest second to the level (root mean square of both
    // channels) and bends peaks below full scale.
    void Master(double loudness);

private:
    int32_t mRate;
    std::vector<float> mLeft, mRight;
};

} // namespace DataGen
