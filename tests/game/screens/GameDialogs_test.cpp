/*
 * Opens the game's dialogs over a headless application, answers them by button id or key, and
 * checks what each answer does to the profiles, the score table and the screens behind. A test
 * allocates a dialog, hands it to CGameDialog::Show and looks it up again by dialog id. A closed
 * dialog leaves that lookup at once, but the object is freed in ProcessDeferredDeletes, so
 * pointers to it must not be used after that call. The tests share the global ProfileList and
 * HighScoreTable, which the MenuTest base resets around each test.
 */
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "game/screens/CContinueMenu.h"
#include "game/screens/CDialogAddScore.h"
#include "game/screens/CDialogClearScore.h"
#include "game/screens/CDialogDelScore.h"
#include "game/screens/CDialogDelete.h"
#include "game/screens/CDialogExit.h"
#include "game/screens/CDialogMap.h"
#include "game/screens/CDialogName.h"
#include "game/screens/CDialogQuit.h"
#include "game/screens/CDialogUniqName.h"
#include "game/screens/CDiffMenu.h"
#include "game/screens/CMenuScore.h"
#include "game/screens/CPlayerMenu.h"
#include "tests/game/screens/MenuFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

class GameDialogs : public MenuTest
{
protected:
    // Returns the pointer with its own type, so a test can reach fields that CGameDialog lacks,
    // such as mField. The test never deletes the dialog itself; closing it and processing the
    // deferred deletes does that.
    template <typename Dialog> Dialog* Shown(Dialog* dialog)
    {
        CGameDialog::Show(&mApp, dialog);
        return dialog;
    }
    // The dialog's buttons that stand in the manager, as (id, x, y, label) inside the dialog.
    static std::vector<std::tuple<int32_t, int32_t, int32_t, std::string>>
    Buttons(const CGameDialog& dialog)
    {
        // Positions are taken relative to the dialog, so the result stays the same wherever the
        // dialog stands. A button at (224, 330) in a dialog at (184, 175) is reported as (40,
        // 155).
        std::vector<std::tuple<int32_t, int32_t, int32_t, std::string>> buttons;
        for (const CGameDialog::OwnButton& own : dialog.mButtons)
        {
            // A slot may hold no button, or one that was never added to the manager. Both are
            // skipped, so an index in the result need not match the index in mButtons.
            if (own.mButton && own.mButton->mWidgetManager)
                buttons.emplace_back(own.mButton->mId, own.mButton->mX - dialog.mX,
                                     own.mButton->mY - dialog.mY, own.mButton->mLabel);
        }
        return buttons;
    }
    // Characters go straight to the field one at a time, past the application's focus handling, so
    // the field's filter and length limit apply to each of them.
    static void Type(CDialogName& dialog, const std::string& text)
    {
        for (char character : text)
            dialog.mField->KeyChar(character);
    }
    // 13 is the carriage return code, which the Enter key sends.
    static void PressEnter(CDialogName& dialog) { dialog.mField->KeyDown(13); }
};

using ButtonList = std::vector<std::tuple<int32_t, int32_t, int32_t, std::string>>;

TEST_F(GameDialogs, EveryDialogIsCentredWithItsButtonsInPlaceAndFadesInItsVeil)
{
    AddPlayer("Ann");
    struct Case
    {
        // A factory and not a finished dialog, so that each one is built only when its turn in the
        // loop comes.
        std::function<CGameDialog*()> mMake;
        // Several dialogs share an id: the questions here use 2, the messages 1 and the name entry
        // 3. The loop therefore removes each dialog before it shows the next.
        int32_t mDialogId;
        ButtonList mButtons;
    };
    const Case cases[] = {
        {[&] { return new CDialogExit("t", "x", &mApp); },
         2,
         {{0, 40, 155, "Yes"}, {1, 220, 155, "No"}}},
        {[&] { return new CDialogQuit("t", "x", &mApp); },
         2,
         {{0, 40, 155, "Yes"}, {1, 220, 155, "No"}}},
        {[&] { return new CDialogDelete("t", "x", &mApp); },
         2,
         {{0, 40, 155, "Delete"}, {1, 220, 155, "Back"}}},
        {[&] { return new CDialogClearScore("t", "x", &mApp, 0); },
         2,
         {{0, 40, 155, "Clear"}, {1, 220, 155, "Cancel"}}},
        {[&] { return new CDialogUniqName("t", "x", &mApp); }, 1, {{0, 130, 155, "OK"}}},
        {[&] { return new CDialogAddScore("a", "b", "c", "d", &mApp, 3); },
         1,
         {{0, 120, 155, "Done"}}},
        // No player screen: the first player has no way to cancel.
        {[&] { return new CDialogName("t", "x", &mApp); }, 3, {{0, 116, 155, "OK"}}},
    };
    for (const Case& test : cases)
    {
        CGameDialog* dialog = Shown(test.mMake());
        SCOPED_TRACE(dialog->mDialogLines);
        EXPECT_EQ(mApp.GetDialog(test.mDialogId), dialog);
        // Centred on the fixture's 800 by 600 screen with halves dropped: (800 - 431) / 2 = 184
        // and (600 - 249) / 2 = 175.
        EXPECT_EQ(dialog->mX, 184);
        EXPECT_EQ(dialog->mY, 175);
        EXPECT_EQ(dialog->mWidth, 431);
        EXPECT_EQ(dialog->mHeight, 249);
        EXPECT_EQ(Buttons(*dialog), test.mButtons);
        // The width does not follow the label: it is 30 for "OK" as well as for "Delete", which
        // are 20 and 60 pixels wide in the fixture's font.
        EXPECT_EQ(dialog->mButtons[0].mButton->mWidth, 30);
        EXPECT_EQ(dialog->mButtons[0].mButton->mHeight, 20);

        // Reaching 100 in 25 steps is 4 per step on average. The five further steps show that the
        // fade stops at 100 and does not run past it.
        EXPECT_EQ(mApp.StepUntil([&] { return dialog->mFade == 100; }), 25);
        mApp.Step(5);
        EXPECT_EQ(dialog->mFade, 100);
        mApp.Draw();

        // Dragged, the buttons follow.
        dialog->Move(10, 20);
        // The list is relative to the dialog, so equality here means that each button moved by the
        // same distance. The first "Yes" goes from (224, 330) to (50, 175).
        EXPECT_EQ(Buttons(*dialog), test.mButtons);
        mApp.KillDialogObject(dialog);
        mApp.ProcessDeferredDeletes();
    }
}

TEST_F(GameDialogs, TheNameDialogTakesOnlyNameCharactersAndMakesTheProfile)
{
    // The volumes and the screen mode are set before the dialog is made, so the checks at the end
    // can tell that the new profile took them from the application.
    mApp.SetMusicVolume(0.2);
    mApp.SetSfxVolume(0.4);
    OptionFullScreen = 0;
    CDialogName* dialog = Shown(new CDialogName("t", "x", &mApp));
    EXPECT_EQ(mApp.mWidgetManager->mFocusWidget, dialog->mField);
    Type(*dialog, "Bob#.");
    EXPECT_EQ(dialog->mField->GetDisplayString(), "Bob");
    // The eleven symbols are dropped. Of the ten letters only seven fit behind "Bob", because the
    // name ends at ten characters, so "ore" is lost.
    Type(*dialog, "%$&()*+-:^@bySomeMore");
    EXPECT_EQ(dialog->mField->GetDisplayString(), "BobbySomeM");

    // The field keeps 10 pixels right of its picture when dragged.
    dialog->Move(50, 60);
    // 100 and 98 are the place of "name_field" in the fixture's "game" list, which puts the field
    // at (160, 158).
    EXPECT_EQ(dialog->mField->mX, 50 + 100 + 10);
    EXPECT_EQ(dialog->mField->mY, 60 + 98);

    PressEnter(*dialog);
    EXPECT_EQ(mApp.TakePlayed(), std::vector<int32_t>{SOUND_BUTTON});
    // An assertion that ends the test, because the lines below dereference the current profile.
    ASSERT_EQ(ProfileList.mCount, 1);
    const CPlayerProfile* profile = ProfileList.GetCurrent();
    EXPECT_STREQ(profile->mName, "BobbySomeM");
    EXPECT_FLOAT_EQ(profile->mMusicVolume, 0.2f);
    EXPECT_FLOAT_EQ(profile->mSoundVolume, 0.4f);
    EXPECT_EQ(profile->mFullScreen, 0);
    EXPECT_EQ(mApp.GetDialog(3), nullptr);
    mApp.ProcessDeferredDeletes();
}

TEST_F(GameDialogs, AnEmptyOrTakenNameKeepsTheDialogOpen)
{
    AddPlayer("Ann");
    mApp.ShowPlayerMenu(0);
    CDialogName* dialog = Shown(new CDialogName("t", "x", &mApp));
    // With the player screen open there is a player to go back to, so the dialog offers Cancel and
    // its first button reads "Done" instead of "OK".
    EXPECT_EQ(Buttons(*dialog), (ButtonList{{0, 40, 155, "Done"}, {1, 220, 155, "Cancel"}}));

    PressEnter(*dialog);
    EXPECT_TRUE(mApp.TakePlayed().empty()) << "Enter in an empty field does nothing";
    dialog->ButtonDepress(0);
    EXPECT_EQ(mApp.GetDialog(3), dialog);

    Type(*dialog, "Ann");
    PressEnter(*dialog);
    // The refusal comes as a message under id 1 while the name dialog stays open under id 3, so
    // the player can correct the entry.
    EXPECT_NE(dynamic_cast<CDialogUniqName*>(mApp.GetDialog(1)), nullptr);
    EXPECT_EQ(mApp.GetDialog(3), dialog);
    EXPECT_EQ(ProfileList.mCount, 1);
    static_cast<CGameDialog*>(mApp.GetDialog(1))->ButtonDepress(0);
    EXPECT_EQ(mApp.GetDialog(1), nullptr);

    // Another case is another name; blanks are characters.
    for (const char* name : {"ann", "   "})
    {
        dialog = Shown(new CDialogName("t", "x", &mApp));
        Type(*dialog, name);
        dialog->ButtonDepress(0);
        EXPECT_STREQ(ProfileList.GetCurrent()->mName, name);
        mApp.ProcessDeferredDeletes();
    }
    EXPECT_EQ(ProfileList.mCount, 3);
    // Made on the player screen, the new player is listed last and selected.
    EXPECT_EQ(mApp.mPlayerMenu->mList->mLines, (std::vector<std::string>{"Ann", "ann", "   "}));
    // The index counts from 0, so 2 is the third line, the name made of three blanks.
    EXPECT_EQ(mApp.mPlayerMenu->mList->mSelectIdx, 2);

    // Cancel closes and changes nothing.
    dialog = Shown(new CDialogName("t", "x", &mApp));
    dialog->ButtonDepress(1);
    EXPECT_EQ(mApp.GetDialog(3), nullptr);
    EXPECT_EQ(ProfileList.mCount, 3);
    mApp.ProcessDeferredDeletes();

    // A full list says so, not that the name is taken.
    for (int32_t i = ProfileList.mCount; i < CProfileList::kMaxProfiles; ++i)
        ASSERT_TRUE(ProfileList.Create(std::string("P").append(std::to_string(i)).c_str()));
    dialog = Shown(new CDialogName("t", "x", &mApp));
    Type(*dialog, "Bea");
    dialog->ButtonDepress(0);
    // "Bea" is not in the list, so only the full list can refuse it. The dialog class is the one
    // used for a taken name, and the header tells the two cases apart.
    auto* full = dynamic_cast<CDialogUniqName*>(mApp.GetDialog(1));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->mDialogHeader, "Full");
    EXPECT_EQ(mApp.GetDialog(3), dialog);
    EXPECT_EQ(ProfileList.mCount, CProfileList::kMaxProfiles);
    full->ButtonDepress(0);
    dialog->ButtonDepress(1);
    mApp.ProcessDeferredDeletes();
}

TEST_F(GameDialogs, YesInTheScoreAndRunDialogsChangesTheTablesAndTheProfile)
{
    CPlayerProfile* profile = AddPlayer("Ann");
    HighScoreTable.mPath[0] = '\0';
    // Points the global table at the test's own data folder, so the saves below are written there.
    std::snprintf(HighScoreTable.mPath, sizeof(HighScoreTable.mPath), "%s",
                  mData.Path("highscore.dat").c_str());

    // The map's confirmation ends the run, places the player and keeps the difficulty.
    profile->mScore[1] = 700;
    profile->mDifficulty[1] = 2;
    uint8_t pending = 0;
    // Spot 37 counts from 0 with ten levels to a stage: 37 / 10 + 1 = stage 4 and 37 % 10 + 1 =
    // level 8. The dialog reports back through the pointer to pending, which must live until the
    // button has been handled.
    auto* map = Shown(new CDialogMap("t", "x", &mApp, 37, 2, 1, &pending));
    map->ButtonDepress(0);
    // The 700 points go into the list of mode 1 before the profile's score is set to 0.
    EXPECT_EQ(HighScoreTable.mLists[1].size(), 1u);
    EXPECT_EQ(profile->mScore[1], 0);
    EXPECT_EQ(profile->mCurrentStage[1], 4);
    EXPECT_EQ(profile->mCurrentLevel[1], 8);
    EXPECT_EQ(profile->mCurrentMap[1], 2);
    EXPECT_EQ(profile->mDifficulty[1], 2);
    EXPECT_EQ(pending, 1);
    EXPECT_TRUE(mApp.mDecorParallax->mStageSwitching);
    // The background counts stages from 0, so 3 here is the profile's stage 4.
    EXPECT_EQ(mApp.mDecorParallax->mNewStage, 3);
    EXPECT_EQ(mApp.GetDialog(2), nullptr);
    mApp.ProcessDeferredDeletes();

    // Clearing a list saves the table and shows it empty, also when it was empty.
    mApp.ShowMenuScore(0, 1, 100);
    // The first round removes the score entered above, and the second clears a list that is
    // already empty.
    for (int32_t round = 0; round < 2; ++round)
    {
        Shown(new CDialogClearScore("t", "x", &mApp, 1))->ButtonDepress(0);
        EXPECT_TRUE(HighScoreTable.mLists[1].empty());
        EXPECT_STREQ(mApp.mMenuScore->mNames[0], "nobody");
        // A second table reads the file back, which checks the saved data apart from the global
        // table in memory.
        CHighScoreTable saved(&ProfileList);
        EXPECT_TRUE(saved.Load(HighScoreTable.mPath));
        mApp.ProcessDeferredDeletes();
    }

    // The new-game question from the continue screen starts the mode afresh.
    mApp.mDecorParallax->FinishStageSwitch();
    // These starting values all differ from the 1, 1 and 0 expected after the reset, so a field
    // left alone would be noticed.
    profile->mScore[0] = 300;
    profile->mCurrentStage[0] = 3;
    profile->mCurrentLevel[0] = 5;
    profile->mCurrentMap[0] = 1;
    mApp.ShowContinueMenu(0);
    Shown(new CDialogDelScore("t", "x", &mApp, 0))->ButtonDepress(0);
    EXPECT_EQ(HighScoreTable.mLists[0].size(), 1u);
    EXPECT_EQ(profile->mCurrentStage[0], 1);
    EXPECT_EQ(profile->mCurrentLevel[0], 1);
    EXPECT_EQ(profile->mCurrentMap[0], 0);
    EXPECT_NE(mApp.mDiffMenu, nullptr);
    // The continue screen is only closing at this point, so it and the difficulty screen exist
    // side by side for a while.
    EXPECT_EQ(mApp.mContinueMenu->mClosing, 1);
    mApp.ProcessDeferredDeletes();
}

// The table is first written to a file with ".tmp" added to its name. The test links that name to
// /dev/full, a Linux device on which writes fail with "No space left on device".
TEST_F(GameDialogs, ScoresThatCannotBeSavedAreToldInTheGamesMessageBox)
{
    CPlayerProfile* profile = AddPlayer("Ann");
    std::snprintf(HighScoreTable.mPath, sizeof(HighScoreTable.mPath), "%s",
                  mData.Path("highscore.dat").c_str());
    // Known old contents let the test see that a failed save leaves the previous file as it was.
    mData.mFolder.Write("highscore.dat", "old scores");
    // The disk is full for the new file.
    std::filesystem::create_symlink("/dev/full", mData.Path("highscore.dat.tmp"));
    profile->mScore[0] = 500;
    EXPECT_EQ(HighScoreTable.Insert(0), 1) << "the table keeps the score for this run";
    EXPECT_EQ(mData.mFolder.Read("highscore.dat"), "old scores");

    // The message box is looked for after one application step, not straight after Insert.
    mApp.Step(1);
    auto* told = dynamic_cast<CDialogUniqName*>(mApp.GetDialog(GameApp::kSaveFailureDialogId));
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->mDialogHeader, "Not saved");
    // The sentence is the "save_fail_scores" text followed by the system's error message in
    // brackets and a full stop.
    EXPECT_EQ(told->mDialogLines, "The scores could not be saved (No space left on device).");
    EXPECT_EQ(Buttons(*told), (ButtonList{{0, 130, 155, "OK"}}));
    // Game over congratulates next, in a dialog of its own.
    Shown(new CDialogAddScore("a", "b", "c", "d", &mApp, 0));
    // The message has an id of its own, so showing the congratulation does not replace it, and
    // closing one leaves the other open.
    EXPECT_EQ(mApp.GetDialog(GameApp::kSaveFailureDialogId), told);
    told->ButtonDepress(0);
    EXPECT_EQ(mApp.GetDialog(GameApp::kSaveFailureDialogId), nullptr);
    EXPECT_NE(mApp.GetDialog(CDialogAddScore::kDialogId), nullptr);
    // The log names the full path of the file, which the message to the player leaves out.
    const std::string log = mData.mFolder.Read("ScrError.txt");
    EXPECT_NE(
        log.find("Could not save " + mData.Path("highscore.dat") + ": No space left on device"),
        std::string::npos)
        << log;
    mApp.ProcessDeferredDeletes();
}

TEST_F(GameDialogs, DeletingTheCurrentPlayerSelectsTheOneBefore)
{
    AddPlayer("Ann");
    AddPlayer("Bob");
    AddPlayer("Cy");
    // Creating a player makes it current, so Bob has to be selected again. He stands in the
    // middle, which lets the test tell the player before him from the one after.
    ProfileList.Select("Bob");
    mApp.ShowPlayerMenu(0);
    Shown(new CDialogDelete("t", "x", &mApp))->ButtonDepress(0);
    EXPECT_STREQ(ProfileList.GetCurrent()->mName, "Ann");
    EXPECT_EQ(mApp.mPlayerMenu->mList->mLines, (std::vector<std::string>{"Ann", "Cy"}));
    EXPECT_EQ(mApp.mPlayerMenu->mList->mSelectIdx, 0);
    mApp.ProcessDeferredDeletes();
}

} // namespace
