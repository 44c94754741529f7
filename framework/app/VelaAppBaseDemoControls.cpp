#include "framework/app/VelaAppBase.h"

#include "framework/app/IntRange.h"
#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "platform/process/LastError.h"
#include "platform/prompt/Prompt.h"
#include "platform/registry/Registry.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

// The keys that steer a demo being played, and the marker list and jump
// prompts. Points in a demo are given as time before its end.

namespace Vela
{

namespace
{

constexpr double kSpeedStep = 1.5;
// Beyond these the timing has no room left to run updates in, or waits
// longer than a step can be slept.
constexpr double kMaxUpdateMultiplier = 64.0;
constexpr double kMinUpdateMultiplier = 1.0 / 64.0;
constexpr size_t kMaxJumpText = 500;
constexpr DWORD kJumpValueSize = 1000;
constexpr REGSAM kJumpKeyAccess = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;

// Hours, minutes and seconds of a count of milliseconds.
std::string ClockText(int64_t milliseconds)
{
    return StrFormat("%02d:%02d:%02d", static_cast<int>(milliseconds / 3600000),
                     static_cast<int>((milliseconds / 60000) % 60),
                     static_cast<int>((milliseconds / 1000) % 60));
}

// A signed decimal with leading blanks, read up to the first other
// character; no digits give 0.
int64_t ReadTimePart(const std::string& part)
{
    size_t i = 0;
    while (i < part.size() && std::isspace(static_cast<unsigned char>(part[i])))
        ++i;
    bool negative = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-'))
        negative = part[i++] == '-';
    int64_t value = 0;
    for (; i < part.size() && std::isdigit(static_cast<unsigned char>(part[i])); ++i)
        value = std::min<int64_t>(value * 10 + (part[i] - '0'), INT32_MAX);
    return negative ? -value : value;
}

} // namespace

void VelaAppBase::HandleDemoPlaybackKey(char character)
{
    const int32_t ahead = [&]() -> int32_t
    {
        switch (character)
        {
            case '0':
                return 0;
            case '4':
                return 120000;
            case '5':
                return 90000;
            case '6':
                return 60000;
            case '7':
                return 30000;
            case '8':
                return 10000;
            case '9':
                return 5000;
            default:
                return -1;
        }
    }();
    if (ahead >= 0)
    {
        // The length comes from the demo file: any 32-bit value.
        const int32_t target = ClampToInt(int64_t{mDemoLength} - ahead / mUpdateStep);
        // Playback never goes backwards.
        if (target > mUpdateCount)
            mFastForwardToUpdateNum = target;
        return;
    }

    switch (std::toupper(static_cast<unsigned char>(character)))
    {
        case '+':
            mUpdateMultiplier = std::min(mUpdateMultiplier * kSpeedStep, kMaxUpdateMultiplier);
            break;
        case '-':
            mUpdateMultiplier = std::max(mUpdateMultiplier / kSpeedStep, kMinUpdateMultiplier);
            break;
        case '=':
            mUpdateMultiplier = 1.0;
            break;
        case 'J':
            JumpToTimeDialog();
            break;
        case 'L':
            MarkerListDialog();
            break;
        case 'M':
            mFastForwardToEnd = true;
            break;
        case 'N':
            mFastForwardToUpdateNum = mUpdateCount + 1;
            mFastForwardStep = true;
            break;
        case 'P':
            mPlaybackPaused = !mPlaybackPaused;
            ResetUpdateTiming();
            break;
        case 'S':
            ToggleDemoSound();
            break;
        default:
            break;
    }
}

void VelaAppBase::ToggleDemoSound()
{
    if (mMusicVolume != 0.0)
    {
        mDemoMusicVolume = mMusicVolume;
        SetMusicVolume(0.0);
    }
    else
    {
        SetMusicVolume(mDemoMusicVolume);
    }
    if (mSfxVolume != 0.0)
    {
        mDemoSfxVolume = mSfxVolume;
        SetSfxVolume(0.0);
    }
    else
    {
        SetSfxVolume(mDemoSfxVolume);
    }
}

void VelaAppBase::MarkerListDialog()
{
    std::vector<std::string> lines;
    std::vector<int32_t> updates;
    for (const auto& [name, update] : mDemoMarkerList)
    {
        // Markers playback has passed are not offered.
        if (update <= mUpdateCount)
            continue;
        const int64_t left = (int64_t{mDemoLength} - update) * mUpdateStep;
        lines.push_back(StrFormat("%s (%s)", name.c_str(), ClockText(left).c_str()));
        updates.push_back(update);
    }
    BeginSystemDialog();
    const int chosen = PlatformPromptList(mHWnd, "Marker List", lines);
    EndSystemDialog();
    if (chosen >= 0 && updates[static_cast<size_t>(chosen)] > mUpdateCount)
        mFastForwardToUpdateNum = updates[static_cast<size_t>(chosen)];
}

void VelaAppBase::JumpToTimeDialog()
{
    // The last time typed is kept for the next jump, straight in the registry:
    // it is not part of what a demo replays.
    const std::string keyPath = "SOFTWARE\\" + RemoveTrailingSlash(mRegKey);
    std::string text;
    HKEY key = nullptr;
    if (!mRegKey.empty() && RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, kJumpKeyAccess,
                                          &key) == ERROR_SUCCESS)
    {
        char value[kJumpValueSize] = {};
        DWORD size = sizeof(value) - 1;
        DWORD type = REG_NONE;
        if (RegQueryValueExA(key, "DemoJumpTime", nullptr, &type, reinterpret_cast<BYTE*>(value),
                             &size) == ERROR_SUCCESS &&
            type == REG_SZ)
        {
            // Ends at the size returned, terminated or not.
            text.assign(value, strnlen(value, std::min<DWORD>(size, sizeof(value) - 1)));
        }
        RegCloseKey(key);
    }

    BeginSystemDialog();
    const bool confirmed = PlatformPromptText(mHWnd, "Jump To Time", &text, kMaxJumpText);
    EndSystemDialog();
    if (!confirmed)
        return;

    if (!mRegKey.empty() && RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, kJumpKeyAccess,
                                          &key) == ERROR_SUCCESS)
    {
        RegSetValueExA(key, "DemoJumpTime", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
        RegCloseKey(key);
    }

    // hours:minutes:seconds, minutes:seconds or seconds.
    int64_t seconds = 0;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(':', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            seconds =
                std::clamp<int64_t>(seconds * 60 + ReadTimePart(text.substr(start, end - start)),
                                    -INT32_MAX, INT32_MAX);
        start = end + 1;
    }
    const int64_t target = int64_t{mDemoLength} - (seconds + 1) * 1000 / mUpdateStep;
    if (target > mUpdateCount)
        mFastForwardToUpdateNum = ClampToInt(target);
}

} // namespace Vela
