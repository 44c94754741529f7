/*
 * Builds the world in which the menu and dialog tests run: a data folder with texts and layouts,
 * an application that has not been started, and global pointers filled in by hand. Construction
 * order carries the design: the folder exists first, its files are written next, and only then is
 * the application made. The constructor then sets the globals and brings up the background, and
 * the destructor takes all this down in reverse while the font and the folder are still alive.
 * AddPlayer, Settle and WriteMaps are helpers that a test calls when it needs them.
 */
#pragma once

#include "framework/fonts/Font.h"
#include "game/play/CLevelData.h"
#include "game/screens/CDecorParallax.h"
#include "game/shell/CEngineImageBase.h"
#include "tests/support/GameDataFolder.h"
#include "tests/support/TestGameApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vela::Testing
{

// Every character is the same width.
class FixedWidthFont : public Font
{
public:
    int32_t mCharWidth;
    FixedWidthFont(int32_t charWidth, int32_t height) : mCharWidth(charWidth)
    {
        // Height and ascent are the same, so text has no part below its baseline and vertical
        // positions in tests are simple to work out.
        mHeight = height;
        mAscent = height;
    }
    int32_t StringWidth(const std::string& text) override
    {
        // Counts bytes, so with a width of 10 "Cancel" measures 60, and a character stored in
        // several bytes counts several times.
        return mCharWidth * static_cast<int32_t>(text.size());
    }
    int32_t CharWidth(char /*character*/) override { return mCharWidth; }
    // Returns a new copy, which the caller has to delete.
    Font* Duplicate() override { return new FixedWidthFont(*this); }
};

// The game made but not started, over a data set with the menu screens' layouts, their
// pictures and texts; the fonts are one fixed-width font, the application's pictures are
// loaded as the loading thread would, and the stage background stands behind the screens.
class MenuTest : public ::testing::Test
{
protected:
    // Declared first, so it is built before the application and destroyed after it.
    GameDataFolder mData;
    // The value itself is not used. Its initialiser runs WriteMenuData between the construction of
    // mData and mApp, so the files are in place before the application exists. Moving this member
    // below mApp would break that order.
    bool mDataWritten = (WriteMenuData(), true);
    TestGameApp mApp;
    // Ten pixels per character and 20 high. It is destroyed before mApp, which is why the
    // destructor clears the global font pointers first.
    FixedWidthFont mFont{10, 20};

    MenuTest()
    {
        // Clears what an earlier test in the same process may have left, and so must come before
        // the globals are filled below.
        ResetGameGlobals();
        gGameApp = &mApp;
        mApp.mWidgetManager->SetSize(800, 600);
        // The application owns it.
        mApp.mMusic = new RecordingMusic();
        // Both members point to the same object. mMusic keeps the recording type for the tests,
        // while mMusicInterface is the general interface.
        mApp.mMusicInterface = mApp.mMusic;
        mApp.mAppImages->Load("game");
        // Needs the pictures of the "game" list, so it follows the Load call.
        GameImages.BindPlay(*mApp.mAppImages);
        for (const GameResourceId& id : GameResourceIds)
        {
            // Entries without a font variable have a null pointer here and are skipped. All the
            // font variables get the one mFont, so text in every font measures the same.
            if (id.mFont)
                *id.mFont = &mFont;
        }
        // Set once the pictures and fonts are in place, and before the background is shown.
        GameResourcesLoaded = true;
        mApp.ShowDecorParallax();
    }
    ~MenuTest() override
    {
        // The background goes first, and the deferred deletes run while the application, the fonts
        // and the data folder still exist.
        mApp.KillDecorParallax();
        mApp.ProcessDeferredDeletes();
        for (const GameResourceId& id : GameResourceIds)
        {
            // The variables are global and outlive mFont, so they would be left pointing at a
            // destroyed object.
            if (id.mFont)
                *id.mFont = nullptr;
        }
        ResetGameGlobals();
        // Cleared only when it still points to this application, so a pointer set to another one
        // is left alone.
        if (gGameApp == &mApp)
            gGameApp = nullptr;
    }

    // A player of the name, made current, at stage 1, level 1 of every mode.
    CPlayerProfile* AddPlayer(const char* name)
    {
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // After a refused name the test is marked as failed, but the current profile is still
        // returned.
        EXPECT_TRUE(ProfileList.Create(name));
        return ProfileList.GetCurrent();
    }

    // Steps until the screen stands in place and the background is still.
    template <typename Screen> void Settle(Screen* screen)
    {
        // An ASSERT leaves only this helper, not the test that called it. It also keeps the
        // condition below from reading through a null screen.
        ASSERT_NE(screen, nullptr);
        // Only a positive step count passes. The condition needs both parts, since the screen may
        // have finished sliding while the background is still moving.
        ASSERT_GT(mApp.StepUntil(
                      [&] { return screen->mSlideOffset == 0 && !mApp.mDecorParallax->IsBusy(); }),
                  0);
    }

    // The five stage maps, each with spots at (300 + 20 (i % 10), 100 + 40 (i / 10)).
    void WriteMaps(int32_t spots = 50) const
    {
        // One map is built and written five times, so the files differ only in name. WriteMenuData
        // does not write them; a test that needs them calls this itself.
        CLevelData map;
        // Each variant names one path, in line with the single path added below.
        for (CLevelVariant& variant : map.mVariants)
            variant.mPathCount = 1;
        CLevelPath path;
        // A path of two points, four pixels apart on a level line.
        path.mPoints = {{300, 100}, {304, 100}};
        // Ten spots to a row: spot 37 lies at (300 + 20 * 7, 100 + 40 * 3) = (440, 220). The
        // default of 50 makes five full rows.
        for (int32_t spot = 0; spot < spots; ++spot)
            path.mMarkers.push_back({300 + 20 * (spot % 10), 100 + 40 * (spot / 10)});
        map.mPaths.push_back(path);
        for (int32_t index = 0; index < 5; ++index)
            mData.mFolder.Write("data/levels/map" + std::to_string(index) + ".lev",
                                CLevelData::Serialize(map));
    }

    // Runs before mApp and mFont are constructed, so it may use nothing but mData. The tests
    // compare against the texts and positions written here, so a change to one of them can change
    // expected values elsewhere.
    void WriteMenuData() const
    {
        // The tests expect these values word for word, for example "nobody" in an empty score row
        // and "Full" as a dialog header. They are kept short and distinct, so a wrong key shows up
        // as a wrong word.
        mData.WriteTexts({{"stage", "Stage"},
                          {"beginner", "Easy"},
                          {"advanced", "Normal"},
                          {"expert", "Hard"},
                          {"diff_text", "Difficulty:"},
                          {"back", "Back"},
                          {"ok", "OK"},
                          {"yes", "Yes"},
                          {"no", "No"},
                          {"done", "Done"},
                          {"cancel", "Cancel"},
                          {"delete", "Delete"},
                          {"clear", "Clear"},
                          {"names", "nobody"},
                          {"adventure", "Adventure"},
                          {"arcade", "Arcade"},
                          {"actions", "Action"},
                          {"create_pl", "New player"},
                          {"create_pl_tit", "New player"},
                          {"enter_name", "Your name"},
                          {"prof_tit_uniq", "Taken"},
                          {"prof_uniq", "That name is taken"},
                          {"prof_tit_full", "Full"},
                          {"new_game", "New game"},
                          {"new_game_start", "Start again?"},
                          {"map_tit_dlg", "Level"},
                          {"map_dlg_text", "End the run?"},
                          {"name_stage_1_2_1", "The Second"},
                          {"name_stage_2_3_1", "Thirteen"},
                          {"name_stage_2_4_1", "Fourteen"},
                          {"start", "Start"},
                          {"menu", "Menu"},
                          {"welcome", "Welcome,"},
                          {"next_lev_tit", "Level won"},
                          {"lev_score", "Level score"},
                          {"shots", "Shots"},
                          {"max_chain", "Best chain"},
                          {"max_dropped", "Dropped"},
                          {"combo", "Best combo"},
                          {"coins", "Coins"},
                          {"lost_shot", "Lost"},
                          {"gems", "Gems"},
                          {"overal_scores", "Total"},
                          {"tip", "Tip:"},
                          {"tip_aim", "Aim well"},
                          {"lev_two", "The Two"},
                          {"new_record", "New record!"},
                          {"old_record", "Best:"},
                          {"continue", "Continue"},
                          {"how_play", "How to play"},
                          {"save_fail_tit", "Not saved"},
                          {"save_fail_scores", "The scores could not be saved"},
                          {"save_fail_record", "The record could not be saved"},
                          {"save_fail_game", "Your game could not be saved"}});
        // Each pole is 101 wide and ends at the bottom of the 600 pixel screen (40 + 560). The
        // right one starts at 699 = 800 - 101.
        const std::vector<GameDataFolder::Entry> poles = {{"stolb_left", 0, 40, 101, 560, 0},
                                                          {"stolb_right", 699, 40, 101, 560, 0}};
        // Takes the entries by value, so it adds the poles to its own copy, after the screen's own
        // entries.
        auto withPoles = [&](std::vector<GameDataFolder::Entry> entries)
        {
            entries.insert(entries.end(), poles.begin(), poles.end());
            return entries;
        };
        // The three difficulty buttons are centred, 290 + 220 / 2 = 400, and stand 75 pixels
        // apart.
        mData.WriteList("skill", withPoles({{"skill_tit", 140, 105, 520, 44, 0},
                                            {"beginner", 290, 190, 220, 56, 0},
                                            {"advanced", 290, 265, 220, 56, 0},
                                            {"expert", 290, 340, 220, 56, 0},
                                            {"ok", 314, 518, 171, 48, 0}}));
        // "back" has the same place and size here as "ok" on the difficulty screen.
        mData.WriteList("contin", withPoles({{"cont_tit", 140, 100, 520, 28, 0},
                                             {"stage_text", 140, 166, 520, 22, 0},
                                             {"cont_sav", 290, 320, 220, 56, 0},
                                             {"start_new", 290, 390, 220, 56, 0},
                                             {"back", 314, 518, 171, 48, 0}}));
        // The three buttons in the bottom row start 178 pixels apart, which leaves 7 pixels
        // between them at a width of 171. "pl_list" is 44 high, twice the height of "sel_a" and
        // "sel_n".
        mData.WriteList("player", withPoles({{"player_sel", 170, 140, 460, 24, 0},
                                             {"pl_list", 215, 170, 334, 44, 0},
                                             {"sel_a", 0, 0, 334, 22},
                                             {"sel_n", 0, 0, 334, 22},
                                             {"up", 0, 0, 36, 36},
                                             {"down", 0, 0, 36, 36},
                                             {"create_pl", 200, 424, 400, 30, 0},
                                             {"done", 137, 518, 171, 48, 0},
                                             {"delete", 315, 518, 171, 48, 0},
                                             {"cancel", 493, 518, 171, 48, 0}}));
        // The check boxes and the sliders each follow a spacing of 45 pixels. The bottom buttons
        // keep 160 pixels to either edge: 469 + 171 = 640.
        mData.WriteList("options", withPoles({{"options", 170, 140, 460, 24, 0},
                                              {"check_box", 540, 182, 64, 32},
                                              {"custom_chk", 540, 227, 64, 32, 0},
                                              {"accel_chk", 540, 272, 64, 32, 0},
                                              {"music_sl", 400, 333, 240, 24, 0},
                                              {"sound_sl", 400, 378, 240, 24, 0},
                                              {"ok", 160, 518, 171, 48, 0},
                                              {"credits", 469, 518, 171, 48, 0}}));
        // The columns run side by side without overlapping: 150 to 205, 220 to 470 and 475 to 650.
        mData.WriteList("score", withPoles({{"numb", 150, 140, 55, 30, 0},
                                            {"names", 220, 140, 250, 30, 0},
                                            {"scores", 475, 140, 175, 30, 0},
                                            {"clear", 160, 518, 171, 48, 0},
                                            {"ok", 469, 518, 171, 48, 0}}));
        // Written without the poles. Both buttons touch the right edge of the screen, 629 + 171 =
        // 800.
        mData.WriteList("map", {{"map_tit", 232, 540, 360, 20, 0},
                                {"ok", 629, 440, 171, 48, 0},
                                {"back", 629, 490, 171, 48, 0}});
        mData.WriteList("stage", withPoles({{"congra", 0, 200, 800, 40, 0},
                                            {"stage_complete", 0, 280, 800, 40, 0},
                                            {"ok", 314, 518, 171, 48, 0}}));
        // The constructor loads this list by name, so it must hold the pictures that BindPlay
        // uses. Where an entry ends in a number above 0, its height divides evenly by it, as in
        // 138 / 3 = 46 for "bird0_g", and an edit should keep that. The name dialog test relies on
        // the position of "name_field".
        mData.WriteList("game", {{"bird0_g", 0, 0, 46, 138, 3},
                                 {"bird1_g", 0, 0, 46, 138, 3},
                                 {"bird2_g", 0, 0, 46, 138, 3},
                                 {"bird3_g", 0, 0, 46, 138, 3},
                                 {"bird0", 0, 0, 36, 36},
                                 {"gun0", 0, 0, 42, 420, 6},
                                 {"bird0_move", 0, 0, 46, 184, 4},
                                 {"bird1_move", 0, 0, 46, 184, 4},
                                 {"bird2_move", 0, 0, 46, 184, 4},
                                 {"bird3_move", 0, 0, 46, 184, 4},
                                 {"patel_sm", 0, 0, 8, 32, 4},
                                 {"patel_bg", 0, 0, 8, 32, 4},
                                 {"spark_sleif", 0, 0, 8, 48, 6},
                                 {"dlg", 0, 0, 30, 30},
                                 {"name_field", 100, 98, 231, 34},
                                 {"btn_small", 0, 0, 90, 20},
                                 {"btn_big_diff", 0, 0, 150, 30},
                                 {"back_menu", 100, 80, 600, 460},
                                 {"map_sm", 0, 0, 64, 16},
                                 {"map_big", 0, 0, 96, 24},
                                 {"map_general", 228, 84, 566, 452},
                                 {"clouds", 0, 0, 20, 20},
                                 {"water0", 0, 0, 8, 8},
                                 {"glow", 0, 0, 40, 20},
                                 {"splash_big", 0, 0, 30, 120, 4},
                                 {"tip_aim", 120, 400, 60, 60},
                                 {"img_how1", 145, 138, 240, 130},
                                 {"img_how2", 145, 138, 240, 130},
                                 {"img_how3", 150, 140, 240, 130}});
    }
};

} // namespace Vela::Testing
