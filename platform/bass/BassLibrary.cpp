/*
 * Implements the music library's streams on top of the platform's audio output. Init acquires the
 * output, StreamCreateFile turns a file or memory block into a BassStream filed under a new
 * handle, and the play and channel calls look that handle up and pass the request on. Free drops
 * the streams and releases the output. One mutex guards the stream table, the volumes and the
 * initialized and running flags, while the last error is kept per thread. Tracker modules are not
 * decoded, so the module calls only fail with an error code.
 */
#include "platform/bass/BassLibrary.h"

#include "platform/audio/AudioFileBytes.h"
#include "platform/audio/AudioMemoryBytes.h"
#include "platform/audio/AudioOutput.h"

#include <algorithm>

namespace Platform
{
namespace
{

// Being thread-local, it needs no lock, and a failure on one thread cannot hide the result of a
// call on another.
thread_local int gLastError = BASS_OK;

// The result of a call, with its error code.
template <typename Result> Result Fail(int error, Result result)
{
    gLastError = error;
    return result;
}
BOOL Succeed()
{
    gLastError = BASS_OK;
    return TRUE;
}

// BASS_CONFIG_BUFFER values, in milliseconds, are pulled into this range rather than refused: 0
// becomes 10 and 6000 becomes 5000.
constexpr DWORD kShortestBuffer = 10;
constexpr DWORD kLongestBuffer = 5000;

} // namespace

// Created on first use and never destroyed, so calls made during program exit still find it.
BassLibrary& BassLibrary::Instance()
{
    static BassLibrary* library = new BassLibrary();
    return *library;
}

int BassLibrary::ErrorGetCode()
{
    return gLastError;
}

BOOL BassLibrary::Init(int device, DWORD, DWORD, HWND)
{
    // Output is always mixed at the output stream's rate; the frequency asked for and the
    // flags change nothing here.
    std::lock_guard<std::mutex> lock(mLock);
    if (mInitialized)
        return Fail(BASS_ERROR_ALREADY, FALSE);
    // Only -1 and 1 pass, the default device of version 1 and the first device of version 2; 0 and
    // 2 are refused.
    if (device != BASS_DEVICE_DEFAULT && device != BASS_DEVICE_FIRST)
        return Fail(BASS_ERROR_DEVICE, FALSE);
    // The flags are set only after this succeeds, so a failed Init can be tried again. Free gives
    // the output back with the matching Release.
    if (!AudioOutput::Instance().Acquire())
        return Fail(BASS_ERROR_DRIVER, FALSE);
    mInitialized = true;
    mRunning = true;
    // The output volume belongs to the device; the options of BASS_SetConfig stay.
    mOutputVolume = 100;
    return Succeed();
}

// The table is emptied under the lock but the streams are destroyed after it is released, so other
// threads are not held up. Their handles stop working at the swap. The handle counter is not
// reset, so an old handle does not soon come to mean a new stream after another Init.
BOOL BassLibrary::Free()
{
    std::map<DWORD, std::unique_ptr<BassStream>> streams;
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mInitialized)
            return Fail(BASS_ERROR_INIT, FALSE);
        streams.swap(mStreams);
        mInitialized = false;
        mRunning = false;
    }
    // The streams go before the output closes.
    streams.clear();
    AudioOutput::Instance().Release();
    return Succeed();
}

BOOL BassLibrary::Start()
{
    std::lock_guard<std::mutex> lock(mLock);
    if (!mInitialized)
        return Fail(BASS_ERROR_INIT, FALSE);
    // The flag is kept as well as passed on, because StreamPlay and ChannelResume hand it to
    // streams that start later.
    mRunning = true;
    for (auto& [handle, stream] : mStreams)
        stream->SetOutputRunning(true);
    return Succeed();
}

BOOL BassLibrary::Stop()
{
    std::lock_guard<std::mutex> lock(mLock);
    if (!mInitialized)
        return Fail(BASS_ERROR_INIT, FALSE);
    mRunning = false;
    for (auto& [handle, stream] : mStreams)
        stream->SetOutputRunning(false);
    return Succeed();
}

// Does not require Init, so options can be set beforehand, and they outlast Free.
BOOL BassLibrary::SetConfig(DWORD option, DWORD value)
{
    std::lock_guard<std::mutex> lock(mLock);
    switch (option)
    {
        case BASS_CONFIG_BUFFER:
            // Kept for callers; the output stream's own buffer sets the latency.
            mBufferLength = std::clamp(value, kShortestBuffer, kLongestBuffer);
            return Succeed();
        case BASS_CONFIG_MUSIC_VOLUME:
            if (value > 100)
                return Fail(BASS_ERROR_PARAMETER, FALSE);
            // Only stored: no module can be loaded, so there is nothing to apply it to.
            mMusicVolume = value;
            return Succeed();
        case BASS_CONFIG_STREAM_VOLUME:
            if (value > 100)
                return Fail(BASS_ERROR_PARAMETER, FALSE);
            mStreamVolume = value;
            ApplyOverallGain();
            return Succeed();
        default:
            return Fail(BASS_ERROR_OPTION, FALSE);
    }
}

BOOL BassLibrary::SetVolume(DWORD volume)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (!mInitialized)
        return Fail(BASS_ERROR_INIT, FALSE);
    if (volume > 100)
        return Fail(BASS_ERROR_PARAMETER, FALSE);
    mOutputVolume = volume;
    ApplyOverallGain();
    return Succeed();
}

// Multiplies the two percentages: a stream volume of 50 and an output volume of 50 give 0.25. The
// caller holds mLock. SetConfig and SetVolume refuse values above 100, so neither can raise the
// gain past 1.
float BassLibrary::OverallGain() const
{
    return static_cast<float>(mStreamVolume) / 100.0f * static_cast<float>(mOutputVolume) / 100.0f;
}

// Must be called with mLock held, after either volume changes. Streams created later get the gain
// in StreamCreateFile.
void BassLibrary::ApplyOverallGain()
{
    const float gain = OverallGain();
    for (auto& [handle, stream] : mStreams)
        stream->SetOverallGain(gain);
}

// The caller holds mLock and may use the pointer only while it does, since StreamFree on another
// thread could destroy the stream. On failure the error code is already set, so callers just
// return. After Free the table is empty, which makes the error a bad handle and not a missing
// Init.
BassStream* BassLibrary::Find(DWORD handle)
{
    const auto found = mStreams.find(handle);
    if (found == mStreams.end())
        return Fail(BASS_ERROR_HANDLE, static_cast<BassStream*>(nullptr));
    return found->second.get();
}

// Takes the lock twice: first to fail early without Init, then to file the finished stream.
// Returns 0 on failure.
HSTREAM BassLibrary::StreamCreateFile(BOOL memory, const void* file, DWORD offset, DWORD length,
                                      DWORD flags)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mInitialized)
            return Fail(BASS_ERROR_INIT, HSTREAM{0});
    }
    if (file == nullptr)
        return Fail(BASS_ERROR_PARAMETER, HSTREAM{0});
    // The file is opened and its header read outside the lock: other threads keep playing.
    std::unique_ptr<AudioBytes> bytes;
    if (memory)
    {
        // A bare pointer does not tell how much data follows, so a memory block needs its length;
        // for a file, a length of 0 is passed on to Open.
        if (length == 0)
            return Fail(BASS_ERROR_PARAMETER, HSTREAM{0});
        bytes =
            std::make_unique<AudioMemoryBytes>(static_cast<const uint8_t*>(file) + offset, length);
    }
    else
    {
        bytes = AudioFileBytes::Open(static_cast<const char*>(file), offset, length);
        if (!bytes)
            return Fail(BASS_ERROR_FILE_OPEN, HSTREAM{0});
    }
    AudioStreamError error = AudioStreamError::None;
    std::unique_ptr<AudioStreamSource> source = OpenAudioStreamSource(std::move(bytes), error);
    if (!source)
    {
        // Any reason other than an unsupported format or a missing file is reported as a bad file
        // format.
        const int code = error == AudioStreamError::Unsupported ? BASS_ERROR_NO_DECODER
                         : error == AudioStreamError::NoFile    ? BASS_ERROR_FILE_OPEN
                                                                : BASS_ERROR_FILE_FORMAT;
        return Fail(code, HSTREAM{0});
    }
    auto stream = std::make_unique<BassStream>(std::move(source), (flags & BASS_LOOP) != 0);

    // Declared after the stream, so on the early return below the lock is released before the
    // stream is destroyed.
    std::lock_guard<std::mutex> lock(mLock);
    // Freed while the file was being opened.
    if (!mInitialized)
        return Fail(BASS_ERROR_INIT, HSTREAM{0});
    stream->SetOverallGain(OverallGain());
    // Skips 0, which means failure, and handles still in use. After 0xFFFFFFFF the counter wraps
    // to 0; if stream 1 is still alive, the next handle is 2.
    while (mNextHandle == 0 || mStreams.count(mNextHandle) != 0)
        ++mNextHandle;
    const HSTREAM handle = mNextHandle++;
    mStreams[handle] = std::move(stream);
    gLastError = BASS_OK;
    return handle;
}

void BassLibrary::StreamFree(HSTREAM handle)
{
    // Declared outside the locked block so that the stream is destroyed after the lock is
    // released. Freeing the same handle twice reports a bad handle the second time.
    std::unique_ptr<BassStream> stream;
    {
        std::lock_guard<std::mutex> lock(mLock);
        const auto found = mStreams.find(handle);
        if (found == mStreams.end())
        {
            gLastError = BASS_ERROR_HANDLE;
            return;
        }
        stream = std::move(found->second);
        mStreams.erase(found);
    }
    gLastError = BASS_OK;
}

BOOL BassLibrary::StreamPlay(HSTREAM handle, BOOL restart, DWORD flags)
{
    std::lock_guard<std::mutex> lock(mLock);
    BassStream* stream = Find(handle);
    if (stream == nullptr)
        return FALSE;
    // Any nonzero restart counts as true. The loop flag comes from this call, not from the one
    // given at creation.
    stream->Play(restart != FALSE, (flags & BASS_LOOP) != 0, mRunning);
    return Succeed();
}

BOOL BassLibrary::ChannelStop(DWORD handle)
{
    std::lock_guard<std::mutex> lock(mLock);
    BassStream* stream = Find(handle);
    if (stream == nullptr)
        return FALSE;
    stream->Stop();
    return Succeed();
}

BOOL BassLibrary::ChannelPause(DWORD handle)
{
    std::lock_guard<std::mutex> lock(mLock);
    BassStream* stream = Find(handle);
    if (stream == nullptr)
        return FALSE;
    // A false result means there was nothing playing to pause, and it becomes an error code here.
    return stream->Pause() ? Succeed() : Fail(BASS_ERROR_NOT_PLAYING, FALSE);
}

BOOL BassLibrary::ChannelResume(DWORD handle)
{
    std::lock_guard<std::mutex> lock(mLock);
    BassStream* stream = Find(handle);
    if (stream == nullptr)
        return FALSE;
    return stream->Resume(mRunning) ? Succeed() : Fail(BASS_ERROR_NOT_PAUSED, FALSE);
}

BOOL BassLibrary::ChannelSetAttributes(DWORD handle, int frequency, int volume, int pan)
{
    std::lock_guard<std::mutex> lock(mLock);
    BassStream* stream = Find(handle);
    if (stream == nullptr)
        return FALSE;
    return stream->SetAttributes(frequency, volume, pan) ? Succeed()
                                                         : Fail(BASS_ERROR_PARAMETER, FALSE);
}

BOOL BassLibrary::ChannelSetPosition(DWORD handle, QWORD position)
{
    std::lock_guard<std::mutex> lock(mLock);
    BassStream* stream = Find(handle);
    if (stream == nullptr)
        return FALSE;
    return stream->SetPosition(position) ? Succeed() : Fail(BASS_ERROR_POSITION, FALSE);
}

// An unknown handle and a stopped stream both return BASS_CHANNEL_STOPPED; only the last error
// tells them apart.
DWORD BassLibrary::ChannelIsActive(DWORD handle)
{
    std::lock_guard<std::mutex> lock(mLock);
    BassStream* stream = Find(handle);
    if (stream == nullptr)
        return BASS_CHANNEL_STOPPED;
    gLastError = BASS_OK;
    return stream->Active();
}

// Fails either way, but a missing Init is reported first so that the caller sees the nearer cause.
HMUSIC BassLibrary::MusicLoad(BOOL, const void*, DWORD, DWORD, DWORD, DWORD)
{
    std::lock_guard<std::mutex> lock(mLock);
    if (!mInitialized)
        return Fail(BASS_ERROR_INIT, HMUSIC{0});
    // No tracker-module player among our decoders.
    return Fail(BASS_ERROR_NO_DECODER, HMUSIC{0});
}

// No handle is ever a module, so the module calls only report that.
BOOL BassLibrary::MusicPlay(HMUSIC)
{
    // A live stream's handle is refused as well.
    return Fail(BASS_ERROR_HANDLE, FALSE);
}

BOOL BassLibrary::MusicPlayEx(HMUSIC, DWORD, int, BOOL)
{
    return Fail(BASS_ERROR_HANDLE, FALSE);
}

void BassLibrary::MusicFree(HMUSIC)
{
    gLastError = BASS_ERROR_HANDLE;
}

BOOL BassLibrary::MusicSetAmplify(HMUSIC, DWORD)
{
    return Fail(BASS_ERROR_HANDLE, FALSE);
}

// The shared pointer lets the caller keep the voice after the stream is freed. An unknown handle
// gives null and, unlike Find, leaves the last error alone.
std::shared_ptr<AudioStreamVoice> BassLibrary::StreamVoice(HSTREAM handle)
{
    std::lock_guard<std::mutex> lock(mLock);
    const auto found = mStreams.find(handle);
    return found == mStreams.end() ? nullptr : found->second->Voice();
}

// Returns the length after clamping, which may differ from the value given to SetConfig.
DWORD BassLibrary::BufferLength()
{
    std::lock_guard<std::mutex> lock(mLock);
    return mBufferLength;
}

} // namespace Platform
