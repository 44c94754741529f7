/*
 * Takes only sounds named by a file path, records the name, then has the SDL player play the
 * translated path, waiting for the end unless SND_ASYNC is set.
 */
#include "platform/syssound/PlaySound.h"

#include "platform/file/NativePath.h"
#include "platform/syssound/sdl/SdlPlaySound.h"

#include <mutex>
#include <string>

namespace
{
std::mutex gLock;
std::string gLastSound;
} // namespace

BOOL PlaySoundA(LPCSTR sound, HMODULE /*module*/, DWORD flags)
{
    if (sound == nullptr || (flags & SND_FILENAME) == 0)
        return FALSE;
    {
        // Held only for the copy, so a synchronous sound does not block readers of the name while
        // it plays.
        std::lock_guard<std::mutex> guard(gLock);
        gLastSound = sound;
    }
    return SdlPlayWaveFile(PlatformNativePath(sound), (flags & SND_ASYNC) == 0) ? TRUE : FALSE;
}

std::string PlatformLastSoundRequested()
{
    std::lock_guard<std::mutex> guard(gLock);
    return gLastSound;
}
