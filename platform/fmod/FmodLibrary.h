#pragma once

#include "platform/Types.h"
#include "platform/audio/AudioVoice.h"
#include "platform/fmod/FmodSample.h"
#include "platform/fmod/FmodStream.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform
{

// The state behind our "fmod.dll": the output, numbered channels, and the samples and
// streams made since Init, all freed by Close. Samples come whole from WAVE (PCM) and Ogg
// Vorbis files, decoded to 16 bits; streams decode as they play. Tracker modules and MP3
// files have no decoder here and fail to load. Every call may come from any thread.
class FmodLibrary
{
public:
    static FmodLibrary& Instance();

    signed char SetBufferSize(int milliseconds);
    signed char SetHWND(void* window);
    signed char Init(int mixRate, int maxChannels, unsigned int flags);
    void Close();

    FSOUND_SAMPLE* SampleLoad(int index, const char* name, unsigned int mode, int memoryLength);
    FSOUND_SAMPLE* SampleAlloc(int index, int length, unsigned int mode, int frequency, int volume,
                               int pan, int priority);
    void SampleFree(FSOUND_SAMPLE* sample);
    signed char SampleLock(FSOUND_SAMPLE* sample, int offset, int length, void** first,
                           void** second, unsigned int* firstLength, unsigned int* secondLength);
    signed char SampleUnlock(FSOUND_SAMPLE* sample);
    signed char SampleSetLoopPoints(FSOUND_SAMPLE* sample, int loopStart, int loopEnd);
    unsigned int SampleGetLength(FSOUND_SAMPLE* sample);
    signed char SampleGetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan,
                                  int* priority);
    unsigned int SampleGetMode(FSOUND_SAMPLE* sample);

    // The channel it plays on, or -1.
    int PlaySound(int channel, FSOUND_SAMPLE* sample);
    signed char StopSound(int channel);
    signed char SetVolume(int channel, int volume);
    signed char SetPaused(int channel, signed char paused);
    signed char SetLoopMode(int channel, unsigned int loopMode);
    // A paused channel still counts as playing.
    signed char IsPlaying(int channel);

    FSOUND_STREAM* StreamOpenFile(const char* name, unsigned int mode, int length);
    signed char StreamClose(FSOUND_STREAM* stream);
    int StreamPlay(int channel, FSOUND_STREAM* stream);

    // For tests: the settings of the last Init, and the voice of a sample channel.
    int MaxChannels();
    int BufferSize();
    std::shared_ptr<AudioVoice> ChannelVoice(int channel);

private:
    struct Channel
    {
        std::shared_ptr<AudioVoice> voice; // a sample's
        FSOUND_SAMPLE* sample = nullptr;
        FSOUND_STREAM* stream = nullptr;
        int volume = FSOUND_FULL_VOLUME;
        int pan = FSOUND_CENTRE_PAN;
        bool paused = false;
        bool looping = false;
    };

    FmodLibrary() = default;
    // Under mLock: the channel of a number (FSOUND_FREE: the first one free), or null.
    Channel* TakeChannel(int& number);
    Channel* FindChannel(int number);
    bool Known(FSOUND_SAMPLE* sample) const { return mSamples.count(sample) != 0; }
    // Under mLock: leaves the channel empty.
    void Clear(Channel& channel);
    void ApplyGains(Channel& channel);
    FSOUND_SAMPLE* Keep(std::unique_ptr<FSOUND_SAMPLE> sample);

    std::mutex mLock;
    bool mInitialized = false;
    int mBufferSize = 0;
    void* mWindow = nullptr;
    std::vector<Channel> mChannels;
    std::map<FSOUND_SAMPLE*, std::unique_ptr<FSOUND_SAMPLE>> mSamples;
    std::map<FSOUND_STREAM*, std::unique_ptr<FSOUND_STREAM>> mStreams;
};

} // namespace Platform
