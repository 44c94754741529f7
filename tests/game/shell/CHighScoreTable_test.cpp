/*
 * Runs scores through CHighScoreTable and FormatScore and checks the resulting lists, files and
 * text. An insertion takes name and score from the current profile of a CProfileList, so the
 * fixture ties a table to a profile list and InsertScore prepares the profile before calling
 * Insert. Lists are kept for each mode, at most ten long after an insertion, and are saved to the
 * path given to Load. The digit separator is state shared by all callers of FormatScore, so the
 * test that changes it sets the comma again at its end.
 */
#include "game/shell/CHighScoreTable.h"

#include "game/shell/CEngineResource.h"
#include "game/shell/CProfileList.h"
#include "game/shell/DataFields.h"
#include "game/shell/FormatScore.h"
#include "tests/game/shell/FileBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vela;
using Vela::Testing::FileBytes;

namespace
{

// The member order matters: mTable keeps the address of mProfiles, so the profiles must be
// constructed before it and destroyed after it.
class HighScoreTableTest : public ::testing::Test
{
protected:
    TempFolder mFolder;
    CProfileList mProfiles;
    CHighScoreTable mTable{&mProfiles};

    HighScoreTableTest()
    {
        mProfiles.Load(mFolder.Path("profile.dat").c_str());
        mProfiles.Create("player");
        // The file doesn't exist yet, so nothing is read, but this call is what tells the table
        // where later saves go.
        mTable.Load(Path().c_str());
    }

    std::string Path() const { return mFolder.Path("highscore.dat"); }
    // Insert receives only the mode. The score is therefore first written into the selected
    // profile, which is created if its name is new. The result is the place counted from 1, or 0
    // when the score doesn't enter the list.
    int32_t InsertScore(int32_t mode, int32_t score, const char* name = "player")
    {
        if (!mProfiles.Find(name))
            mProfiles.Create(name);
        mProfiles.Select(name);
        mProfiles.GetCurrent()->mScore[mode] = score;
        return mTable.Insert(mode);
    }
    // Entries go straight into the list, past Insert and its limit of ten, so that a test can
    // start from a longer list. Scores are taken in the order given and must already run from high
    // to low.
    void Fill(int32_t mode, const std::vector<int32_t>& scores)
    {
        mTable.mLists[mode].clear();
        for (size_t i = 0; i < scores.size(); ++i)
        {
            CHighScoreEntry entry;
            SetFieldText(entry.mName, sizeof(entry.mName), ("old" + std::to_string(i)).c_str());
            entry.mScore = scores[i];
            mTable.mLists[mode].push_back(entry);
        }
    }
    std::vector<std::string> List(int32_t mode) const
    {
        std::vector<std::string> list;
        for (const CHighScoreEntry& entry : mTable.mLists[mode])
            list.push_back(std::string(entry.mName) + ":" + std::to_string(entry.mScore));
        return list;
    }
};

// An entry takes 16 bytes: 12 for the name and 4 for the score.
std::string Entry(const std::string& name, int32_t score)
{
    return FileBytes().Text(name, 12).Int(score).Str();
}

} // namespace

TEST_F(HighScoreTableTest, ScoresTakeTheirPlaceAfterEqualOnes)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> before;
        int32_t score;
        int32_t place;
        std::vector<std::string> after;
    };
    // A new score goes behind equal ones, and its place must be at most 10. With 100 in tenth
    // place, another 100 would be eleventh and is refused, while 101 takes place 10 and pushes
    // old9 out. In the first long list a 5 beats the entries in places 11 and 12 but not the 9 in
    // place 10, so it is refused and the list keeps all twelve entries; cutting to ten happens
    // only with an accepted score.
    const Case cases[] = {
        {"into an empty list", {}, 500, 1, {"player:500"}},
        {"among equals",
         {900, 500, 300},
         500,
         3,
         {"old0:900", "old1:500", "player:500", "old2:300"}},
        {"at the end of a short list", {900, 500}, 10, 3, {"old0:900", "old1:500", "player:10"}},
        {"a zero score", {900}, 0, 0, {"old0:900"}},
        {"equal to the last of ten",
         {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100},
         100,
         0,
         {"old0:1000", "old1:900", "old2:800", "old3:700", "old4:600", "old5:500", "old6:400",
          "old7:300", "old8:200", "old9:100"}},
        {"above the last of ten",
         {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100},
         101,
         10,
         {"old0:1000", "old1:900", "old2:800", "old3:700", "old4:600", "old5:500", "old6:400",
          "old7:300", "old8:200", "player:101"}},
        {"never below ten in a longer list",
         {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1, 1},
         5,
         0,
         {"old0:9", "old1:9", "old2:9", "old3:9", "old4:9", "old5:9", "old6:9", "old7:9", "old8:9",
          "old9:9", "old10:1", "old11:1"}},
        {"into a longer list, which is cut to ten",
         {9, 9, 9, 9, 9, 9, 9, 9, 9, 1, 1, 1},
         5,
         10,
         {"old0:9", "old1:9", "old2:9", "old3:9", "old4:9", "old5:9", "old6:9", "old7:9", "old8:9",
          "player:5"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fill(1, c.before);
        EXPECT_EQ(InsertScore(1, c.score), c.place);
        EXPECT_EQ(List(1), c.after);
        // The other mode's list must stay untouched, which would show an insertion into the wrong
        // one.
        EXPECT_TRUE(mTable.mLists[0].empty());
    }
}

TEST_F(HighScoreTableTest, EveryInsertionSavesTheFile)
{
    // Loading a missing file in the fixture must not create it, so the file seen below comes from
    // the insertions.
    EXPECT_FALSE(mFolder.Exists("highscore.dat"));
    EXPECT_EQ(InsertScore(0, 300), 1);
    EXPECT_EQ(InsertScore(2, 70, "Anna"), 1);
    EXPECT_EQ(InsertScore(0, 1200, "Anna"), 1);
    EXPECT_EQ(InsertScore(0, 0), 0);
    // Three counts come first, here 2, 0 and 1, followed by the entries mode by mode and best
    // first. Anna's 70 was inserted second but is written last because it belongs to mode 2.
    EXPECT_EQ(mFolder.Read("highscore.dat"), FileBytes().Int(2).Int(0).Int(1).Str() +
                                                 Entry("Anna", 1200) + Entry("player", 300) +
                                                 Entry("Anna", 70));

    // No current profile, no entry.
    mProfiles.Remove("player");
    // Removing the only two profiles leaves no current one, so Insert has no name or score to
    // take.
    mProfiles.Remove("Anna");
    EXPECT_EQ(mTable.Insert(0), 0);
}

TEST_F(HighScoreTableTest, TheFileFillsTheListsInModeOrder)
{
    // Nothing in an entry names its mode; the counts alone divide them. With 2, 0 and 1, the first
    // two entries go to mode 0 and the third to mode 2.
    mFolder.Write("highscore.dat", FileBytes().Int(2).Int(0).Int(1).Str() + Entry("a", 30) +
                                       Entry("b", 20) + Entry("c", 10));
    ASSERT_TRUE(mTable.Load(Path().c_str()));
    EXPECT_EQ(List(0), (std::vector<std::string>{"a:30", "b:20"}));
    EXPECT_TRUE(List(1).empty());
    EXPECT_EQ(List(2), (std::vector<std::string>{"c:10"}));

    mTable.mLists[0].clear();
    ASSERT_TRUE(mTable.Save());
    // An emptied list is still written as a count of 0, which keeps the following counts in their
    // positions.
    EXPECT_EQ(mFolder.Read("highscore.dat"),
              FileBytes().Int(0).Int(0).Int(1).Str() + Entry("c", 10));

    // A failed load also empties the lists, so scores from the earlier file don't linger.
    EXPECT_FALSE(mTable.Load(mFolder.Path("none.dat").c_str()));
    EXPECT_TRUE(List(2).empty());
}

TEST(FormatScore, DigitGroupsTakeTheSeparator)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {2147483647, "2,147,483,647"},
        {-1234, "-1,234"},
    };
    char text[32];
    for (const auto& [value, expected] : cases)
    {
        FormatScore(value, text, sizeof(text));
        EXPECT_STREQ(text, expected);
    }
    // A size of 6 leaves room for five characters and the terminator. The text is cut on the
    // right, so 1,234,567 reads as 1,234: a buffer that is too small gives a plausible but
    // different number.
    FormatScore(1234567, text, 6);
    EXPECT_STREQ(text, "1,234");
}

TEST(FormatScore, TheSeparatorComesFromTheTextTable)
{
    TempFolder folder;
    CEngineHeader header;
    std::snprintf(header.mTextTableName, sizeof(header.mTextTableName), "texts");
    // The header's table name is looked up beside the descriptor, so both files go into the same
    // folder.
    ASSERT_TRUE(CEngineResource::SaveDescriptor(folder.Path("birds.qxm").c_str(), header));
    std::vector<CTextTableEntry> table(3);
    table[0].Set("razdel", ".");
    table[1].Set("empty", "");
    table[2].Set("long", "--");
    ASSERT_TRUE(CEngineResource::SaveTextTable(folder.Path("texts.qxt").c_str(), table));
    CEngineResource resource(folder.Path("birds.qxm").c_str());

    char text[32];
    SetDigitGroupSeparator(resource.GetText("razdel"));
    FormatScore(1234567, text, sizeof(text));
    EXPECT_STREQ(text, "1.234.567");
    // A missing or longer text keeps the separator; an empty one removes it.
    SetDigitGroupSeparator(resource.GetText("missing"));
    // Neither null nor the two-character "--" is accepted as a separator, so the dot set above
    // must still be in use.
    SetDigitGroupSeparator(resource.GetText("long"));
    FormatScore(1234567, text, sizeof(text));
    EXPECT_STREQ(text, "1.234.567");
    SetDigitGroupSeparator(resource.GetText("empty"));
    FormatScore(1234567, text, sizeof(text));
    EXPECT_STREQ(text, "1234567");
    // The separator outlives this test, and the other FormatScore test expects commas when it runs
    // later in the same process.
    SetDigitGroupSeparator(",");
}
