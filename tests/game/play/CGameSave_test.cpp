/*
 * Checks that a level in play can be written to a saved game and resumed from it, and that a file
 * which does not fit is refused without changing the running level. PlayedGame builds a busy
 * board, SavedGamePayload turns it into bytes, and FileOf puts the magic in front. Loading goes
 * either straight through LoadSavedGame or through StartLevel with ContinueRequested set. The
 * later tests pin the byte layout, damage single fields and follow what the profile, the player
 * and the log are told. Part of the saved state lives outside CGame, in LevelStats,
 * PendingColorBomb, PlayFlyingBirds and MostDangerousChain.
 */
#include "game/play/CFlyingBonusList.h"
#include "game/play/SavedGameBytes.h"
#include "game/screens/CDialogQuit.h"
#include "game/shell/CDataFile.h"
#include "game/shell/CEngineResource.h"
#include "game/shell/DataFields.h"
#include "game/shell/GameApp.h"
#include "game/shell/SavedGameName.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

using Bytes = std::vector<uint8_t>;

// Builds played and fresh levels of the same place and converts between payloads and whole files.
// A payload is the header, the sections and the check word; a file is the same bytes behind the
// magic.
class SavedGame : public PlayScreenTest
{
protected:
    // Two paths give the per-path sections two entries and make path index 2 the first one out of
    // range, which the refusal cases rely on.
    static CLevelData TwoPaths()
    {
        return PlayableLevel(
            {StraightPath(100, 100, 4, 0, 150), StraightPath(100, 300, 4, 0, 150)});
    }

    // A level of the mode, played a while, with something in every part of the board.
    CGame& PlayedGame(int32_t mode)
    {
        CGame& game = StartedGame(mode, TwoPaths());
        SkipIntro(game);
        // The updates come before the hand-placed pieces below, so those are saved exactly as set
        // and cannot move, expire or be collected first.
        for (int32_t i = 0; i < 300; ++i)
            game.Update();
        game.AddScore(1234);
        LevelStats.mShots = 7;
        GoldPointIndex = -1;
        PendingColorBomb = 4;
        Diamond diamond;
        diamond.mX = 300;
        diamond.mY = 120;
        diamond.mKind = 2;
        game.mDiamonds.push_back(diamond);
        // Copying a queued bird gives the shot valid values in the fields that are not set here.
        CBird shot = game.mGun.queue[0];
        shot.state = CBird::kFlying;
        shot.x = 380;
        shot.y = 420;
        shot.vx = 1.5f;
        shot.vy = -6;
        game.mFlyingBirds.push_back(shot);
        PlayFlyingBirds.Init(CFlyingBonus::kSmall, 100, 200, 3);
        if (mode == CGame::kArcade)
        {
            EXPECT_FALSE(game.mGridRows.empty()) << "the level starts with its rows";
            // Only the even columns are painted, so column 4 of this row is known to hold colour 4
            // when the loaded board is checked.
            for (size_t column = 0; column < game.mGridRows[2].size(); column += 2)
            {
                CBird& bird = game.mGridRows[2][column];
                bird.state = CBird::kOnBoard;
                bird.color = 4;
            }
            game.mRowCounter = 5;
        }
        else
        {
            // The painter waits behind the eater at work.
            game.SpawnReverseBird(CBird::kEater);
            game.SpawnReverseBird(CBird::kPainter);
        }
        return game;
    }

    // A started level of the same place, to load into.
    CGame& FreshGame(int32_t mode)
    {
        CGame& game = MakeGame();
        EXPECT_TRUE(game.StartLevel(mode, false));
        return game;
    }

    // The name is made from the profile as it stands at the call, so it changes when the player's
    // stage or level does. Tests that move the player must take the name beforehand.
    std::string SaveName(int32_t mode)
    {
        char name[kSavedGameNameSize];
        EXPECT_TRUE(FormatSavedGameName(Profile(), mode, name, sizeof(name)));
        return name;
    }

    static Bytes FileOf(const Bytes& payload)
    {
        // Copied into place: GCC 12 warns falsely on inserting behind the magic.
        Bytes file(CDataFile::kMagicSize + payload.size());
        std::copy(CDataFile::kMagic, CDataFile::kMagic + CDataFile::kMagicSize, file.begin());
        std::copy(payload.begin(), payload.end(), file.begin() + CDataFile::kMagicSize);
        return file;
    }

    // Returns the whole file, magic included, so it compares directly with FileOf. A file that
    // cannot be loaded gives an empty result.
    static Bytes ReadWhole(const std::string& name)
    {
        CDataFile file;
        EXPECT_TRUE(file.SetPath(name.c_str()));
        if (!file.Load(true, CSavedGame::kMaxFileSize))
            return {};
        return Bytes(file.mBuffer, file.mBuffer + file.mSize);
    }
};

// The state of the play screen as its saved form has it.
TEST_F(SavedGame, EveryModeComesBackAsItWasSaved)
{
    for (int32_t mode : {CGame::kAdventure, CGame::kAction, CGame::kArcade})
    {
        SCOPED_TRACE(mode);
        CGame& played = PlayedGame(mode);
        // These copies are taken before FreshGame, which starts another level and so touches the
        // state that both games share.
        const Bytes before = played.SavedGamePayload();
        const float score = played.mScore;
        const size_t flying = played.mFlyingBirds.size();
        const size_t rows = played.mGridRows.size();
        const size_t reverse = played.mReverseBirds.size();

        CGame& loaded = FreshGame(mode);
        // The temporary made by FileOf lives until the load has returned. The 4 added to the size
        // is the magic in front of the payload.
        ASSERT_TRUE(loaded.LoadSavedGame(FileOf(before).data(), before.size() + 4));
        // Saving the loaded game again must give the same bytes. This cannot show what the save
        // leaves out, so the reverse birds are counted separately below.
        EXPECT_EQ(loaded.SavedGamePayload(), before);
        EXPECT_EQ(loaded.mScore, score);
        EXPECT_EQ(loaded.mFlyingBirds.size(), flying);
        EXPECT_EQ(LevelStats.mShots, 7);
        EXPECT_EQ(PendingColorBomb, 4);
        EXPECT_EQ(PlayFlyingBirds.Count(), 1);
        for (const CChain& chain : loaded.mChains)
        {
            if (chain.mBirds.empty())
                continue;
            // Every bird is linked to its neighbours and stands on the chain's path.
            int32_t walked = 1;
            // Walks from the last bird towards the head and stops at the bird with nothing ahead.
            // A chain of n birds takes n - 1 steps, so the count starts at 1. Each step also
            // checks that the link back leads to the bird just left.
            for (auto bird = chain.mLastBird; bird->hasAhead; bird = bird->ahead)
            {
                EXPECT_EQ(bird->ahead->behind, bird);
                EXPECT_EQ(bird->path, &PlayLevel.mPaths[static_cast<size_t>(chain.mPathIndex)]);
                ++walked;
            }
            EXPECT_EQ(walked, static_cast<int32_t>(chain.mBirds.size()));
            // The list runs from the last bird to the head, so the head must be its final element.
            EXPECT_EQ(std::prev(chain.mBirds.end()), chain.mHead);
        }
        if (mode != CGame::kArcade)
        {
            // The bird at work comes back; the one waiting behind it is not kept.
            ASSERT_EQ(reverse, 2u);
            ASSERT_EQ(loaded.mReverseBirds.size(), 1u);
            EXPECT_EQ(loaded.mReverseBirds[0].kind, CBird::kEater);
            EXPECT_NE(loaded.mReverseBirds[0].path, nullptr);
            if (mode == CGame::kAdventure)
            {
                EXPECT_NE(MostDangerousChain, nullptr);
            }
        }
        else
        {
            ASSERT_EQ(loaded.mGridRows.size(), rows);
            EXPECT_EQ(loaded.mGridRows[2][4].color, 4);
            EXPECT_EQ(loaded.mGridRows[2].size(), static_cast<size_t>(loaded.mLastColumn + 1));
        }
        // The restored board plays on.
        for (int32_t i = 0; i < 200; ++i)
            loaded.Update();
    }
}

TEST_F(SavedGame, QuitAndContinueResumesTheLevelWithItsIntroduction)
{
    for (int32_t mode : {CGame::kAdventure, CGame::kArcade})
    {
        SCOPED_TRACE(mode);
        CGame& played = PlayedGame(mode);
        ASSERT_TRUE(played.SaveGame());
        EXPECT_STREQ(Profile().mSavedGame[mode], SaveName(mode).c_str());
        EXPECT_TRUE(HasSavedGame(Profile(), mode));
        const float score = played.mScore;
        const int32_t loadedColour = played.mGun.queue[0].color;

        // StartLevel takes this request and clears it. Without it the same call would begin a new
        // level.
        ContinueRequested = 1;
        CGame& resumed = FreshGame(mode);
        EXPECT_EQ(ContinueRequested, 0);
        EXPECT_EQ(resumed.mScore, score);
        EXPECT_EQ(resumed.mGun.queue[0].color, loadedColour);
        EXPECT_TRUE(resumed.mRunning);
        EXPECT_TRUE(resumed.mTimers[CGame::kTimerIntro].IsRunning())
            << "a resumed level opens with its introduction";
    }
}

TEST_F(SavedGame, QuittingTheLevelWithYesSavesIt)
{
    CGame& played = PlayedGame(CGame::kAction);
    auto* dialog = new CDialogQuit("t", "x", mApp.get());
    CGameDialog::Show(mApp.get(), dialog);
    dialog->ButtonDepress(0);
    EXPECT_STREQ(Profile().mSavedGame[2], SaveName(2).c_str());
    // The file must hold the game as it still stands, so the comparison reads the played level
    // again; the deferred deletes run only after that.
    EXPECT_EQ(ReadWhole(SaveName(2)), FileOf(played.SavedGamePayload()));
    mApp->ProcessDeferredDeletes();
}

TEST_F(SavedGame, AQuitThatCannotSaveSaysWhyAndLeavesOnlyWhenAskedAgain)
{
    mData.WriteTexts({{"yes", "Yes"},
                      {"no", "No"},
                      {"save_fail_tit", "Not saved"},
                      {"save_fail_game", "Your game could not be saved"},
                      {"save_fail_quit", "Leave it anyway?"}});
    // The resource is built anew so that it reads the texts just written.
    delete mApp->mResource;
    mApp->mResource = new CEngineResource(GameApp::kDescriptorPath);
    // A plain file named save now stands where the folder belongs, so the folder cannot be made
    // and every save fails. This is also where the words "Not a directory" in the dialog come
    // from.
    std::filesystem::remove_all("save");
    mData.mFolder.Write("save", "a file where the folder must be");
    PlayedGame(CGame::kAction);
    // The quit dialog is asked from the in-game menu.
    ASSERT_TRUE(mApp->ShowGameMenu(0, 0));
    CGameDialog::Show(mApp.get(), new CDialogQuit("t", "x", mApp.get()));

    // "Yes" stays: the player reads why and is asked again.
    static_cast<CGameDialog*>(mApp->GetDialog(CDialogQuit::kDialogId))->ButtonDepress(0);
    // The second question has the same dialog id as the first. The cast and the checks on
    // mSaveFirst and the texts show that the one found is the new dialog.
    auto* again = dynamic_cast<CDialogQuit*>(mApp->GetDialog(CDialogQuit::kDialogId));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->mSaveFirst);
    EXPECT_EQ(again->mDialogHeader, "Not saved");
    EXPECT_EQ(again->mDialogLines,
              "Your game could not be saved (Not a directory). Leave it anyway?");
    EXPECT_EQ(mApp->mMainMenu, nullptr) << "still in the level";
    mApp->ProcessDeferredDeletes();

    // "No" keeps the level; "yes" leaves it unsaved.
    again->ButtonDepress(1);
    EXPECT_EQ(mApp->GetDialog(CDialogQuit::kDialogId), nullptr);
    // The last argument is mSaveFirst. With false, "yes" leaves without trying to save, which is
    // the state the failed attempt ended in.
    again = new CDialogQuit("t", "x", mApp.get(), false);
    CGameDialog::Show(mApp.get(), again);
    again->ButtonDepress(0);
    EXPECT_EQ(mApp->GetDialog(CDialogQuit::kDialogId), nullptr);
    EXPECT_NE(mApp->mMainMenu, nullptr);
    EXPECT_STREQ(Profile().mSavedGame[2], "");
    mApp->ProcessDeferredDeletes();
}

// A resume needs two things to agree: the name recorded in the profile and the name made from the
// player's present place. The file on disk stays the same throughout, so each result comes from
// the profile alone.
TEST_F(SavedGame, TheRecordedNameAndThePlaceDecideTheResume)
{
    CGame& played = PlayedGame(CGame::kAdventure);
    ASSERT_TRUE(played.SaveGame());
    const float score = played.mScore;

    // Another place of the same player has another name.
    Profile().mCurrentLevel[0] = 2;
    EXPECT_FALSE(HasSavedGame(Profile(), 0));
    Profile().mCurrentLevel[0] = 1;
    // A profile that no longer records the name does not resume.
    Profile().mSavedGame[0][0] = 'x';
    ContinueRequested = 1;
    EXPECT_EQ(FreshGame(CGame::kAdventure).mScore, 0);
    EXPECT_EQ(mApp->mSavedGamesRefused, 1) << "the refusal is told to the game";
    // With the right name back, the same file resumes, and the count of refusals must stay at 1.
    std::strcpy(Profile().mSavedGame[0], SaveName(0).c_str());
    ContinueRequested = 1;
    EXPECT_EQ(FreshGame(CGame::kAdventure).mScore, score);
    EXPECT_EQ(mApp->mSavedGamesRefused, 1);
}

TEST_F(SavedGame, ALevelSavedAfterADeveloperWordMovedThePlayerResumesWhereItWasPlayed)
{
    for (const char* word : {"kalbo", "muzif"})
    {
        SCOPED_TRACE(word);
        // The place is set back on each pass, so both words start from stage 1, level 1.
        Profile().mCurrentStage[0] = 1;
        Profile().mCurrentLevel[0] = 1;
        CGame& played = PlayedGame(CGame::kAdventure);
        const std::string playedName = SaveName(0);
        // The word is typed one character at a time, as from the keyboard; the player moves while
        // the level in play remains the old one.
        for (const char* c = word; *c; ++c)
            played.KeyChar(*c);
        ASSERT_NE(SaveName(0), playedName) << "the word moved the player";
        const float score = played.mScore;
        // SaveGame has to put the player back at the played stage and level before it forms the
        // name. Otherwise the file would be recorded under a place whose level it does not fit.
        ASSERT_TRUE(played.SaveGame());
        EXPECT_EQ(SaveName(0), playedName) << "the player is back where the level was played";
        EXPECT_STREQ(Profile().mSavedGame[0], playedName.c_str());

        ContinueRequested = 1;
        CGame& resumed = FreshGame(CGame::kAdventure);
        EXPECT_EQ(resumed.mScore, score);
        EXPECT_EQ(resumed.mPlayedStage, 1);
        EXPECT_EQ(resumed.mPlayedLevel, 1);
    }
}

TEST_F(SavedGame, AGameSavedDuringTheEndRunIsWonAfterTheResume)
{
    CGame& played = PlayedGame(CGame::kAdventure);
    played.mReverseBirds.clear();
    played.mLeadingChain = nullptr;
    played.mFlyingBirds.clear();
    // The target is reached and every chain has died; the runner is on its way.
    played.mFinished = true;
    for (CChain& chain : played.mChains)
    {
        // Emptying a chain is not enough: its slot must also be marked unused, or it would still
        // count as a chain in play.
        played.EmptyChain(chain);
        chain.mInUse = 0;
    }
    // Whatever still points at a chain is cleared too: the last chain of each path, the watchers
    // and the most dangerous chain. The save would otherwise record slots that are no longer in
    // use.
    std::fill(std::begin(played.mLastChainOfPath), std::end(played.mLastChainOfPath), nullptr);
    for (DangerWatcher& watcher : played.mWatchers)
        watcher.mChain = nullptr;
    MostDangerousChain = nullptr;
    ASSERT_TRUE(played.SaveGame());

    ContinueRequested = 1;
    CGame& resumed = FreshGame(CGame::kAdventure);
    ASSERT_TRUE(resumed.mFinished);
    SkipIntro(resumed);
    // The win shows as the next-level timer starting. The limit of 20 updates makes the test fail
    // instead of running on when that does not happen.
    for (int32_t i = 0; i < 20 && !resumed.mTimers[CGame::kTimerNext].IsRunning(); ++i)
        resumed.Update();
    EXPECT_TRUE(resumed.mTimers[CGame::kTimerNext].IsRunning()) << "the level is won";
}

TEST_F(SavedGame, TheFileIsLaidOutWithItsSizesPadAndCheckWord)
{
    CGame& game = PlayedGame(CGame::kAction);
    // Without flying bonuses their section has size 0, and the gun begins right behind the
    // settings, at 128 + 274.
    PlayFlyingBirds.mBirds.clear();
    const Bytes payload = game.SavedGamePayload();
    const int32_t* sizes = nullptr;
    int32_t header[CSavedGame::kHeaderWords];
    for (int32_t word = 0; word < CSavedGame::kHeaderWords; ++word)
        header[word] = ReadFieldInt32(payload.data() + 4 * word);
    sizes = header;
    EXPECT_EQ(sizes[0], 274);
    EXPECT_EQ(sizes[1], 0) << "no flying bonuses, no section";
    // The gun has 69 fixed bytes and 168 for each queued bird. The chains below follow the same
    // pattern, with 24 fixed bytes and 148 for each bird.
    EXPECT_EQ(sizes[2], 69 + 168 * static_cast<int32_t>(game.mGun.queue.size()));
    EXPECT_EQ(sizes[4], 24 + 148 * static_cast<int32_t>(game.mChains[0].mBirds.size()));
    // There is one watcher of 84 bytes for each of the two paths, then the single diamond of 36
    // bytes that PlayedGame placed.
    EXPECT_EQ(sizes[24], 84 * 2);
    EXPECT_EQ(sizes[25], 36);
    EXPECT_EQ(sizes[27], 0) << "no grid in the list modes";
    EXPECT_EQ(sizes[31], 148);
    // Word 3 covers the whole board with its chains, watchers and lists, so their own sizes must
    // not be added again.
    const size_t sections = 128u + 274u + static_cast<size_t>(sizes[2] + sizes[3]);
    // The sections are padded to a multiple of four and the check word follows. For example, 405
    // bytes would be padded to 408 and end at 412.
    EXPECT_EQ(payload.size(), ((sections + 3) & ~size_t{3}) + 4);
    // The check word is the XOR of all the other words, so the XOR over the whole payload cancels
    // to zero.
    EXPECT_EQ(XorChecksum(payload.data(), payload.size()), 0u);
    // The gun follows the settings directly.
    EXPECT_EQ(ReadFieldInt32(payload.data() + 128 + 274), game.mGun.reloadTime);
}

// Each case changes one thing in a good payload and loads it into a new level. The load must
// return false, and the level must save to the same bytes as before it.
TEST_F(SavedGame, DamagedAndHostileFilesAreRefusedAndChangeNothing)
{
    CGame& played = PlayedGame(CGame::kAdventure);
    const Bytes good = played.SavedGamePayload();
    int32_t header[CSavedGame::kHeaderWords];
    for (int32_t word = 0; word < CSavedGame::kHeaderWords; ++word)
        header[word] = ReadFieldInt32(good.data() + 4 * word);
    // Each section starts where the one before it ends, so the offsets are summed from the header
    // sizes of this very payload. They have to follow the order in which the sections are written.
    const size_t settings = 128;
    const size_t gun = settings + 274 + static_cast<size_t>(header[1]);
    const size_t board = gun + static_cast<size_t>(header[2]);
    // The board opens with 353 fixed bytes. The last four, from 349 on, hold the slot of the most
    // dangerous chain.
    const size_t chain0 = board + 353;
    // Header words 4 to 23 are the sizes of the twenty chain slots. After the chains come twenty
    // words, 80 bytes, with the last chain of each path.
    size_t lastOfPath = chain0;
    for (int32_t i = 0; i < 20; ++i)
        lastOfPath += static_cast<size_t>(header[4 + i]);
    const size_t watchers = lastOfPath + 80;
    const size_t diamonds = watchers + static_cast<size_t>(header[24]);
    const size_t flying = diamonds + static_cast<size_t>(header[25]);
    const size_t colours = flying + static_cast<size_t>(header[26]);
    const size_t reverse = colours + static_cast<size_t>(header[29] + header[30]);
    // Several cases write into the second bird of the first chain, at chain0 + 24 + 148. With
    // fewer than two birds they would hit another section and test the wrong thing.
    ASSERT_GT(header[4], 24 + 148) << "the first chain has birds";

    // Returns a change that writes one value at a fixed offset, so most cases fit on a line. The
    // offset is captured by value and outlives the call.
    const auto set = [](size_t at, int32_t value)
    { return [at, value](Bytes& p) { WriteFieldInt32(p.data() + at, value); }; };
    const auto setFloat = [](size_t at, float value)
    { return [at, value](Bytes& p) { WriteFieldFloat(p.data() + at, value); }; };
    struct Case
    {
        const char* what;
        std::function<void(Bytes&)> change;
        // When this is false the check word is made right again after the change, so the refusal
        // has to come from the field itself and not from the checksum.
        bool keepCheck = false;
        bool badMagic = false;
    };
    // Header word n lies at byte 4 * n, so 4 * 24 is the size of the watchers. Many values are
    // just past a limit: path 2 where there are two paths, cursor 20 where there are twenty slots.
    // A gun size of 69 + 168 declares a queue of one bird, and 84 bytes of watchers leave one of
    // the two paths without its own.
    const Case cases[] = {
        {"bad magic", [](Bytes&) {}, false, true},
        {"level points beyond play", set(settings + 184, 2147483600)},
        {"negative shots", set(settings + 188, -1)},
        {"bad check word", [](Bytes& p) { p[700] ^= 0x10; }, true},
        {"truncated in the board", [](Bytes& p) { p.resize(p.size() - 152); }},
        {"cut to the header", [](Bytes& p) { p.resize(128); }},
        {"settings size", set(0, 270)},
        {"flying-bonus size not whole records", set(4, 16 + 40 + 4)},
        {"gun size not whole birds", set(8, header[2] - 4)},
        {"board size", set(12, header[3] + 4)},
        {"chain size not whole birds", set(16, header[4] - 4)},
        {"chain sizes beyond the file", set(16, header[4] + 148)},
        {"huge section sizes", set(12, std::numeric_limits<int32_t>::max())},
        {"negative section sizes", set(8, -168)},
        {"watchers not one per path", set(4 * 24, 84)},
        {"rows in a list mode", set(4 * 27, 1)},
        {"reverse bird size", set(4 * 31, 96)},
        {"gun queue of one", set(8, 69 + 168)},
        {"gun slot out of the queue", set(gun + 32, 99)},
        {"gun length not its queue", set(gun + 40, 1)},
        {"gun angle not a number", setFloat(gun + 48, std::nanf(""))},
        {"coin point out of the level", set(settings + 256, 5)},
        {"colour bomb of no colour", set(settings + 248, 12)},
        {"chain slot cursor", set(settings + 224, 20)},
        {"path cursor", set(settings + 236, 20)},
        {"aim guide far away", setFloat(settings + 0, 1.0e30f)},
        {"board of another mode", set(board + 16, CGame::kAction)},
        {"most dangerous chain slot", set(board + 349, 21)},
        {"chain path", set(chain0, 2)},
        {"chain slot number", set(chain0 + 12, 2)},
        {"chain ahead slot", set(chain0 + 16, 21)},
        {"chain bird on another path", set(chain0 + 24 + 148 + 20, 1)},
        {"chain bird state", set(chain0 + 24 + 148 + 116, 7)},
        {"chain bird kind", set(chain0 + 24 + 148 + 112, -1)},
        {"chain bird tube span", set(chain0 + 24 + 148 + 108, 3)},
        {"chain bird position infinite",
         setFloat(chain0 + 24 + 8, std::numeric_limits<float>::infinity())},
        {"chain bird link flags", [chain0](Bytes& p) { p[chain0 + 24 + 125] = 1; }},
        {"chain without its black bird first", set(chain0 + 24 + 16, 3)},
        {"chain bird of no colour", set(chain0 + 24 + 148 + 16, 9)},
        {"chain bird of the black colour", set(chain0 + 24 + 148 + 16, 8)},
        {"chain bird of a negative colour", set(chain0 + 24 + 148 + 16, -1)},
        {"last chain of a path", set(lastOfPath + 4, 21)},
        {"watcher slot", set(watchers + 76, 21)},
        {"watcher period", set(watchers + 60, 0)},
        {"watcher path", set(watchers + 12, 7)},
        {"diamond kind", [diamonds](Bytes& p) { p[diamonds + 32] = 4; }},
        {"flying bird glow colour", set(flying + 132, 300)},
        {"colour in play", set(colours, 8)},
        {"reverse bird path", set(reverse + 20, 2)},
        {"leading chain slot", set(reverse + 148, 21)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes payload = good;
        c.change(payload);
        // The check works on whole four-byte words, so the length is kept a multiple of four. In
        // the case cut to 128 bytes, the new check word takes the place of the last header word.
        payload.resize(payload.size() & ~size_t{3});
        if (!c.keepCheck && payload.size() >= 4)
        {
            // The old word must be zeroed before the sum is taken, since it lies inside the summed
            // range and would otherwise be mixed into its own replacement.
            WriteFieldInt32(payload.data() + payload.size() - 4, 0);
            WriteFieldInt32(payload.data() + payload.size() - 4,
                            static_cast<int32_t>(XorChecksum(payload.data(), payload.size())));
        }
        Bytes file = FileOf(payload);
        if (c.badMagic)
            file[0] = 'b';
        CGame& game = FreshGame(CGame::kAdventure);
        // The bytes before the load are the reference. They include the state outside CGame that
        // the payload covers, so a partly applied load would show there as well.
        const Bytes fresh = game.SavedGamePayload();
        EXPECT_FALSE(game.LoadSavedGame(file.data(), file.size()));
        EXPECT_EQ(game.SavedGamePayload(), fresh) << "nothing is taken from a refused file";
    }
}

TEST_F(SavedGame, AGridThatDoesNotFitTheLevelIsRefused)
{
    CGame& played = PlayedGame(CGame::kArcade);
    const Bytes good = played.SavedGamePayload();
    // The board follows the header, the 274 bytes of settings, the flying bonuses and the gun;
    // header words 1 and 2, at bytes 4 and 8, give the last two sizes.
    const size_t board =
        128 + 274 +
        static_cast<size_t>(ReadFieldInt32(good.data() + 4) + ReadFieldInt32(good.data() + 8));
    // Each value disagrees with the rest of the file or cannot be played. A last column of 15
    // would need rows of 16 birds, and a row count of 0 leaves the saved row data unaccounted for.
    const struct
    {
        const char* what;
        size_t at;
        int32_t value;
    } cases[] = {
        {"last column beyond the rows", board + 252, 15},
        {"row limit the sinking speed divides by", board + 260, 1},
        {"row count without its rows", 4 * 27, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes payload = good;
        WriteFieldInt32(payload.data() + c.at, c.value);
        // The check word is made right again, so the refusal must come from the grid values.
        WriteFieldInt32(payload.data() + payload.size() - 4, 0);
        WriteFieldInt32(payload.data() + payload.size() - 4,
                        static_cast<int32_t>(XorChecksum(payload.data(), payload.size())));
        const Bytes file = FileOf(payload);
        CGame& game = FreshGame(CGame::kArcade);
        const Bytes fresh = game.SavedGamePayload();
        EXPECT_FALSE(game.LoadSavedGame(file.data(), file.size()));
        EXPECT_EQ(game.SavedGamePayload(), fresh);
    }
}

TEST_F(SavedGame, ARefusedFileLeavesANewGameAndIsNotOfferedAgain)
{
    CGame& played = PlayedGame(CGame::kAdventure);
    ASSERT_TRUE(played.SaveGame());
    const std::string name = SaveName(0);
    // An intact check over a board that does not fit: a colour in play of no colour.
    Bytes payload = played.SavedGamePayload();
    Bytes file = ReadWhole(name);
    ASSERT_EQ(file, FileOf(payload));
    // The offset counts 4 bytes of magic, 128 of header and 224 into the settings. The table of
    // refused files above changes the same field and expects a refusal at 20 already.
    WriteFieldInt32(file.data() + 4 + 128 + 224, 50);
    WriteFieldInt32(file.data() + file.size() - 4, 0);
    // The sum starts behind the magic, which is not part of the checked payload.
    WriteFieldInt32(file.data() + file.size() - 4,
                    static_cast<int32_t>(XorChecksum(file.data() + 4, file.size() - 4)));
    CDataFile damaged;
    ASSERT_TRUE(damaged.SetPath(name.c_str()));
    // The data is assigned without the magic; saving puts it in front again, as the comparison of
    // the whole file further down confirms.
    damaged.Assign(file.data() + 4, static_cast<int32_t>(file.size() - 4));
    ASSERT_TRUE(damaged.Save(true));
    // The damaged file is still on offer at this point. Only the attempt to resume it finds that
    // it does not fit.
    ASSERT_TRUE(HasSavedGame(Profile(), 0));

    ContinueRequested = 1;
    CGame& fresh = FreshGame(CGame::kAdventure);
    EXPECT_EQ(fresh.mScore, 0) << "the level plays from its start";
    EXPECT_FALSE(HasSavedGame(Profile(), 0)) << "the continue screen offers a new game";
    EXPECT_EQ(ReadWhole(name), file) << "the file itself is kept";
    // The player is told the game is lost, and the log keeps which file and why.
    EXPECT_EQ(mApp->WaitingToBeTold(),
              std::vector<std::string>{"Your saved game could not be read."});
    const std::string log = mData.mFolder.Read("ScrError.txt");
    EXPECT_NE(log.find("Cannot continue the saved game " + name + ": it is no game of this level"),
              std::string::npos)
        << log;
}

TEST_F(SavedGame, AFileFailingItsCheckIsNotResumedAndStaysRecorded)
{
    CGame& played = PlayedGame(CGame::kAdventure);
    ASSERT_TRUE(played.SaveGame());
    const std::string name = SaveName(0);
    Bytes file = ReadWhole(name);
    ASSERT_FALSE(file.empty());
    // One flipped bit in the last byte lies in the check word, so the board data is intact and
    // only the check can refuse the file.
    file.back() ^= 1;
    CDataFile damaged;
    ASSERT_TRUE(damaged.SetPath(name.c_str()));
    damaged.Assign(file.data() + 4, static_cast<int32_t>(file.size() - 4));
    ASSERT_TRUE(damaged.Save(true));

    ContinueRequested = 1;
    CGame& fresh = FreshGame(CGame::kAdventure);
    EXPECT_EQ(fresh.mScore, 0) << "the level plays from its start";
    // This differs from a file with a good check whose contents do not fit, which is no longer
    // offered after the refusal.
    EXPECT_STREQ(Profile().mSavedGame[0], name.c_str()) << "the record is left as it was";
    EXPECT_EQ(mApp->WaitingToBeTold().size(), 1u);
    EXPECT_NE(
        mData.mFolder.Read("ScrError.txt")
            .find("Cannot continue the saved game " + name + ": its check word does not match"),
        std::string::npos);
    EXPECT_EQ(ReadWhole(name), file);
}

TEST_F(SavedGame, AFailedWriteKeepsThePreviousSaveAndIsNotRecorded)
{
    std::filesystem::remove_all("save");
    CGame& played = PlayedGame(CGame::kAction);
    ASSERT_TRUE(played.SaveGame()) << "the folder is made when missing";
    const std::string name = SaveName(2);
    const Bytes first = ReadWhole(name);
    ASSERT_FALSE(first.empty());

    // The first save recorded its name here. Clearing it lets the last check tell whether the
    // failed save recorded one again.
    Profile().mSavedGame[2][0] = '\0';
    // The changed score makes the second save differ from the first, so an overwritten file would
    // be noticed.
    played.AddScore(500);
    // The hook is called before the new file replaces the old one. Returning false stops the save
    // at that point, with the previous file still in place.
    CDataFile::sBeforeReplace = [](const char*) { return false; };
    const bool saved = played.SaveGame();
    // The hook is static and would make later saves in other tests fail, so it is taken away
    // before any check.
    CDataFile::sBeforeReplace = nullptr;
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadWhole(name), first);
    EXPECT_STREQ(Profile().mSavedGame[2], "");
}

} // namespace
