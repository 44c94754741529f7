#include "platform/audio/OggStreamSource.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Platform
{
namespace
{

// Holes in the data are skipped; this many in a row end the stream.
constexpr int kMostHolesInARow = 64;

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source)
{
    if (size == 0)
        return 0;
    return static_cast<AudioBytes*>(source)->Read(buffer, size * count) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence)
{
    auto* bytes = static_cast<AudioBytes*>(source);
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<int64_t>(bytes->Tell());
    else if (whence == SEEK_END)
        base = static_cast<int64_t>(bytes->Size());
    else if (whence != SEEK_SET)
        return -1;
    if ((offset < 0 && -offset > base) || offset > INT64_MAX - base)
        return -1;
    return bytes->Seek(static_cast<uint64_t>(base + offset)) ? 0 : -1;
}

long TellCallback(void* source)
{
    return static_cast<long>(static_cast<AudioBytes*>(source)->Tell());
}

// Whether the first packet of the first page is a Vorbis identification header; another
// codec in an Ogg file is a format without a decoder here, not a broken file.
bool StartsWithVorbis(AudioBytes& bytes)
{
    constexpr size_t kPageHeader = 27;
    uint8_t page[kPageHeader + 255 + 7];
    const size_t got = bytes.Read(page, sizeof(page));
    bytes.Seek(0);
    if (got < kPageHeader)
        return true;
    const size_t body = kPageHeader + page[kPageHeader - 1];
    return got < body + 7 || std::memcmp(page + body, "\x01vorbis", 7) == 0;
}

} // namespace

std::unique_ptr<OggStreamSource> OggStreamSource::Open(std::unique_ptr<AudioBytes> bytes,
                                                       AudioStreamError& error)
{
    const bool vorbis = StartsWithVorbis(*bytes);
    std::unique_ptr<OggStreamSource> source(new OggStreamSource(std::move(bytes)));
    const ov_callbacks callbacks = {ReadCallback, SeekCallback, nullptr, TellCallback};
    const int opened =
        ov_open_callbacks(source->mBytes.get(), &source->mFile, nullptr, 0, callbacks);
    if (opened < 0)
    {
        // The decoder leaves nothing to clear after a failed open.
        error = vorbis ? AudioStreamError::Invalid : AudioStreamError::Unsupported;
        return nullptr;
    }
    source->mOpen = true;
    const vorbis_info* info = ov_info(&source->mFile, -1);
    const ogg_int64_t frames = ov_pcm_total(&source->mFile, -1);
    error = AudioStreamError::Invalid;
    if (info == nullptr || info->rate <= 0 || info->rate > static_cast<long>(kMaxStreamRate) ||
        frames < 0)
        return nullptr;
    if (info->channels != 1 && info->channels != 2)
    {
        error = AudioStreamError::Unsupported;
        return nullptr;
    }
    source->mFormat.channels = static_cast<uint16_t>(info->channels);
    source->mFormat.bitsPerSample = 16;
    source->mFormat.sampleRate = static_cast<uint32_t>(info->rate);
    source->mFrameCount = static_cast<uint64_t>(frames);
    error = AudioStreamError::None;
    return source;
}

OggStreamSource::~OggStreamSource()
{
    if (mOpen)
        ov_clear(&mFile);
}

uint32_t OggStreamSource::Read(int16_t* out, uint32_t frames)
{
    // The file's own count of frames is its length, even where more would decode.
    frames = static_cast<uint32_t>(std::min<uint64_t>(frames, mFrameCount - mFrame));
    const uint32_t frameBytes = mFormat.channels * 2u;
    char* target = reinterpret_cast<char*>(out);
    uint64_t remaining = uint64_t{frames} * frameBytes;
    int holes = 0;
    while (remaining > 0)
    {
        int link = 0;
        const int length = static_cast<int>(std::min<uint64_t>(remaining, INT_MAX - 1));
        const long read = ov_read(&mFile, target, length, &link);
        if (read == OV_HOLE && ++holes < kMostHolesInARow)
            continue;
        if (read <= 0)
            break;
        holes = 0;
        // A chained file whose later part has another layout ends where that part begins.
        const vorbis_info* info = ov_info(&mFile, link);
        if (info == nullptr || info->channels != mFormat.channels)
            break;
        target += read;
        remaining -= static_cast<uint64_t>(read);
    }
    const uint32_t done = frames - static_cast<uint32_t>((remaining + frameBytes - 1) / frameBytes);
    mFrame += done;
    return done;
}

bool OggStreamSource::Seek(uint64_t frame)
{
    if (frame > mFrameCount || ov_pcm_seek(&mFile, static_cast<ogg_int64_t>(frame)) != 0)
        return false;
    mFrame = frame;
    return true;
}

} // namespace Platform
