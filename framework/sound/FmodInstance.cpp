/*
 * Loads fmod.dll once for the process and counts its holders. The first LoadFmod builds the shared
 * table, whose constructor resolves the exports one by one into typed pointers; later calls only
 * raise the count. FreeFmod lowers it and destroys the table at zero, so calls through gFMod
 * belong between a LoadFmod and its matching FreeFmod.
 */
#include "framework/sound/FmodInstance.h"

#include "platform/dialog/MessageBox.h"
#include "platform/module/Module.h"
#include "platform/process/Process.h"

#include <mutex>
#include <string>

namespace Vela
{

FMOD_INSTANCE* gFMod = nullptr;

namespace
{

// Guards the count and the changes to gFMod made here; code that calls through gFMod does not take
// it, and relies on its own reference instead.
std::mutex gFModLock;
int gFModReferences = 0;

[[noreturn]] void FmodFatal(const std::string& text)
{
    MessageBoxA(nullptr, text.c_str(), "Error", MB_ICONERROR);
    ExitProcess(0);
}

// Function is deduced from the slot, so the cast takes its type from the header's declaration. A
// missing export ends the program, so no slot stays null once the library has loaded.
template <typename Function> void Bind(HMODULE module, Function*& slot, const char* name)
{
    const FARPROC address = GetProcAddress(module, name);
    if (address == nullptr)
        FmodFatal(std::string("\"") + name + "\" function not found in fmod.dll");
    slot = reinterpret_cast<Function*>(address);
}

} // namespace

FMOD_INSTANCE::FMOD_INSTANCE()
{
    mModule = LoadLibraryA("fmod.dll");
    // Leaves every slot null; LoadFmod sees the null module and reports it.
    if (mModule == nullptr)
        return;
    // Each argument here takes four bytes in the decorated name: FSOUND_Sample_Alloc has seven,
    // hence "@28".
    Bind(mModule, FSOUND_SetBufferSize, "_FSOUND_SetBufferSize@4");
    Bind(mModule, FSOUND_SetHWND, "_FSOUND_SetHWND@4");
    Bind(mModule, FSOUND_Init, "_FSOUND_Init@12");
    Bind(mModule, FSOUND_Close, "_FSOUND_Close@0");
    Bind(mModule, FSOUND_Sample_Load, "_FSOUND_Sample_Load@16");
    Bind(mModule, FSOUND_Sample_Alloc, "_FSOUND_Sample_Alloc@28");
    Bind(mModule, FSOUND_Sample_Free, "_FSOUND_Sample_Free@4");
    Bind(mModule, FSOUND_Sample_Lock, "_FSOUND_Sample_Lock@28");
    Bind(mModule, FSOUND_Sample_Unlock, "_FSOUND_Sample_Unlock@20");
    Bind(mModule, FSOUND_Sample_SetLoopPoints, "_FSOUND_Sample_SetLoopPoints@12");
    Bind(mModule, FSOUND_Sample_GetLength, "_FSOUND_Sample_GetLength@4");
    Bind(mModule, FSOUND_Sample_GetDefaults, "_FSOUND_Sample_GetDefaults@20");
    Bind(mModule, FSOUND_Sample_GetMode, "_FSOUND_Sample_GetMode@4");
    Bind(mModule, FSOUND_PlaySound, "_FSOUND_PlaySound@8");
    Bind(mModule, FSOUND_StopSound, "_FSOUND_StopSound@4");
    Bind(mModule, FSOUND_SetVolume, "_FSOUND_SetVolume@8");
    Bind(mModule, FSOUND_SetPaused, "_FSOUND_SetPaused@8");
    Bind(mModule, FSOUND_SetLoopMode, "_FSOUND_SetLoopMode@8");
    Bind(mModule, FSOUND_IsPlaying, "_FSOUND_IsPlaying@4");
    Bind(mModule, FSOUND_Stream_OpenFile, "_FSOUND_Stream_OpenFile@12");
    Bind(mModule, FSOUND_Stream_Close, "_FSOUND_Stream_Close@4");
    Bind(mModule, FSOUND_Stream_Play, "_FSOUND_Stream_Play@8");
    Bind(mModule, FMUSIC_LoadSong, "_FMUSIC_LoadSong@4");
    Bind(mModule, FMUSIC_PlaySong, "_FMUSIC_PlaySong@4");
    Bind(mModule, FMUSIC_StopSong, "_FMUSIC_StopSong@4");
    Bind(mModule, FMUSIC_SetLooping, "_FMUSIC_SetLooping@8");
    Bind(mModule, FMUSIC_SetOrder, "_FMUSIC_SetOrder@8");
    Bind(mModule, FMUSIC_SetPaused, "_FMUSIC_SetPaused@8");
    Bind(mModule, FMUSIC_SetMasterVolume, "_FMUSIC_SetMasterVolume@8");
    Bind(mModule, FMUSIC_IsPlaying, "_FMUSIC_IsPlaying@4");
}

FMOD_INSTANCE::~FMOD_INSTANCE()
{
    if (mModule != nullptr)
        FreeLibrary(mModule);
}

void LoadFmod()
{
    std::lock_guard<std::mutex> lock(gFModLock);
    if (gFModReferences++ == 0)
        gFMod = new FMOD_INSTANCE();
    if (gFMod->mModule == nullptr)
        FmodFatal("Can't find fmod.dll.");
}

void FreeFmod()
{
    std::lock_guard<std::mutex> lock(gFModLock);
    // With no table there is no reference to drop, so an extra call cannot push the count below
    // zero.
    if (gFMod == nullptr)
        return;
    if (--gFModReferences == 0)
    {
        delete gFMod;
        gFMod = nullptr;
    }
}

} // namespace Vela
