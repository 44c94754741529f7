/*
 * Drives the menu screens through a test application: a test prepares profiles and globals, opens
 * a screen with a Show call, and feeds it button, key, list or checkbox events directly. The
 * effects are read from the profile, the option globals, the sounds noted by the application and
 * its pointers to the open screens. Slides and fades are crossed by stepping updates, so a check
 * placed before the needed updates would see the earlier state. A screen may close itself while
 * handling an event, and its memory then goes with the deferred deletes.
 */
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "game/play/PlayState.h"
#include "game/screens/CContinueMenu.h"
#include "game/screens/CDialogName.h"
#include "game/screens/CDiffMenu.h"
#include "game/screens/CGameMenu.h"
#include "game/screens/CHelpMenu.h"
#include "game/screens/CMainMenu.h"
#include "game/screens/CMenuCredits.h"
#include "game/screens/CMenuMap.h"
#include "game/screens/CMenuScore.h"
#include "game/screens/CMenuStage.h"
#include "game/screens/COptionsMenu.h"
#include "game/screens/CPlayerMenu.h"
#include "game/shell/SavedGameName.h"
#include "tests/game/screens/MenuFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

// Adds to the menu fixture a way to put a saved game on disk, either accepted by the loader or
// damaged in its last word.
class MenuScreens : public MenuTest
{
protected:
    // A saved game of the player's place in the mode: the magic, then words that XOR to 0.
    void WriteSavedGame(const CPlayerProfile& profile, int32_t mode, bool whole = true)
    {
        char name[kSavedGameNameSize];
        // An ASSERT leaves only this helper, so a calling test records the failure and still runs
        // on.
        ASSERT_TRUE(FormatSavedGameName(profile, mode, name, sizeof(name)));
        std::string path = name;
        // Any backslash in the formatted name becomes a slash; on a POSIX system a backslash would
        // be an ordinary character of the file name and not part the folders.
        std::replace(path.begin(), path.end(), '\\', '/');
        // The explicit lengths keep the zero bytes. After the magic come the words 1 and 1, and 1
        // ^ 1 = 0 passes; the damaged form appends a word 2, so 1 ^ 1 ^ 2 = 2 fails although the
        // magic is right.
        mData.mFolder.Write(path, std::string("BIRD\x01\0\0\0\x01\0\0\0", 12) +
                                      (whole ? std::string() : std::string("\x02\0\0\0", 4)));
    }
};

// Choosing a difficulty closes the mode's old run before it opens a new one: the score goes into
// the high scores, then it is cleared, and the run is marked as under way.
TEST_F(MenuScreens, ADifficultyStartsTheRunWithTheHelpOnlyAtTheVeryStart)
{
    CPlayerProfile* player = AddPlayer("Ann");
    // The profile keeps a slot for each mode, and this global picks slot 2; the 0 given to
    // ShowDiffMenu below is not the mode.
    GameMode = 2;
    player->mScore[2] = 900;
    player->mCurrentStage[2] = 3;
    mApp.ShowDiffMenu(0);
    mApp.mDiffMenu->ButtonDepress(CDiffMenu::kExpert);
    EXPECT_EQ(player->mDifficulty[2], 2);
    EXPECT_EQ(player->mRunUnderWay[2], 1);
    EXPECT_EQ(player->mScore[2], 0);
    // The new run does not reset the stage, so whoever starts the level has to set the place.
    EXPECT_EQ(player->mCurrentStage[2], 3) << "the place stays for the caller";
    EXPECT_EQ(HighScoreTable.mLists[2].size(), 1u) << "the old run's score was entered";
    ASSERT_NE(mApp.mHelpMenu, nullptr);
    EXPECT_EQ(mApp.mHelpMenu->mOpenedFrom, CHelpMenu::kBeforeNewGame);

    // A player past the first level goes to the map even with the help on.
    mApp.KillHelpMenu();
    // The help came up above although the current stage was 3 already, so it is the furthest level
    // reached, not the stage, that sends the player to the map.
    player->mFurthestLevel[2] = 2;
    mApp.ShowDiffMenu(0);
    mApp.mDiffMenu->ButtonDepress(CDiffMenu::kBeginner);
    EXPECT_EQ(player->mDifficulty[2], 0);
    EXPECT_EQ(mApp.mHelpMenu, nullptr);
    ASSERT_NE(mApp.mMenuMap, nullptr);
    EXPECT_EQ(mApp.mMenuMap->mReturnTo, -1);
    mApp.ProcessDeferredDeletes();
}

// A saved game is resumed only if the profile names it and its contents pass the check; otherwise
// Continue falls back to the map. Each round below removes one of these obstacles.
TEST_F(MenuScreens, TheContinueScreenShowsTheRunAndResumesOnlyItsOwnSavedGame)
{
    CPlayerProfile* player = AddPlayer("Ann");
    player->mCurrentStage[0] = 2;
    player->mCurrentLevel[0] = 4;
    player->mDifficulty[0] = 2;
    player->mScore[0] = 1234567;
    mApp.ShowContinueMenu(0);
    CContinueMenu* screen = mApp.mContinueMenu;
    // Stage and level appear as they are stored, with nothing added: 2 and 4 give "Stage 2 - 4".
    EXPECT_STREQ(screen->mStageLine, "Stage 2 - 4");
    EXPECT_EQ(screen->mLevelName, std::string("Fourteen"));
    EXPECT_STREQ(screen->mDifficultyLine, "Difficulty: Hard");
    EXPECT_EQ(screen->mScore, "1,234,567");
    // No pixels are compared; drawing only has to get through with these texts in place.
    mApp.Draw();

    // A switch closes the continue screen once the background has slid.
    auto reopen = [&]
    {
        mApp.StepUntil([&] { return !mApp.mDecorParallax->IsBusy(); });
        mApp.KillMenuMap();
        mApp.ShowContinueMenu(0);
        // The earlier screen may be closed by now, so callers must go on with this pointer and not
        // the one they held.
        return mApp.mContinueMenu;
    };

    // No saved game, or one that is not the player's record, leads to the map.
    WriteSavedGame(*player, 0);
    // The file is on disk, but the profile does not name it yet, so it does not count as this
    // player's saved game.
    screen->ButtonDepress(CContinueMenu::kContinue);
    EXPECT_NE(mApp.mMenuMap, nullptr);
    EXPECT_EQ(screen->mStartPending, 0);

    screen = reopen();
    // From here the profile names the file, which leaves the damage as the only reason to refuse
    // it.
    ASSERT_TRUE(FormatSavedGameName(*player, 0, player->mSavedGame[0], 64));
    WriteSavedGame(*player, 0, false);
    screen->ButtonDepress(CContinueMenu::kContinue);
    EXPECT_NE(mApp.mMenuMap, nullptr) << "a damaged file is not resumed";
    EXPECT_EQ(ContinueRequested, 0);

    // The saved game of another stage: the stage switches first, then play opens.
    screen = reopen();
    // The same profile and mode give the same name, so the whole file replaces the damaged one and
    // the name in the profile still fits.
    WriteSavedGame(*player, 0);
    // Empties the list of sounds, so that the next call returns only what the two presses below
    // played.
    mApp.TakePlayed();
    screen->ButtonDepress(CContinueMenu::kContinue);
    EXPECT_EQ(mApp.mMenuMap, nullptr);
    EXPECT_EQ(screen->mStartPending, 1);
    EXPECT_EQ(ContinueRequested, 1) << "the level start resumes the saved game";
    EXPECT_TRUE(mApp.mDecorParallax->mStageSwitching);
    // Had this press been accepted, a second button sound would stand in the list; the single one
    // belongs to Continue.
    screen->ButtonDepress(CContinueMenu::kBack);
    EXPECT_EQ(mApp.TakePlayed(), std::vector<int32_t>{SOUND_BUTTON}) << "ignored while pending";
    // These 200 updates are part of the fade's 255, which leaves 255 - 200 = 55 for the count
    // below.
    mApp.Step(200);
    EXPECT_EQ(screen->mClosing, 0);
    // The stage's cross-fade lasts 255 updates.
    EXPECT_EQ(mApp.StepUntil([&] { return screen->mStartPending == 0; }), 55);
    EXPECT_NE(mApp.mGame, nullptr) << "the play screen opens behind its loading dialog";
}

// Choosing a row changes the current player at once. With an empty list the ways out are blocked,
// because the rest of the game needs a current profile.
TEST_F(MenuScreens, ThePlayerScreenChoosesByClickAndCannotBeLeftWithoutAPlayer)
{
    AddPlayer("Ann");
    AddPlayer("Bob");
    AddPlayer("Cy");
    mApp.ShowPlayerMenu(0);
    CPlayerMenu* screen = mApp.mPlayerMenu;
    EXPECT_EQ(screen->mList->mLines, (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    // The player added last is the current one, so Cy's row, index 2, comes up selected.
    EXPECT_EQ(screen->mList->mSelectIdx, 2);
    screen->ListClicked(CPlayerMenu::kListId, 0, 1);
    EXPECT_STREQ(ProfileList.GetCurrent()->mName, "Ann");
    EXPECT_TRUE(mApp.TakePlayed().empty()) << "choosing plays no sound";

    // Two lines fit: the scroll bar shows, 36 wide, at the list's right edge.
    mApp.Step(1);
    // The bar is looked at after an update, since its visibility follows the number of lines then
    // in the list.
    EXPECT_TRUE(screen->mScrollbar->mVisible);
    EXPECT_EQ(screen->mScrollbar->mX, 215 + 334);
    EXPECT_EQ(screen->mScrollbar->mWidth, 36);

    // Without players, only a new one leads out.
    for (const char* name : {"Ann", "Bob", "Cy"})
        ProfileList.Remove(name);
    // Removing profiles directly does not tell the screen, so its list has to be rebuilt by hand.
    screen->RefreshList();
    EXPECT_TRUE(screen->mList->mLines.empty());
    for (int32_t id : {CPlayerMenu::kDone, CPlayerMenu::kCancel, CPlayerMenu::kDelete})
        screen->ButtonDepress(id);
    EXPECT_EQ(screen->mClosing, 0);
    // With nobody to delete, the Delete button must not open its question either.
    EXPECT_EQ(mApp.GetDialog(2), nullptr);
    screen->ButtonDepress(CPlayerMenu::kCreate);
    EXPECT_NE(mApp.GetDialog(3), nullptr);
    mApp.Step(1);
    EXPECT_FALSE(screen->mScrollbar->mVisible);
}

// Events are passed in with the ids of the controls: checkbox 5 is the cursor box, slider 3 the
// music volume and slider 4 the sound volume. Each change reaches both the running game and the
// current profile.
TEST_F(MenuScreens, OptionsTakeEffectAndGoIntoTheProfile)
{
    CPlayerProfile* player = AddPlayer("Ann");
    mApp.ShowOptionsMenu(0);
    COptionsMenu* screen = mApp.mOptionsMenu;
    ASSERT_NE(screen->mBoxes[COptionsScreen::kCursorBox], nullptr);
    EXPECT_TRUE(screen->mBoxes[COptionsScreen::kCursorBox]->mChecked);

    screen->CheckboxChecked(5, false);
    EXPECT_EQ(OptionCustomCursor, 0);
    EXPECT_EQ(player->mOwnCursor, 0);
    EXPECT_EQ(mApp.TakePlayed(), std::vector<int32_t>{SOUND_BUTTON});
    screen->SliderVal(3, 0.0);
    screen->SliderVal(4, 0.3);
    EXPECT_DOUBLE_EQ(mApp.GetMusicVolume(), 0.0);
    EXPECT_FLOAT_EQ(player->mMusicVolume, 0.0f);
    EXPECT_FLOAT_EQ(player->mSoundVolume, 0.3f);
    EXPECT_TRUE(mApp.TakePlayed().empty()) << "sliders are silent";

    // A mode change made elsewhere shows within one update, silently and not in the profile.
    mApp.mIsWindowed = false;
    // The screen compares its box with the application's window mode in its own update, so a
    // single step carries the change over.
    mApp.Step(1);
    EXPECT_TRUE(screen->mBoxes[COptionsScreen::kFullScreenBox]->mChecked);
    EXPECT_EQ(OptionFullScreen, 1);
    EXPECT_EQ(player->mFullScreen, 1) << "a new profile takes the options in force";
    EXPECT_TRUE(mApp.TakePlayed().empty());
    mApp.mIsWindowed = true;
}

TEST_F(MenuScreens, TheInGameMenuLeadsToCreditsHelpAndBackToTheMap)
{
    AddPlayer("Ann");
    mApp.ShowGameMenu(0, 1);
    mApp.mGameMenu->ButtonDepress(CGameMenu::kHelp);
    ASSERT_NE(mApp.mHelpMenu, nullptr);
    EXPECT_EQ(mApp.mHelpMenu->mOpenedFrom, CHelpMenu::kFromGameMenu);
    // The press goes straight to the in-game menu, which still exists while the help is open.
    mApp.mGameMenu->ButtonDepress(CGameMenu::kCredits);
    ASSERT_NE(mApp.mMenuCredits, nullptr);

    // The credits return to the in-game menu; from the options they return to the main menu.
    CMenuCredits* credits = mApp.mMenuCredits;
    credits->KeyChar('\r');
    EXPECT_EQ(credits->mClosing, 0) << "Enter waits for the slide";
    Settle(credits);
    // With the old in-game menu gone, a pointer that is set after Enter proves that the credits
    // opened a new one.
    mApp.KillGameMenu();
    credits->KeyChar('\r');
    ASSERT_NE(mApp.mGameMenu, nullptr);
    EXPECT_EQ(credits->mClosing, 1);

    // Resume without a level under way opens the map.
    CGameMenu* menu = mApp.mGameMenu;
    Settle(menu);
    menu->ButtonDepress(CGameMenu::kResume);
    ASSERT_NE(mApp.mMenuMap, nullptr);
    // The map remembers where it was opened from: 1 here, while the difficulty menu left -1.
    EXPECT_EQ(mApp.mMenuMap->mReturnTo, 1);
}

// The screen always has ten rows; places without an entry show "nobody" and 0. Rows are lit by the
// current player's name unless one row was chosen.
TEST_F(MenuScreens, TheHighScoresFillTenPlacesAndHighlightThePlayer)
{
    AddPlayer("Bob");
    auto entry = [](const char* name, int32_t score)
    {
        CHighScoreEntry record;
        // The name must fit the record's field with its closing zero, as strcpy does not look at
        // the size.
        std::strcpy(record.mName, name);
        record.mScore = score;
        return record;
    };
    HighScoreTable.mLists[1] = {entry("Bob", 5000), entry("Ann", 1200), entry("Bob", 300)};
    mApp.ShowMenuScore(0, 1, CMenuScore::kNoRow);
    CMenuScore* screen = mApp.mMenuScore;
    EXPECT_STREQ(screen->mScores[0], "5,000");
    EXPECT_STREQ(screen->mNames[1], "Ann");
    EXPECT_STREQ(screen->mScores[3], "0");
    EXPECT_STREQ(screen->mNames[9], "nobody");
    EXPECT_EQ(screen->mModeTitle, std::string("Arcade"));
    std::vector<bool> lit;
    // The current player Bob holds rows 0 and 2, Ann holds row 1, and row 3 is a filler, which
    // gives lit, dark, lit, dark.
    for (int32_t row = 0; row < 4; ++row)
        lit.push_back(screen->IsHighlighted(row));
    EXPECT_EQ(lit, (std::vector<bool>{true, false, true, false}));
    mApp.Draw();

    // A chosen row replaces the match by name: Ann's row lights up and Bob's go dark.
    screen->mHighlightRow = 1;
    EXPECT_TRUE(screen->IsHighlighted(1));
    EXPECT_FALSE(screen->IsHighlighted(0));

    // There are three modes, so three presses run 1, 2, 0 and end on 1 again.
    for (int32_t press = 0; press < 3; ++press)
        screen->ButtonDepress(CMenuScore::kNext);
    EXPECT_EQ(screen->mMode, 1);
    screen->ButtonDepress(CMenuScore::kPrevious);
    EXPECT_EQ(screen->mMode, 0);
    // Mode 0 has no scores in this test, so even its first row is a filler.
    EXPECT_STREQ(screen->mNames[0], "nobody");
}

// First the layout of the letter row is measured on its own, then the screen shown at the end of
// the game is left twice, once with a score to enter and once without.
TEST_F(MenuScreens, TheWholeGameDoneEndsTheRunIntoTheHighScores)
{
    // Ten letters of 20 pixels and their gaps make a row 240 wide, from 280.
    FixedWidthFont wide(20, 30);
    FONT_STAGE = &wide;
    CLetterRow row;
    // The space counts as a letter and the last letter keeps its gap: 10 * (20 + 4) = 240, and
    // (800 - 240) / 2 = 280. The tenth letter then starts at 280 + 216 = 496.
    row.SetText("Well done!", 0, 250, FONT_STAGE);
    ASSERT_EQ(row.mLetters.size(), 10u);
    EXPECT_EQ(row.mLetters[0].mX, 280);
    EXPECT_EQ(row.mLetters[9].mX, 280 + 9 * 24);
    EXPECT_EQ(row.mHeight, 30);
    CLetterRow empty;
    empty.SetText("", 0, 250, FONT_STAGE);
    EXPECT_TRUE(empty.mLetters.empty());

    CPlayerProfile* player = AddPlayer("Ann");
    player->mScore[0] = 800;
    player->mRunUnderWay[0] = 1;
    player->mCurrentMap[0] = 4;
    mApp.ShowMenuStage(0, CMenuStage::kGameCompleted);
    mApp.Step(120);
    mApp.Draw();
    mApp.mMenuStage->ButtonDepress(CMenuStage::kButtonId);
    EXPECT_EQ(player->mRunUnderWay[0], 0);
    EXPECT_EQ(player->mScore[0], 0);
    // Ending the run clears the score and the run mark but leaves the map the player has reached.
    EXPECT_EQ(player->mCurrentMap[0], 4);
    ASSERT_NE(mApp.mMenuScore, nullptr);
    // The 800 points are the only entry of the mode, so they take the first row, which is the one
    // to light.
    EXPECT_EQ(mApp.mMenuScore->mHighlightRow, 0);
    mApp.ProcessDeferredDeletes();

    // Without a place the main menu opens.
    mApp.KillMenuScore();
    // The first press set the score to 0, so this time there is nothing to enter in the table.
    mApp.ShowMenuStage(0, CMenuStage::kGameCompleted);
    mApp.mMenuStage->ButtonDepress(CMenuStage::kButtonId);
    EXPECT_EQ(mApp.mMenuScore, nullptr);
    EXPECT_NE(mApp.mMainMenu, nullptr);
    // The font is a local of this test, so the global must let go of it before the test returns.
    FONT_STAGE = nullptr;
}

} // namespace

TEST_F(MenuScreens, TheHelpStepsThroughTheModesWithTheirOwnCheckboxAndStartsOnce)
{
    // The layout is written before the help opens, so that the screen finds its checkbox and
    // arrows in it.
    mData.WriteList("help", {{"check_box", 150, 480, 40, 20},
                             {"mode_tit", 190, 100, 420, 26, 0},
                             {"<", 150, 98, 34, 30, 0},
                             {">", 616, 98, 34, 30, 0},
                             {"ok", 469, 518, 171, 48, 0},
                             {"stolb_left", 0, 40, 101, 560, 0},
                             {"stolb_right", 699, 40, 101, 560, 0}});
    CPlayerProfile* player = AddPlayer("Ann");
    // Only slot 1 has its help switched off, so only the Arcade page may show the box checked.
    player->mHelpOff[1] = 1;
    mApp.ShowHelpMenu(0, 100);
    CHelpMenu* help = mApp.mHelpMenu;
    ASSERT_NE(help->mDontShow, nullptr);

    // ">" runs adventure, arcade, action and round again; "<" the other way.
    const struct
    {
        int32_t button;
        const char* title;
        bool checked;
    } steps[] = {{CHelpMenu::kNext, "Arcade", true},
                 {CHelpMenu::kNext, "Action", false},
                 {CHelpMenu::kNext, "Adventure", false},
                 {CHelpMenu::kPrevious, "Action", false}};
    for (const auto& step : steps)
    {
        help->ButtonDepress(step.button);
        mApp.Step(1);
        EXPECT_STREQ(help->mTitle, step.title);
        EXPECT_EQ(help->mDontShow->mChecked, step.checked) << step.title;
    }
    // The steps went 0, 1, 2, 0, 2, so Action is on show and slot 2 must take the change while
    // slot 0 keeps its value.
    help->CheckboxChecked(CHelpMenu::kDontShow, true);
    EXPECT_EQ(player->mHelpOff[2], 1) << "the shown mode's byte";
    EXPECT_EQ(player->mHelpOff[0], 0);
    mApp.Draw();
    mApp.KillHelpMenu();
    mApp.ProcessDeferredDeletes();

    // Before a new game: Enter starts, and a second Enter while the start waits does nothing.
    mApp.ShowHelpMenu(0, CHelpMenu::kBeforeNewGame);
    // The former help screen has been deleted, so the pointer has to be taken anew.
    help = mApp.mHelpMenu;
    EXPECT_STREQ(help->mTitle, "How to play");
    // Before a new game the mode is already settled, so there is no arrow to leaf through the
    // others.
    EXPECT_EQ(help->mPrevious, nullptr);
    mApp.TakePlayed();
    help->KeyChar('\r');
    EXPECT_EQ(help->mStartPending, 1);
    EXPECT_EQ(mApp.TakePlayed().size(), 1u);
    help->KeyChar('\r');
    EXPECT_TRUE(mApp.TakePlayed().empty());
    // Enter only marks the start as pending; the next update opens the play screen.
    mApp.Step(1);
    EXPECT_EQ(help->mStartPending, 0);
    EXPECT_NE(mApp.mGame, nullptr) << "the help gives way to the play screen";
    // The slide is allowed to finish before the closed help is freed.
    mApp.StepUntil([&] { return !mApp.mDecorParallax->IsBusy(); });
    mApp.ProcessDeferredDeletes();
}

// The greeting follows the profile list, whether the name came from the menu's own dialog or from
// elsewhere.
TEST_F(MenuScreens, TheMainMenuGreetsTheNewPlayerWhoeverMadeIt)
{
    // A first run: once in place the menu asks for a name and then greets the new player.
    mApp.ShowMainMenu(1);
    CMainMenu* menu = mApp.mMainMenu;
    EXPECT_STREQ(menu->mWelcomeLine, "Welcome,");
    ASSERT_GT(mApp.StepUntil([&] { return mApp.GetDialog(CDialogName::kDialogId) != nullptr; }), 0);
    auto* dialog = dynamic_cast<CDialogName*>(mApp.GetDialog(CDialogName::kDialogId));
    ASSERT_NE(dialog, nullptr);
    for (char character : std::string("Bob"))
        dialog->mField->KeyChar(character);
    // Key 13 is Enter, which accepts the typed name and closes the dialog; the greeting has
    // changed by the time the call returns.
    dialog->mField->KeyDown(13);
    EXPECT_STREQ(menu->mWelcomeLine, "Welcome, Bob");
    mApp.ProcessDeferredDeletes();
    mApp.KillMainMenu();
    mApp.ProcessDeferredDeletes();

    // A player made by other code while the menu comes in (a level opened from the command
    // line) is greeted, and no name is asked for.
    ProfileList.Remove("Bob");
    ASSERT_EQ(ProfileList.mCount, 0);
    mApp.ShowMainMenu(1);
    menu = mApp.mMainMenu;
    mApp.Step(1);
    // The profile is made behind the menu's back while it is still sliding in, before it would ask
    // for a name.
    ASSERT_TRUE(ProfileList.Create("Player"));
    mApp.Step(1);
    EXPECT_STREQ(menu->mWelcomeLine, "Welcome, Player");
    Settle(menu);
    // Five more updates after the slide give the dialog its chance to appear, without which its
    // absence would prove nothing.
    mApp.Step(5);
    EXPECT_EQ(mApp.GetDialog(CDialogName::kDialogId), nullptr);
}
