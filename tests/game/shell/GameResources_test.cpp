/*
 * Checks how the table of resource ids is bound to the global font and sound variables, using a
 * manager that makes up its answers instead of loading anything. Sounds get numbers derived from
 * their table position, so a test can tell which id reached which variable and where binding
 * stopped. The variables are global and outlive a test, so the fixture clears them before and
 * after each one.
 */
#include "game/shell/GameResources.h"

#include "framework/app/VelaAppBase.h"
#include "framework/fonts/Font.h"
#include "framework/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace Vela;

namespace
{

// Knows every id but those taken away; each sound is its position in the table plus 1.
class FakeManager : public ResourceManager
{
public:
    std::set<std::string> mMissing;
    Font* mFont;

    FakeManager(VelaAppBase* app, Font* font) : ResourceManager(app), mFont(font) {}

    Font* GetFontThrow(const std::string& id) override
    {
        // Nothing returns after the throw, so ThrowNotFound must not come back, or a missing id
        // would still get the font.
        if (mMissing.count(id))
            ThrowNotFound("Font resource not found: %s", id);
        return mFont;
    }
    int GetSoundThrow(const std::string& id) override
    {
        if (mMissing.count(id))
            ThrowNotFound("Sound resource not found: %s", id);
        // This sound is bound on its own and is not in the table. 100 lies above the table's 62
        // positions, so it can't be mistaken for one of them.
        if (id == "SOUND_START_GAME")
            return 100;
        // Fonts take up positions too, so the first sound, after 11 fonts, gets 12.
        for (int i = 0; i < kGameResourceIdCount; ++i)
        {
            if (id == GameResourceIds[i].mId)
                return i + 1;
        }
        return -1;
    }
};

class GameResourcesTest : public ::testing::Test
{
protected:
    VelaAppBase mApp;
    Font* mFont = reinterpret_cast<Font*>(&mFontStandIn);
    // Must stay declared after mApp and mFont, which its initialiser uses, since members are built
    // in order of declaration.
    FakeManager mManager{&mApp, mFont};

    GameResourcesTest() { Unbind(); }
    ~GameResourcesTest() override { Unbind(); }

    static void Unbind()
    {
        for (const GameResourceId& id : GameResourceIds)
        {
            if (id.mFont)
                *id.mFont = nullptr;
            else
                *id.mSound = 0;
        }
        // Cleared by hand, as the loop over the table doesn't reach it.
        SOUND_START_GAME = 0;
    }
    // How many ids hold a bound value.
    static int Bound()
    {
        int bound = 0;
        // Null marks an unbound font and 0 an unbound sound, which is why the fake numbers sounds
        // from 1.
        for (const GameResourceId& id : GameResourceIds)
            bound += id.mFont ? *id.mFont != nullptr : *id.mSound != 0;
        return bound;
    }

private:
    int mFontStandIn = 0; // never used as a font: only its address is kept
};

} // namespace

TEST_F(GameResourcesTest, TheTableHoldsElevenFontsThenFiftyOneSounds)
{
    int fonts = 0;
    for (int i = 0; i < kGameResourceIdCount; ++i)
    {
        const GameResourceId& id = GameResourceIds[i];
        // Exactly one of the two pointers must be set; Unbind and Bound pick the other whenever
        // mFont is null.
        EXPECT_NE(id.mFont == nullptr, id.mSound == nullptr) << id.mId;
        // Searching back from position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(std::string(id.mId).rfind(id.mFont ? "FONT_" : "SOUND_", 0), 0u) << id.mId;
        fonts += id.mFont != nullptr;
        if (i > 0)
        {
            // False sorts before true, so a font that follows a sound compares 1 with 0 and fails.
            EXPECT_LE(GameResourceIds[i - 1].mFont == nullptr, id.mFont == nullptr);
        }
    }
    EXPECT_EQ(fonts, 11);
    EXPECT_EQ(GameResourceIds[0].mFont, &FONT_GENERAL);
    EXPECT_EQ(GameResourceIds[kGameResourceIdCount - 1].mSound, &SOUND_WIN);
}

TEST_F(GameResourcesTest, AllIdsBindWhenTheManagerHasThem)
{
    ASSERT_TRUE(BindLoadingResources(&mManager));
    EXPECT_EQ(SOUND_START_GAME, 100);
    EXPECT_EQ(Bound(), 0);
    ASSERT_TRUE(BindGameResources(&mManager));
    EXPECT_EQ(Bound(), 62);
    EXPECT_EQ(FONT_TUTORIAL, mFont);
    EXPECT_EQ(SOUND_BACK_TR, 12);
    EXPECT_EQ(SOUND_WIN, 62);
}

TEST_F(GameResourcesTest, BindingStopsAtTheFirstMissingId)
{
    mManager.mMissing = {"SOUND_WIN"};
    EXPECT_FALSE(BindGameResources(&mManager));
    // The last id is missing, and the 61 bound before it keep their values: a failed bind is not
    // rolled back.
    EXPECT_EQ(Bound(), 61);
    EXPECT_EQ(SOUND_WIN, 0);

    Unbind();
    mManager.mMissing = {"FONT_GENERAL"};
    EXPECT_FALSE(BindGameResources(&mManager));
    EXPECT_EQ(Bound(), 0);

    mManager.mMissing = {"SOUND_SLIDE"};
    EXPECT_FALSE(BindGameResources(&mManager));
    // Position 51 comes before the missing id and is bound, while SOUND_SLOW_TR comes after it and
    // stays 0.
    EXPECT_EQ(SOUND_SL4, 51);
    EXPECT_EQ(SOUND_SLOW_TR, 0);

    mManager.mMissing = {"SOUND_START_GAME"};
    EXPECT_FALSE(BindLoadingResources(&mManager));
    EXPECT_EQ(SOUND_START_GAME, 0);
}
