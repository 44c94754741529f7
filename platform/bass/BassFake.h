#pragma once

#include "platform/bass/BassApi.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Platform
{

// For tests: a recording "bass.dll" put in place of ours through the module registry.
// It plays nothing; it logs every call and hands out handles counted from 1, and its
// channels take the states the play, stop, pause and resume calls give them.
struct BassFakeOptions
{
    // 1: BASS_Init without a driver argument, BASS_MusicLoad without a frequency argument,
    // BASS_SetGlobalVolumes and BASS_SetVolume, no BASS_SetConfig. 2: BASS_SetConfig and
    // BASS_SetVolume, the longer BASS_Init and BASS_MusicLoad, no BASS_SetGlobalVolumes.
    int version = 2;
    // Entry points left out.
    std::set<std::string> missing;
    // Files that give no stream or module.
    std::set<std::string> failingFiles;
    // Run inside BASS_Init, as a library that changes the system's volume would.
    std::function<void()> onInit;
};

void PlatformFakeBass(const BassFakeOptions& options);
// Puts ours back.
void PlatformRestoreBass();

// The calls since the last take, one line each, numbers in decimal and flags in hex:
// "BASS_Init 1 44100 0 window null", "BASS_StreamPlay 1 1 0x4", "BASS_ChannelSetAttributes
// 1 -1 50 -101". A window or driver argument shows as "window" or "null".
std::vector<std::string> TakeBassFakeCalls();
// Sets a channel's state as a stream that ended would.
void SetBassFakeChannelState(DWORD channel, DWORD state);

} // namespace Platform
