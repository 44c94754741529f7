/*
 * Decodes a whole Ogg Vorbis stream into 16-bit PCM. The callbacks let Tremor read and seek in a
 * SoundStream; ReadOggSound checks the header values, asks the target for one buffer of the exact
 * size, then fills it piece by piece. It succeeds only if every expected byte arrives and the
 * target's End agrees.
 */
#include "framework/sound/OggSoundReader.h"

#include "framework/sound/AuSoundReader.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <climits>

namespace Vela
{
namespace
{

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source)
{
    if (size == 0)
        return 0;
    // The decoder expects a count of whole items, as from fread, not bytes.
    return static_cast<SoundStream*>(source)->Read(buffer, size * count) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence)
{
    auto* stream = static_cast<SoundStream*>(source);
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<int64_t>(stream->Tell());
    else if (whence == SEEK_END)
        base = static_cast<int64_t>(stream->Size());
    else if (whence != SEEK_SET)
        return -1;
    // Rejects a position before the start, such as offset -101 from base 100, and a sum that would
    // exceed INT64_MAX.
    if ((offset < 0 && -offset > base) || offset > INT64_MAX - base)
        return -1;
    return stream->Seek(static_cast<uint64_t>(base + offset)) ? 0 : -1;
}

long TellCallback(void* source)
{
    return static_cast<long>(static_cast<SoundStream*>(source)->Tell());
}

// Clears the decoder on every way out.
struct DecoderGuard
{
    OggVorbis_File* file;
    ~DecoderGuard() { ov_clear(file); }
};

} // namespace

bool ReadOggSound(SoundStream& stream, PcmTarget& target)
{
    // The null close callback leaves the stream for the caller to close.
    const ov_callbacks callbacks = {ReadCallback, SeekCallback, nullptr, TellCallback};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) < 0)
        return false;
    // Set up only after a successful open, since a failed one leaves nothing to clear.
    DecoderGuard guard{&file};

    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    if (info == nullptr || (info->channels != 1 && info->channels != 2) || info->rate <= 0 ||
        frames < 0)
        return false;
    const uint64_t byteSize =
        static_cast<uint64_t>(frames) * static_cast<uint64_t>(info->channels) * 2;
    // The frame count is tested by itself because the product can wrap: 2^62 stereo frames times 4
    // bytes gives 0 in 64 bits.
    if (frames > static_cast<ogg_int64_t>(kMaxDecodedSoundBytes) ||
        byteSize > kMaxDecodedSoundBytes)
        return false;

    Platform::AudioFormat format;
    format.bitsPerSample = 16;
    format.channels = static_cast<uint16_t>(info->channels);
    format.sampleRate = static_cast<uint32_t>(std::min<long>(info->rate, UINT32_MAX));
    uint8_t* data = target.Begin(format, static_cast<uint32_t>(byteSize));
    if (data == nullptr)
        return false;
    uint64_t remaining = byteSize;
    while (remaining > 0)
    {
        int bitstream = 0;
        const int length = static_cast<int>(std::min<uint64_t>(remaining, INT_MAX));
        const long read = ov_read(&file, reinterpret_cast<char*>(data), length, &bitstream);
        // Zero is the end of the data; below zero an error or a hole in it.
        if (read <= 0)
            break;
        data += read;
        remaining -= static_cast<uint64_t>(read);
    }
    // End runs even when the data stopped short, but the sound then still counts as failed.
    return target.End() && remaining == 0;
}

} // namespace Vela
