/*
 * Finds the format and the sample data in a RIFF/WAVE file and hands the samples out as 16-bit
 * frames, a buffer at a time. Open walks the chunks and builds a source only once both are known,
 * leaving the file at the first sample. From then on the file position and mFrame must move
 * together: Read goes on from wherever the file stands, and Seek sets both.
 */
#include "platform/audio/WaveStreamSource.h"

#include <algorithm>
#include <cstring>

namespace Platform
{
namespace
{

constexpr uint16_t kPcmTag = 1;
constexpr uint32_t kFormatFieldBytes = 16;

bool ReadTag(AudioBytes& bytes, char (&tag)[4])
{
    return bytes.ReadBytes(tag, sizeof(tag));
}

bool IsTag(const char (&tag)[4], const char* expected)
{
    // Compares exactly four characters with no terminator, so a shorter name needs its padding
    // space, as in "fmt ".
    return std::memcmp(tag, expected, 4) == 0;
}

} // namespace

std::unique_ptr<WaveStreamSource> WaveStreamSource::Open(std::unique_ptr<AudioBytes> bytes,
                                                         AudioStreamError& error)
{
    // Set first, so that each plain failure below reports a broken file; other outcomes overwrite
    // it.
    error = AudioStreamError::Invalid;
    char tag[4];
    uint32_t riffSize = 0;
    if (!ReadTag(*bytes, tag) || !IsTag(tag, "RIFF") || !bytes->ReadU32(riffSize) ||
        !ReadTag(*bytes, tag) || !IsTag(tag, "WAVE"))
        return nullptr;

    AudioFormat format;
    bool haveFormat = false;
    for (;;)
    {
        // A file that runs out before a data chunk fails here, which also ends the walk.
        uint32_t chunkSize = 0;
        if (!ReadTag(*bytes, tag) || !bytes->ReadU32(chunkSize))
            return nullptr;
        const uint64_t bodyStart = bytes->Tell();
        if (IsTag(tag, "data"))
        {
            // The frame size comes from the format chunk, so that chunk has to come before the
            // data.
            if (!haveFormat)
                return nullptr;
            // A chunk cut short by the end of the file plays as far as it goes.
            const uint64_t size = std::min<uint64_t>(chunkSize, bytes->Remaining());
            // Bytes short of a whole frame at the end are dropped: with 4-byte frames, 1003 bytes
            // make 250 frames.
            const uint64_t frames = size / format.BlockAlign();
            error = AudioStreamError::None;
            return std::unique_ptr<WaveStreamSource>(
                new WaveStreamSource(std::move(bytes), format, bodyStart, frames));
        }
        if (IsTag(tag, "fmt "))
        {
            uint16_t formatTag = 0;
            uint16_t channels = 0;
            uint32_t sampleRate = 0;
            uint32_t bytesPerSecond = 0;
            uint16_t blockAlign = 0;
            uint16_t bitsPerSample = 0;
            // The fields are read in file order; the byte rate and block size are passed over only
            // to reach the bit depth.
            if (chunkSize < kFormatFieldBytes || !bytes->ReadU16(formatTag) ||
                !bytes->ReadU16(channels) || !bytes->ReadU32(sampleRate) ||
                !bytes->ReadU32(bytesPerSecond) || !bytes->ReadU16(blockAlign) ||
                !bytes->ReadU16(bitsPerSample))
                return nullptr;
            // A well-formed file in another encoding or layout is told apart from a broken one.
            if (formatTag != kPcmTag || (channels != 1 && channels != 2) ||
                (bitsPerSample != 8 && bitsPerSample != 16))
            {
                error = AudioStreamError::Unsupported;
                return nullptr;
            }
            if (sampleRate == 0 || sampleRate > kMaxStreamRate)
                return nullptr;
            format.channels = channels;
            format.bitsPerSample = bitsPerSample;
            format.sampleRate = sampleRate;
            haveFormat = true;
        }
        // Chunks keep an even size; a pad byte follows an odd one.
        const uint64_t next = bodyStart + chunkSize + (chunkSize & 1);
        if (bytes->Tell() > next || !bytes->Seek(next))
            return nullptr;
    }
}

WaveStreamSource::WaveStreamSource(std::unique_ptr<AudioBytes> bytes, const AudioFormat& fileFormat,
                                   uint64_t dataStart, uint64_t frames)
    : mBytes(std::move(bytes)), mFileFormat(fileFormat), mDataStart(dataStart)
{
    // mFormat describes what Read gives out, always 16 bits; mFileFormat keeps the stored layout
    // for finding and converting frames.
    mFormat = fileFormat;
    mFormat.bitsPerSample = 16;
    mFrameCount = frames;
    mFileBits = fileFormat.bitsPerSample;
}

uint32_t WaveStreamSource::Read(int16_t* out, uint32_t frames)
{
    const uint32_t block = mFileFormat.BlockAlign();
    const uint32_t channels = mFileFormat.channels;
    uint32_t done = 0;
    while (done < frames && mFrame < mFrameCount)
    {
        // Limited by the request, the frames left and the raw buffer, which must hold at least one
        // frame or the loop would not advance.
        const uint64_t wanted =
            std::min<uint64_t>({frames - done, mFrameCount - mFrame, mRaw.size() / block});
        const size_t got = mBytes->Read(mRaw.data(), static_cast<size_t>(wanted * block));
        const uint32_t whole = static_cast<uint32_t>(got / block);
        int16_t* target = out + static_cast<size_t>(done) * channels;
        if (mFileFormat.bitsPerSample == 8)
        {
            // Unsigned 8-bit data is centred on 128 and widened: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            for (uint32_t i = 0; i < whole * channels; ++i)
                target[i] = static_cast<int16_t>((mRaw[i] - 128) * 256);
        }
        else
        {
            // Joined low byte first whatever the machine's byte order: 0x34, 0x12 gives 0x1234.
            for (uint32_t i = 0; i < whole * channels; ++i)
                target[i] = static_cast<int16_t>(mRaw[2 * i] | mRaw[2 * i + 1] << 8);
        }
        done += whole;
        mFrame += whole;
        // Ends the call with the whole frames that came. If 4090 of 4096 bytes arrive with 4-byte
        // frames, 1022 frames count and 2 bytes are left over, to be read again.
        if (whole < wanted)
        {
            // A short read leaves the file in the middle of a frame.
            Seek(mFrame);
            break;
        }
    }
    return done;
}

bool WaveStreamSource::Seek(uint64_t frame)
{
    // The frame just past the last is allowed, and Read then returns 0. On failure mFrame keeps
    // its old value.
    if (frame > mFrameCount || !mBytes->Seek(mDataStart + frame * mFileFormat.BlockAlign()))
        return false;
    mFrame = frame;
    return true;
}

} // namespace Platform
