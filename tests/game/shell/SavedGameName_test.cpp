/*
 * Checks how a saved game's file name is built from the player and the place in the game, and when
 * such a file counts as that player's saved game. Three things must agree for that: the file is
 * whole, the profile records its name, and the name matches the profile's current place.
 */
#include "game/shell/CPlayerProfile.h"
#include "game/shell/SavedGameName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace Vela;

namespace
{

// Letters, digits, spaces and underscores stay; the other characters here become a percent sign
// and two hex digits. The percent sign is escaped too, so a player called "a%2Fb" can't share a
// file with "a/b".
TEST(SavedGameName, PlayerNamesAreEscapedSoThatNoneLeavesTheFolder)
{
    struct Case
    {
        const char* mPlayer;
        const char* mName;
    };
    const Case cases[] = {
        {"Ann", "save\\Ann1234.sav"},
        {"Mary Jo_2", "save\\Mary Jo_21234.sav"},
        {"..\\..\\x", "save\\%2E%2E%5C%2E%2E%5Cx1234.sav"},
        {"a/b", "save\\a%2Fb1234.sav"},
        {"50%", "save\\50%251234.sav"},
        {"\xE9t\xE9", "save\\%E9t%E91234.sav"},
        {"", "save\\1234.sav"},
    };
    for (const Case& test : cases)
    {
        char name[kSavedGameNameSize];
        ASSERT_TRUE(FormatSavedGameName(test.mPlayer, 1, 2, 3, 4, name, sizeof(name)));
        EXPECT_STREQ(name, test.mName);
    }

    // A name that would not fit is refused, never cut.
    char small[16] = "x";
    // The full name takes 20 characters and a terminator, more than the 16 available. The buffer
    // starts as "x" to show that a refusal empties it.
    EXPECT_FALSE(FormatSavedGameName("Annabel", 1, 2, 3, 4, small, sizeof(small)));
    EXPECT_STREQ(small, "");
    char escaped[4];
    // "%23" needs four bytes with its terminator, so three are refused.
    EXPECT_FALSE(EscapeSavedGamePlayer("#", escaped, 3));
    EXPECT_TRUE(EscapeSavedGamePlayer("#", escaped, 4));
    EXPECT_STREQ(escaped, "%23");
}

TEST(SavedGameName, AProfileHasTheSavedGameOfItsPlaceWhenTheFileIsWhole)
{
    TempFolder folder;
    const std::filesystem::path old = std::filesystem::current_path();
    // Saved game names are relative, so the working directory has to be the temporary folder while
    // files are checked.
    std::filesystem::current_path(folder.Path());

    CPlayerProfile profile;
    std::strcpy(profile.mName, "Ann");
    profile.mCurrentMap[2] = 1;
    profile.mCurrentStage[2] = 3;
    profile.mCurrentLevel[2] = 7;
    char name[kSavedGameNameSize];
    ASSERT_TRUE(FormatSavedGameName(profile, 2, name, sizeof(name)));
    // The digits are map 1, stage 3, level 7 and then the mode, 2.
    EXPECT_STREQ(name, "save\\Ann1372.sav");
    EXPECT_FALSE(FormatSavedGameName(profile, 3, name, sizeof(name)));

    // The words after the magic XOR to 0; a trailing part word is not counted.
    folder.Write("save/Ann1372.sav", std::string("BIRD\x05\0\0\x80\x05\0\0\x80\x01", 13));
    // The length of 13 is given because the data holds zero bytes: 4 of magic, two equal words
    // that cancel out, and 1 left over.
    EXPECT_TRUE(CheckSavedGame("save\\Ann1372.sav"));
    EXPECT_FALSE(HasSavedGame(profile, 2)) << "not recorded in the profile";
    std::strcpy(profile.mSavedGame[2], "save\\Ann1372.sav");
    EXPECT_TRUE(HasSavedGame(profile, 2));
    // The current place now gives Ann1382, which no longer matches the recorded name.
    profile.mCurrentLevel[2] = 8;
    EXPECT_FALSE(HasSavedGame(profile, 2)) << "another place";

    // In turn: words that XOR to 1, a wrong magic before a word of 0, and a file shorter than the
    // magic.
    for (const std::string& bytes : {std::string("BIRD\x05\0\0\x80\x04\0\0\x80", 12),
                                     std::string("BIRX\0\0\0\0", 8), std::string("BIR")})
    {
        folder.Write("save/Ann1372.sav", bytes);
        EXPECT_FALSE(CheckSavedGame("save\\Ann1372.sav"));
    }
    EXPECT_FALSE(CheckSavedGame("save\\nobody.sav"));
    // Goes back before the temporary folder is destroyed at the end of the scope.
    std::filesystem::current_path(old);
}

} // namespace
