/*
 * Makes the sound library callable by decorated name. Small functions forward to the one
 * FmodLibrary object, and a table built during static initialization registers their addresses for
 * the module. The forwarders keep no state and check nothing; arguments are judged, and shared
 * state is locked, in FmodLibrary. The FMUSIC entries end in functions that just report failure.
 */
#include "platform/fmod/FmodLibrary.h"
#include "platform/module/ModuleRegistry.h"

// The entry points of our "fmod.dll", registered under their decorated names.
namespace
{

using Platform::FmodLibrary;

// 1 means accepted and 0 refused. This setting is refused once Init has succeeded.
signed char SetBufferSize(int milliseconds)
{
    return FmodLibrary::Instance().SetBufferSize(milliseconds);
}
signed char SetHWND(void* window)
{
    return FmodLibrary::Instance().SetHWND(window);
}
// Loading, allocating and opening give null until this has returned 1.
signed char Init(int mixRate, int maxChannels, unsigned int flags)
{
    return FmodLibrary::Instance().Init(mixRate, maxChannels, flags);
}
// Destroys the samples and streams still held, so pointers to them must not be used afterwards.
void Close()
{
    FmodLibrary::Instance().Close();
}
// Only the name has an effect: the library ignores index, mode and memoryLength, and the sample's
// mode bits come from the decoded file.
FSOUND_SAMPLE* SampleLoad(int index, const char* name, unsigned int mode, int memoryLength)
{
    return FmodLibrary::Instance().SampleLoad(index, name, mode, memoryLength);
}
// length counts frames, so 1000 frames of 16-bit stereo take 4000 bytes. index is ignored.
FSOUND_SAMPLE* SampleAlloc(int index, int length, unsigned int mode, int frequency, int volume,
                           int pan, int priority)
{
    return FmodLibrary::Instance().SampleAlloc(index, length, mode, frequency, volume, pan,
                                               priority);
}
// Channels using the sample are stopped first; an unknown pointer is ignored.
void SampleFree(FSOUND_SAMPLE* sample)
{
    FmodLibrary::Instance().SampleFree(sample);
}
// offset and length count bytes here, unlike the frames of SampleAlloc.
signed char SampleLock(FSOUND_SAMPLE* sample, int offset, int length, void** first, void** second,
                       unsigned int* firstLength, unsigned int* secondLength)
{
    return FmodLibrary::Instance().SampleLock(sample, offset, length, first, second, firstLength,
                                              secondLength);
}
// SampleLock gave out the sample's own bytes, so there is nothing to copy back and its pointers
// and lengths are not needed.
signed char SampleUnlock(FSOUND_SAMPLE* sample, void*, void*, unsigned int, unsigned int)
{
    return FmodLibrary::Instance().SampleUnlock(sample);
}
// loopEnd is the last frame played: a sample of 1000 frames loops whole from 0 to 999.
signed char SampleSetLoopPoints(FSOUND_SAMPLE* sample, int loopStart, int loopEnd)
{
    return FmodLibrary::Instance().SampleSetLoopPoints(sample, loopStart, loopEnd);
}
unsigned int SampleGetLength(FSOUND_SAMPLE* sample)
{
    return FmodLibrary::Instance().SampleGetLength(sample);
}
signed char SampleGetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan,
                              int* priority)
{
    return FmodLibrary::Instance().SampleGetDefaults(sample, frequency, volume, pan, priority);
}
unsigned int SampleGetMode(FSOUND_SAMPLE* sample)
{
    return FmodLibrary::Instance().SampleGetMode(sample);
}
// Gives the number of the channel used, which a caller passing FSOUND_FREE needs for later calls,
// or -1.
int PlaySound(int channel, FSOUND_SAMPLE* sample)
{
    return FmodLibrary::Instance().PlaySound(channel, sample);
}
signed char StopSound(int channel)
{
    return FmodLibrary::Instance().StopSound(channel);
}
signed char SetVolume(int channel, int volume)
{
    return FmodLibrary::Instance().SetVolume(channel, volume);
}
signed char SetPaused(int channel, signed char paused)
{
    return FmodLibrary::Instance().SetPaused(channel, paused);
}
signed char SetLoopMode(int channel, unsigned int loopMode)
{
    return FmodLibrary::Instance().SetLoopMode(channel, loopMode);
}
// A paused channel counts as playing.
signed char IsPlaying(int channel)
{
    return FmodLibrary::Instance().IsPlaying(channel);
}
// mode decides looping and nothing else; length is ignored.
FSOUND_STREAM* StreamOpenFile(const char* name, unsigned int mode, int length)
{
    return FmodLibrary::Instance().StreamOpenFile(name, mode, length);
}
signed char StreamClose(FSOUND_STREAM* stream)
{
    return FmodLibrary::Instance().StreamClose(stream);
}
int StreamPlay(int channel, FSOUND_STREAM* stream)
{
    return FmodLibrary::Instance().StreamPlay(channel, stream);
}

// No tracker-module player among our decoders: no module ever loads, so every module
// call fails without looking at its argument.
FMUSIC_MODULE* LoadSong(const char*)
{
    return nullptr;
}
// Stands behind the play, stop and is-playing entries, which share this parameter list; 0 reads as
// "failed" or "not playing".
signed char ModuleCall(FMUSIC_MODULE*)
{
    return 0;
}
signed char ModuleSet(FMUSIC_MODULE*, int)
{
    return 0;
}
signed char ModuleFlag(FMUSIC_MODULE*, signed char)
{
    return 0;
}

// Initializing this constant is what registers the module. The number after '@' counts argument
// bytes at four for each argument, so the seven of Sample_Lock make 28. Names must match exactly
// what callers look up.
const bool gRegistered = PlatformRegisterModule(
    "fmod.dll", {
                    {"_FSOUND_SetBufferSize@4", PlatformExportOf(&SetBufferSize)},
                    {"_FSOUND_SetHWND@4", PlatformExportOf(&SetHWND)},
                    {"_FSOUND_Init@12", PlatformExportOf(&Init)},
                    {"_FSOUND_Close@0", PlatformExportOf(&Close)},
                    {"_FSOUND_Sample_Load@16", PlatformExportOf(&SampleLoad)},
                    {"_FSOUND_Sample_Alloc@28", PlatformExportOf(&SampleAlloc)},
                    {"_FSOUND_Sample_Free@4", PlatformExportOf(&SampleFree)},
                    {"_FSOUND_Sample_Lock@28", PlatformExportOf(&SampleLock)},
                    {"_FSOUND_Sample_Unlock@20", PlatformExportOf(&SampleUnlock)},
                    {"_FSOUND_Sample_SetLoopPoints@12", PlatformExportOf(&SampleSetLoopPoints)},
                    {"_FSOUND_Sample_GetLength@4", PlatformExportOf(&SampleGetLength)},
                    {"_FSOUND_Sample_GetDefaults@20", PlatformExportOf(&SampleGetDefaults)},
                    {"_FSOUND_Sample_GetMode@4", PlatformExportOf(&SampleGetMode)},
                    {"_FSOUND_PlaySound@8", PlatformExportOf(&PlaySound)},
                    {"_FSOUND_StopSound@4", PlatformExportOf(&StopSound)},
                    {"_FSOUND_SetVolume@8", PlatformExportOf(&SetVolume)},
                    {"_FSOUND_SetPaused@8", PlatformExportOf(&SetPaused)},
                    {"_FSOUND_SetLoopMode@8", PlatformExportOf(&SetLoopMode)},
                    {"_FSOUND_IsPlaying@4", PlatformExportOf(&IsPlaying)},
                    {"_FSOUND_Stream_OpenFile@12", PlatformExportOf(&StreamOpenFile)},
                    {"_FSOUND_Stream_Close@4", PlatformExportOf(&StreamClose)},
                    {"_FSOUND_Stream_Play@8", PlatformExportOf(&StreamPlay)},
                    {"_FMUSIC_LoadSong@4", PlatformExportOf(&LoadSong)},
                    {"_FMUSIC_PlaySong@4", PlatformExportOf(&ModuleCall)},
                    {"_FMUSIC_StopSong@4", PlatformExportOf(&ModuleCall)},
                    {"_FMUSIC_SetLooping@8", PlatformExportOf(&ModuleFlag)},
                    {"_FMUSIC_SetOrder@8", PlatformExportOf(&ModuleSet)},
                    {"_FMUSIC_SetPaused@8", PlatformExportOf(&ModuleFlag)},
                    {"_FMUSIC_SetMasterVolume@8", PlatformExportOf(&ModuleSet)},
                    {"_FMUSIC_IsPlaying@4", PlatformExportOf(&ModuleCall)},
                });

} // namespace
