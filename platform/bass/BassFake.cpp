/*
 * Stands in for "bass.dll" in tests: its entry points write a line of text per call and keep a
 * small table of channel states instead of playing sound. PlatformFakeBass clears the shared
 * state, builds the export list for the chosen version and installs it in the module registry;
 * PlatformRestoreBass undoes the installation. In between, code under test calls the entry points
 * while the test collects the lines with TakeBassFakeCalls and forces states with
 * SetBassFakeChannelState. One mutex guards the shared state, so calls may come from several
 * threads.
 */
#include "platform/bass/BassFake.h"

#include "platform/module/ModuleRegistry.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace Platform
{
namespace
{

// The helpers below take the lock themselves and std::mutex is not recursive, so none of them may
// be called while it is held.
struct FakeState
{
    std::mutex lock;
    BassFakeOptions options;
    std::vector<std::string> calls;
    std::map<DWORD, DWORD> states;
    // Counting starts at 1 because Load returns 0 for a failure.
    DWORD nextHandle = 1;
};

// Allocated once and never destroyed, so an entry point called late during program exit still
// finds a live state.
FakeState& State()
{
    static auto* state = new FakeState();
    return *state;
}

// The text is formatted before the lock is taken, which keeps the locked part short. A line longer
// than 511 characters is cut there; the format attribute lets the compiler check the arguments
// against the format.
[[gnu::format(printf, 1, 2)]] void Log(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    FakeState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    state.calls.push_back(text);
}

// Pointer values differ from run to run, so the log shows a fixed word that a test can compare.
const char* Shown(const void* pointer, const char* name)
{
    return pointer != nullptr ? name : "null";
}

// Only files are matched against failingFiles, since a memory block is not a string. A failing
// file uses up no handle: after one good load gave 1, a failing one gives 0 and the next good one
// gives 2.
DWORD Load(const void* file, bool memory)
{
    FakeState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    if (!memory && file != nullptr &&
        state.options.failingFiles.count(static_cast<const char*>(file)) != 0)
        return 0;
    const DWORD handle = state.nextHandle++;
    state.states[handle] = BASS_CHANNEL_STOPPED;
    return handle;
}

// Moves a channel from one state to another; from any state when from is null.
void Move(DWORD channel, const DWORD* from, DWORD to)
{
    // A handle that Load never gave out is ignored, as is a channel that is not in the required
    // state; the caller is not told of either.
    FakeState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    const auto found = state.states.find(channel);
    if (found != state.states.end() && (from == nullptr || found->second == *from))
        found->second = to;
}

// The hook is copied under the lock and run after it is released, so it may itself call entry
// points or TakeBassFakeCalls without deadlocking.
void RunInitHook()
{
    std::function<void()> hook;
    {
        FakeState& state = State();
        std::lock_guard<std::mutex> lock(state.lock);
        hook = state.options.onInit;
    }
    if (hook)
        hook();
}

// With memory set, the pointer leads to raw data that must not be printed as a string. A null file
// shows as "<memory>" too, whatever the flag says.
const char* FileName(BOOL memory, const void* file)
{
    return memory || file == nullptr ? "<memory>" : static_cast<const char*>(file);
}

BOOL InitV1(int device, DWORD frequency, DWORD flags, HWND window)
{
    // Logged before the hook runs, so whatever the hook calls appears after this line.
    Log("BASS_Init %d %u 0x%x %s", device, frequency, flags, Shown(window, "window"));
    RunInitHook();
    return TRUE;
}
BOOL InitV2(int device, DWORD frequency, DWORD flags, HWND window, const GUID* driver)
{
    Log("BASS_Init %d %u 0x%x %s %s", device, frequency, flags, Shown(window, "window"),
        Shown(driver, "driver"));
    RunInitHook();
    return TRUE;
}
BOOL Free()
{
    Log("BASS_Free");
    return TRUE;
}
BOOL Start()
{
    Log("BASS_Start");
    return TRUE;
}
BOOL Stop()
{
    Log("BASS_Stop");
    return TRUE;
}
BOOL SetGlobalVolumes(int music, int samples, int streams)
{
    Log("BASS_SetGlobalVolumes %d %d %d", music, samples, streams);
    return TRUE;
}
BOOL SetVolume(DWORD volume)
{
    Log("BASS_SetVolume %u", volume);
    return TRUE;
}
BOOL SetConfig(DWORD option, DWORD value)
{
    Log("BASS_SetConfig %u %u", option, value);
    return TRUE;
}
BOOL MusicSetAmplify(HMUSIC music, DWORD amplify)
{
    Log("BASS_MusicSetAmplify %u %u", music, amplify);
    return TRUE;
}
BOOL ChannelStop(DWORD channel)
{
    Log("BASS_ChannelStop %u", channel);
    Move(channel, nullptr, BASS_CHANNEL_STOPPED);
    return TRUE;
}
// Only a playing channel becomes paused. Pausing a stopped one is still logged and still returns
// TRUE, but its state stays stopped.
BOOL ChannelPause(DWORD channel)
{
    Log("BASS_ChannelPause %u", channel);
    const DWORD playing = BASS_CHANNEL_PLAYING;
    Move(channel, &playing, BASS_CHANNEL_PAUSED);
    return TRUE;
}
BOOL ChannelResume(DWORD channel)
{
    Log("BASS_ChannelResume %u", channel);
    // Resuming takes effect only from the paused state, so a stopped channel does not start
    // playing this way.
    const DWORD paused = BASS_CHANNEL_PAUSED;
    Move(channel, &paused, BASS_CHANNEL_PLAYING);
    return TRUE;
}
BOOL ChannelSetAttributes(DWORD channel, int frequency, int volume, int pan)
{
    Log("BASS_ChannelSetAttributes %u %d %d %d", channel, frequency, volume, pan);
    return TRUE;
}
BOOL ChannelSetPosition(DWORD channel, QWORD position)
{
    // The cast makes the argument fit %llu on platforms where a 64-bit integer is an unsigned
    // long.
    Log("BASS_ChannelSetPosition %u %llu", channel, static_cast<unsigned long long>(position));
    return TRUE;
}
// Leaves no line in the log, so code that polls a channel does not bury the other calls. An
// unknown handle reads as stopped.
DWORD ChannelIsActive(DWORD channel)
{
    FakeState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    const auto found = state.states.find(channel);
    return found == state.states.end() ? BASS_CHANNEL_STOPPED : found->second;
}
HMUSIC MusicLoadV1(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags)
{
    Log("BASS_MusicLoad %d %s %u %u 0x%x", memory, FileName(memory, file), offset, length, flags);
    return Load(file, memory);
}
HMUSIC MusicLoadV2(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags,
                   DWORD frequency)
{
    Log("BASS_MusicLoad %d %s %u %u 0x%x %u", memory, FileName(memory, file), offset, length, flags,
        frequency);
    return Load(file, memory);
}
BOOL MusicPlay(HMUSIC music)
{
    Log("BASS_MusicPlay %u", music);
    Move(music, nullptr, BASS_CHANNEL_PLAYING);
    return TRUE;
}
BOOL MusicPlayEx(HMUSIC music, DWORD position, int flags, BOOL reset)
{
    // The position is shown as signed, so 0xFFFFFFFF appears as -1 and not as 4294967295.
    Log("BASS_MusicPlayEx %u %d 0x%x %d", music, static_cast<int>(position), flags, reset);
    Move(music, nullptr, BASS_CHANNEL_PLAYING);
    return TRUE;
}
// Only logged: the handle keeps its last state, and it is not given out again until
// PlatformFakeBass restarts the count.
void MusicFree(HMUSIC music)
{
    Log("BASS_MusicFree %u", music);
}
HSTREAM StreamCreateFile(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD flags)
{
    Log("BASS_StreamCreateFile %d %s %u %u 0x%x", memory, FileName(memory, file), offset, length,
        flags);
    return Load(file, memory);
}
void StreamFree(HSTREAM stream)
{
    Log("BASS_StreamFree %u", stream);
}
BOOL StreamPlay(HSTREAM stream, BOOL restart, DWORD flags)
{
    Log("BASS_StreamPlay %u %d 0x%x", stream, restart, flags);
    Move(stream, nullptr, BASS_CHANNEL_PLAYING);
    return TRUE;
}

template <typename Function> PlatformExport Export(const char* name, Function function)
{
    return {name, PlatformExportOf(function)};
}

} // namespace

// Each call starts afresh: lines, channel states and handles from an earlier fake are dropped, so
// a test sees only its own.
void PlatformFakeBass(const BassFakeOptions& options)
{
    {
        FakeState& state = State();
        std::lock_guard<std::mutex> lock(state.lock);
        state.options = options;
        state.calls.clear();
        state.states.clear();
        state.nextHandle = 1;
    }
    // Any version other than 1 gets the version 2 entry points.
    const bool version1 = options.version == 1;
    std::vector<PlatformExport> exports = {
        version1 ? Export<BASS_InitV1Function>("BASS_Init", &InitV1)
                 : Export<BASS_InitV2Function>("BASS_Init", &InitV2),
        Export<BASS_ControlFunction>("BASS_Free", &Free),
        Export<BASS_ControlFunction>("BASS_Stop", &Stop),
        Export<BASS_ControlFunction>("BASS_Start", &Start),
        Export<BASS_SetVolumeFunction>("BASS_SetVolume", &SetVolume),
        Export<BASS_MusicSetAmplifyFunction>("BASS_MusicSetAmplify", &MusicSetAmplify),
        Export<BASS_ChannelFunction>("BASS_ChannelStop", &ChannelStop),
        Export<BASS_ChannelFunction>("BASS_ChannelPause", &ChannelPause),
        Export<BASS_ChannelFunction>("BASS_ChannelResume", &ChannelResume),
        Export<BASS_ChannelSetAttributesFunction>("BASS_ChannelSetAttributes",
                                                  &ChannelSetAttributes),
        Export<BASS_ChannelSetPositionFunction>("BASS_ChannelSetPosition", &ChannelSetPosition),
        Export<BASS_ChannelIsActiveFunction>("BASS_ChannelIsActive", &ChannelIsActive),
        version1 ? Export<BASS_MusicLoadV1Function>("BASS_MusicLoad", &MusicLoadV1)
                 : Export<BASS_MusicLoadV2Function>("BASS_MusicLoad", &MusicLoadV2),
        Export<BASS_MusicPlayFunction>("BASS_MusicPlay", &MusicPlay),
        Export<BASS_MusicPlayExFunction>("BASS_MusicPlayEx", &MusicPlayEx),
        Export<BASS_FreeHandleFunction>("BASS_MusicFree", &MusicFree),
        Export<BASS_StreamCreateFileFunction>("BASS_StreamCreateFile", &StreamCreateFile),
        Export<BASS_FreeHandleFunction>("BASS_StreamFree", &StreamFree),
        Export<BASS_StreamPlayFunction>("BASS_StreamPlay", &StreamPlay),
    };
    if (version1)
        exports.push_back(
            Export<BASS_SetGlobalVolumesFunction>("BASS_SetGlobalVolumes", &SetGlobalVolumes));
    else
        exports.push_back(Export<BASS_SetConfigFunction>("BASS_SetConfig", &SetConfig));
    // Names in options.missing are dropped from the finished list, so a lookup of them fails as it
    // would in a library without them. A name that matches no entry has no effect.
    std::vector<PlatformExport> kept;
    for (const PlatformExport& entry : exports)
    {
        if (options.missing.count(entry.name) == 0)
            kept.push_back(entry);
    }
    PlatformFakeModule("bass.dll", kept);
}

// The recorded lines are left alone and can still be taken afterwards.
void PlatformRestoreBass()
{
    PlatformRestoreModule("bass.dll");
}

std::vector<std::string> TakeBassFakeCalls()
{
    FakeState& state = State();
    std::lock_guard<std::mutex> lock(state.lock);
    std::vector<std::string> calls;
    // Swapping empties the shared list in the same locked step, so a line logged by another thread
    // lands either in this result or in the next one, never in both.
    calls.swap(state.calls);
    return calls;
}

// Accepts any starting state, but the handle must have come from a load since the last
// PlatformFakeBass; others are ignored.
void SetBassFakeChannelState(DWORD channel, DWORD state)
{
    Move(channel, nullptr, state);
}

} // namespace Platform
