/*
 * Carries out the actions behind the developer keys. HandleDebugKey takes Shift, Ctrl and Alt from
 * the widget manager's key table, acts on the key and returns whether it was used up. The keys
 * work mostly by changing members such as mUpdateMultiplier, mStepMode and the frame rate
 * counters, while ShowVideoStats gathers figures under the display lock and shows them in a
 * message box. ToggleDebugKeys flips mDebugKeysEnabled, which HandleDebugKey does not test itself.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/StringUtils.h"
#include "framework/debug/ModValReader.h"
#include "framework/debug/Profiler.h"
#include "framework/display/DDInterface.h"
#include "framework/display/TextureData.h"
#include "framework/display/TexturePixelFormat.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/input/VirtualKeys.h"
#include "platform/syssound/PlaySound.h"

#include <iterator>

// The developer keys: profiler, overlays, video statistics, hardware
// acceleration, slow motion and stepping, screenshots and the image dump,
// re-reading the tuned constants.

namespace Vela
{

namespace
{

constexpr const char* kChordSound = "c:\\windows\\media\\Windows XP Menu Command.wav";
constexpr double kSlowMotion = 0.25;

} // namespace

void VelaAppBase::ToggleDebugKeys()
{
    // SND_ASYNC makes the call return while the sound still plays, so the program does not wait
    // for it.
    PlaySoundA(kChordSound, nullptr, SND_ASYNC | SND_FILENAME);
    mDebugKeysEnabled = !mDebugKeysEnabled;
}

// A result of true means the key is used up. R, F2 and F3 do their work and still return false, so
// the caller sees them as unhandled keys.
bool VelaAppBase::HandleDebugKey(int32_t key)
{
    const bool shift = mWidgetManager->mKeyDown[VK_SHIFT];
    const bool ctrl = mWidgetManager->mKeyDown[VK_CONTROL];
    switch (key)
    {
        case 'R':
            // The key is never used up.
            if (mWidgetManager->mKeyDown[VK_MENU])
            {
                if (ReparseModValues())
                {
                    PlaySoundA(kChordSound, nullptr, SND_ASYNC | SND_FILENAME);
                }
                else
                {
                    // The message box took the releases of the held keys.
                    for (int32_t i = 0; i < WidgetManager::kKeyCount; ++i)
                        mWidgetManager->mKeyDown[i] = false;
                }
            }
            return false;
        case VK_F2:
            if (Profiler::IsRunning())
            {
                // Profiling ends before the box opens, so the time the box stays open is not in
                // the results; the update timing is reset only once it has closed.
                Profiler::Stop();
                MsgBox(Profiler::GetResultsText(), "Perf Results", 0);
                ResetUpdateTiming();
            }
            else
            {
                ResetUpdateTiming();
                Profiler::Start(false);
            }
            return false;
        case VK_F3:
            if (shift)
            {
                // Shift+F3 switches between modes 0 and 1 and turns the display on in either case;
                // F3 alone shows or hides it and keeps the mode.
                mShowFPSMode = mShowFPSMode >= 1 ? 0 : mShowFPSMode + 1;
                mShowFPS = true;
            }
            else
            {
                mShowFPS = !mShowFPS;
            }
            mWidgetManager->DirtyAll();
            if (mShowFPS)
            {
                // Counting starts anew each time the display is shown, so frames from an earlier
                // showing do not enter the first rate.
                mFPSTimer.Start();
                mFPSCount = 0;
                mFPSRate = 0;
                mFPSReset = true;
            }
            return false;
        case VK_F8:
            if (shift)
            {
                SwitchDisplay(!Is3DAccelerated(), true);
                // Is3DAccelerated is asked again after the switch, so the box shows the mode that
                // was reached and not the one requested.
                MsgBox(StrFormat("3D-Mode: %s", Is3DAccelerated() ? "ON" : "OFF"), "Mode Switch",
                       0);
            }
            else
            {
                ShowVideoStats();
            }
            return true;
        case VK_F10:
            if (ctrl)
            {
                // The second press goes to 1.0 and not to the earlier speed: a multiplier of 8
                // becomes 0.25, then 1.0. The exact comparison works because 0.25 has an exact
                // binary form.
                mUpdateMultiplier = mUpdateMultiplier != kSlowMotion ? kSlowMotion : 1.0;
            }
            else if (shift)
            {
                // Shift+F10 ends the stepping that F10 alone turns on.
                mStepMode = 0;
                ResetUpdateTiming();
            }
            else
            {
                mStepMode = 1;
            }
            return true;
        case VK_F11:
            if (shift)
                DumpImages();
            else
                TakeScreenshot();
            return true;
        default:
            return false;
    }
}

void VelaAppBase::ShowVideoStats()
{
    // Both stay 0 if there is no DirectDraw interface to ask, and the text then shows 0/0 KB.
    DWORD total = 0;
    DWORD free = 0;
    if (mDDInterface != nullptr && mDDInterface->mDD7 != nullptr)
    {
        DDSCAPS2 caps = {};
        caps.dwCaps = DDSCAPS_VIDEOMEMORY;
        mDDInterface->mDD7->GetAvailableVidMem(&caps, &total, &free);
    }
    // The 3D renderer's texture records, counted by format.
    constexpr uint32_t kFormats[] = {PixelFormat_A8R8G8B8, PixelFormat_A4R4G4B4, PixelFormat_R5G6B5,
                                     PixelFormat_Palette8};
    int64_t textureBytes = 0;
    int32_t formatCounts[std::size(kFormats)] = {};
    int64_t formatBytes[std::size(kFormats)] = {};
    {
        // The inner braces release the display lock before the text is built and the message box
        // waits for the user.
        const auto guard = LockDisplay();
        for (MemoryImage* image : mMemoryImageSet)
        {
            const TextureData* data = image->mTextureData;
            if (data == nullptr)
                continue;
            // Counts each texture record, also those in a format outside kFormats, so the total
            // can be larger than the sum of the lines by format.
            textureBytes += data->mTexMemSize;
            for (size_t i = 0; i < std::size(kFormats); ++i)
            {
                if (data->mPixelFormat == kFormats[i])
                {
                    ++formatCounts[i];
                    formatBytes[i] += data->mTexMemSize;
                }
            }
        }
    }
    std::string text = StrFormat("3D-Mode is %s (3D is %s on this system)\r\n\r\n",
                                 Is3DAccelerated() ? "On" : "Off",
                                 Is3DRecommended() ? "Recommended"
                                 : Is3DSupported() ? "Supported"
                                                   : "Unsupported");
    // Shows used over total: with 65536 KB in all and 16384 KB free, 49152 KB are in use. Dividing
    // by 1024 first keeps any DWORD amount within int.
    text += StrFormat("Video Memory: %s/%s KB\r\n\r\n",
                      CommaSeparate(static_cast<int>((total - free) / 1024)).c_str(),
                      CommaSeparate(static_cast<int>(total / 1024)).c_str());
    text += StrFormat("Texture Memory: %s KB\r\n",
                      CommaSeparate(static_cast<int>(textureBytes / 1024)).c_str());
    for (size_t i = 0; i < std::size(kFormats); ++i)
        text +=
            StrFormat("%s: %d - %s KB\r\n", TexturePixelFormatName(kFormats[i]), formatCounts[i],
                      CommaSeparate(static_cast<int>(formatBytes[i] / 1024)).c_str());
    MsgBox(text, "Video Stats", 0);
}

} // namespace Vela
