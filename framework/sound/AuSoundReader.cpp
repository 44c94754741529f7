/*
 * Turns a Sun AU stream into PCM samples for a target. The header fields are read in file order
 * and checked before Begin is called with the output format and byte count. The sample bytes are
 * then read in one go and converted into the buffer that Begin returned, and End closes the job.
 */
#include "framework/sound/AuSoundReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vela
{
namespace
{

constexpr uint32_t kHeaderBytes = 24;
constexpr uint32_t kMuLaw = 1;
constexpr uint32_t kLinear8 = 2;

// The magnitude of u = byte | 0x80, in segments. The last segment runs on to 128.
int32_t MuLawMagnitude(int32_t u)
{
    // Each bound starts a segment of 16 codes, and the step doubles from one segment to the next.
    // Code 240 gives (255 - 240) * 2 = 30 and code 239 goes on with (247 - 239) * 4 = 32.
    if (u >= 240)
        return (255 - u) * 2;
    if (u >= 224)
        return (247 - u) * 4;
    if (u >= 208)
        return (235 - u) * 8;
    if (u >= 192)
        return (221 - u) * 16;
    if (u >= 176)
        return (206 - u) * 32;
    if (u >= 160)
        return 12192 - 64 * u;
    if (u >= 144)
        return 22368 - 128 * u;
    return 40672 - 256 * u;
}

} // namespace

int16_t DecodeMuLaw(uint8_t value)
{
    // Bit 7 is the sign: 0x80 gives 7904 * 4 = 31616 and 0x00 gives -31616, so both ends fit in 16
    // bits.
    const int32_t magnitude = MuLawMagnitude(value | 0x80) * 4;
    return static_cast<int16_t>(value >= 0x80 ? magnitude : -magnitude);
}

bool ReadAuSound(SoundStream& stream, PcmTarget& target)
{
    char magic[4];
    if (!stream.ReadBytes(magic, sizeof(magic)) || std::memcmp(magic, ".snd", 4) != 0)
        return false;
    uint32_t dataOffset = 0;
    uint32_t dataSize = 0;
    uint32_t encoding = 0;
    uint32_t sampleRate = 0;
    uint32_t channels = 0;
    if (!stream.ReadU32BigEndian(dataOffset) || !stream.ReadU32BigEndian(dataSize) ||
        !stream.ReadU32BigEndian(encoding) || !stream.ReadU32BigEndian(sampleRate) ||
        !stream.ReadU32BigEndian(channels))
        return false;
    if (encoding != kMuLaw && encoding != kLinear8)
        return false;
    // The annotation between the header and the data is skipped.
    if (dataOffset < kHeaderBytes || !stream.Seek(dataOffset))
        return false;
    const uint64_t size = std::min<uint64_t>(dataSize, stream.Remaining());
    const uint32_t bitsPerSample = encoding == kMuLaw ? 16 : 8;
    // Worked out in 64 bits, so it cannot wrap before the limit check, which in turn makes the
    // later cast to 32 bits lossless.
    const uint64_t byteSize = size * bitsPerSample / 8;
    if (byteSize > kMaxDecodedSoundBytes)
        return false;

    Platform::AudioFormat format;
    format.bitsPerSample = static_cast<uint16_t>(bitsPerSample);
    format.channels = static_cast<uint16_t>(channels & 0xFFFF);
    format.sampleRate = sampleRate;
    uint8_t* data = target.Begin(format, static_cast<uint32_t>(byteSize));
    if (data == nullptr)
        return false;
    std::vector<uint8_t> input(static_cast<size_t>(size));
    const size_t read = stream.Read(input.data(), input.size());
    if (encoding == kMuLaw)
    {
        for (size_t i = 0; i < read; ++i)
        {
            const int16_t sample = DecodeMuLaw(input[i]);
            // Low byte first, whatever the host's order: 31616 is 0x7B80 and is stored as 0x80,
            // 0x7B.
            data[2 * i] = static_cast<uint8_t>(sample & 0xFF);
            data[2 * i + 1] = static_cast<uint8_t>((sample >> 8) & 0xFF);
        }
    }
    else
    {
        // Signed 8-bit samples become unsigned ones.
        for (size_t i = 0; i < read; ++i)
            data[i] = static_cast<uint8_t>(input[i] ^ 0x80);
    }
    // End stands first so that it runs after a short read too; the result is then still false.
    return target.End() && read == input.size();
}

} // namespace Vela
