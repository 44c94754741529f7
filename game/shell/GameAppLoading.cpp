/*
 * Loads the game's content on a thread of its own while the main thread shows the logo screens.
 * The application's image list comes first, then an early preload when a player exists, the "Game"
 * group of the resource manifest, two boards to draw on and the play music. A failed image list or
 * resource group asks for shutdown and leaves the done flags unset, while a music track that
 * cannot be loaded is only logged. Setting the flags at the very end hands everything to the main
 * thread.
 */
#include "game/shell/GameApp.h"

#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerBaseRes.h"
#include "framework/sound/MusicInterface.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/CProfileList.h"
#include "game/shell/FormatScore.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"
#include "platform/time/Clock.h"

#include <cstdio>

namespace Vela
{

namespace
{

constexpr int32_t kBoardWidth = 800;
constexpr int32_t kBoardHeight = 600;
constexpr int32_t kPlayTracks = 5;

// The progress total needs this count before the first resource of the group is loaded.
int32_t CountGroup(const ResourceManager::ResMap& map, const char* group)
{
    int32_t count = 0;
    for (const auto& entry : map)
    {
        if (entry.second->mResGroup == group)
            ++count;
    }
    return count;
}

// Made unlisted, without the display lock, and then listed.
DDImage* MakeBoard(DDInterface* display)
{
    auto* board = new DDImage(display, false);
    board->Create(kBoardWidth, kBoardHeight);
    board->Palettize();
    display->mApp->AddMemoryImage(board);
    return board;
}

} // namespace

void GameApp::LoadingThreadProc()
{
    mLastLoadingFrameTick = GetTickCount();
    if (!mAppImages->Load("game"))
    {
        // The same box as a picture of the resource manifest gets.
        FatalErrorBox("Failed to load image: " + mAppImages->mFailedImages.front());
        mExitCode = kFailureExitCode;
        RequestShutdown();
        return;
    }
    GameImages.BindWater(*mAppImages);
    // With no player yet there is no adventure level to continue, so nothing is preloaded.
    if (ProfileList.mCount > 0)
        PreloadAdventureLevel();
    GameImages.BindPlay(*mAppImages);
    SetDigitGroupSeparator(mResource->GetText("razdel"));

    mNumLoadingThreadTasks = CountGroup(mResourceManager->mImageMap, "Game") +
                             CountGroup(mResourceManager->mSoundMap, "Game") +
                             CountGroup(mResourceManager->mFontMap, "Game");
    mResourceManager->StartLoadResources("Game");
    while (mResourceManager->LoadNextResource())
    {
        ++mCompletedLoadingThreadTasks;
        // A shutdown ends the thread between two resources; the done flags stay false, so the
        // partly loaded set is not announced as ready.
        if (mShutdown)
            return;
        mStartupRedrawRequested = true;
    }
    if (mResourceManager->HadError() || !BindGameResources(mResourceManager))
    {
        ShowResourceError(false);
        RequestShutdown();
        return;
    }

    BoardImage1 = MakeBoard(mDDInterface);
    BoardImage2 = MakeBoard(mDDInterface);
    PlaySample(SOUND_START);

    if (mMusicInterface)
    {
        char path[64];
        for (int32_t track = 1; track <= kPlayTracks; ++track)
        {
            // Track 1 has no number in its file name; tracks 2 to 5 give game_sample2.ogg to
            // game_sample5.ogg.
            if (track == 1)
                std::snprintf(path, sizeof(path), "data/sound/game_sample.ogg");
            else
                std::snprintf(path, sizeof(path), "data/sound/game_sample%d.ogg", track);
            LoadMusicTrack(track, path);
        }
    }

    mLoadingDoneTick = GetTickCount();
    // Last: the main thread uses what was loaded once it sees these.
    LoadingThreadDone = true;
    GameResourcesLoaded = true;
}

// Also used by ShowStartupLoading for track 0, the menu track. Without a music interface it does
// nothing and logs nothing.
void GameApp::LoadMusicTrack(int32_t track, const char* path)
{
    // The game plays on without the track; the log says which file was not heard.
    if (mMusicInterface && !mMusicInterface->LoadMusic(track, path))
        LogErrorToFile(std::string("Cannot play ") + path + ": the file is missing or damaged");
}

} // namespace Vela
