/*
 * Types developer words into a running level, one character at a time through KeyChar, and checks
 * their effect on the gun, timers, score, chains and the player's profile. The characters gather
 * in the shared CheatBuffer, which keeps a bounded run of the latest ones and is empty again after
 * a word has acted. Started hands out a game that is past its intro, with an empty buffer and the
 * profile at stage 1 and level 1.
 */
#include "game/play/CCheatBuffer.h"
#include "game/shell/CPlayerProfile.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

class DeveloperWords : public PlayScreenTest
{
protected:
    CGame& Started(int32_t mode)
    {
        // The buffer outlives a game, so letters left from an earlier one would otherwise stand
        // before the first word.
        CheatBuffer.Clear();
        // Some words move the profile to another stage or level, so both go back to 1 before every
        // game.
        Profile().mCurrentStage[mode] = 1;
        Profile().mCurrentLevel[mode] = 1;
        CGame& game = StartedGame(mode, PlayableLevel({StraightPath(100, 200, 4, 0, 150)}));
        SkipIntro(game);
        mApp->TakePlayed();
        return game;
    }
    static void Type(CGame& game, const std::string& text)
    {
        for (char c : text)
            game.KeyChar(c);
    }
};

TEST_F(DeveloperWords, EachWordActsOnTheLevel)
{
    struct Case
    {
        const char* word;
        std::function<bool(CGame&)> done;
    } cases[] = {
        {"trunvesk", [](CGame&) { return DebugPointsOverlay == 1; }},
        {"kalbo", [](CGame&) { return ProfileList.GetCurrent()->mCurrentStage[1] == 2; }},
        {"muzif",
         [](CGame&)
         {
             const CPlayerProfile& p = *ProfileList.GetCurrent();
             return p.mCurrentStage[1] == 5 && p.mCurrentLevel[1] == 8;
         }},
        {"pertu", [](CGame& g) { return g.mTimers[CGame::kTimerSlow].IsRunning(); }},
        {"hivna", [](CGame& g) { return g.mTimers[CGame::kTimerStop].IsRunning(); }},
        {"goltera", [](CGame& g) { return g.mScore == 50000.0f; }},
        {"sulka", [](CGame& g) { return g.mTimers[CGame::kTimerNext].IsRunning(); }},
        {"zerdo", [](CGame& g) { return g.mGun.queue[0].kind == CBird::kBomb; }},
        {"faltuns", [](CGame& g) { return g.mGun.queue[0].kind == CBird::kRocket; }},
        {"wespo", [](CGame& g) { return g.mGun.queue[0].kind == CBird::kRainbow; }},
        {"mindaspel", [](CGame& g) { return g.mGun.queue[0].kind == CBird::kTripleRocket; }},
        {"hurtov", [](CGame& g) { return g.mGun.queue[0].kind == CBird::kNinja; }},
        {"dospalen", [](CGame& g) { return g.mGun.queue[0].kind == CBird::kRocketBomb; }},
        {"vintrup", [](CGame& g) { return g.mGun.queue[0].kind == CBird::kDrunk; }},
        {"kosmu",
         [](CGame& g)
         {
             // The guide is a global bird, so its kind and its colour, which matches the bird at
             // the front of the queue, are checked along with the timer.
             return g.mTimers[CGame::kTimerHelp].IsRunning() &&
                    AimGuideBird.kind == CBird::kAimGuide &&
                    AimGuideBird.color == g.mGun.queue[0].color;
         }},
        {"relto", [](CGame& g) { return g.mTimers[CGame::kTimerBack].IsRunning(); }},
    };
    // Every word gets a new game, and its check must fail before typing and hold after it, so a
    // state left by an earlier word cannot pass for its effect.
    for (const Case& k : cases)
    {
        CGame& game = Started(CGame::kArcade);
        ASSERT_FALSE(k.done(game)) << k.word;
        // Whatever comes before, the word acts on its last letter.
        Type(game, "x Q7");
        Type(game, k.word);
        EXPECT_TRUE(k.done(game)) << k.word;
        EXPECT_EQ(CheatBuffer.Length(), 0u) << k.word;
    }
}

TEST_F(DeveloperWords, TheStageWordStopsAtTheLastStageSoThePlayersStillLoad)
{
    CGame& game = Started(CGame::kArcade);
    // From stage 1, kStages - 1 words reach the last stage; the other three must change nothing,
    // or the profile would point past the end.
    for (int32_t i = 0; i < CPlayerProfile::kStages + 2; ++i)
        Type(game, "kalbo");
    EXPECT_EQ(Profile().mCurrentStage[1], CPlayerProfile::kStages);
    EXPECT_TRUE(Profile().IsValid());
}

TEST_F(DeveloperWords, CaseMattersAndTheBufferKeepsOnlyTheLatestCharacters)
{
    CGame& game = Started(CGame::kArcade);
    Type(game, "ZERDO");
    EXPECT_EQ(game.mGun.queue[0].kind, CBird::kPlain);
    // A long run of typing leaves the buffer bounded and the words still work.
    Type(game, std::string(10000, 'a'));
    // After 10000 letters only kSize remain, and the word typed next pushes out the oldest.
    EXPECT_EQ(CheatBuffer.Length(), CCheatBuffer::kSize);
    Type(game, "zerdo");
    EXPECT_EQ(game.mGun.queue[0].kind, CBird::kBomb);
}

TEST_F(DeveloperWords, TheLoseWordEndsAnArcadeLevelAsTheDeadlineDoes)
{
    CGame& game = Started(CGame::kArcade);
    Type(game, "nubrik");
    EXPECT_TRUE(game.mLosing);
    EXPECT_TRUE(game.mTimers[CGame::kTimerLoss].IsRunning()) << "the loss sequence runs";
    EXPECT_EQ(game.mGun.queue[0].kind, CBird::kPlain);
    EXPECT_LT(game.mGun.queue[1].targetWidth, 0.0f) << "the gun's birds shrink away";
    // The life counted here goes during the updates that follow; 400 of them are enough for the
    // loss sequence to end.
    const int32_t lives = ProfileList.GetCurrent()->mLives[1];
    for (int32_t i = 0; i < 400; ++i)
        game.Update();
    EXPECT_EQ(ProfileList.GetCurrent()->mLives[1], lives - 1) << "the level is played again";
    EXPECT_FALSE(game.mLosing);
}

TEST_F(DeveloperWords, ChainWordsActOnTheFirstChainInUse)
{
    CGame& game = Started(CGame::kAdventure);
    ASSERT_FALSE(game.mChains.empty());
    CChain& first = game.mChains.front();
    ASSERT_TRUE(first.mInUse);
    // Put the birds on the path.
    for (CBird& bird : first.mBirds)
        bird.state = CBird::kOnBoard;
    Type(game, "quinel");
    // The list begins with the black bird, so its second entry is the first one the word can mark.
    const CBird& marked = *std::next(first.mBirds.begin());
    EXPECT_EQ(marked.kind, 9) << "the first coloured bird from the black one";
    EXPECT_EQ(marked.bonusTime, 5000);

    const int32_t colour = first.mHead->color;
    first.mInUse = 0;
    Type(game, "linkut");
    EXPECT_EQ(first.mHead->color, colour) << "nothing while the first chain is not in use";
    EXPECT_TRUE(game.mPendingPositions.empty());
    // The same chain and the same word now act, which shows that the flag alone held the removal
    // back.
    first.mInUse = 1;
    Type(game, "linkut");
    EXPECT_FALSE(game.mPendingPositions.empty()) << "the head's colour is removed";
}

} // namespace
