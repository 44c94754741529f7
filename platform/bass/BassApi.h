#pragma once

#include "platform/Types.h"

struct GUID;

// The interface of the music library "bass.dll": handles, options, flags, states, error
// codes and the types of its entry points, which callers look up by name. Two behaviours
// exist: version 1 (global volumes through BASS_SetGlobalVolumes, a four-argument
// BASS_Init) and version 2 (options through BASS_SetConfig, a driver argument on
// BASS_Init, a frequency argument on BASS_MusicLoad). Our own module is version 2.

typedef uint64_t QWORD;
typedef DWORD HSTREAM;
typedef DWORD HMUSIC;

// Devices of BASS_Init: the default one in version 1, the first one in version 2.
constexpr int BASS_DEVICE_DEFAULT = -1;
constexpr int BASS_DEVICE_FIRST = 1;

// Options of BASS_SetConfig.
constexpr DWORD BASS_CONFIG_BUFFER = 0;        // milliseconds of playing buffered ahead
constexpr DWORD BASS_CONFIG_MUSIC_VOLUME = 5;  // 0..100 over every module
constexpr DWORD BASS_CONFIG_STREAM_VOLUME = 6; // 0..100 over every stream

// Flags of streams, modules and play calls.
constexpr DWORD BASS_LOOP = 4;
constexpr DWORD BASS_MUSIC_RAMPING = 0x200;

// Values that BASS_ChannelSetAttributes leaves unchanged.
constexpr int BASS_KEEP_FREQUENCY = -1;
constexpr int BASS_KEEP_VOLUME = -1;
constexpr int BASS_KEEP_PAN = -101;

// States of BASS_ChannelIsActive.
constexpr DWORD BASS_CHANNEL_STOPPED = 0;
constexpr DWORD BASS_CHANNEL_PLAYING = 1;
constexpr DWORD BASS_CHANNEL_PAUSED = 3;

// The last failure of the calling thread, from BASS_ErrorGetCode.
constexpr int BASS_OK = 0;
constexpr int BASS_ERROR_MEMORY = 1;
constexpr int BASS_ERROR_FILE_OPEN = 2;
constexpr int BASS_ERROR_DRIVER = 3;
constexpr int BASS_ERROR_HANDLE = 4;
constexpr int BASS_ERROR_POSITION = 5;
constexpr int BASS_ERROR_INIT = 6;
constexpr int BASS_ERROR_ALREADY = 7;
constexpr int BASS_ERROR_NOT_PLAYING = 8;
constexpr int BASS_ERROR_NOT_PAUSED = 9;
constexpr int BASS_ERROR_OPTION = 10;
constexpr int BASS_ERROR_PARAMETER = 11;
constexpr int BASS_ERROR_DEVICE = 12;
constexpr int BASS_ERROR_FILE_FORMAT = 13;
constexpr int BASS_ERROR_NO_DECODER = 14;

typedef BOOL (*BASS_InitV1Function)(int device, DWORD frequency, DWORD flags, HWND window);
typedef BOOL (*BASS_InitV2Function)(int device, DWORD frequency, DWORD flags, HWND window,
                                    const GUID* driver);
typedef BOOL (*BASS_ControlFunction)();
typedef BOOL (*BASS_SetGlobalVolumesFunction)(int music, int samples, int streams);
typedef BOOL (*BASS_SetVolumeFunction)(DWORD volume);
typedef BOOL (*BASS_SetConfigFunction)(DWORD option, DWORD value);
typedef BOOL (*BASS_MusicSetAmplifyFunction)(HMUSIC music, DWORD amplify);
typedef BOOL (*BASS_ChannelFunction)(DWORD channel);
typedef BOOL (*BASS_ChannelSetAttributesFunction)(DWORD channel, int frequency, int volume,
                                                  int pan);
typedef BOOL (*BASS_ChannelSetPositionFunction)(DWORD channel, QWORD position);
typedef DWORD (*BASS_ChannelIsActiveFunction)(DWORD channel);
typedef HMUSIC (*BASS_MusicLoadV1Function)(BOOL memory, const void* file, DWORD offset,
                                           DWORD length, DWORD flags);
typedef HMUSIC (*BASS_MusicLoadV2Function)(BOOL memory, const void* file, DWORD offset,
                                           DWORD length, DWORD flags, DWORD frequency);
typedef BOOL (*BASS_MusicPlayFunction)(HMUSIC music);
typedef BOOL (*BASS_MusicPlayExFunction)(HMUSIC music, DWORD position, int flags, BOOL reset);
typedef void (*BASS_FreeHandleFunction)(DWORD handle);
typedef HSTREAM (*BASS_StreamCreateFileFunction)(BOOL memory, const void* file, DWORD offset,
                                                 DWORD length, DWORD flags);
typedef BOOL (*BASS_StreamPlayFunction)(HSTREAM stream, BOOL restart, DWORD flags);
typedef int (*BASS_ErrorGetCodeFunction)();
