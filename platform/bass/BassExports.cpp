/*
 * Publishes the built-in "bass.dll", so that callers who look its entry points up by name reach
 * the one BassLibrary object. The functions have the version 2 signatures and do no work of their
 * own: argument checks, locking and the last error code are all left to BassLibrary. The table at
 * the end ties each function to its public name and is handed to the module registry during static
 * initialization, before any lookup made from main.
 */
#include "platform/bass/BassLibrary.h"
#include "platform/module/ModuleRegistry.h"

// The entry points of our "bass.dll", registered under their names.
namespace
{

using Platform::BassLibrary;

// The driver GUID stays unnamed because nothing reads it; null and a real GUID give the same
// result.
BOOL BassInit(int device, DWORD frequency, DWORD flags, HWND window, const GUID*)
{
    return BassLibrary::Instance().Init(device, frequency, flags, window);
}
BOOL BassFree()
{
    return BassLibrary::Instance().Free();
}
BOOL BassStart()
{
    return BassLibrary::Instance().Start();
}
BOOL BassStop()
{
    return BassLibrary::Instance().Stop();
}
BOOL BassSetConfig(DWORD option, DWORD value)
{
    return BassLibrary::Instance().SetConfig(option, value);
}
BOOL BassSetVolume(DWORD volume)
{
    return BassLibrary::Instance().SetVolume(volume);
}
HSTREAM BassStreamCreateFile(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags)
{
    return BassLibrary::Instance().StreamCreateFile(memory, file, offset, length, flags);
}
// There is no result to test, so a caller learns of an unknown handle only through
// BASS_ErrorGetCode.
void BassStreamFree(HSTREAM stream)
{
    BassLibrary::Instance().StreamFree(stream);
}
BOOL BassStreamPlay(HSTREAM stream, BOOL restart, DWORD flags)
{
    return BassLibrary::Instance().StreamPlay(stream, restart, flags);
}
BOOL BassChannelStop(DWORD channel)
{
    return BassLibrary::Instance().ChannelStop(channel);
}
BOOL BassChannelPause(DWORD channel)
{
    return BassLibrary::Instance().ChannelPause(channel);
}
BOOL BassChannelResume(DWORD channel)
{
    return BassLibrary::Instance().ChannelResume(channel);
}
BOOL BassChannelSetAttributes(DWORD channel, int frequency, int volume, int pan)
{
    return BassLibrary::Instance().ChannelSetAttributes(channel, frequency, volume, pan);
}
BOOL BassChannelSetPosition(DWORD channel, QWORD position)
{
    return BassLibrary::Instance().ChannelSetPosition(channel, position);
}
DWORD BassChannelIsActive(DWORD channel)
{
    return BassLibrary::Instance().ChannelIsActive(channel);
}
// The frequency argument is what sets this apart from the version 1 signature; a caller using the
// five-argument type would not match it.
HMUSIC BassMusicLoad(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags,
                     DWORD frequency)
{
    return BassLibrary::Instance().MusicLoad(memory, file, offset, length, flags, frequency);
}
BOOL BassMusicPlay(HMUSIC music)
{
    return BassLibrary::Instance().MusicPlay(music);
}
BOOL BassMusicPlayEx(HMUSIC music, DWORD position, int flags, BOOL reset)
{
    return BassLibrary::Instance().MusicPlayEx(music, position, flags, reset);
}
void BassMusicFree(HMUSIC music)
{
    BassLibrary::Instance().MusicFree(music);
}
BOOL BassMusicSetAmplify(HMUSIC music, DWORD amplify)
{
    return BassLibrary::Instance().MusicSetAmplify(music, amplify);
}
// Needs no instance, since the code is kept per thread. Ask on the thread that made the failing
// call and before its next call, which overwrites the code.
int BassErrorGetCode()
{
    return BassLibrary::ErrorGetCode();
}

// Each entry has the type callers look it up as.
template <typename Function> PlatformExport Export(const char* name, Function function)
{
    // Each use names Function explicitly, so the compiler checks the function against that pointer
    // type. A changed parameter list then fails to build here instead of reaching a caller that
    // casts the address it looked up.
    return {name, PlatformExportOf(function)};
}

// The constant exists for the sake of its initializer, which does the registering. The names must
// match the lookup strings exactly. BASS_SetGlobalVolumes is absent because it belongs to version
// 1.
const bool gRegistered = PlatformRegisterModule(
    "bass.dll",
    {
        Export<BASS_InitV2Function>("BASS_Init", &BassInit),
        Export<BASS_ControlFunction>("BASS_Free", &BassFree),
        Export<BASS_ControlFunction>("BASS_Start", &BassStart),
        Export<BASS_ControlFunction>("BASS_Stop", &BassStop),
        Export<BASS_SetConfigFunction>("BASS_SetConfig", &BassSetConfig),
        Export<BASS_SetVolumeFunction>("BASS_SetVolume", &BassSetVolume),
        Export<BASS_StreamCreateFileFunction>("BASS_StreamCreateFile", &BassStreamCreateFile),
        Export<BASS_FreeHandleFunction>("BASS_StreamFree", &BassStreamFree),
        Export<BASS_StreamPlayFunction>("BASS_StreamPlay", &BassStreamPlay),
        Export<BASS_ChannelFunction>("BASS_ChannelStop", &BassChannelStop),
        Export<BASS_ChannelFunction>("BASS_ChannelPause", &BassChannelPause),
        Export<BASS_ChannelFunction>("BASS_ChannelResume", &BassChannelResume),
        Export<BASS_ChannelSetAttributesFunction>("BASS_ChannelSetAttributes",
                                                  &BassChannelSetAttributes),
        Export<BASS_ChannelSetPositionFunction>("BASS_ChannelSetPosition", &BassChannelSetPosition),
        Export<BASS_ChannelIsActiveFunction>("BASS_ChannelIsActive", &BassChannelIsActive),
        Export<BASS_MusicLoadV2Function>("BASS_MusicLoad", &BassMusicLoad),
        Export<BASS_MusicPlayFunction>("BASS_MusicPlay", &BassMusicPlay),
        Export<BASS_MusicPlayExFunction>("BASS_MusicPlayEx", &BassMusicPlayEx),
        Export<BASS_FreeHandleFunction>("BASS_MusicFree", &BassMusicFree),
        Export<BASS_MusicSetAmplifyFunction>("BASS_MusicSetAmplify", &BassMusicSetAmplify),
        Export<BASS_ErrorGetCodeFunction>("BASS_ErrorGetCode", &BassErrorGetCode),
    });

} // namespace
