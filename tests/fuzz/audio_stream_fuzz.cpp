// The streaming sources (WAVE and Ogg Vorbis) over any bytes, from memory: opened, read in
// pieces, sought, and played looping by a stream voice, as the music libraries use them.

#include "platform/audio/AudioMemoryBytes.h"
#include "platform/audio/AudioStreamVoice.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Platform;
    AudioStreamError error = AudioStreamError::None;
    auto source = OpenAudioStreamSource(std::make_unique<AudioMemoryBytes>(data, size), error);
    if (!source)
    {
        if (error == AudioStreamError::None)
            std::abort();
        return 0;
    }
    const AudioFormat format = source->Format();
    if ((format.channels != 1 && format.channels != 2) || format.bitsPerSample != 16 ||
        format.sampleRate == 0 || format.sampleRate > kMaxStreamRate)
        std::abort();
    std::vector<int16_t> piece(777 * format.channels);
    uint64_t frames = 0;
    while (uint32_t read = source->Read(piece.data(), 777))
    {
        if (read > 777)
            std::abort();
        frames += read;
        // Nothing decodes to more than the file's own count of frames.
        if (frames > source->FrameCount())
            std::abort();
    }
    source->Seek(source->FrameCount() / 2);
    source->Read(piece.data(), 777);

    AudioStreamVoice voice(std::move(source));
    voice.SetFrequency(format.sampleRate * 3);
    voice.Play(true);
    std::vector<float> accumulator(2 * 1024);
    for (int block = 0; block < 8; ++block)
        voice.MixInto(accumulator.data(), 1024, 44100);
    return 0;
}
