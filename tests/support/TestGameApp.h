#pragma once

#include "framework/app/MersenneTwister.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/CFlyingBonusList.h"
#include "game/play/CParticleSystem.h"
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
#include "platform/thread/Thread.h"

#include <gtest/gtest.h>

#include <mutex>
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
}

// The game's application with its fatal boxes recorded instead of shown, kept in the
// working folder the test chose.
class TestGameApp : public GameApp
{
public:
    std::vector<std::string> mFatalTexts;
    std::mutex mFatalMutex;

    void FatalErrorBox(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(mFatalMutex);
        mFatalTexts.push_back(text);
    }
    bool ChangeDirHook(const std::string& /*folder*/) override { return true; }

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
