/*
 * Turns a sound name into a filled source buffer and keeps a cache of decoded sounds as WAV files.
 * LoadSound tries the cache first, then each format in turn, and has WriteSoundCache store the
 * result of an MP3, OGG or AU decode. The cache file carries the source's name and write time in a
 * "dep " chunk, and LoadWAVSound supplies the test that compares that time with the source on
 * disk. The tables are touched under the lock in short steps, with buffers held by reference in
 * between.
 */
#include "framework/app/DirectoryUtils.h"
#include "framework/app/PathUtils.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/FileWriteTime.h"
#include "framework/sound/SourceBufferTarget.h"
#include "framework/sound/WaveSoundReader.h"
#include "platform/dsound/DirectSoundInterfaces.h"
#include "platform/file/NativePath.h"
#include "platform/file/StdioFile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Vela
{
namespace
{

// Low byte first, as RIFF requires: 0x1234 becomes 34 12.
void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    // Low half first, so 44100, or 0xAC44, becomes 44 AC 00 00.
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    // Copies exactly four characters, without the terminator, so the tag must have at least four.
    out.insert(out.end(), tag, tag + 4);
}

bool SameTime(const FILETIME& a, const FILETIME& b)
{
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

} // namespace

std::string DSoundManager::CachePath(const std::string& name)
{
    // The length test comes first so that name[1] exists. "sounds/hit" becomes
    // "cached\sounds/hit.wav", while "c:/hit" gives an empty path.
    if (name.size() <= 2 || name[0] == '\\' || name[0] == '/' || name[1] == ':')
        return std::string();
    return "cached\\" + name + ".wav";
}

// Formats are tried in the order cache, WAV, MP3, OGG, AU, and the first that loads wins. The id's
// previous sound is gone even if nothing loads.
bool DSoundManager::LoadSound(unsigned int id, const std::string& name)
{
    if (id >= static_cast<unsigned int>(kMaxSounds))
        return false;
    ReleaseSound(id);
    if (mDirectSound == nullptr)
        return true;
    {
        CritSectGuard guard(mLock);
        mNames[id] = name;
    }

    const std::string cachePath = CachePath(name);
    if (!cachePath.empty())
    {
        if (LoadWAVSound(id, cachePath))
            return true;
        // Made before any decoding, because WriteSoundCache opens its file without creating
        // folders.
        MakeDirectories(GetFileDir(cachePath, false));
    }
    // A plain WAV file is never cached.
    if (LoadWAVSound(id, name + ".wav"))
        return true;
    // A failed cache write still leaves the sound loaded.
    if (mUseFMod && LoadFModSound(id, name + ".mp3"))
    {
        WriteSoundCache(id, cachePath, name + ".mp3");
        return true;
    }
    if (LoadOGGSound(id, name + ".ogg"))
    {
        WriteSoundCache(id, cachePath, name + ".ogg");
        return true;
    }
    if (LoadAUSound(id, name + ".au"))
    {
        WriteSoundCache(id, cachePath, name + ".au");
        return true;
    }
    return false;
}

void DSoundManager::ReleaseSound(unsigned int id)
{
    if (id >= static_cast<unsigned int>(kMaxSounds))
        return;
    CritSectGuard guard(mLock);
    if (mSourceSounds[id] != nullptr)
    {
        ReleaseSourceSound(id);
        mNames[id].clear();
    }
}

IDirectSoundBuffer* DSoundManager::CreateSourceBuffer(unsigned int id,
                                                      const Platform::AudioFormat& format,
                                                      uint32_t byteSize)
{
    if (id >= static_cast<unsigned int>(kMaxSounds) || mDirectSound == nullptr)
        return nullptr;
    WAVEFORMATEX waveFormat = {};
    waveFormat.wFormatTag = WAVE_FORMAT_PCM;
    waveFormat.nChannels = format.channels;
    waveFormat.nSamplesPerSec = format.sampleRate;
    // 16-bit stereo gives 2 x 16 / 8 = 4 bytes per frame.
    waveFormat.nBlockAlign = static_cast<WORD>(format.channels * format.bitsPerSample / 8);
    waveFormat.nAvgBytesPerSec = format.sampleRate * waveFormat.nBlockAlign;
    waveFormat.wBitsPerSample = format.bitsPerSample;
    DSBUFFERDESC desc = {};
    desc.dwSize = DSBUFFERDESC_MINSIZE;
    // The three control flags are what allow an instance to set frequency, pan and volume;
    // DirectSound refuses those calls on a buffer made without them. Global focus keeps the sound
    // audible when another window is in front.
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                   DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = byteSize;
    desc.lpwfxFormat = &waveFormat;

    CritSectGuard guard(mLock);
    // Creating over a pointer that is still set would leak the earlier buffer.
    ReleaseSourceSound(id);
    mSizes[id] = byteSize;
    if (FAILED(mDirectSound->CreateSoundBuffer(&desc, &mSourceSounds[id], nullptr)))
    {
        mSourceSounds[id] = nullptr;
        return nullptr;
    }
    // One reference belongs to the table and one to the caller, so a loader can go on filling the
    // buffer even if the id is released meanwhile.
    mSourceSounds[id]->AddRef();
    return mSourceSounds[id];
}

bool DSoundManager::LoadWAVSound(unsigned int id, const std::string& fileName)
{
    const auto stream = FileSoundStream::Open(fileName.c_str());
    if (!stream)
        return false;
    SourceBufferTarget target(*this, id);
    return ReadWaveSound(*stream, target,
                         [](const std::string& source, const FILETIME& stored)
                         {
                             // Tests for equality, not for a newer time, so a source replaced by
                             // an older file also counts as changed.
                             FILETIME current;
                             GetFileWriteTime(source, current);
                             return SameTime(current, stored);
                         });
}

bool DSoundManager::WriteSoundCache(unsigned int id, const std::string& cacheFileName,
                                    const std::string& sourceFileName)
{
    if (cacheFileName.empty() || id >= static_cast<unsigned int>(kMaxSounds))
        return false;
    // The added reference keeps the buffer alive through the file writing, which runs without the
    // manager's lock.
    IDirectSoundBuffer* buffer = TakeSourceSound(id);
    if (buffer == nullptr)
        return false;
    const uint32_t size = GetSoundSize(id);
    void* data = nullptr;
    DWORD locked = 0;
    if (FAILED(buffer->Lock(0, size, &data, &locked, nullptr, nullptr, 0)))
    {
        buffer->Release();
        return false;
    }
    // A partial lock would give a file shorter than its header says, so nothing is written.
    if (locked < size)
    {
        buffer->Unlock(data, locked, nullptr, 0);
        buffer->Release();
        return false;
    }

    // Written aside and renamed into place, so that a cache file is whole or absent.
    const std::string temporary = cacheFileName + ".tmp";
    FILE* file = PlatformOpenFile(temporary.c_str(), "wb");
    if (file == nullptr)
    {
        buffer->Unlock(data, locked, nullptr, 0);
        buffer->Release();
        return false;
    }

    // The first call asks only for the size, since a format may carry extra bytes; the storage is
    // never smaller than the structure read from it.
    DWORD formatSize = 0;
    buffer->GetFormat(nullptr, 0, &formatSize);
    std::vector<uint8_t> formatBytes(std::max<DWORD>(formatSize, sizeof(WAVEFORMATEX)));
    auto* format = reinterpret_cast<WAVEFORMATEX*>(formatBytes.data());
    buffer->GetFormat(format, static_cast<DWORD>(formatBytes.size()), nullptr);
    const uint32_t blockAlign = format->nChannels * format->wBitsPerSample / 8u;

    FILETIME sourceTime;
    GetFileWriteTime(sourceFileName, sourceTime);

    std::vector<uint8_t> header;
    PutTag(header, "RIFF");
    PutU32(header, size + 36); // the "dep " chunk is left out
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    PutU32(header, 16);
    PutU16(header, WAVE_FORMAT_PCM);
    PutU16(header, format->nChannels);
    PutU32(header, format->nSamplesPerSec);
    PutU32(header, format->nSamplesPerSec * blockAlign);
    PutU16(header, blockAlign);
    PutU16(header, format->wBitsPerSample);
    PutTag(header, "dep ");
    // The chunk holds a 2-byte length, the name without a terminator and 8 bytes of time, hence
    // the 10: a 12-character name gives 22.
    PutU32(header, static_cast<uint32_t>(sourceFileName.size() + 10));
    PutU16(header, static_cast<uint32_t>(sourceFileName.size()));
    header.insert(header.end(), sourceFileName.begin(), sourceFileName.end());
    PutU32(header, sourceTime.dwLowDateTime);
    PutU32(header, sourceTime.dwHighDateTime);
    PutTag(header, "data");
    PutU32(header, size);

    bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    written = written && std::fwrite(data, 1, size, file) == size;
    // fclose stands before the && so that it also runs after a failed write; buffered data may
    // fail to reach the disk only at this point.
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(PlatformNativePath(temporary.c_str()).c_str(),
                                PlatformNativePath(cacheFileName.c_str()).c_str()) != 0)
        std::remove(PlatformNativePath(temporary.c_str()).c_str());

    // Comes after the writing, because data points straight into the locked buffer.
    const bool unlocked = SUCCEEDED(buffer->Unlock(data, locked, nullptr, 0));
    buffer->Release();
    return unlocked;
}

} // namespace Vela
