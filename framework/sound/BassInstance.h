#pragma once

#include "platform/bass/BassApi.h"

namespace Vela
{

// The entry points of "bass.dll", shared by the whole process: made by the first LoadBass
// from the library loaded by name, freed by the last FreeBass. A library with
// BASS_SetConfig behaves as version 2: its BASS_Init and BASS_MusicLoad take the longer
// argument lists and sit in the V2 slots; otherwise in the V1 slots.
struct BASS_INSTANCE
{
    BASS_INSTANCE();
    BASS_INSTANCE(const BASS_INSTANCE&) = delete;
    BASS_INSTANCE& operator=(const BASS_INSTANCE&) = delete;
    virtual ~BASS_INSTANCE();

    HMODULE mModule = nullptr;
    DWORD mVersion2 = 0;

    BASS_InitV1Function BASS_InitV1 = nullptr;
    BASS_InitV2Function BASS_InitV2 = nullptr;
    BASS_ControlFunction BASS_Free = nullptr;
    BASS_ControlFunction BASS_Stop = nullptr;
    BASS_ControlFunction BASS_Start = nullptr;
    BASS_SetGlobalVolumesFunction BASS_SetGlobalVolumes = nullptr;
    BASS_SetVolumeFunction BASS_SetVolume = nullptr;
    BASS_SetConfigFunction BASS_SetConfig = nullptr;
    BASS_MusicSetAmplifyFunction BASS_MusicSetAmplify = nullptr;
    BASS_ChannelFunction BASS_ChannelStop = nullptr;
    BASS_ChannelFunction BASS_ChannelPause = nullptr;
    BASS_ChannelFunction BASS_ChannelResume = nullptr;
    BASS_ChannelSetAttributesFunction BASS_ChannelSetAttributes = nullptr;
    BASS_ChannelSetPositionFunction BASS_ChannelSetPosition = nullptr;
    BASS_ChannelIsActiveFunction BASS_ChannelIsActive = nullptr;
    BASS_MusicLoadV1Function BASS_MusicLoadV1 = nullptr;
    BASS_MusicLoadV2Function BASS_MusicLoadV2 = nullptr;
    BASS_MusicPlayFunction BASS_MusicPlay = nullptr;
    BASS_MusicPlayExFunction BASS_MusicPlayEx = nullptr;
    BASS_FreeHandleFunction BASS_MusicFree = nullptr;
    BASS_StreamCreateFileFunction BASS_StreamCreateFile = nullptr;
    BASS_FreeHandleFunction BASS_StreamFree = nullptr;
    BASS_StreamPlayFunction BASS_StreamPlay = nullptr;
};

// The shared record; null while no one holds it.
extern BASS_INSTANCE* gBass;

// Adds a reference; the first makes the record. A missing library or entry point shows an
// error box and ends the program with exit code 0.
void LoadBass();
// Drops a reference; the last deletes the record and unloads the library.
void FreeBass();

} // namespace Vela
