/*
 * Checks what opening the level result screen does to the player's progress and the level's
 * record, how its rows appear, where continue leads, and how failed saves are told. The screen
 * takes its input from globals: the last level's result, the game mode and the player's profile
 * must be set before ShowMenuNextLevel, which moves the profile on and stores a new record at
 * once. Later updates reveal the rows and open the boxes about failed saves. Tests that open
 * several screens kill the old ones and process the deferred deletes before the next round.
 */
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/LevelFileBytes.h"
#include "game/screens/CGameDialog.h"
#include "game/screens/CMenuMap.h"
#include "game/screens/CMenuNextLevel.h"
#include "game/screens/CMenuStage.h"
#include "game/screens/LevelResult.h"
#include "game/shell/CDataFile.h"
#include "game/shell/CHighScoreTable.h"
#include "tests/game/screens/MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

// An id of its own, so the reveal sound can be counted among the others played.
constexpr int32_t kBrulik = 77;

class LevelResultScreen : public MenuTest
{
protected:
    CLevelData mLevel;
    // Read while the members are built, before the constructor body replaces the global, so the
    // destructor can put it back.
    int32_t mOldBrulik = SOUND_BRULIK;

    LevelResultScreen()
    {
        const std::vector<GameDataFolder::Entry> poles = {{"stolb_left", 0, 40, 101, 560, 0},
                                                          {"stolb_right", 699, 40, 101, 560, 0}};
        std::vector<GameDataFolder::Entry> entries = {{"next_lev_tit", 140, 100, 520, 28, 0},
                                                      {"stage_tit", 140, 132, 520, 22, 0},
                                                      {"stage_name", 140, 154, 520, 22, 0},
                                                      {"lev_score", 470, 190, 200, 22, 0},
                                                      {"overal_scores", 470, 262, 200, 22, 0},
                                                      {"new_record", 470, 330, 200, 22, 0},
                                                      {"tip", 140, 398, 90, 22, 0},
                                                      {"tips_rect", 310, 390, 340, 90, 0},
                                                      {"ok", 314, 518, 171, 48, 0}};
        const char* rows[] = {"shots", "fired_arc", "max_chain", "combo", "max_com_arc",
                              "coins", "coins_arc", "lost_shot", "gems"};
        // Entries with the same number share one place: coins and coins_arc both get row 3, at y
        // 190 + 28 * 3 = 274.
        const int32_t rowOf[] = {0, 0, 1, 2, 2, 3, 3, 4, 5};
        for (size_t i = 0; i < std::size(rows); ++i)
            entries.push_back({rows[i], 140, 190 + 28 * rowOf[i], 230, 26, 0});
        entries.insert(entries.end(), poles.begin(), poles.end());
        mData.WriteList("nextlev", entries);
        WriteMaps();

        mLevel.mVariants[0].mPathCount = 1;
        mLevel.mPaths.resize(1);
        mLevel.mPaths[0].mPoints = {{300, 100}, {304, 100}};
        // Only variant 1 gets the name and tip keys, so seeing their texts proves that the screen
        // chose the variant by the map played.
        std::snprintf(mLevel.mVariants[1].mLevelNameKey, CLevelVariant::kKeySize, "lev_two");
        std::snprintf(mLevel.mVariants[1].mTipKey, CLevelVariant::kKeySize, "tip_aim");
        mLevel.mBestResult = 5000;
        // Written after the fields are filled, so the file on disk starts with the same record of
        // 5000 as mLevel.
        mData.mFolder.Write("level.lev", CLevelData::Serialize(mLevel));
        LastLevelResult = LevelResult();
        SOUND_BRULIK = kBrulik;
    }
    ~LevelResultScreen() override
    {
        // The result may still point at mLevel, which is destroyed with this fixture, so it is
        // cleared first.
        LastLevelResult = LevelResult();
        SOUND_BRULIK = mOldBrulik;
    }

    uint32_t StoredBest() const
    {
        // The record is the last four bytes of the level file, so it is read from the end whatever
        // the length of the rest.
        const std::string bytes = mData.mFolder.Read("level.lev");
        return LevelFileBytes::GetUint(
            reinterpret_cast<const uint8_t*>(bytes.data() + bytes.size() - 4));
    }

    // Steps until every row is shown; the number of reveal sounds on the way.
    int32_t RevealAll(CMenuNextLevel* screen)
    {
        // Sounds played before the call are dropped and do not count.
        mApp.TakePlayed();
        EXPECT_GT(mApp.StepUntil([&] { return screen->mRevealStep == 8; }), 0);
        const std::vector<int32_t> played = mApp.TakePlayed();
        return static_cast<int32_t>(std::count(played.begin(), played.end(), kBrulik));
    }
};

TEST_F(LevelResultScreen, TheProfileMovesOnAndContinueLeadsToTheCelebrationOrTheMap)
{
    struct Case
    {
        const char* what;
        // map, highest map, stage, level, furthest stage, furthest level.
        int32_t before[6];
        int32_t after[6];
        // 0 the map, else the stage complete screen's kind.
        int32_t kind;
    };
    // Level 10 ends a stage and stage 5 ends a map. The furthest stage and level move only when
    // the player is on the highest map: from map 1 of 1 at 5-10 all six fields change, to map 2 at
    // 1-1, while from map 1 of 2 the furthest 3-4 stays. The stage complete screen likewise comes
    // only for a first time; a stage finished on an earlier map leads to the map.
    const Case cases[] = {
        {"an earlier map's last level", {1, 2, 5, 10, 3, 4}, {2, 2, 1, 1, 3, 4}, 0},
        {"the highest map's last level", {1, 1, 5, 10, 5, 10}, {2, 2, 1, 1, 1, 1}, 2},
        {"the game's last level", {4, 4, 5, 10, 5, 10}, {4, 4, 5, 10, 5, 10}, 3},
        {"a stage's last level, first time", {0, 0, 2, 10, 2, 10}, {0, 0, 3, 1, 3, 1}, 1},
        {"a level further than ever", {0, 0, 2, 3, 2, 3}, {0, 0, 2, 4, 2, 4}, 0},
        {"a level played again", {0, 0, 1, 4, 3, 5}, {0, 0, 1, 5, 3, 5}, 0},
        {"a stage's last level on an earlier map", {0, 1, 2, 10, 1, 1}, {0, 1, 3, 1, 1, 1}, 0},
    };
    CPlayerProfile* player = AddPlayer("Ann");
    GameMode = 2;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        // Pointers to the profile's slot for mode 2, in the same order as the numbers in before
        // and after.
        int32_t* fields[6] = {&player->mCurrentMap[2],    &player->mHighestMap[2],
                              &player->mCurrentStage[2],  &player->mCurrentLevel[2],
                              &player->mFurthestStage[2], &player->mFurthestLevel[2]};
        for (int32_t i = 0; i < 6; ++i)
            *fields[i] = test.before[i];
        // Opening the screen is what moves the profile on; the fields are compared before continue
        // is pressed.
        mApp.ShowMenuNextLevel(0);
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(*fields[i], test.after[i]) << "field " << i;

        mApp.mMenuNextLevel->ButtonDepress(CMenuNextLevel::kButtonId);
        if (test.kind == 0)
        {
            ASSERT_NE(mApp.mMenuMap, nullptr);
            EXPECT_EQ(mApp.mMenuMap->mReturnTo, 1);
            EXPECT_EQ(mApp.mMenuStage, nullptr);
        }
        else
        {
            ASSERT_NE(mApp.mMenuStage, nullptr);
            EXPECT_EQ(mApp.mMenuStage->mKind, test.kind);
        }
        // The result screen stays until the slide to the next one has finished, so its pointer is
        // checked only then.
        mApp.StepUntil([&] { return !mApp.mDecorParallax->IsBusy(); });
        EXPECT_EQ(mApp.mMenuNextLevel, nullptr) << "closed at the end of the slide";
        // Closes whichever of the two the case opened, so the next case's checks for an open
        // screen start from none.
        mApp.KillMenuMap();
        mApp.KillMenuStage();
        mApp.ProcessDeferredDeletes();
    }
}

TEST_F(LevelResultScreen, AScoreAboveTheBestIsStoredAndEqualOneShowsTheOldRecord)
{
    CPlayerProfile* player = AddPlayer("Ann");
    player->mCurrentMap[0] = 1;
    player->mHighestMap[0] = 1;
    player->mCurrentStage[0] = 2;
    player->mCurrentLevel[0] = 10;
    player->mScore[0] = 1234567;
    LastLevelResult.mLevel = &mLevel;
    LastLevelResult.mLevelFile = "level.lev";
    // Equal to the stored record. Only a higher score counts as a new one, so the text shows the
    // old best and the file keeps 5000.
    LastLevelResult.mPoints = 5000;
    // Empties the music log, so the fade in expected below is the screen's own.
    mApp.mMusic->Take();

    mApp.ShowMenuNextLevel(0);
    CMenuNextLevel* screen = mApp.mMenuNextLevel;
    EXPECT_STREQ(screen->mRecordText, "Best: 5,000");
    EXPECT_EQ(StoredBest(), 5000u);
    EXPECT_STREQ(screen->mStageTitle, "Stage 2 - 10") << "the level just played";
    EXPECT_STREQ(screen->mValues[CMenuNextLevel::kOverallValue], "1,234,567");
    // The keys of the variant of the map the level was played on.
    EXPECT_STREQ(screen->mLevelName, "The Two");
    EXPECT_STREQ(screen->mTipText, "Aim well");
    ASSERT_NE(screen->mTipPicture, nullptr);
    // The list puts the tip's label at 140 and its text at 310; on this screen, which has a tip
    // picture, they stand at 130 and 330.
    EXPECT_EQ(screen->mRects[CMenuNextLevel::kTipLabelRect][0], 130);
    EXPECT_EQ(screen->mRects[CMenuNextLevel::kTipTextRect][0], 330);
    EXPECT_EQ(mApp.mMusic->Take(), std::vector<std::string>{"fade in 0 0 0.001000 loop"});
    mApp.KillMenuNextLevel();
    mApp.ProcessDeferredDeletes();

    player->mCurrentMap[0] = 1;
    LastLevelResult.mPoints = 1000000;
    mApp.ShowMenuNextLevel(0);
    EXPECT_STREQ(mApp.mMenuNextLevel->mRecordText, "New record!");
    EXPECT_STREQ(mApp.mMenuNextLevel->mValues[CMenuNextLevel::kLevelScoreValue], "1,000,000");
    EXPECT_EQ(StoredBest(), 1000000u);
    mApp.Draw();

    // A level file that cannot be written again keeps its record.
    mApp.KillMenuNextLevel();
    mApp.ProcessDeferredDeletes();
    LastLevelResult.mLevelFile = "missing.lev";
    LastLevelResult.mPoints = 2000000;
    mApp.ShowMenuNextLevel(0);
    // The text falls back to the 5,000 that mLevel was set up with, not to the 1,000,000 stored in
    // the other file a moment ago.
    EXPECT_STREQ(mApp.mMenuNextLevel->mRecordText, "Best: 5,000");
    // The player is told why, at the next update.
    mApp.Step(1);
    const Dialog* told = mApp.GetDialog(GameApp::kSaveFailureDialogId);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->mDialogLines, "The record could not be saved (No such file or directory).");
    mApp.ProcessDeferredDeletes();
}

// The widget drawn last, not counting the buttons that stand on a dialog.
const Widget* TopWidget(const TestGameApp& app)
{
    // Widgets are drawn in list order, so the search runs from the back. Buttons are widgets of
    // their own that come after their dialog and would otherwise be found first.
    for (auto it = app.mWidgetManager->mWidgets.rbegin(); it != app.mWidgetManager->mWidgets.rend();
         ++it)
    {
        if (!dynamic_cast<const ButtonWidget*>(*it))
            return *it;
    }
    return nullptr;
}

TEST_F(LevelResultScreen, FailedSavesAreToldOnTopOfTheScreensThatFollowAndNoneIsLost)
{
    CPlayerProfile* player = AddPlayer("Ann");
    // Points the score table at the test's folder; this must come before Insert, which saves to
    // that path.
    std::snprintf(HighScoreTable.mPath, sizeof(HighScoreTable.mPath), "%s",
                  mData.Path("highscore.dat").c_str());
    // The disk is full for both new files.
    std::filesystem::create_symlink("/dev/full", mData.Path("highscore.dat.tmp"));
    // On Linux every write to /dev/full fails for lack of space. A save goes to the .tmp name
    // first, so the failure leaves the real level file as it was and StoredBest still reads 5000.
    std::filesystem::create_symlink("/dev/full", mData.Path("level.lev.tmp"));
    player->mScore[0] = 700;
    // The score enters the table although saving it fails; the failure is kept to be told later.
    EXPECT_EQ(HighScoreTable.Insert(0), 1);
    LastLevelResult.mLevel = &mLevel;
    LastLevelResult.mLevelFile = mData.Path("level.lev");
    LastLevelResult.mPoints = 9000;
    mApp.ShowMenuNextLevel(0);
    EXPECT_EQ(StoredBest(), 5000u);

    // Two failures are waiting by now, the scores first and then the record. One update opens a
    // box for the first only.
    mApp.Step(1);
    const Dialog* told = mApp.GetDialog(GameApp::kSaveFailureDialogId);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->mDialogHeader, "Not saved");
    EXPECT_EQ(told->mDialogLines, "The scores could not be saved (No space left on device).");
    EXPECT_EQ(TopWidget(mApp), told) << "above the result screen";
    EXPECT_EQ(mApp.mWidgetManager->mBaseModalWidget, told);

    // A screen that opens meanwhile goes below it; a third failure waits its turn.
    mApp.ShowMenuMap(1, 1);
    // Reported while the first box is open and the record's failure is still waiting, so it
    // becomes the last of three.
    mApp.ReportSaveFailure(GameApp::PlayerFile::kSavedGame, {"x.sav", "Read-only file system"});
    mApp.Step(1);
    // The same pointer as before: neither the new screen nor the new failure has replaced the open
    // box.
    EXPECT_EQ(mApp.GetDialog(GameApp::kSaveFailureDialogId), told);
    EXPECT_EQ(TopWidget(mApp), told);

    // Each closed box makes way for the next, until none is left.
    const char* const next[] = {"The record could not be saved (No space left on device).",
                                "Your game could not be saved (Read-only file system)."};
    // The order is that of the reports: the record failed when the result screen opened, the saved
    // game only after that.
    for (const char* lines : next)
    {
        dynamic_cast<CGameDialog*>(mApp.GetDialog(GameApp::kSaveFailureDialogId))->ButtonDepress(0);
        // The next box opens in an update, not in the button press itself.
        mApp.Step(1);
        told = mApp.GetDialog(GameApp::kSaveFailureDialogId);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->mDialogLines, lines);
        EXPECT_EQ(TopWidget(mApp), told);
    }
    dynamic_cast<CGameDialog*>(mApp.GetDialog(GameApp::kSaveFailureDialogId))->ButtonDepress(0);
    mApp.Step(1);
    EXPECT_EQ(mApp.GetDialog(GameApp::kSaveFailureDialogId), nullptr);
    EXPECT_EQ(mApp.ToldText(), "");
    mApp.KillMenuMap();
    mApp.ProcessDeferredDeletes();
}

TEST_F(LevelResultScreen, EachModeRevealsItsOwnRowsOneEveryThirtyUpdatesWithASound)
{
    AddPlayer("Ann");
    // The six figures all differ, so a value shown in the wrong row would be noticed.
    LastLevelResult.mShots = 41;
    LastLevelResult.mBestChain = 6;
    LastLevelResult.mBestCombo = 3;
    LastLevelResult.mCoins = 2;
    LastLevelResult.mLostShots = 5;
    LastLevelResult.mDiamonds = 1;
    struct Case
    {
        int32_t mode;
        const char* secondLabel;
        const char* values[6];
        int32_t sounds;
    };
    // A row without a value makes no sound, so the count equals the number of filled rows: mode 1
    // has no lost shots or diamonds and gives 4, mode 2 has no diamonds and gives 5.
    const Case cases[] = {
        {0, "Best chain", {"41", "6", "3", "2", "5", "1"}, 6},
        {1, "Dropped", {"41", "6", "3", "2", "", ""}, 4},
        {2, "Best chain", {"41", "6", "3", "2", "5", ""}, 5},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mode);
        // Set before opening, since the mode decides the labels and rows. Each mode also has its
        // own progress in the profile, so no pass starts from a level an earlier pass reached.
        GameMode = test.mode;
        mApp.ShowMenuNextLevel(2);
        CMenuNextLevel* screen = mApp.mMenuNextLevel;
        EXPECT_STREQ(screen->mRowLabels[1], test.secondLabel);
        for (int32_t row = 0; row < CMenuNextLevel::kStatRows; ++row)
            EXPECT_STREQ(screen->mValues[CMenuNextLevel::kFirstRowValue + row], test.values[row]);

        // Nothing is revealed while the screen slides in.
        mApp.Step(79);
        EXPECT_EQ(screen->mRevealStep, 0);
        // By update 81 the slide is over and the first step is reached; each later step takes 30
        // more, so step 2 is there by update 111.
        mApp.Step(2);
        EXPECT_EQ(screen->mRevealStep, 1);
        mApp.Step(30);
        EXPECT_EQ(screen->mRevealStep, 2);
        mApp.Draw();
        // RevealAll starts by dropping the sounds played so far, among them the one from step 2,
        // so one less than the row count is left to hear.
        EXPECT_EQ(RevealAll(screen), test.sounds - 1) << "one sound came at step 2";
        mApp.Draw();

        // Enter presses continue.
        screen->KeyChar('\r');
        EXPECT_NE(mApp.mMenuMap, nullptr);
        // The slide must end before the next pass, as only then is the old result screen closed.
        mApp.StepUntil([&] { return !mApp.mDecorParallax->IsBusy(); });
        mApp.KillMenuMap();
        mApp.ProcessDeferredDeletes();
    }
}

} // namespace
