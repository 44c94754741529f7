/*
 * Fills an id's source buffer from compressed or foreign formats. The OGG and AU loaders open a
 * stream and let a reader push its output into a SourceBufferTarget bound to the id. The FMOD
 * loader instead receives a whole decoded sample, creates a buffer of matching format and copies
 * the bytes across. A false result lets LoadSound go on to the next format.
 */
#include "framework/sound/AuSoundReader.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/FmodInstance.h"
#include "framework/sound/OggSoundReader.h"
#include "framework/sound/SourceBufferTarget.h"
#include "platform/dsound/DirectSoundInterfaces.h"

#include <algorithm>
#include <cstring>

namespace Vela
{

bool DSoundManager::LoadOGGSound(unsigned int id, const std::string& fileName)
{
    const auto stream = FileSoundStream::Open(fileName.c_str());
    if (!stream)
        return false;
    SourceBufferTarget target(*this, id);
    return ReadOggSound(*stream, target);
}

bool DSoundManager::LoadAUSound(unsigned int id, const std::string& fileName)
{
    const auto stream = FileSoundStream::Open(fileName.c_str());
    if (!stream)
        return false;
    SourceBufferTarget target(*this, id);
    return ReadAuSound(*stream, target);
}

bool DSoundManager::LoadFModSound(unsigned int id, const std::string& fileName)
{
    if (!mUseFMod || gFMod == nullptr)
        return false;
    FSOUND_SAMPLE* sample = gFMod->FSOUND_Sample_Load(-1, fileName.c_str(), 0, 0);
    if (sample == nullptr)
        return false;
    const unsigned int mode = gFMod->FSOUND_Sample_GetMode(sample);
    Platform::AudioFormat format;
    // A sample without the mono bit counts as stereo, and one without the 8-bit flag as 16-bit.
    format.channels = (mode & FSOUND_MONO) ? 1 : 2;
    format.bitsPerSample = (mode & FSOUND_8BITS) ? 8 : 16;
    int frequency = 0;
    gFMod->FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr);
    format.sampleRate = static_cast<uint32_t>(std::max(frequency, 0));
    // The length is in frames, so 1000 frames of 16-bit stereo make 4000 bytes. The product is
    // taken in 64 bits, so the size limit below is tested before anything is narrowed.
    const uint64_t byteSize =
        uint64_t{gFMod->FSOUND_Sample_GetLength(sample)} * format.BlockAlign();

    IDirectSoundBuffer* buffer =
        byteSize <= kMaxDecodedSoundBytes
            ? CreateSourceBuffer(id, format, static_cast<uint32_t>(byteSize))
            : nullptr;
    if (buffer == nullptr)
    {
        gFMod->FSOUND_Sample_Free(sample);
        return false;
    }
    void* data = nullptr;
    DWORD locked = 0;
    if (SUCCEEDED(
            buffer->Lock(0, static_cast<DWORD>(byteSize), &data, &locked, nullptr, nullptr, 0)))
    {
        // FMOD hands out a locked range in up to two pieces; the copy uses the first, bounded by
        // both the piece and the locked part of the buffer.
        void* first = nullptr;
        void* second = nullptr;
        unsigned int firstLength = 0;
        unsigned int secondLength = 0;
        if (gFMod->FSOUND_Sample_Lock(sample, 0, static_cast<int>(byteSize), &first, &second,
                                      &firstLength, &secondLength))
        {
            if (first != nullptr)
                std::memcpy(data, first, std::min<size_t>(firstLength, locked));
            gFMod->FSOUND_Sample_Unlock(sample, first, second, firstLength, secondLength);
        }
        buffer->Unlock(data, locked, nullptr, 0);
    }
    // Drops the reference CreateSourceBuffer added for this caller; the table's own reference
    // keeps the buffer.
    buffer->Release();
    gFMod->FSOUND_Sample_Free(sample);
    return true;
}

} // namespace Vela
