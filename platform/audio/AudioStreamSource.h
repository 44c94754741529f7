#pragma once

#include "platform/audio/AudioBytes.h"
#include "platform/audio/AudioSamples.h"

#include <memory>

namespace Platform
{

// The fastest sample rate a file may have.
constexpr uint32_t kMaxStreamRate = 384000;

// Why a sound file gives no stream.
enum class AudioStreamError
{
    None,
    // The file is not there or cannot be read.
    NoFile,
    // A format known but not decoded here (MP3, compressed WAVE, more than two channels).
    Unsupported,
    // Not a sound file, or a broken one.
    Invalid,
};

// Decodes a sound file piece by piece into 16-bit frames, one or two channels interleaved.
// A source is used by one thread at a time: made on one, then read on the audio side.
class AudioStreamSource
{
public:
    AudioStreamSource() = default;
    AudioStreamSource(const AudioStreamSource&) = delete;
    AudioStreamSource& operator=(const AudioStreamSource&) = delete;
    virtual ~AudioStreamSource() = default;

    // Always 16 bits per sample.
    const AudioFormat& Format() const { return mFormat; }
    uint64_t FrameCount() const { return mFrameCount; }
    // Bits per sample of the file's own data: 8 for 8-bit PCM, else 16.
    uint16_t FileBits() const { return mFileBits; }

    // Decodes up to frames frames from the current position; fewer only at the end of the
    // data or where it cannot be decoded further.
    virtual uint32_t Read(int16_t* out, uint32_t frames) = 0;
    // To a frame from 0 to FrameCount; false leaves the position unknown.
    virtual bool Seek(uint64_t frame) = 0;

protected:
    AudioFormat mFormat;
    uint64_t mFrameCount = 0;
    uint16_t mFileBits = 16;
};

// A source for a WAVE (PCM) or Ogg Vorbis file, told apart by their first bytes; null with
// the reason otherwise.
std::unique_ptr<AudioStreamSource> OpenAudioStreamSource(std::unique_ptr<AudioBytes> bytes,
                                                         AudioStreamError& error);

} // namespace Platform
