#include "tests/support/TempFolder.h"
#include "tools/soak/SoakFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Vela;

namespace
{

namespace fs = std::filesystem;

// A game folder: the data with a level, the shortcut, and a player's own files.
void WriteGame(const TempFolder& game)
{
    game.Write("data/levels/a.lev", "level");
    game.Write("data/birds.qxm", "descriptor");
    game.Write("play.url", "[InternetShortcut]\n");
    game.Write("profile.dat", "players");
    game.Write("save/Ann_0.sav", "saved");
}

} // namespace

// The soak plays in a new folder of its own: the data as links in real folders (a level
// file the game rewrites replaces its link, never the game's file), none of the player's
// files, its own settings folder.
TEST(SoakFolder, MakesAFreshCopyWithoutThePlayersFiles)
{
    TempFolder game;
    TempFolder soak;
    WriteGame(game);
    const std::string folder = soak.Path("run");
    std::string error;
    ASSERT_TRUE(SoakFolder::Make(game.Path(), folder, &error)) << error;
    EXPECT_TRUE(fs::is_directory(folder + "/data/levels"));
    EXPECT_FALSE(fs::is_symlink(folder + "/data/levels"));
    EXPECT_TRUE(fs::is_symlink(folder + "/data/levels/a.lev"));
    EXPECT_EQ(soak.Read("run/data/levels/a.lev"), "level");
    EXPECT_EQ(soak.Read("run/play.url"), "[InternetShortcut]\n");
    EXPECT_TRUE(fs::is_directory(folder + "/save"));
    EXPECT_TRUE(fs::is_empty(folder + "/save"));
    EXPECT_TRUE(fs::is_directory(folder + "/config"));
    EXPECT_FALSE(fs::exists(folder + "/profile.dat"));

    // Replacing a file of the copy leaves the game's alone.
    fs::remove(folder + "/data/levels/a.lev");
    soak.Write("run/data/levels/a.lev", "record");
    EXPECT_EQ(game.Read("data/levels/a.lev"), "level");
}

// A folder that holds anything (a player's files, an earlier run) is refused and left as it
// was; so is the game's own folder.
TEST(SoakFolder, RefusesAFolderThatHoldsAnything)
{
    TempFolder game;
    WriteGame(game);
    std::string error;
    EXPECT_FALSE(SoakFolder::Make(game.Path(), game.Path(), &error));
    EXPECT_NE(error.find("not empty"), std::string::npos) << error;
    EXPECT_EQ(game.Read("profile.dat"), "players");
    EXPECT_FALSE(fs::exists(game.Path("config")));

    TempFolder player;
    player.Write("highscore.dat", "scores");
    EXPECT_FALSE(SoakFolder::Make(game.Path(), player.Path(), &error));
    EXPECT_EQ(player.Read("highscore.dat"), "scores");
    EXPECT_FALSE(fs::exists(player.Path("data")));

    // An empty folder is taken; a game without data is not.
    TempFolder empty;
    EXPECT_TRUE(SoakFolder::Make(game.Path(), empty.Path(), &error)) << error;
    TempFolder noData;
    EXPECT_FALSE(SoakFolder::Make(noData.Path(), empty.Path("other"), &error));
    EXPECT_NE(error.find("no data folder"), std::string::npos) << error;
}
