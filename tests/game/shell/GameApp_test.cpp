/*
 * Runs the whole game application against a prepared data folder and checks what a player would
 * meet: start-up, loading, the logos, the menus, and what is saved and opened at exit. A test
 * changes files and profiles first, then makes a TestGameApp and calls Init, then LoadNow or a
 * real loading thread, and then steps updates until a condition holds. StepUntil's results are
 * compared with exact update counts, so the timing of the screens is part of what is checked.
 * Options, decor lists and the loading flags are globals that outlive an application, so they are
 * reset around each test and between independent runs inside one. Much of the exit work happens in
 * the application's destructor, which is why many tests put it in an inner block and look at files
 * afterwards.
 */
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/CLevelData.h"
#include "game/play/LevelFileNumbers.h"
#include "game/screens/CDecorParallax.h"
#include "game/screens/CDialogExit.h"
#include "game/screens/CDialogName.h"
#include "game/screens/CHelpMenu.h"
#include "game/screens/CLoadingMenu.h"
#include "game/screens/CLoadingMenuGame.h"
#include "game/screens/CMainMenu.h"
#include "game/screens/COptionsMenu.h"
#include "game/screens/StageDecorLists.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/CImageListEntry.h"
#include "game/shell/GameIcon.h"
#include "platform/cursor/IconApi.h"
#include "platform/dialog/headless/HeadlessMessageBox.h"
#include "platform/shell/ShellApi.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowMessages.h"
#include "tests/framework/app/AppTestSupport.h"
#include "tests/support/GameDataFolder.h"
#include "tests/support/TestGameApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

// Compared as a whole with the list of fatal texts, so a change of wording in the game has to be
// made here too.
constexpr const char* kCorrupt =
    "Some files are corrupt. The game may not run. Please reinstall the game";

// Members are built in the order declared and destroyed in reverse after the destructor's body, so
// the environment is there before the data folder and outlasts it. An application made inside a
// test is gone before either of them.
class GameStart : public ::testing::Test
{
protected:
    Vela::Test::AppEnvironment mEnvironment;
    GameDataFolder mData;

    GameStart()
    {
        // Registered before a test makes its application; one test looks the icon up by
        // GameApp::kIconId and compares it with the window's.
        RegisterGameIcons();
        ResetGameGlobals();
        // Addresses are recorded, never opened.
        Platform::SetShellLaunching(false);
        // The record is shared by the whole process. Tests compare the complete list, so an
        // address left by an earlier test would fail them.
        Platform::ClearShellOpenedAddresses();
    }
    ~GameStart() override { ResetGameGlobals(); }

    // Writes "profile.dat" with one player whose options and adventure stage are given.
    void WriteProfile(const char* name, uint8_t fullScreen, int32_t stage)
    {
        // Save takes no path and uses the one given to Load, so Load comes first even when no file
        // exists yet; its result is ignored for that reason. Loading also keeps players already in
        // the file, so a second call adds a player and does not replace the file.
        CProfileList profiles;
        profiles.Load(mData.Path("profile.dat").c_str());
        // A failed ASSERT here returns from this helper alone; the calling test carries on with
        // its next line.
        ASSERT_TRUE(profiles.Create(name));
        CPlayerProfile* profile = profiles.GetCurrent();
        // These values differ from what a start without a profile gives: volumes 0.25 and 0.5
        // against 0.5 and 0.7, and the game's own cursor off instead of on. A test can therefore
        // tell that the profile was really applied.
        profile->mFullScreen = fullScreen;
        profile->mOwnCursor = 0;
        profile->mAcceleration = 0;
        profile->mMusicVolume = 0.25f;
        profile->mSoundVolume = 0.5f;
        // Stages count from 1 in the profile and from 0 in the application: 3 written here shows
        // up as mCurrentStage 2.
        profile->mCurrentStage[0] = stage;
        ASSERT_TRUE(profiles.Save());
    }

    // A level file each of whose variants (one per map) holds three decor objects of its
    // own, the first behind the near layers.
    static std::vector<uint8_t> DecorLevel()
    {
        CLevelData level;
        for (int32_t k = 0; k < CLevelData::kVariantCount; ++k)
        {
            CLevelVariant& variant = level.mVariants[k];
            variant.mTargetScore = 1000;
            variant.mGunQueueLength = 4;
            variant.mChainLength = 12;
            variant.mBonusInterval = 900;
            variant.mColorFlags[0] = 1;
            const char* const names[] = {"dekor1_1", "dekor1_2", "dekor2_1"};
            for (int32_t i = 0; i < 3; ++i)
            {
                CDecorItem item;
                std::snprintf(item.mName, sizeof(item.mName), "%s", names[i]);
                // The position tells variant and object apart: object 2 of variant 4 stands at 42.
                // A test can read from mX which map's variant was loaded.
                item.mX = 10 * k + i;
                // One object goes behind and two in front, which is where the expected list sizes
                // of 1 and 2 come from.
                item.mBack = i == 0;
                variant.mDecor.push_back(item);
            }
        }
        return CLevelData::Serialize(level);
    }

    // Starts the loading thread and runs the main loop's work beside it, as the program
    // does while the logos show: each round calls the given work, one update and a draw.
    // The number of rounds until the loading thread finished.
    template <typename Work> static int32_t RunBesideLoading(TestGameApp& app, Work work)
    {
        // A steady clock is not moved by changes of the system time. The limit ends the rounds if
        // the thread hangs, and the tests' later check of GameResourcesLoaded would then report
        // the unfinished load.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        app.StartLoadingThread();
        int32_t rounds = 0;
        while (!app.mLoadingThreadFinished && std::chrono::steady_clock::now() < limit)
        {
            // The work comes before the update and the draw, so whatever it changes, such as the
            // window mode, is used in the same round.
            work();
            app.Step(1);
            app.Draw();
            ++rounds;
        }
        // Waited for even when the finished flag ended the loop, so that callers look at the
        // loaded resources after the thread is done with them.
        app.WaitForLoadingThread();
        // Zero if the thread had finished before the first check. Callers expect more than zero,
        // since otherwise nothing ran beside the loading and the test would show nothing.
        return rounds;
    }

    // Runs the start-up until the main menu stands in place.
    static void ReachMainMenu(TestGameApp& app)
    {
        app.LoadNow();
        // The menu having arrived is not enough, because the background moves on its own count of
        // updates. A screen switch asked for while it is busy would leave the old screen open, so
        // tests that press buttons next need both at rest. The menu pointer is tested first
        // because it is null until the logos are over.
        ASSERT_GT(app.StepUntil(
                      [&] {
                          return app.mMainMenu && app.mMainMenu->mSlideOffset == 0 &&
                                 !app.mDecorParallax->IsBusy();
                      }),
                  0);
    }
};

// The error log beside the program is this run's: an earlier run's goes as the program starts,
// whether or not this one has anything to log.
TEST_F(GameStart, TheErrorLogOfAnEarlierRunGoesAtTheStart)
{
    mData.mFolder.Write("ScrError.txt", "an earlier run's line 10:00:00 1\n");
    {
        // The block ends this application before the second one starts. With nothing to log, the
        // old file has to be gone altogether and not just emptied.
        TestGameApp app;
        app.Init();
        EXPECT_TRUE(app.mFatalTexts.empty());
        EXPECT_FALSE(mData.mFolder.Exists("ScrError.txt"));
    }
    mData.mFolder.Write("ScrError.txt", "an earlier run's line 10:00:00 1\n");
    // Gives the second run something to log, so the file exists again and must hold the new line
    // without the old one.
    mData.Remove("play.url");
    TestGameApp app;
    app.Init();
    // Read while the application is still alive, so the line has to reach the file when the error
    // occurs and not at exit.
    const std::string log = mData.mFolder.Read("ScrError.txt");
    EXPECT_EQ(log.find("earlier"), std::string::npos) << log;
    EXPECT_NE(log.find("Cannot read play.url"), std::string::npos) << log;
}

TEST_F(GameStart, WithoutTheShortcutItStopsBeforeItsMainLoop)
{
    mData.Remove("play.url");
    TestGameApp app;
    app.Init();
    // The whole list is compared, so a second message would fail the test as well.
    ASSERT_EQ(app.mFatalTexts, std::vector<std::string>{kCorrupt});
    EXPECT_TRUE(app.mShutdown);
    EXPECT_EQ(app.mExitCode, 1);
    EXPECT_NE(mData.mFolder.Read("ScrError.txt").find("Cannot read play.url"), std::string::npos);
    // Init went on with its steps.
    EXPECT_NE(app.mLoadingMenu, nullptr);
    // Run is called although shutdown is already set. It has to return without an update and
    // without starting the loading thread, which the next two checks show.
    app.Run();
    EXPECT_EQ(app.mUpdateCount, 0);
    EXPECT_FALSE(app.mLoadingThreadStarted);
}

TEST_F(GameStart, TheWindowComesFromTheDescriptorAndTheOptionsFromTheProfile)
{
    {
        TestGameApp app;
        // These values are read before Init, so they have to be in place once the application is
        // constructed.
        EXPECT_EQ(app.mWidth, 800);
        EXPECT_EQ(app.mHeight, 600);
        EXPECT_EQ(app.mTitle, "Plumeline - 1.0");
        EXPECT_EQ(app.mRegKey, "VelaTests\\Plumeline");
        EXPECT_FALSE(app.mDebugKeysEnabled);
        EXPECT_TRUE(app.mAutoEnable3D);
        app.Init();
        EXPECT_TRUE(app.mFatalTexts.empty());
        // No profile: full screen, the display's own 3D choice (the software device's
        // self-test keeps 2D), the game's cursor, default volumes.
        EXPECT_FALSE(app.mIsWindowed);
        EXPECT_EQ(OptionCustomCursor, 1);
        EXPECT_EQ(Option3D, 0);
        EXPECT_FALSE(app.Is3DAccelerated());
        EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.5);
        EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.7);
        EXPECT_EQ(app.mCurrentStage, 0);
        EXPECT_NE(app.mDecorParallax, nullptr);
        EXPECT_EQ(app.mWidgetManager->mWidgets.front(), app.mDecorParallax);

        // The window shows the game's icon.
        const HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(GameApp::kIconId));
        // Checked first because two null handles would compare equal below, and the test would
        // pass without any icon.
        ASSERT_NE(icon, nullptr);
        // WM_SETICON returns the icon it replaces, so sending a null icon reads the current one,
        // and takes it off the window as well.
        const LRESULT shown = SendMessageA(app.mHWnd, WM_SETICON, ICON_BIG, 0);
        EXPECT_EQ(reinterpret_cast<HICON>(shown), icon);

        // Every mouse position handed on reaches the game's cursor.
        Vela::Test::Deliver(app, WM_MOUSEMOVE, 0, MAKELPARAM(123, 45));
        // The position is looked at after the deferred messages are processed. MAKELPARAM packs x
        // into the low word and y into the high word, hence 123 and 45.
        app.ProcessDeferredMessages(false);
        EXPECT_EQ(GameMouseX, 123);
        EXPECT_EQ(GameMouseY, 45);
    }
    // The first application left its options in globals; without the reset the second run could
    // pass or fail on those instead of on the profile.
    ResetGameGlobals();
    WriteProfile("Ann", 0, 3);
    TestGameApp app;
    app.Init();
    EXPECT_TRUE(app.mIsWindowed);
    EXPECT_EQ(OptionCustomCursor, 0);
    EXPECT_EQ(Option3D, 0);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.25);
    EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.5);
    // Stage 3 of the profile is index 2 here. The pictures of that stage are loaded and those of
    // stage 0 are not, so the profile has to be read before the stage is chosen.
    EXPECT_EQ(app.mCurrentStage, 2);
    EXPECT_TRUE(app.mStageImages[2].IsLoaded());
    EXPECT_FALSE(app.mStageImages[0].IsLoaded());
}

TEST_F(GameStart, AMissingStagePictureIsNamedAndNoBackgroundIsMade)
{
    mData.Remove("data/images/layer/stage0/el/connector5.png");
    mData.Remove("data/images/layer/stage0/palm_leaf.png");
    TestGameApp app;
    app.Init();
    // Two files are missing but one is named: loading stops at the first failure. The name is
    // reported without its extension.
    ASSERT_EQ(app.mFatalTexts, std::vector<std::string>{"data/images/layer/stage0/el/connector5"});
    EXPECT_TRUE(app.mShutdownRequested);
    EXPECT_EQ(app.mExitCode, 1);
    EXPECT_EQ(app.mDecorParallax, nullptr);
    const StageImages& stage = app.mStageImages[0];
    // File names count from 1 and the array from 0, so connector5 is entry 4. The four before it
    // were loaded and stay in place after the failure.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NE(stage.mConnectors[i], nullptr) << i;
    EXPECT_EQ(stage.mConnectors[4], nullptr);
    EXPECT_EQ(stage.mWarning, nullptr) << "nothing after the missing picture is loaded";
}

TEST_F(GameStart, AMissingStartSoundEndsTheProgramWithTheResourceError)
{
    mData.Remove("data/sound/start_game.wav");
    TestGameApp app;
    // A try block is used instead of EXPECT_THROW so that the exception's text, which carries the
    // exit code, can be compared. An exception of another type fails the test by leaving it.
    try
    {
        app.Init();
        ADD_FAILURE() << "the program went on";
    }
    catch (const std::runtime_error& ended)
    {
        EXPECT_STREQ(ended.what(), "the game ended the program with code 1");
    }
    ASSERT_EQ(app.mFatalTexts.size(), 1u);
    // Searched for the sound's name and not compared whole, so the rest of the message may change.
    EXPECT_NE(app.mFatalTexts[0].find("start_game"), std::string::npos) << app.mFatalTexts[0];
    EXPECT_TRUE(app.mShutdownRequested);
    EXPECT_EQ(app.mLoadingMenu, nullptr) << "no logo screen without its sound";
}

TEST_F(GameStart, AMissingOrDamagedPictureOfTheGameListIsNamedAndTheRunFails)
{
    // The first round removes the picture and the second puts undecodable bytes in its place. Both
    // must end in the same message, so a damaged file is treated like a missing one.
    for (const bool damaged : {false, true})
    {
        SCOPED_TRACE(damaged);
        ResetGameGlobals();
        if (damaged)
            mData.mFolder.Write("data/images/game/dlg.png", "not a picture");
        else
            mData.Remove("data/images/game/dlg.png");
        TestGameApp app;
        app.Init();
        app.LoadNow();
        EXPECT_EQ(app.mFatalTexts,
                  std::vector<std::string>{"Failed to load image: data/images/game/dlg"});
        EXPECT_TRUE(app.mShutdownRequested);
        EXPECT_EQ(app.mExitCode, 1);
        // The loading was cut short, so the flag that the other tests require before they use
        // pictures has to stay false.
        EXPECT_FALSE(GameResourcesLoaded);
    }
}

TEST_F(GameStart, AWindowTheDisplayCannotShowIsRefusedNamingTheDescriptor)
{
    CEngineHeader header;
    header.mWidth = 20000;
    header.mHeight = 20000;
    std::strcpy(header.mProductName, "Plumeline");
    std::strcpy(header.mTextTableName, "texts");
    // Replaces the descriptor in the data folder before the application is made, since the
    // window's size is taken from it.
    ASSERT_TRUE(CEngineResource::SaveDescriptor(mData.Path("data/birds.qxm").c_str(), header));
    TestGameApp app;
    EXPECT_THROW(app.Init(), std::runtime_error);
    // The message is recorded before the exception leaves Init, so both can be checked.
    ASSERT_EQ(app.mFatalTexts.size(), 1u);
    EXPECT_EQ(app.mFatalTexts[0], "The window of 20000 x 20000 pixels that data/birds.qxm asks "
                                  "for is larger than the display can show.");
    EXPECT_EQ(app.mHWnd, nullptr) << "stopped before the window";
}

TEST_F(GameStart, PlayersThatCannotBeSavedAtExitAreToldAndLogged)
{
    WriteProfile("Ann", 0, 1);
    // Kept to show that a failed save leaves the old players byte for byte as they were: the new
    // contents go to the .tmp name, and that is where the writing fails.
    const std::string before = mData.mFolder.Read("profile.dat");
    // The disk is full for the new file.
    std::filesystem::create_symlink("/dev/full", mData.Path("profile.dat.tmp"));
    // The message box is shared by the process, so a text from an earlier test could otherwise
    // pass for this one's.
    HeadlessMessageBox::Instance().Reset();
    // Capturing starts before the application is made and is read after the block, because the
    // save and its error output happen in the destructor.
    testing::internal::CaptureStderr();
    {
        TestGameApp app;
        app.Init();
        ReachMainMenu(app);
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string line = "Could not save profile.dat: No space left on device";
    EXPECT_EQ(mData.mFolder.Read("profile.dat"), before);
    EXPECT_NE(mData.mFolder.Read("ScrError.txt").find(line), std::string::npos);
    EXPECT_NE(errors.find("birds: " + line), std::string::npos) << errors;
    EXPECT_EQ(HeadlessMessageBox::Instance().LastText(),
              "Your progress could not be saved (No space left on device).");
    EXPECT_EQ(HeadlessMessageBox::Instance().LastCaption(), "Not saved");
}

TEST_F(GameStart, UnreadableDataFilesAndLevelsAreLogged)
{
    // More records than a list holds.
    mData.mFolder.Write("data/skill.qxi",
                        "BIRD" + std::string(402 * Vela::CImageListEntry::kSize, 'x'));
    // The player stands at stage 1, so loading goes to the file damaged on the next line.
    WriteProfile("Ann", 1, 1);
    mData.mFolder.Write("data/levels/adventure/level1-1.lev", "damaged");
    {
        TestGameApp app;
        app.Init();
        app.LoadNow();
        int32_t count = 0;
        // The first list exists but is too large and the second has no file at all, so the two
        // calls give two different reasons in the log.
        app.mResource->LoadImageList("skill", &count);
        app.mResource->LoadImageList("nolist", &count);
    }
    const std::string log = mData.mFolder.Read("ScrError.txt");
    // All three failures have to be in one log, so a later error must not overwrite an earlier
    // one.
    for (const char* line :
         {"Cannot read data/skill.qxi: the file is too large",
          "Cannot read data/nolist.qxi: No such file or directory",
          "data/levels/adventure/level1-1.lev: shorter than the smallest level file"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST_F(GameStart, ADamagedPlayerFileIsKeptUnderAFreeNameLoggedAndToldAboveTheNameDialog)
{
    // Takes the first name the game would use, which forces it on to profile.dat.bad.1.
    mData.mFolder.Write("profile.dat.bad", "an earlier damaged file");
    // Three players; the second has a stage no map holds.
    WriteProfile("Ann", 1, 1);
    CProfileList profiles;
    ASSERT_TRUE(profiles.Load(mData.Path("profile.dat").c_str()));
    ASSERT_TRUE(profiles.Create("Bob"));
    // One value out of range in the middle player makes the game refuse the whole file, and the
    // log names that player by number and name.
    profiles.GetCurrent()->mFurthestStage[1] = 6;
    ASSERT_TRUE(profiles.Create("Cy"));
    ASSERT_TRUE(profiles.Save());
    // Taken before the start, to compare with the file set aside.
    const std::string damaged = mData.mFolder.Read("profile.dat");
    {
        TestGameApp app;
        app.Init();
        ReachMainMenu(app);
        // A result above zero means the message came in a later update, after the main menu stood
        // in place.
        ASSERT_GT(app.StepUntil([&] { return !app.ToldText().empty(); }), 0);
        EXPECT_EQ(app.ToldText(), "The players could not be read. The file is kept as "
                                  "profile.dat.bad.1.");
        // Above the name dialog of a first start, which follows once it is closed.
        const Dialog* told = app.GetDialog(GameApp::kSaveFailureDialogId);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->mDialogHeader, "Damaged file");
        // Both dialogs are open at once, and the modal one has to be the message; otherwise it
        // would wait behind the name dialog.
        EXPECT_EQ(app.mWidgetManager->mBaseModalWidget, told);
        EXPECT_NE(app.GetDialog(CDialogName::kDialogId), nullptr);
    }
    EXPECT_EQ(mData.mFolder.Read("profile.dat.bad"), "an earlier damaged file");
    // The set-aside file has to match exactly, so nothing of the refused players is lost.
    EXPECT_EQ(mData.mFolder.Read("profile.dat.bad.1"), damaged);
    const std::string log = mData.mFolder.Read("ScrError.txt");
    EXPECT_NE(log.find("Cannot read profile.dat: player 2 of 3 (\"Bob\") has values the game "
                       "cannot use; it is kept as profile.dat.bad.1"),
              std::string::npos)
        << log;
}

TEST_F(GameStart, APalmlessStageLoadsAndChangingStageCrossFades)
{
    // All palm pictures of the stage go. Unlike the connectors of stage 0, whose absence ends the
    // start, these may be absent and their pointers stay null.
    for (const char* palm : {"palm_leaf", "palm_leafs_back", "palm_leafs_front", "palm_shadow"})
        mData.Remove(std::string("data/images/layer/stage1/") + palm + ".png");
    TestGameApp app;
    app.Init();
    // A frame has to be drawn before it can be copied; the copy is the reference for the snapshot
    // that ChangeStage takes.
    app.Draw();
    std::unique_ptr<MemoryImage> shown(app.CopyScreenImage());
    ASSERT_NE(shown, nullptr);
    app.ChangeStage(1);
    const StageImages& stage = app.mStageImages[1];
    ASSERT_TRUE(stage.IsLoaded());
    EXPECT_EQ(stage.mPalmLeaf, nullptr);
    EXPECT_EQ(stage.mPalmShadow, nullptr);
    CDecorParallax* background = app.mDecorParallax;
    EXPECT_EQ(background->mStageSwitching, 1);
    // The snapshot is the frame shown, read from the display without leaving a copy of its
    // pixels with the screen image.
    MemoryImage* snapshot = app.mStageImages[0].mLayers[StageImages::kSnapshotLayer];
    ASSERT_NE(snapshot, nullptr);
    // Widened before multiplying, so the product cannot overflow 32 bits. At 800 x 600 it is
    // 480000, and the sizes are compared before std::equal reads that many pixels from both
    // images.
    const int64_t pixels = int64_t{shown->mWidth} * shown->mHeight;
    ASSERT_EQ(int64_t{snapshot->mWidth} * snapshot->mHeight, pixels);
    EXPECT_TRUE(std::equal(shown->GetBits(), shown->GetBits() + pixels, snapshot->GetBits()));
    EXPECT_EQ(app.mDDInterface->GetScreenImage()->mBits, nullptr);

    // Neither a second change nor a slide starts while the switch runs.
    app.ChangeStage(2);
    EXPECT_FALSE(app.mStageImages[2].IsLoaded());
    // The fade takes 255 updates. Once it is over, the old stage's pictures and its snapshot are
    // released.
    EXPECT_EQ(app.StepUntil([&] { return !background->mStageSwitching; }), 255);
    EXPECT_EQ(app.mCurrentStage, 1);
    EXPECT_FALSE(app.mStageImages[0].IsLoaded());
    EXPECT_EQ(app.mStageImages[0].mLayers[StageImages::kSnapshotLayer], nullptr);

    // The stage shown is not loaded again.
    MemoryImage* layer = stage.mLayers[0];
    app.ChangeStage(1);
    // The same pointer means the layer was neither freed nor loaded again.
    EXPECT_EQ(stage.mLayers[0], layer);
    EXPECT_EQ(background->mStageSwitching, 0);
}

TEST_F(GameStart, TheLoadingThreadPreloadsTheDecorOfTheCurrentAdventureLevel)
{
    // Level 3-1 is the file of stage 3 on map 0 and of stage 1 on map 4.
    mData.mFolder.Write("data/levels/adventure/level3-1.lev", DecorLevel());

    struct Case
    {
        int32_t map, stage;
        bool drifting;
    };
    for (const Case& c : {Case{0, 3, true}, Case{4, 1, false}})
    {
        ResetGameGlobals();
        // WriteProfile adds to an existing file, so the player of the previous round has to be
        // removed first.
        std::filesystem::remove(mData.Path("profile.dat"));
        WriteProfile("Ann", 1, 1);
        // WriteProfile sets no map, so the file is opened once more to set map and stage together;
        // the stage given above is replaced here.
        CProfileList profiles;
        profiles.Load(mData.Path("profile.dat").c_str());
        profiles.GetCurrent()->mCurrentMap[0] = c.map;
        profiles.GetCurrent()->mCurrentStage[0] = c.stage;
        profiles.Save();

        TestGameApp app;
        app.Init();
        app.LoadNow();
        ASSERT_EQ(DecorMode, 1) << c.map;
        ASSERT_EQ(DecorBackList.Size(), 1u);
        // Gives 0 on map 0 and 40 on map 4, by the numbering in DecorLevel. One level file thus
        // yields different objects for each map.
        EXPECT_EQ(DecorBackList.mItems[0].mX, 10 * c.map) << "the map's variant";
        EXPECT_EQ(DecorBackList.mOffsets[0], &DecorOffsetFast);
        ASSERT_EQ(DecorFrontList.Size(), 2u);
        // The list holds pointers to shared offsets, so the addresses are compared and not the
        // values. In the drifting case the first front object follows the slow offset while the
        // second stays with the fast one.
        EXPECT_EQ(DecorFrontList.mOffsets[0], c.drifting ? &DecorOffsetSlow : &DecorOffsetFast);
        EXPECT_EQ(DecorFrontList.mOffsets[1], &DecorOffsetFast);
        app.Draw();
    }
}

TEST_F(GameStart, TheLogosStepAndDrawWhileTheLoadingThreadWorksOnEveryStage)
{
    // Files for all stages are written before any run, under the numbers that map 0 gives them, so
    // each stage finds decor to preload.
    for (int32_t stage = 1; stage <= CPlayerProfile::kStages; ++stage)
    {
        mData.mFolder.Write("data/levels/adventure/level" +
                                std::to_string(LevelFileNumbers[0][stage - 1]) + "-1.lev",
                            DecorLevel());
    }
    for (int32_t stage = 1; stage <= CPlayerProfile::kStages; ++stage)
    {
        ResetGameGlobals();
        std::filesystem::remove(mData.Path("profile.dat"));
        WriteProfile("Ann", 1, stage);
        TestGameApp app;
        app.Init();
        ASSERT_EQ(app.mCurrentStage, stage - 1);
        // The real thread is used here instead of LoadNow, so updates and draws overlap the
        // loading.
        EXPECT_GT(RunBesideLoading(app, [] {}), 0) << stage;
        ASSERT_TRUE(GameResourcesLoaded) << stage;
        EXPECT_EQ(DecorMode, 1) << stage;
        EXPECT_EQ(DecorFrontList.Size(), 2u) << stage;
        ReachMainMenu(app);
        app.Draw();
        EXPECT_TRUE(app.mFatalTexts.empty()) << stage;
    }
}

TEST_F(GameStart, TheWindowModeSwitchesWhileTheLoadingThreadMakesItsPictures)
{
    TestGameApp app;
    app.Init();
    // Alt+Enter, again and again: every switch makes the window and the display again.
    const int32_t switches =
        RunBesideLoading(app, [&] { app.SwitchWindowedMode(!app.mIsWindowed); });
    EXPECT_GT(switches, 0);
    ASSERT_TRUE(GameResourcesLoaded);
    // The widgets must draw into the screen image of the last display made, not into one from
    // before a switch.
    EXPECT_EQ(app.mWidgetManager->mImage, app.mDDInterface->GetScreenImage());
    ReachMainMenu(app);
    app.Draw();
    EXPECT_TRUE(app.mFatalTexts.empty());
}

// The loading thread makes and palettizes a picture without the display lock, which the main
// thread's presents take: only listing the finished picture among the images a display change
// walks waits for the lock.
TEST_F(GameStart, APictureIsMadeWithoutTheDisplayLockAndListedUnderIt)
{
    ImageLib::Image file;
    ASSERT_TRUE(file.Create(64, 48));
    // Gives seven opaque colours, few enough for a palette of 256. The largest product, 6 *
    // 0x102030 = 0x60C120, stays below the alpha byte.
    for (int64_t i = 0; i < 64 * 48; ++i)
        file.GetBits()[i] = 0xFF000000u | static_cast<uint32_t>(i % 7) * 0x102030u;
    ASSERT_TRUE(ImageLib::WritePNGImage(mData.Path("made.png"), &file));
    TestGameApp app;
    app.Init();
    // 1 means made and palettized, 2 means listed. The loader writes the plain pointer made before
    // it stores 1, so a thread that has seen 1 may read the pointer.
    std::atomic<int32_t> step{0};
    MemoryImage* made = nullptr;
    int32_t stepUnderLock = 0;
    bool listedUnderLock = true;
    // Declared outside the block because it must be joined after the lock is released: the loader
    // waits for that lock in order to list the picture, and a join inside would never return.
    std::thread loader;
    {
        const auto guard = app.LockDisplay();
        // Checked before the thread starts. Returning from the test with a running, unjoined
        // thread would end the whole program.
        ASSERT_TRUE(guard.has_value());
        loader = std::thread(
            [&]
            {
                made = app.GetImage("made.png", true, false);
                if (made)
                    made->Palettize();
                step = 1;
                if (made)
                    app.AddMemoryImage(made);
                step = 2;
            });
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (step == 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Copied while the lock is held. A value of 2 would mean that listing did not wait for it.
        stepUnderLock = step;
        // The step is tested first: after a timeout it is 0, and the loader might still be writing
        // the pointer.
        listedUnderLock = stepUnderLock > 0 && app.mMemoryImageSet.count(made) > 0;
    }
    loader.join();
    EXPECT_EQ(stepUnderLock, 1) << "made while the lock was held elsewhere";
    EXPECT_FALSE(listedUnderLock);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsPalettized());
    EXPECT_EQ(step, 2);
    EXPECT_EQ(app.mMemoryImageSet.count(made), 1u);
    // Deleted by the test while the application still exists.
    delete made;
}

TEST_F(GameStart, LogosHoldForTheirUpdatesThenTheMainMenuSlidesIn)
{
    TestGameApp app;
    app.Init();
    // Loading is finished before the first update, so the counts below depend on the logos alone
    // and not on the speed of the machine.
    app.LoadNow();
    ASSERT_TRUE(LoadingThreadDone && GameResourcesLoaded);
    EXPECT_NE(FONT_GENERAL, nullptr);
    EXPECT_NE(GameImages.mFeatherSmall, nullptr);
    EXPECT_NE(BoardImage1, nullptr);
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0);

    CLoadingMenu* startup = app.mLoadingMenu;
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(ScreenFadeState, 3);
    // The first logo fades in over 255 updates, is held 100 with the cover on, then 100 more.
    EXPECT_EQ(app.StepUntil([&] { return startup->mAlpha == 255; }), 255);
    // Each count starts where the previous one ended. From the first update to the game-logo
    // screen that is 255 + 100 + 100 + 255 + 255 + 100 = 1065 updates.
    EXPECT_EQ(app.StepUntil([&] { return ScreenFadeState != 3; }), 100);
    EXPECT_EQ(ScreenFadeState, 2);
    EXPECT_EQ(app.StepUntil([&] { return startup->mState == 2; }), 100);
    EXPECT_EQ(ScreenFadeState, 0) << "the cover lifted meanwhile";
    EXPECT_EQ(app.StepUntil([&] { return startup->mState == 4; }), 255);
    EXPECT_EQ(app.StepUntil([&] { return startup->mState == 5; }), 255);
    EXPECT_EQ(app.StepUntil([&] { return app.mLoadingMenuGame != nullptr; }), 100);
    EXPECT_EQ(startup->mState, 7);
    app.Draw();

    // The game-logo screen slides in with the background, which closes the start-up screen
    // in its last update. A screen opened during an update takes its first step at once.
    CLoadingMenuGame* logo = app.mLoadingMenuGame;
    // It slides 20 pixels per update. The first step brings 1600 to 1580, so 1580 / 20 = 79
    // updates remain.
    EXPECT_EQ(logo->mSlideOffset, 1600 - 20);
    EXPECT_EQ(app.StepUntil([&] { return logo->mSlideOffset == 0; }), 79);
    EXPECT_EQ(app.StepUntil([&] { return app.mLoadingMenu == nullptr; }), 1);
    EXPECT_EQ(MenuMusicStarted, 1) << "no start sound was playing";
    // The update counted just before belongs to the 200 the logo is held, so one less remains.
    EXPECT_EQ(app.StepUntil([&] { return app.mMainMenu != nullptr; }), 200 - 1);
    EXPECT_EQ(logo->mOpened, 1);
    EXPECT_EQ(app.StepUntil([&] { return app.mMainMenu->mSlideOffset == 0; }), 79);
    // Far more than the 80 updates a slide of 1600 pixels takes, so the resting place is checked.
    app.Step(400);
    app.Draw();
    // The game-logo screen waits off-screen for the rest of the run.
    EXPECT_EQ(app.mLoadingMenuGame, logo);
    EXPECT_EQ(logo->mSlideOffset, -1600);
    EXPECT_EQ(logo->mOpened, 1);
}

TEST_F(GameStart, SoundsAndMusicFollowTheScreens)
{
    TestGameApp app;
    app.Init();
    // Taking also empties the record, so each check sees what was played since the previous one.
    EXPECT_EQ(app.TakePlayed(), std::vector<int32_t>{SOUND_START_GAME});
    EXPECT_EQ(app.mMusic->Take(), std::vector<std::string>{"load 0 data/sound/menu_sample.ogg"});
    app.LoadNow();
    EXPECT_EQ(app.TakePlayed(), std::vector<int32_t>{SOUND_START});
    EXPECT_EQ(app.mMusic->Take(), (std::vector<std::string>{
                                      "load 1 data/sound/game_sample.ogg",
                                      "load 2 data/sound/game_sample2.ogg",
                                      "load 3 data/sound/game_sample3.ogg",
                                      "load 4 data/sound/game_sample4.ogg",
                                      "load 5 data/sound/game_sample5.ogg",
                                  }));

    // The game-logo screen opens without the slide sound; while the start sound plays the
    // menu music waits for it, even once the main menu is open.
    app.mSoundPlaying = SOUND_START_GAME;
    ASSERT_GT(app.StepUntil([&] { return app.mLoadingMenuGame != nullptr; }), 0);
    EXPECT_TRUE(app.TakePlayed().empty());
    // A play track still playing gives way to the menu music when the main menu opens.
    app.mMusic->mPlaying = {3};
    ASSERT_GT(app.StepUntil([&] { return app.mMainMenu != nullptr; }), 0);
    EXPECT_EQ(app.TakePlayed(), std::vector<int32_t>{SOUND_SLIDE});
    EXPECT_EQ(app.mMusic->Take(),
              (std::vector<std::string>{"fade out 3 stop 0.004000", "fade in 0 0 0.001000 loop"}));
    app.Step(300);
    EXPECT_TRUE(app.mMusic->Take().empty());
    app.mSoundPlaying = -1;
    // A single update after the sound has ended is enough to start the music.
    app.Step(1);
    EXPECT_EQ(app.mMusic->Take(), std::vector<std::string>{"fade in 0 0 0.020000 loop"});
    app.Step(100);
    EXPECT_TRUE(app.mMusic->Take().empty()) << "started once";

    // Buttons click before they act.
    app.mMainMenu->ButtonDepress(CMainMenu::kHighScore);
    // The order matters: the click is first and the slide of the screen it opens second.
    EXPECT_EQ(app.TakePlayed(), (std::vector<int32_t>{SOUND_BUTTON, SOUND_SLIDE}));
}

TEST_F(GameStart, TheMainMenuKeepsItselfUnderTheScreensItOpens)
{
    TestGameApp app;
    app.Init();
    ReachMainMenu(app);
    CMainMenu* menu = app.mMainMenu;

    menu->ButtonDepress(CMainMenu::kOptions);
    COptionsMenu* options = app.mOptionsMenu;
    ASSERT_NE(options, nullptr);
    // With -1 nothing is closed after the slide; the main menu is kept and brought back later.
    EXPECT_EQ(app.mDecorParallax->mScreenToClose, -1);
    // The background turns round and needs one update less than the screens.
    EXPECT_EQ(app.StepUntil([&] { return !app.mDecorParallax->IsBusy(); }), 79);
    EXPECT_EQ(app.StepUntil([&] { return options->mSlideOffset == 0; }), 1);
    EXPECT_EQ(app.mMainMenu, menu);
    // The main menu waits off-screen on the right-hand value of 1600, whereas the game-logo screen
    // ended at -1600.
    EXPECT_EQ(menu->mSlideOffset, 1600);

    // Back: the same main menu slides in, and the options close in the slide's last update.
    options->ButtonDepress(COptionsMenu::kOk);
    EXPECT_EQ(app.mDecorParallax->mScreenToClose, GameApp::kScreenOptions);
    EXPECT_EQ(app.StepUntil([&] { return app.mOptionsMenu == nullptr; }), 79);
    EXPECT_FALSE(app.mDecorParallax->IsBusy());
    EXPECT_EQ(app.mMainMenu, menu);
    EXPECT_EQ(app.StepUntil([&] { return menu->mSlideOffset == 0; }), 1);

    // A screen opened again replaces its first instance.
    app.ShowOptionsMenu(0);
    COptionsMenu* first = app.mOptionsMenu;
    app.ShowOptionsMenu(0);
    EXPECT_NE(app.mOptionsMenu, first);
    // The replaced screen is taken out of the widget manager at once but deleted later, so the old
    // pointer may still be read here and not after ProcessDeferredDeletes. Its slider has to be
    // detached with it.
    EXPECT_EQ(first->mWidgetManager, nullptr);
    EXPECT_EQ(first->mMusicSlider->mWidgetManager, nullptr);
    app.ProcessDeferredDeletes();
    app.KillOptionsMenu();

    // A mode never played opens the difficulty screen and closes the main menu.
    menu->ButtonDepress(CMainMenu::kStartArcade);
    EXPECT_EQ(GameMode, 1);
    ASSERT_NE(app.mDiffMenu, nullptr);
    app.StepUntil([&] { return !app.mDecorParallax->IsBusy(); });
    EXPECT_EQ(app.mMainMenu, nullptr);
}

TEST_F(GameStart, ASwitchWhileTheBackgroundIsBusyLeavesTheOldScreenOpen)
{
    TestGameApp app;
    app.Init();
    ReachMainMenu(app);
    CMainMenu* menu = app.mMainMenu;
    // Starts the cross-fade, which keeps the background busy for 255 updates.
    app.ChangeStage(1);
    ASSERT_TRUE(app.mDecorParallax->IsBusy());
    // A mode never played opens the difficulty screen; the main menu would be closed.
    menu->ButtonDepress(CMainMenu::kStartAdventure);
    ASSERT_NE(app.mDiffMenu, nullptr);
    EXPECT_EQ(app.mDecorParallax->mSlideDirection, 0);
    // Long enough for the cross-fade to end, so the check shows that the closing was dropped and
    // not just postponed. The old menu has moved off-screen all the same.
    app.Step(300);
    EXPECT_EQ(app.mMainMenu, menu);
    EXPECT_EQ(menu->mSlideOffset, -2 * 800);

    // An old screen already closed is passed over: the new one opens, nothing slides out.
    app.KillHelpMenu();
    app.SwitchScreen(2, GameApp::kScreenOptions, GameApp::kScreenHelp, -1);
    EXPECT_NE(app.mOptionsMenu, nullptr);
    EXPECT_FALSE(app.mDecorParallax->IsBusy());
}

TEST_F(GameStart, TheExitDialogAsksAndYesEndsTheProgram)
{
    TestGameApp app;
    app.Init();
    ReachMainMenu(app);
    app.mMainMenu->ButtonDepress(CMainMenu::kExit);
    // The cast gives null if number 2 belongs to another kind of dialog, and the next line stops
    // the test then.
    auto* dialog = dynamic_cast<CDialogExit*>(app.GetDialog(2));
    ASSERT_NE(dialog, nullptr);
    // Integer division rounds down: 369 / 2 gives 184, and 351 / 2 below gives 175.
    EXPECT_EQ(dialog->mX, (800 - 431) / 2);
    EXPECT_EQ(dialog->mY, (600 - 249) / 2);
    EXPECT_EQ(dialog->mDialogHeader, "Leaving?");
    // A fade to 100 in 25 updates is 4 per update.
    EXPECT_EQ(app.StepUntil([&] { return dialog->mFade == 100; }), 25);
    app.Draw();

    dialog->ButtonDepress(CDialogExit::kNo);
    EXPECT_EQ(app.GetDialog(2), nullptr);
    EXPECT_FALSE(app.mShutdown);

    app.mMainMenu->ButtonDepress(CMainMenu::kExit);
    // Looked up again, because answering No closed the first dialog and its pointer must not be
    // used any more.
    static_cast<CDialogExit*>(app.GetDialog(2))->ButtonDepress(CDialogExit::kYes);
    EXPECT_TRUE(app.mShutdown);
}

TEST_F(GameStart, ExitSavesTheProfilesWithTheWindowModeAndOpensOnlyAWebAddress)
{
    WriteProfile("Ann", 0, 1);
    mData.WriteShortcut("[InternetShortcut]\r\nURL=https://example.org/birds\r\n");
    {
        TestGameApp app;
        app.Init();
        ReachMainMenu(app);
        ASSERT_TRUE(app.mIsWindowed);
        // Switched to full screen during the run.
        app.mIsWindowed = false;
    }
    // A separate list is loaded from the file, so the check covers what was written and not what
    // the globals still hold.
    CProfileList saved;
    ASSERT_TRUE(saved.Load(mData.Path("profile.dat").c_str()));
    EXPECT_STREQ(saved.GetCurrent()->mName, "Ann");
    EXPECT_EQ(saved.GetCurrent()->mFullScreen, 1);
    EXPECT_EQ(Platform::ShellOpenedAddresses(),
              std::vector<std::string>{"https://example.org/birds"});

    // An empty address, another scheme, and a text with a web address further in. The last shows
    // that the address has to begin with http, not just contain it.
    const char* const refused[] = {"[InternetShortcut]\r\nURL=\r\n",
                                   "[InternetShortcut]\r\nURL=file:///etc/passwd\r\n",
                                   "[InternetShortcut]\r\nURL=-x http://example.org\r\n"};
    for (const char* shortcut : refused)
    {
        ResetGameGlobals();
        // The first run recorded an address, which would make the list non-empty for every refused
        // case.
        Platform::ClearShellOpenedAddresses();
        mData.WriteShortcut(shortcut);
        {
            TestGameApp app;
            app.Init();
        }
        EXPECT_TRUE(Platform::ShellOpenedAddresses().empty()) << shortcut;
    }
}

TEST_F(GameStart, DestroyingAnAppWithNoScreenStillSavesAndHandsOverTheShortcut)
{
    // No section heading and a plain line feed: the address has to be found in this form too.
    mData.WriteShortcut("URL=http://example.org/\n");
    // Uses the game's global list, which the application saves at exit. Load gives it the path to
    // save to, and Create adds a player that exists in memory until then.
    ProfileList.Load(mData.Path("profile.dat").c_str());
    ProfileList.Create("Bo");
    {
        // Made and destroyed without Init, so the destructor has to cope with having no window,
        // screens or background.
        TestGameApp app;
    }
    EXPECT_TRUE(std::filesystem::exists(mData.Path("profile.dat")));
    EXPECT_EQ(Platform::ShellOpenedAddresses(), std::vector<std::string>{"http://example.org/"});
}

} // namespace
