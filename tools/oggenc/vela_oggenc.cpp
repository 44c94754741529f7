// Writes an Ogg Vorbis file of sine tones, for test fixtures and benchmarks:
//   vela_oggenc OUT.ogg SECONDS RATE CHANNELS HERTZ
// The left (or only) channel holds HERTZ, the right one 1.5 x HERTZ, at half scale; every
// packet gets a page of its own. HERTZ 0 writes a busier signal, closer to music for the
// decoder: a moving chord over noise.
// Built against the reference encoder alone, never beside the game's decoder.

#include "tools/datagen/music/OggWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 6)
    {
        std::fprintf(stderr, "usage: %s OUT.ogg SECONDS RATE CHANNELS HERTZ\n", argv[0]);
        return 2;
    }
    const double seconds = std::atof(argv[2]);
    const int32_t rate = std::atoi(argv[3]);
    const int channels = std::atoi(argv[4]);
    const double hertz = std::atof(argv[5]);
    if (seconds <= 0 || rate <= 0 || hertz < 0 || (channels != 1 && channels != 2))
        return 2;

    const size_t total = static_cast<size_t>(seconds * rate);
    std::vector<std::vector<float>> samples(static_cast<size_t>(channels),
                                            std::vector<float>(total));
    uint32_t noise = 12345;
    for (size_t i = 0; i < total; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        for (int channel = 0; channel < channels; ++channel)
        {
            const double pitch = channel == 0 ? 1.0 : 1.5;
            double value = 0.5 * std::sin(2 * M_PI * hertz * pitch * t);
            if (hertz <= 0)
            {
                const double root = 110.0 * (1 + static_cast<int>(t * 2) % 5) * pitch;
                value =
                    0.2 * (std::sin(2 * M_PI * root * t) + std::sin(2 * M_PI * root * 1.26 * t) +
                           std::sin(2 * M_PI * root * 1.5 * t));
                noise = noise * 1664525u + 1013904223u;
                value += 0.1 * (static_cast<double>(noise >> 8) / (1u << 24) - 0.5);
            }
            samples[static_cast<size_t>(channel)][i] = static_cast<float>(value);
        }
    }
    return DataGen::OggWriter::Write(argv[1], samples, rate, 0.2f, true) ? 0 : 1;
}
