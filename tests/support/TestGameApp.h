#pragma once

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/sound/MusicInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/CFlyingBonusList.h"
#include "game/play/CGun.h"
#include "game/play/CParticleSystem.h"
#include "game/play/PathDirections.h"
#include "game/play/PlayState.h"
#include "game/screens/CBaseMenu.h"
#include "game/screens/CLoadingMenu.h"
#include "game/screens/StageDecorLists.h"
#include "game/shell/CHighScoreTable.h"
#include "game/shell/CProfileList.h"
#include "game/shell/FormatScore.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameCursor.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameOptions.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"
#include "platform/process/Process.h"
#include "platform/thread/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vela::Testing
{

// The game's process-wide values as they are when the program starts.
inline void ResetGameGlobals()
{
    GameMode = 0;
    LoadingThreadDone = false;
    GameResourcesLoaded = false;
    MenuMusicStarted = 0;
    OptionFullScreen = OptionCustomCursor = Option3D = 1;
    ScreenFadeState = 0;
    ScreenFadeAlpha = 0;
    LogoHoldCountdown = 100;
    GameCursorIndex = 3;
    GameCursorFrame = 0;
    MouseOutsideWindow = 0;
    GameMouseX = GameMouseY = 0;
    // Nothing is written for the test before.
    ProfileList.mPath[0] = '\0';
    ProfileList.Clear();
    HighScoreTable.mPath[0] = '\0';
    for (auto& list : HighScoreTable.mLists)
        list.clear();
    MenuFlyingBirds = CFlyingBonusList();
    WireFlyOffBirds = CFlyingBonusList();
    PlayFlyingBirds = CFlyingBonusList();
    GlobalParticles.Clear();
    GameImages.Clear();
    for (StageDecorList* list :
         {&DecorBackList, &DecorFrontList, &DecorBackLeaving, &DecorFrontLeaving})
        list->Clear();
    DecorMode = 0;
    DecorOffsetFast = DecorOffsetSlow = 0;
    SetDigitGroupSeparator(",");
    SeedRand(1);
    ResetPlayState();
}

// A music player that records what it is asked; the tracks listed in mPlaying play.
class RecordingMusic : public MusicInterface
{
public:
    std::vector<std::string> mCalls;
    std::vector<int> mPlaying;
    std::mutex mMutex;

    bool LoadMusic(int track, const std::string& file) override
    {
        Record("load " + std::to_string(track) + " " + file);
        return true;
    }
    void FadeIn(int track, int offset, double speed, bool noLoop) override
    {
        Record("fade in " + std::to_string(track) + " " + std::to_string(offset) + " " +
               std::to_string(speed) + (noLoop ? " once" : " loop"));
    }
    void FadeOut(int track, bool stop, double speed) override
    {
        Record("fade out " + std::to_string(track) + (stop ? " stop " : " ") +
               std::to_string(speed));
    }
    bool IsPlaying(int track) override
    {
        return std::find(mPlaying.begin(), mPlaying.end(), track) != mPlaying.end();
    }
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<std::string> calls;
        calls.swap(mCalls);
        return calls;
    }

private:
    void Record(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mCalls.push_back(call);
    }
};

// The game's application with its fatal boxes recorded instead of shown, its sounds and
// music recorded, kept in the working folder the test chose.
class TestGameApp : public GameApp
{
public:
    std::vector<std::string> mFatalTexts;
    std::mutex mFatalMutex;
    RecordingMusic* mMusic = nullptr;
    std::vector<int32_t> mPlayed;
    std::mutex mPlayedMutex;
    // The sound reported as playing, or -1.
    int32_t mSoundPlaying = -1;

    TestGameApp() { Platform::SetExitProcessHook(&RefuseExit); }
    ~TestGameApp() override { Platform::SetExitProcessHook(nullptr); }

    // The game ending the program fails the test rather than ending the test program.
    [[noreturn]] static void RefuseExit(UINT exitCode)
    {
        throw std::runtime_error("the game ended the program with code " +
                                 std::to_string(exitCode));
    }

    void FatalErrorBox(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(mFatalMutex);
        mFatalTexts.push_back(text);
    }
    bool ChangeDirHook(const std::string& /*folder*/) override { return true; }
    // Test programs run side by side in one folder.
    std::string FolderLockName() const override { return ""; }
    MusicInterface* CreateMusicInterface(HWND /*window*/) override
    {
        mMusic = new RecordingMusic();
        return mMusic;
    }
    void PlaySample(int32_t soundId, bool onlyWhenNotPlaying = false) override
    {
        {
            std::lock_guard<std::mutex> lock(mPlayedMutex);
            mPlayed.push_back(soundId);
        }
        GameApp::PlaySample(soundId, onlyWhenNotPlaying);
    }
    bool IsSamplePlaying(int32_t soundId) override { return soundId == mSoundPlaying; }
    std::vector<int32_t> TakePlayed()
    {
        std::lock_guard<std::mutex> lock(mPlayedMutex);
        std::vector<int32_t> played;
        played.swap(mPlayed);
        return played;
    }

    // Runs the loading thread and waits for it, as Run would while the logos play.
    void LoadNow()
    {
        StartLoadingThread();
        WaitForLoadingThread();
    }
    // Whole update steps of the main loop, without its timing.
    void Step(int32_t updates)
    {
        for (int32_t i = 0; i < updates; ++i)
        {
            UpdateApp();
            ProcessDeferredDeletes();
        }
    }
    // Steps until the condition holds; the number of updates it took, or -1 after the limit.
    template <typename Condition> int32_t StepUntil(Condition condition, int32_t limit = 5000)
    {
        for (int32_t updates = 1; updates <= limit; ++updates)
        {
            Step(1);
            if (condition())
                return updates;
        }
        return -1;
    }
    void Draw() { mWidgetManager->DrawScreen(); }
};

} // namespace Vela::Testing
