#include "tests/e2e/GameFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// Short soaks: birds_soak drives the game at random from a seed, with its input from the
// first update (the logos, the screen mode, the developer keys, the window's events), the
// game's invariants checked after every update, in each mode's levels and across the
// menus. A run must end by itself, without a sanitizer report or a broken invariant, and
// leave the game's folder as it found it; a failing run's demo is kept in soak-failures/ of
// the build folder, for scripts/soak --replay.

namespace
{

namespace fs = std::filesystem;
using namespace Vela::EndToEnd;

struct SoakCase
{
    const char* mName;
    const char* mFocus;
    uint32_t mSeed;
    int32_t mUpdates;
    // "-level=" of a run that starts in a level; empty to start at the menus.
    const char* mLevel;
};

// About 3 minutes of game time each; the levels start on every map between them. The run
// everywhere ("all", seed 6) is ItsDemoReplaysTheRunInTheGame's.
const SoakCase kCases[] = {
    {"menus_1", "menus", 1, 18000, ""},
    {"menus_2", "menus", 2, 18000, ""},
    {"adventure", "adventure", 3, 18000, "0,1,2,3"},
    {"arcade", "arcade", 4, 18000, "1,2,3,5"},
    {"action", "action", 5, 18000, "2,4,5,9"},
    {"adventure_map0", "adventure", 7, 12000, "0,0,1,1"},
    {"action_map3", "action", 8, 12000, "2,3,4,2"},
};

void PrintTo(const SoakCase& run, std::ostream* out)
{
    *out << run.mName;
}

class SoakRun : public testing::TestWithParam<SoakCase>
{
protected:
    void SetUp() override
    {
        UseHeadlessRuns(mFolder);
        MakeGameCopy(mFolder, "game");
        AddBuildProgram(mFolder, "game", "birds_soak");
        // The players of an install: the soak plays elsewhere and leaves them alone.
        mFolder.Write("game/profile.dat", "a player's players");
        mFolder.Write("game/highscore.dat", "a player's scores");
        mFolder.Write("game/save/Ann_0.sav", "a player's saved game");
        mInstall = Snapshot(mFolder.Path("game"));
    }

    std::vector<std::string> Arguments(const SoakCase& run) const
    {
        const std::string name = run.mName;
        std::vector<std::string> arguments = {
            "-seed=" + std::to_string(run.mSeed),       std::string("-focus=") + run.mFocus,
            "-updates=" + std::to_string(run.mUpdates), "-speed=64",
            "-folder=" + mFolder.Path(name + ".play"),  "-demofile=" + mFolder.Path(name + ".dmo")};
        if (run.mLevel[0] != '\0')
            arguments.push_back(std::string("-level=") + run.mLevel);
        return arguments;
    }

    // Runs the soak; a failing run's demo and output are kept for its replay.
    int Soak(const std::string& name, const std::vector<std::string>& arguments)
    {
        const int code = RunBirds(mFolder.Path("game/birds_soak"), arguments,
                                  mFolder.Path(name + ".err"), mFolder.Path(name + ".out"));
        if (code != 0)
            Keep(name);
        return code;
    }

    void Keep(const std::string& name)
    {
        const fs::path kept = fs::current_path() / "soak-failures";
        std::error_code ignored;
        fs::create_directories(kept, ignored);
        for (const char* suffix : {".dmo", ".err", ".out"})
            fs::copy_file(mFolder.Path(name + suffix), kept / (name + suffix),
                          fs::copy_options::overwrite_existing, ignored);
    }

    // Soaks the case, with the further options, and checks the run and its report.
    void CheckRun(const SoakCase& run, const std::vector<std::string>& more);

    TempFolder mFolder;
    std::map<std::string, std::string> mInstall;
};

// The words after the prefix of the report line that starts with it.
std::vector<std::string> ReportLine(const std::string& report, const std::string& prefix)
{
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.rfind(prefix, 0) != 0)
            continue;
        std::istringstream words(line.substr(prefix.size()));
        std::vector<std::string> found;
        std::string word;
        while (words >> word)
            found.push_back(word);
        return found;
    }
    return {};
}

// The number after the last word of the name, or -1.
int64_t Count(const std::vector<std::string>& words, const std::string& name)
{
    for (size_t i = words.size(); i-- > 1;)
    {
        if (words[i - 1] == name)
            return std::atoll(words[i].c_str());
    }
    return -1;
}

void SoakRun::CheckRun(const SoakCase& run, const std::vector<std::string>& more)
{
    std::vector<std::string> arguments = Arguments(run);
    arguments.insert(arguments.end(), more.begin(), more.end());
    ASSERT_EQ(Soak(run.mName, arguments), 0)
        << ReadFile(mFolder.Path(std::string(run.mName) + ".err")) << "\nreplay: scripts/soak "
        << "--replay soak-failures/" << run.mName << ".dmo";

    const std::string report = ReadFile(mFolder.Path(std::string(run.mName) + ".out"));
    const std::vector<std::string> totals = ReportLine(report, "soak seed ");
    ASSERT_FALSE(totals.empty()) << report;
    // The window closes after the run's updates; one or two more may run as it closes.
    EXPECT_GE(Count(totals, "updates"), run.mUpdates) << report;
    EXPECT_LT(Count(totals, "updates"), run.mUpdates + 10) << report;
    // The input began with the first updates, while the game loaded.
    EXPECT_GT(Count(ReportLine(report, "soak input "), "loading"), 0) << report;
    const std::string focus = run.mFocus;
    if (focus == "menus")
    {
        // The menus focus opens most of the screens.
        std::string screens = ReportLine(report, "soak screens ").at(0);
        EXPECT_GE(std::count(screens.begin(), screens.end(), ','), 5) << report;
    }
    else if (focus != "all")
    {
        // A mode's focus keeps the player in that mode's levels most of the time.
        EXPECT_GT(Count(totals, focus) * 2, run.mUpdates) << report;
        EXPECT_GE(Count(ReportLine(report, "soak levels "), "started"), 1) << report;
    }
    EXPECT_EQ(Snapshot(mFolder.Path("game")), mInstall) << "the install's files changed";
}

} // namespace

TEST_P(SoakRun, PlaysToItsEndWithTheInvariantsKept)
{
    CheckRun(GetParam(), {});
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakRun, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SoakCase>& info)
                         { return std::string(info.param.mName); });

// A soak's demo replays in the game to the very state its run ended in: a failure it
// records is one that its replay meets again, the screen mode, the developer keys and the
// window's events among its input. The replay starts from a game copy as the run found it.
TEST_F(SoakRun, ItsDemoReplaysTheRunInTheGame)
{
    CheckRun({"all", "all", 6, 18000, ""}, {"-statefile=" + mFolder.Path("recorded")});
    if (HasFatalFailure())
        return;
    const std::vector<std::string> input =
        ReportLine(ReadFile(mFolder.Path("all.out")), "soak input ");
    for (const char* kind : {"loading", "altenter", "devkeys", "window"})
        EXPECT_GT(Count(input, kind), 0) << kind;

    TempFolder fresh;
    UseHeadlessRuns(fresh);
    MakeGameCopy(fresh, "game");
    UnfoldTree(fresh.Path("game"), "data/levels");
    ASSERT_EQ(RunBirds(fresh.Path("game/birds"),
                       {"-play", "-speed=64", "-invariants", "-demofile=" + mFolder.Path("all.dmo"),
                        "-statefile=" + mFolder.Path("played")},
                       mFolder.Path("replay.err")),
              0)
        << ReadFile(mFolder.Path("replay.err"));
    EXPECT_EQ(mFolder.Read("played"), mFolder.Read("recorded"));
}

// The soak never plays where a player's files are: a folder that holds anything is refused,
// with the folder left as it was and no demo written.
TEST_F(SoakRun, RefusesToPlayInAFolderThatHoldsFiles)
{
    std::vector<std::string> arguments = Arguments({"refused", "all", 1, 100, ""});
    arguments.push_back("-folder=" + mFolder.Path("game"));
    EXPECT_EQ(RunBirds(mFolder.Path("game/birds_soak"), arguments, mFolder.Path("refused.err")), 2);
    EXPECT_NE(ReadFile(mFolder.Path("refused.err")).find("not empty"), std::string::npos)
        << ReadFile(mFolder.Path("refused.err"));
    EXPECT_EQ(Snapshot(mFolder.Path("game")), mInstall);
    EXPECT_FALSE(fs::exists(mFolder.Path("refused.dmo")));
}
