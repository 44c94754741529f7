/*
 * Loads bass.dll at run time and fills a table of its entry points, which all holders share
 * through gBass. A reference count, changed under gBassLock, decides when the table is made and
 * when it is deleted. Each holder calls LoadBass before it uses gBass and FreeBass once when done,
 * after which the pointer may be null. A missing library or required function ends the process, so
 * LoadBass has no failure to return.
 */
#include "framework/sound/BassInstance.h"

#include "platform/dialog/MessageBox.h"
#include "platform/module/Module.h"
#include "platform/process/Process.h"

#include <mutex>
#include <string>

namespace Vela
{

BASS_INSTANCE* gBass = nullptr;

namespace
{

std::mutex gBassLock;
int gBassReferences = 0;

[[noreturn]] void BassFatal(const std::string& text)
{
    MessageBoxA(nullptr, text.c_str(), "Error", MB_ICONERROR);
    ExitProcess(0);
}

// Leaves null in the slot when the export is missing. The cast takes the slot's own type, so the
// compiler cannot notice a slot whose signature differs from the real function.
template <typename Function> void Find(HMODULE module, Function& slot, const char* name)
{
    slot = reinterpret_cast<Function>(GetProcAddress(module, name));
}

template <typename Function> void Bind(HMODULE module, Function& slot, const char* name)
{
    Find(module, slot, name);
    if (slot == nullptr)
        BassFatal(std::string(name) + " function not found in bass.dll");
}

} // namespace

BASS_INSTANCE::BASS_INSTANCE()
{
    mModule = LoadLibraryA("bass.dll");
    // The slots stay null here; LoadBass sees the null module and reports it.
    if (mModule == nullptr)
        return;
    // Init and MusicLoad go in their version's slots once BASS_SetConfig tells the version.
    FARPROC init = nullptr;
    FARPROC musicLoad = nullptr;
    Bind(mModule, init, "BASS_Init");
    Bind(mModule, BASS_Free, "BASS_Free");
    Bind(mModule, BASS_Stop, "BASS_Stop");
    Bind(mModule, BASS_Start, "BASS_Start");
    // Either volume function is enough, so both are looked up without failing and then tested
    // together. BASS_SetGlobalVolumes can therefore be null, and code that calls it has to check
    // first.
    Find(mModule, BASS_SetGlobalVolumes, "BASS_SetGlobalVolumes");
    Find(mModule, BASS_SetVolume, "BASS_SetVolume");
    if (BASS_SetGlobalVolumes == nullptr && BASS_SetVolume == nullptr)
        BassFatal("Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll");
    Find(mModule, BASS_SetConfig, "BASS_SetConfig");
    Bind(mModule, BASS_MusicSetAmplify, "BASS_MusicSetAmplify");
    Bind(mModule, BASS_ChannelStop, "BASS_ChannelStop");
    Bind(mModule, BASS_ChannelPause, "BASS_ChannelPause");
    Bind(mModule, BASS_ChannelResume, "BASS_ChannelResume");
    Bind(mModule, BASS_ChannelSetAttributes, "BASS_ChannelSetAttributes");
    Bind(mModule, BASS_ChannelSetPosition, "BASS_ChannelSetPosition");
    Bind(mModule, BASS_ChannelIsActive, "BASS_ChannelIsActive");
    Bind(mModule, musicLoad, "BASS_MusicLoad");
    Bind(mModule, BASS_MusicPlay, "BASS_MusicPlay");
    Bind(mModule, BASS_MusicPlayEx, "BASS_MusicPlayEx");
    Bind(mModule, BASS_MusicFree, "BASS_MusicFree");
    Bind(mModule, BASS_StreamCreateFile, "BASS_StreamCreateFile");
    Bind(mModule, BASS_StreamFree, "BASS_StreamFree");
    Bind(mModule, BASS_StreamPlay, "BASS_StreamPlay");
    // Just one pair of slots is filled and the other stays null, so callers must choose by
    // mVersion2.
    if (BASS_SetConfig != nullptr)
    {
        mVersion2 = 1;
        BASS_InitV2 = reinterpret_cast<BASS_InitV2Function>(init);
        BASS_MusicLoadV2 = reinterpret_cast<BASS_MusicLoadV2Function>(musicLoad);
    }
    else
    {
        BASS_InitV1 = reinterpret_cast<BASS_InitV1Function>(init);
        BASS_MusicLoadV1 = reinterpret_cast<BASS_MusicLoadV1Function>(musicLoad);
    }
}

BASS_INSTANCE::~BASS_INSTANCE()
{
    if (mModule != nullptr)
        FreeLibrary(mModule);
}

void LoadBass()
{
    std::lock_guard<std::mutex> lock(gBassLock);
    if (gBassReferences++ == 0)
        gBass = new BASS_INSTANCE();
    if (gBass->mModule == nullptr)
        BassFatal("Can't find bass.dll.");
}

void FreeBass()
{
    std::lock_guard<std::mutex> lock(gBassLock);
    if (gBass == nullptr)
        return;
    if (--gBassReferences == 0)
    {
        delete gBass;
        // With the pointer cleared, an extra FreeBass returns early and the count cannot fall
        // below 0.
        gBass = nullptr;
    }
}

} // namespace Vela
