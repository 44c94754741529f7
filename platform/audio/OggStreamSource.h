#pragma once

#include "platform/audio/AudioStreamSource.h"

#include <tremor/ivorbisfile.h>

namespace Platform
{

// An Ogg Vorbis file decoded as it plays, through the integer decoder.
class OggStreamSource : public AudioStreamSource
{
public:
    static std::unique_ptr<OggStreamSource> Open(std::unique_ptr<AudioBytes> bytes,
                                                 AudioStreamError& error);
    ~OggStreamSource() override;

    uint32_t Read(int16_t* out, uint32_t frames) override;
    bool Seek(uint64_t frame) override;

private:
    explicit OggStreamSource(std::unique_ptr<AudioBytes> bytes) : mBytes(std::move(bytes)) {}

    std::unique_ptr<AudioBytes> mBytes;
    OggVorbis_File mFile = {};
    bool mOpen = false;
    uint64_t mFrame = 0;
};

} // namespace Platform
