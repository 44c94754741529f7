#pragma once

#include "framework/widgets/WidgetManager.h"
#include "game/play/CGame.h"
#include "game/play/CLevelData.h"
#include "game/play/DeveloperWords.h"
#include "game/play/PlayState.h"
#include "game/shell/CEngineHeader.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/CImageListEntry.h"
#include "game/shell/CPlayerProfile.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameState.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// The play screen for the fuzz targets that play what they load: a game made once in the
// fuzz folder (a descriptor and the play screen's layout, no pictures, no sounds, one
// player), a level started on a new play screen for each input, and a few hundred updates
// of play driven by the input's bytes.
namespace Vela::Fuzz
{

class PlayHarness
{
public:
    // Updates of play at most, and the updates a shot waits at most.
    static constexpr int32_t kMaxUpdates = 250;
    static constexpr int32_t kShotBytes = 3;
    // Chain birds moved, added up over the updates, at most: a level may hold twenty chains
    // of a thousand birds (a first mark before the path's start builds one every update),
    // and so many updates of those would outlast libFuzzer's time for an input.
    static constexpr int64_t kMaxBirdUpdates = 100000;

    static PlayHarness& Get()
    {
        static PlayHarness harness;
        return harness;
    }

    // A new play screen on the level of the mode, variant and bytes, written where the
    // player's place leads; null when the level does not start.
    CGame* Start(int32_t mode, int32_t variant, const std::vector<uint8_t>& level)
    {
        Finish();
        ResetPlayState();
        GameMode = mode;
        CPlayerProfile& profile = *ProfileList.GetCurrent();
        profile.mCurrentMap[mode] = variant;
        profile.mCurrentStage[mode] = 1;
        profile.mCurrentLevel[mode] = 1;
        profile.mLives[mode] = 3;
        profile.mScore[mode] = 0;
        static const char* const kFolders[3] = {"adventure", "arcade", "action"};
        WriteFile(std::string("data/levels/") + kFolders[mode] + "/level1-1.lev", level.data(),
                  level.size());
        mGame = new CGame(mApp, 1, "game_st");
        if (!mGame->StartLevel(mode, false))
        {
            Finish();
            return nullptr;
        }
        return mGame;
    }

    // Past the introduction at once: the update after this is the one at which play starts.
    static void SkipIntro(CGame& game)
    {
        game.mSlideOffset = 0;
        TimerPair& intro = game.mTimers[CGame::kTimerIntro];
        intro.Set(intro.mDuration, intro.mDuration - (CGame::kPlayStart - 1));
    }

    // Plays the bytes, three to a step: the point aimed at (x, y in 256ths of the board),
    // then what is done there (top two bits: 3 types a developer word chosen by x, 2 swaps
    // the loaded bird, else a shot) and the updates that follow it (low six bits). Play
    // stops as the level ends (what comes then is the screens' business) or when its chain
    // birds have moved kMaxBirdUpdates times.
    static void Play(CGame& game, const uint8_t* bytes, size_t size)
    {
        int32_t updates = 0;
        int64_t birdUpdates = 0;
        const auto step = [&](int32_t count)
        {
            for (int32_t i = 0; i < count && updates < kMaxUpdates; ++i, ++updates)
            {
                game.Update();
                for (const CChain& chain : game.mChains)
                    birdUpdates += chain.mInUse ? static_cast<int64_t>(chain.mBirds.size()) : 0;
                if (game.mLosing || game.mTimers[CGame::kTimerNext].IsRunning() ||
                    birdUpdates > kMaxBirdUpdates)
                    updates = kMaxUpdates;
            }
        };
        step(1);
        for (size_t at = 0; at + kShotBytes <= size && updates < kMaxUpdates; at += kShotBytes)
        {
            const int32_t x = bytes[at] * 800 / 256;
            const int32_t y = bytes[at + 1] * 600 / 256;
            const int32_t what = bytes[at + 2] >> 6;
            game.MouseMove(x, y);
            if (what == 3)
            {
                const std::vector<std::string>& words = DeveloperWords();
                for (char c : words[bytes[at] % words.size()])
                    game.KeyChar(c);
            }
            else if (what == 2)
            {
                game.MouseDown(x, y, -1);
                game.MouseUp(x, y, -1);
            }
            else
            {
                game.MouseDown(x, y, 1);
                step(1);
                game.MouseUp(x, y, 1);
            }
            step(1 + (bytes[at + 2] & 0x3F));
        }
        // The last shots land.
        step(kMaxUpdates);
    }

    void Finish()
    {
        delete mGame;
        mGame = nullptr;
        ResetPlayState();
    }

private:
    PlayHarness()
    {
        std::filesystem::current_path(Folder());
        CEngineHeader header;
        header.mWidth = 800;
        header.mHeight = 600;
        std::strcpy(header.mProductName, "Birds");
        std::strcpy(header.mProductVersion, "1.0");
        std::strcpy(header.mRegistryPrefix, "Software\\BirdsFuzz\\");
        std::strcpy(header.mTextTableName, "texts");
        std::filesystem::create_directories("data/levels/adventure");
        std::filesystem::create_directories("data/levels/arcade");
        std::filesystem::create_directories("data/levels/action");
        CEngineResource::SaveDescriptor("data/birds.qxm", header);
        // The poles bound the field: the grid has 15 columns between them.
        std::vector<CImageListEntry> layout(2);
        std::strcpy(layout[0].mName, "stolb_left");
        layout[0].mY = 40;
        layout[0].mWidth = 101;
        layout[0].mHeight = 560;
        std::strcpy(layout[1].mName, "stolb_right");
        layout[1].mX = 699;
        layout[1].mY = 40;
        layout[1].mWidth = 101;
        layout[1].mHeight = 560;
        CEngineResource::SaveImageList("data/game_st.qxi", layout);
        mApp = new GameApp();
        mApp->mWidth = 800;
        mApp->mHeight = 600;
        mApp->mWidgetManager->SetSize(800, 600);
        ProfileList.Create("Fuzz");
    }

    // Kept for the whole run, as the game keeps its application.
    GameApp* mApp = nullptr;
    CGame* mGame = nullptr;
};

} // namespace Vela::Fuzz
