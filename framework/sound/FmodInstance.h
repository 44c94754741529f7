#pragma once

#include "platform/Types.h"
#include "platform/fmod/FmodApi.h"

namespace Vela
{

using ::FMUSIC_MODULE;
using ::FSOUND_8BITS;
using ::FSOUND_MONO;
using ::FSOUND_SAMPLE;
using ::FSOUND_STREAM;

// The entry points of "fmod.dll", shared by the whole process: made by the first
// LoadFmod from the library loaded by name, freed by the last FreeFmod. The library
// exports its functions under decorated names: a leading underscore and "@" with the
// bytes of the arguments ("_FSOUND_Init@12").
struct FMOD_INSTANCE
{
    FMOD_INSTANCE();
    FMOD_INSTANCE(const FMOD_INSTANCE&) = delete;
    FMOD_INSTANCE& operator=(const FMOD_INSTANCE&) = delete;
    virtual ~FMOD_INSTANCE();

    HMODULE mModule = nullptr;

    signed char (*FSOUND_SetBufferSize)(int milliseconds) = nullptr;
    signed char (*FSOUND_SetHWND)(void* window) = nullptr;
    signed char (*FSOUND_Init)(int mixRate, int maxChannels, unsigned int flags) = nullptr;
    void (*FSOUND_Close)() = nullptr;
    FSOUND_SAMPLE* (*FSOUND_Sample_Load)(int index, const char* name, unsigned int mode,
                                         int memoryLength) = nullptr;
    FSOUND_SAMPLE* (*FSOUND_Sample_Alloc)(int index, int length, unsigned int mode, int frequency,
                                          int volume, int pan, int priority) = nullptr;
    void (*FSOUND_Sample_Free)(FSOUND_SAMPLE* sample) = nullptr;
    signed char (*FSOUND_Sample_Lock)(FSOUND_SAMPLE* sample, int offset, int length, void** first,
                                      void** second, unsigned int* firstLength,
                                      unsigned int* secondLength) = nullptr;
    signed char (*FSOUND_Sample_Unlock)(FSOUND_SAMPLE* sample, void* first, void* second,
                                        unsigned int firstLength,
                                        unsigned int secondLength) = nullptr;
    signed char (*FSOUND_Sample_SetLoopPoints)(FSOUND_SAMPLE* sample, int loopStart,
                                               int loopEnd) = nullptr;
    unsigned int (*FSOUND_Sample_GetLength)(FSOUND_SAMPLE* sample) = nullptr;
    signed char (*FSOUND_Sample_GetDefaults)(FSOUND_SAMPLE* sample, int* frequency, int* volume,
                                             int* pan, int* priority) = nullptr;
    unsigned int (*FSOUND_Sample_GetMode)(FSOUND_SAMPLE* sample) = nullptr;
    int (*FSOUND_PlaySound)(int channel, FSOUND_SAMPLE* sample) = nullptr;
    signed char (*FSOUND_StopSound)(int channel) = nullptr;
    signed char (*FSOUND_SetVolume)(int channel, int volume) = nullptr;
    signed char (*FSOUND_SetPaused)(int channel, signed char paused) = nullptr;
    signed char (*FSOUND_SetLoopMode)(int channel, unsigned int loopMode) = nullptr;
    signed char (*FSOUND_IsPlaying)(int channel) = nullptr;
    FSOUND_STREAM* (*FSOUND_Stream_OpenFile)(const char* name, unsigned int mode,
                                             int length) = nullptr;
    signed char (*FSOUND_Stream_Close)(FSOUND_STREAM* stream) = nullptr;
    int (*FSOUND_Stream_Play)(int channel, FSOUND_STREAM* stream) = nullptr;
    FMUSIC_MODULE* (*FMUSIC_LoadSong)(const char* name) = nullptr;
    signed char (*FMUSIC_PlaySong)(FMUSIC_MODULE* module) = nullptr;
    signed char (*FMUSIC_StopSong)(FMUSIC_MODULE* module) = nullptr;
    signed char (*FMUSIC_SetLooping)(FMUSIC_MODULE* module, signed char looping) = nullptr;
    signed char (*FMUSIC_SetOrder)(FMUSIC_MODULE* module, int order) = nullptr;
    signed char (*FMUSIC_SetPaused)(FMUSIC_MODULE* module, signed char paused) = nullptr;
    signed char (*FMUSIC_SetMasterVolume)(FMUSIC_MODULE* module, int volume) = nullptr;
    signed char (*FMUSIC_IsPlaying)(FMUSIC_MODULE* module) = nullptr;
};

// The shared record; null while no one holds it.
extern FMOD_INSTANCE* gFMod;

// Adds a reference; the first makes the record. A missing library or entry point shows an
// error box and ends the program with exit code 0.
void LoadFmod();
// Drops a reference; the last deletes the record and unloads the library.
void FreeFmod();

} // namespace Vela
