/*
 * Checks how CProfileList creates, selects, removes, saves and reloads player profiles. Expected
 * files are laid out by hand: a 16-byte header with the count and the current name, then 344 bytes
 * for each profile. Load must come first, since it gives the list its path, and new profiles copy
 * the global option values that the fixture sets. The current profile and mCurrentName have to
 * move together through each of these steps, as the name is what the file stores.
 */
#include "game/shell/CProfileList.h"

#include "game/shell/GameOptions.h"
#include "tests/game/shell/FileBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Vela;
using Vela::Testing::FileBytes;

namespace
{

// The 344 bytes of a profile as a new one is made, laid out by hand.
std::string NewProfileBytes(const std::string& name, uint8_t fullScreen, uint8_t cursor,
                            uint8_t acceleration)
{
    // Offsets within the record: name 0, option bytes 12 to 14, volumes 16 and 20, progress values
    // from 24, saved-game names from 138, difficulties from 332. The tests that patch single bytes
    // rely on these.
    FileBytes bytes;
    bytes.Text(name, 12).Byte(fullScreen).Byte(cursor).Byte(acceleration).Byte(0);
    bytes.Float(0.5f).Float(0.7f);
    // Each value is written three times, once for each mode, so the nine groups take 9 * 12 = 108
    // bytes and end at offset 132.
    for (int32_t value : {0, 0, 1, 1, 1, 1, 0, 3, 0}) // maps, stages, levels, score, lives, gold
        bytes.Int(value).Int(value).Int(value);
    // These 200 bytes hold two runs of three flag bytes, three saved-game names of 64 bytes and
    // two bytes that bring the difficulties to offset 332.
    bytes.Zeros(3 + 3 + 3 * 64 + 2);
    bytes.Int(1).Int(1).Int(1);
    return bytes.Str();
}

class ProfileListTest : public ::testing::Test
{
protected:
    TempFolder mFolder;
    CProfileList mList;

    ProfileListTest()
    {
        // The options are globals, and they are set to unlike values so that a profile filled with
        // plain ones or plain zeros would be noticed.
        OptionFullScreen = 0;
        OptionCustomCursor = 1;
        Option3D = 0;
    }
    // The globals outlast the fixture, so all three are set to 1 for whatever runs next.
    ~ProfileListTest() override { OptionFullScreen = OptionCustomCursor = Option3D = 1; }

    std::string Path() const { return mFolder.Path("profile.dat"); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const CPlayerProfile& profile : mList.mProfiles)
            names.push_back(profile.mName);
        return names;
    }
    // Gives a list of exactly three with "three" as the current one, because each Create selects
    // what it made. The old file is deleted first, so that Load finds nothing and empties the
    // list; otherwise Create would refuse the names already there.
    void MakeThree()
    {
        std::remove(Path().c_str());
        mList.Load(Path().c_str());
        for (const char* name : {"one", "two", "three"})
            ASSERT_TRUE(mList.Create(name));
    }
};

} // namespace

TEST_F(ProfileListTest, AFirstRunWithTwoPlayersWritesBothInOrder)
{
    EXPECT_FALSE(mList.Load(Path().c_str()));
    EXPECT_EQ(mList.GetCurrent(), nullptr);
    ASSERT_TRUE(mList.Create("A"));
    ASSERT_TRUE(mList.Create("B"));
    ASSERT_NE(mList.GetCurrent(), nullptr);
    EXPECT_STREQ(mList.GetCurrent()->mName, "B");
    EXPECT_EQ(mList.mCount, 2);

    // Clear empties the list in memory only. Both profiles must be in the file afterwards.
    ASSERT_TRUE(mList.Clear());
    EXPECT_TRUE(mList.mProfiles.empty());
    EXPECT_EQ(mList.GetCurrent(), nullptr);
    // The header names B, the profile created last, while the records keep the order of creation.
    const std::string expected = FileBytes().Int(2).Text("B", 12).Str() +
                                 NewProfileBytes("A", 0, 1, 0) + NewProfileBytes("B", 0, 1, 0);
    EXPECT_EQ(mFolder.Read("profile.dat"), expected);
}

TEST_F(ProfileListTest, TheFileIsReadBackWithItsCurrentProfile)
{
    std::string second = NewProfileBytes("Second", 1, 0, 1);
    // Adventure score 1234, arcade lives 7, action saved game "save\x.sav".
    second.replace(96, 4, FileBytes().Int(1234).Str());
    // Lives start at 108 and take four bytes for each mode, so 108 + 4 belongs to mode 1.
    second.replace(108 + 4, 4, FileBytes().Int(7).Str());
    // The name of mode 2 starts at 138 + 2 * 64 = 266. Ten characters replace ten zeros, so the
    // record keeps its length.
    second.replace(138 + 2 * 64, 10, "save\\x.sav");
    second[135 + 1] = 1;
    const std::string file =
        FileBytes().Int(2).Text("Second", 12).Str() + NewProfileBytes("First", 0, 0, 0) + second;
    mFolder.Write("profile.dat", file);

    ASSERT_TRUE(mList.Load(Path().c_str()));
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Second"}));
    const CPlayerProfile* current = mList.GetCurrent();
    ASSERT_NE(current, nullptr);
    EXPECT_STREQ(current->mName, "Second");
    EXPECT_EQ(current->mFullScreen, 1);
    EXPECT_EQ(current->mAcceleration, 1);
    EXPECT_FLOAT_EQ(current->mSoundVolume, 0.7f);
    EXPECT_EQ(current->mScore[0], 1234);
    EXPECT_EQ(current->mLives[1], 7);
    EXPECT_STREQ(current->mSavedGame[2], "save\\x.sav");
    // Mode 0 still counts as unstarted despite its score of 1234, while mode 1, whose byte at 136
    // was set, doesn't. Progress values are no sign that a mode was started.
    EXPECT_TRUE(mList.IsModeUnstarted(0));
    EXPECT_FALSE(mList.IsModeUnstarted(1));

    // Written back unchanged.
    ASSERT_TRUE(mList.Save());
    EXPECT_EQ(mFolder.Read("profile.dat"), file);
}

TEST_F(ProfileListTest, ACurrentNameOfNoProfileOpensOnTheFirst)
{
    mFolder.Write("profile.dat", FileBytes().Int(2).Text("Gone", 12).Str() +
                                     NewProfileBytes("First", 0, 0, 0) +
                                     NewProfileBytes("Second", 0, 0, 0));
    ASSERT_TRUE(mList.Load(Path().c_str()));
    ASSERT_NE(mList.GetCurrent(), nullptr);
    EXPECT_STREQ(mList.GetCurrent()->mName, "First");
    // The stored name is corrected too, so the next save will no longer carry "Gone".
    EXPECT_STREQ(mList.mCurrentName, "First");

    // A file without profiles reads as no file.
    mFolder.Write("profile.dat", FileBytes().Int(0).Text("", 12).Str());
    EXPECT_FALSE(mList.Load(Path().c_str()));
    EXPECT_TRUE(mList.mProfiles.empty());
    EXPECT_EQ(mList.GetCurrent(), nullptr);
}

TEST_F(ProfileListTest, NewProfilesTakeTheOptionsAndStartEveryMode)
{
    MakeThree();
    // A refused duplicate changes nothing: neither the count nor the current profile.
    EXPECT_FALSE(mList.Create("two"));
    EXPECT_EQ(mList.mCount, 3);
    EXPECT_STREQ(mList.GetCurrent()->mName, "three");

    // The name field has 12 bytes including the terminator, so fourteen letters are cut to eleven.
    // Comparing must happen after the cut, or the next call would add a second "abcdefghijk".
    ASSERT_TRUE(mList.Create("abcdefghijklmn"));
    const CPlayerProfile* profile = mList.GetCurrent();
    EXPECT_STREQ(profile->mName, "abcdefghijk");
    EXPECT_FALSE(mList.Create("abcdefghijkXYZ")) << "the same name once cut";
    EXPECT_EQ(mList.mCount, 4);
    EXPECT_EQ(profile->mFullScreen, 0);
    EXPECT_EQ(profile->mOwnCursor, 1);
    EXPECT_EQ(profile->mAcceleration, 0);
    for (int32_t mode = 0; mode < 3; ++mode)
    {
        EXPECT_EQ(profile->mCurrentStage[mode], 1);
        EXPECT_EQ(profile->mCurrentLevel[mode], 1);
        EXPECT_EQ(profile->mLives[mode], 3);
        EXPECT_EQ(profile->mDifficulty[mode], 1);
        EXPECT_TRUE(mList.IsModeUnstarted(mode));
    }
}

TEST_F(ProfileListTest, SelectAndRemoveChooseTheCurrentProfile)
{
    MakeThree();
    mList.Select("one");
    EXPECT_STREQ(mList.GetCurrent()->mName, "one");
    mList.Select("nobody");
    // An unknown name leaves the selection as it was instead of clearing it.
    EXPECT_STREQ(mList.GetCurrent()->mName, "one");
    EXPECT_STREQ(mList.mCurrentName, "one");

    struct Case
    {
        const char* removed;
        const char* current; // null: none
        std::vector<std::string> left;
    };
    // "three" is current before each removal. Afterwards the profile before the removed one is
    // current, or the new first one if the first was removed. That holds even when another profile
    // is removed: taking out "two" moves the selection from "three" to "one".
    const Case cases[] = {
        {"two", "one", {"one", "three"}},
        {"one", "two", {"two", "three"}},
        {"three", "two", {"one", "two"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.removed);
        mList.Clear();
        MakeThree();
        mList.Remove(c.removed);
        EXPECT_EQ(Names(), c.left);
        EXPECT_EQ(mList.mCount, 2);
        EXPECT_STREQ(mList.GetCurrent()->mName, c.current);
        EXPECT_STREQ(mList.mCurrentName, c.current);
    }

    // The last case left "one" and "two", so these two calls empty the list.
    mList.Remove("one");
    mList.Remove("two");
    EXPECT_EQ(mList.GetCurrent(), nullptr);
    EXPECT_STREQ(mList.mCurrentName, "");
    EXPECT_EQ(mList.mCount, 0);
}

TEST_F(ProfileListTest, ResettingAModeKeepsItsPlaceOnTheMaps)
{
    MakeThree();
    CPlayerProfile* profile = mList.GetCurrent();
    profile->mScore[1] = 500;
    profile->mGold[1] = 12;
    profile->mLives[1] = 1;
    profile->mDifficulty[1] = 2;
    profile->mCurrentMap[1] = 3;
    profile->mScore[2] = 9;
    std::snprintf(profile->mSavedGame[1], 64, "save\\three3111.sav");
    // The reset works on the profile passed in and needs no list, so it is called on the class
    // itself.
    CProfileList::ResetModeProgress(profile, 1);
    EXPECT_EQ(profile->mScore[1], 0);
    EXPECT_EQ(profile->mGold[1], 0);
    EXPECT_EQ(profile->mLives[1], 3);
    EXPECT_EQ(profile->mDifficulty[1], 1);
    // All 64 bytes must be zero, not just the first, because the whole field goes into the file.
    EXPECT_EQ(std::string(profile->mSavedGame[1], 64), std::string(64, '\0'));
    EXPECT_EQ(profile->mCurrentMap[1], 3);
    EXPECT_EQ(profile->mScore[2], 9);
}
