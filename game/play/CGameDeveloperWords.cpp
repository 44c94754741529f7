/*
 * Matches typed characters against test words and applies the effect of the word just completed.
 * TypeDeveloperChar adds the character to a shared buffer and walks one chain of tests, so a
 * character triggers at most one effect. Effects act directly on the running game: timers, the
 * gun's first bird, the profile's progress, the score and the chains.
 */
#include "game/play/CGame.h"

#include "game/play/CCheatBuffer.h"
#include "game/play/PlayState.h"
#include "game/shell/CPlayerProfile.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

// The words a developer types on the play screen to test it: bonus timers, special birds in
// the gun, points, progress, and winning or losing the level at once.

namespace Vela
{

namespace
{

constexpr int32_t kWordPoints = 50000;
constexpr int32_t kMarkedBonus = 9;
constexpr int32_t kMarkedBonusTime = 5000;

} // namespace

void CGame::TypeDeveloperChar(char character)
{
    // Comes before the tests, so a word takes effect on its last character.
    AppendCheatChar(character);
    CPlayerProfile* profile = CurrentProfile();
    // Null when the gun's queue is empty; the words that change the loaded bird then do nothing.
    // Only the kind changes, so the bird keeps its colour.
    CBird* loaded = mGun.queue.empty() ? nullptr : &mGun.queue[0];
    const auto load = [loaded](int32_t kind)
    {
        if (loaded)
            loaded->kind = kind;
    };

    if (MatchCheatWord("trunvesk"))
    {
        DebugPointsOverlay = DebugPointsOverlay ? 0 : 1;
    }
    else if (MatchCheatWord("kalbo"))
    {
        // Past the last stage the players file would no longer load.
        if (profile && profile->mCurrentStage[mMode] < CPlayerProfile::kStages)
            ++profile->mCurrentStage[mMode];
    }
    else if (MatchCheatWord("muzif"))
    {
        if (profile)
        {
            profile->mCurrentStage[mMode] = 5;
            profile->mCurrentLevel[mMode] = 8;
        }
    }
    else if (MatchCheatWord("pertu"))
    {
        mTimers[kTimerSlow].Start();
    }
    else if (MatchCheatWord("hivna"))
    {
        mTimers[kTimerStop].Start();
    }
    else if (MatchCheatWord("goltera"))
    {
        AddScore(kWordPoints);
    }
    else if (MatchCheatWord("sulka"))
    {
        StopStageMusic();
        mTimers[kTimerNext].Start();
    }
    else if (MatchCheatWord("tormad"))
    {
        SpawnReverseBird(CBird::kEater);
    }
    else if (MatchCheatWord("quinel"))
    {
        MarkFirstChainBird();
    }
    else if (MatchCheatWord("zerdo"))
    {
        load(CBird::kBomb);
    }
    else if (MatchCheatWord("faltuns"))
    {
        load(CBird::kRocket);
    }
    else if (MatchCheatWord("wespo"))
    {
        load(CBird::kRainbow);
    }
    else if (MatchCheatWord("linkut"))
    {
        // The head may be followed only in a chain that has birds, as an emptied chain's head is
        // the end iterator.
        if (!mChains.empty() && mChains.front().mInUse && !mChains.front().mBirds.empty())
            RemoveColorEverywhere(mChains.front().mHead->color);
    }
    else if (MatchCheatWord("gravelo"))
    {
        SpawnReverseBird(CBird::kPainter);
    }
    else if (MatchCheatWord("mindaspel"))
    {
        load(CBird::kTripleRocket);
    }
    else if (MatchCheatWord("hurtov"))
    {
        load(CBird::kNinja);
    }
    else if (MatchCheatWord("dospalen"))
    {
        load(CBird::kRocketBomb);
    }
    else if (MatchCheatWord("vintrup"))
    {
        load(CBird::kDrunk);
    }
    else if (MatchCheatWord("kosmu"))
    {
        mTimers[kTimerHelp].Start();
        if (loaded)
        {
            // A copy is needed because drawing the guide flies this bird along the shot's path,
            // which must not move the one in the gun.
            AimGuideBird = *loaded;
            AimGuideBird.kind = CBird::kAimGuide;
        }
    }
    else if (MatchCheatWord("nubrik"))
    {
        LoseAtOnce();
    }
    else if (MatchCheatWord("relto"))
    {
        mTimers[kTimerBack].Start();
    }
}

// Marks one bird in the first chain in use. The list starts at the rear, so the first coloured
// bird on the board is the one nearest the black bird.
void CGame::MarkFirstChainBird()
{
    for (CChain& chain : mChains)
    {
        if (!chain.mInUse)
            continue;
        // From the black last bird toward the head.
        for (CBird& bird : chain.mBirds)
        {
            if (bird.state == CBird::kOnBoard && bird.color != CBird::kLastBirdColor)
            {
                bird.kind = kMarkedBonus;
                bird.bonusTime = kMarkedBonusTime;
                return;
            }
        }
        return;
    }
}

// Does by hand what CheckChainEnd does when a chain reaches the end. With mLosing set, that test
// no longer fires, and DriveChain speeds the chains up without a cap.
void CGame::LoseAtOnce()
{
    // Kept from before the flag is set, so typing the word again during a loss does not start the
    // arcade loss twice.
    const bool wasLosing = mLosing;
    mLosing = true;
    StopStageMusic();
    PlayGameSound(SOUND_DEFEAT);
    for (size_t i = 0; i < mGun.queue.size(); ++i)
    {
        CBird& bird = mGun.queue[i];
        if (i == 0)
            bird.StartScale(-0.1f, -0.1f, 10.0f, 4);
        else
            bird.StartScale(-1.0f, -1.0f, 10.0f, 4);
        bird.kind = CBird::kPlain;
    }
    // The list step starts the loss once the chains rest; the grid has no such wait.
    if (mMode == kArcade && !wasLosing && !mTimers[kTimerLoss].IsRunning())
    {
        StartLoss();
        TakeLossSnapshot();
    }
}

} // namespace Vela
