#include "game/play/CLevelData.h"
#include "game/shell/CEngineResource.h"
#include "platform/instance/FileLock.h"
#include "platform/registry/Registry.h"
#include "tests/e2e/GameFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// End to end: birds records a demo while a script drives it, then plays the
// demo back; both runs must end in the same state. Every script under
// scripts/ is one round trip; its "#expect " lines name summary lines the
// recorded run must reach, its "#args " lines options for both runs, its
// "#level " lines level files of its own that both runs play.

namespace
{

namespace fs = std::filesystem;
using namespace Vela::EndToEnd;

std::string SourceDir()
{
    return VELA_E2E_SOURCE_DIR;
}

// The lines of the script that start with "#expect ": what its recorded
// summary must hold.
std::vector<std::string> ExpectedLines(const std::string& script)
{
    std::vector<std::string> lines;
    std::ifstream file(script);
    std::string line;
    const std::string marker = "#expect ";
    while (std::getline(file, line))
    {
        if (line.rfind(marker, 0) == 0)
            lines.push_back(line.substr(marker.size()));
    }
    return lines;
}

// The words of each script line that starts with the marker, marker left out.
std::vector<std::vector<std::string>> MarkedLines(const std::string& script,
                                                  const std::string& marker)
{
    std::vector<std::vector<std::string>> lines;
    std::ifstream file(script);
    std::string line;
    while (std::getline(file, line))
    {
        if (line.rfind(marker, 0) != 0)
            continue;
        std::istringstream words(line.substr(marker.size()));
        lines.emplace_back();
        std::string word;
        while (words >> word)
            lines.back().push_back(word);
    }
    return lines;
}

// The words of the script's "#args " lines: options both runs are started with.
std::vector<std::string> ScriptArguments(const std::string& script)
{
    std::vector<std::string> arguments;
    for (const std::vector<std::string>& line : MarkedLines(script, "#args "))
        arguments.insert(arguments.end(), line.begin(), line.end());
    return arguments;
}

// The board the game lays its levels out on.
constexpr int32_t kBoardWidth = 800;
constexpr int32_t kBoardHeight = 600;

// A "#level " line: a level file of the game's data, as the data set has it, with rules of
// the script's own for all five variants: "target=N" the target score, "colors=A,B,.." the
// bird colours (0 to 7). Bonus birds and coins are left out: their kinds and places are
// drawn at random, and a script cannot aim around them. False with the reason in error.
bool MakeLevelFixture(const std::vector<std::string>& line, std::vector<uint8_t>* bytes,
                      std::string* error)
{
    const std::string file = line.empty() ? "" : line[0];
    // The build's data, beside the test's working folder.
    const std::string original = ReadFile((fs::current_path() / file).string());
    Vela::CLevelData level;
    // The first variant shows the board unmirrored: the paths come back as the file holds
    // them, but for the end figures, which the reader moves to the figures' corners.
    if (!Vela::CLevelData::ReadFromMemory(reinterpret_cast<const uint8_t*>(original.data()),
                                          original.size(), file, level, 0, kBoardWidth,
                                          kBoardHeight, true, error))
        return false;
    if (level.mVariants[0].mMirrorMode != Vela::CLevelVariant::MIRROR_NONE)
    {
        *error = file + ": the first variant is mirrored";
        return false;
    }
    for (Vela::CLevelPath& path : level.mPaths)
    {
        path.mEndFigureX += 75;
        path.mEndFigureY += 65;
    }
    for (Vela::CLevelVariant& variant : level.mVariants)
    {
        std::fill(std::begin(variant.mBonusFlags), std::end(variant.mBonusFlags), 0);
        variant.mCoinPoints.clear();
    }
    for (size_t i = 1; i < line.size(); ++i)
    {
        const std::string& rule = line[i];
        const size_t equals = rule.find('=');
        const std::string name = rule.substr(0, equals);
        std::istringstream values(equals == std::string::npos ? "" : rule.substr(equals + 1));
        std::vector<uint32_t> numbers;
        uint32_t number = 0;
        while (values >> number)
        {
            numbers.push_back(number);
            values.ignore(1, ',');
        }
        const bool colors = name == "colors" && !numbers.empty() &&
                            *std::max_element(numbers.begin(), numbers.end()) <
                                static_cast<uint32_t>(Vela::CLevelVariant::kColorCount);
        if (name == "target" && numbers.size() == 1)
        {
            for (Vela::CLevelVariant& variant : level.mVariants)
                variant.mTargetScore = numbers[0];
        }
        else if (colors)
        {
            for (Vela::CLevelVariant& variant : level.mVariants)
            {
                std::fill(std::begin(variant.mColorFlags), std::end(variant.mColorFlags), 0);
                for (uint32_t color : numbers)
                    variant.mColorFlags[color] = 1;
            }
        }
        else
        {
            *error = "a level rule that does not read: " + rule;
            return false;
        }
    }
    *bytes = Vela::CLevelData::Serialize(level);
    return true;
}

// Whether the summary holds the line; an expected line ending in '*' names the start of one.
bool SummaryHolds(const std::string& summary, const std::string& expected)
{
    if (expected.empty() || expected.back() != '*')
        return summary.find("\n" + expected + "\n") != std::string::npos;
    return summary.find("\n" + expected.substr(0, expected.size() - 1)) != std::string::npos;
}

// The game's settings key, as its data names it.
constexpr const char* kSettingsKey = "SOFTWARE\\Plumeline Studio\\Plumeline";

void SetSetting(const char* name, DWORD value)
{
    HKEY key = nullptr;
    char keyClass[] = "Key";
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, keyClass, 0, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              0);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    RegCloseKey(key);
}

// The stored DWORD, or -1 without one.
int64_t Setting(const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_READ, &key) != 0)
        return -1;
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = REG_NONE;
    const bool found =
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == 0 &&
        type == REG_DWORD;
    RegCloseKey(key);
    return found ? value : -1;
}

class RoundTrip : public testing::Test
{
protected:
    void SetUp() override
    {
        UseHeadlessRuns(mFolder);
        MakeGameCopy(mFolder, "game");
    }

    // Puts the fixture of a "#level " line in place of the level file it names, in the
    // game's copy; the build's data stays as it is.
    void UseLevel(const std::vector<std::string>& line)
    {
        ASSERT_FALSE(line.empty()) << "#level without a file";
        const fs::path file = line[0];
        const bool inData = file.is_relative() && *file.begin() == "data" &&
                            std::find(file.begin(), file.end(), "..") == file.end() &&
                            file.extension() == ".lev";
        ASSERT_TRUE(inData) << file << " is not a level file of the game's data";
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(MakeLevelFixture(line, &bytes, &error)) << error;
        UnfoldLinks(mFolder.Path("game"), file.parent_path());
        fs::remove(mFolder.Path("game") / file);
        mFolder.Write("game/" + file.string(), bytes);
    }

    int Run(const std::vector<std::string>& arguments, const std::string& name)
    {
        return RunBirds(mFolder.Path("game/birds"), arguments, mFolder.Path(name + ".err"));
    }

    TempFolder mFolder;
};

// The scripts under scripts/, by name; each is a round trip of its own, so that they
// run side by side.
std::vector<std::string> ScriptNames()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(SourceDir() + "/tests/e2e/scripts", error))
    {
        if (entry.path().extension() == ".txt")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ScriptRoundTrip : public RoundTrip, public testing::WithParamInterface<std::string>
{
};

} // namespace

TEST_P(ScriptRoundTrip, ReplaysToTheRecordedState)
{
    const std::string name = GetParam();
    const fs::path script = SourceDir() + "/tests/e2e/scripts/" + name + ".txt";
    const std::string demo = mFolder.Path(name + ".dmo");
    const std::string data = mFolder.Write(name + ".dat", "recorded data " + name);
    SetSetting("MusicVolume", 40);
    for (const std::vector<std::string>& line : MarkedLines(script.string(), "#level "))
        UseLevel(line);
    if (HasFatalFailure())
        return;
    const auto gameBefore = Snapshot(mFolder.Path("game"));

    // Faster than real time: a demo counts updates, not milliseconds.
    const std::vector<std::string> options = ScriptArguments(script.string());
    std::vector<std::string> record = {
        "-record",           "-speed=8",
        "-demofile=" + demo, "-inputscript=" + script.string(),
        "-datafile=" + data, "-statefile=" + mFolder.Path(name + ".recorded")};
    record.insert(record.end(), options.begin(), options.end());
    ASSERT_EQ(Run(record, name + ".record"), 0) << ReadFile(mFolder.Path(name + ".record.err"));
    ASSERT_TRUE(mFolder.Exists(name + ".dmo"));

    // The recording run marked its end.
    PlatformRegistryReload();
    EXPECT_EQ(Setting("InProgress"), 0);

    // The replay must take its outside values from the demo, not from
    // the settings or the file as they are now, and change no setting.
    // The game's own files are read directly: they go back as they were.
    SetSetting("MusicVolume", 70);
    mFolder.Write(name + ".dat", "changed");
    Restore(mFolder.Path("game"), gameBefore);
    const auto settingsBefore = Snapshot(mFolder.Path("config"));

    std::vector<std::string> play = {"-play", "-speed=8", "-demofile=" + demo, "-datafile=" + data,
                                     "-statefile=" + mFolder.Path(name + ".played")};
    play.insert(play.end(), options.begin(), options.end());
    ASSERT_EQ(Run(play, name + ".play"), 0) << ReadFile(mFolder.Path(name + ".play.err"));

    const std::string recorded = mFolder.Read(name + ".recorded");
    EXPECT_NE(recorded.find("registry MusicVolume 40\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("file " + data + " "), std::string::npos) << recorded;
    for (const std::string& line : ExpectedLines(script.string()))
        EXPECT_TRUE(SummaryHolds(recorded, line)) << line << "\n" << recorded;
    EXPECT_EQ(mFolder.Read(name + ".played"), recorded);
    EXPECT_EQ(Snapshot(mFolder.Path("config")), settingsBefore);
    Restore(mFolder.Path("game"), gameBefore);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptRoundTrip, testing::ValuesIn(ScriptNames()),
                         [](const testing::TestParamInfo<std::string>& info)
                         {
                             std::string name = info.param;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(RoundTripScripts, ThereAreScripts)
{
    EXPECT_FALSE(ScriptNames().empty()) << "no scripts in " << SourceDir() << "/tests/e2e/scripts";
}

TEST_F(RoundTrip, DamagedDataEndsTheRunWithItsMessageAndAFailure)
{
    // Replaces a file of the game's copy; an empty text removes it.
    auto damage = [&](const std::string& game, const std::string& file, const std::string& bytes)
    {
        UnfoldLinks(mFolder.Path(game), fs::path(file).parent_path());
        fs::remove(mFolder.Path(game + "/" + file));
        if (!bytes.empty())
            mFolder.Write(game + "/" + file, bytes);
    };
    auto hugeWindow = [&](const std::string& game)
    {
        Vela::CEngineHeader header = Vela::CEngineResource("data/birds.qxm").mHeader;
        header.mWidth = 20000;
        header.mHeight = 20000;
        damage(game, "data/birds.qxm", "");
        ASSERT_TRUE(Vela::CEngineResource::SaveDescriptor(
            mFolder.Path(game + "/data/birds.qxm").c_str(), header));
    };
    const struct
    {
        const char* name;
        std::function<void(const std::string& game)> damage;
        const char* told;   // in the box, on stderr
        const char* logged; // in the error log
    } cases[] = {
        {"no data folder",
         [&](const std::string& game) { fs::remove(mFolder.Path(game + "/data")); },
         "Some files are corrupt", "Cannot read data/birds.qxm: No such file or directory"},
        {"no shortcut",
         [&](const std::string& game) { fs::remove(mFolder.Path(game + "/play.url")); },
         "Some files are corrupt", "Cannot read play.url"},
        {"a damaged picture of the game's list",
         [&](const std::string& game)
         { damage(game, "data/images/game/interface/dlg.png", "not a picture"); },
         "Failed to load image: data/images/game/interface/dlg", nullptr},
        {"a missing stage picture",
         [&](const std::string& game) { damage(game, "data/images/layer/stage0/warning.png", ""); },
         "data/images/layer/stage0/warning", nullptr},
        {"a missing start sound",
         [&](const std::string& game) { damage(game, "data/sound/start_game.wav", ""); },
         "Failed to load sound: data/sound/start_game", nullptr},
        {"a window the display cannot show", hugeWindow,
         "The window of 20000 x 20000 pixels that data/birds.qxm asks for", nullptr},
    };
    // A run the damage does not stop ends on its own once loading is over, however long
    // it takes.
    const std::string script = mFolder.Write("close.txt", "loaded\n200 close\n");
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string game = "damaged" + std::to_string(index++);
        MakeGameCopy(mFolder, game);
        c.damage(game);
        const std::string errors = mFolder.Path(game + ".err");
        EXPECT_EQ(
            RunBirds(mFolder.Path(game + "/birds"), {"-speed=8", "-inputscript=" + script}, errors),
            1);
        const std::string told = ReadFile(errors);
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        const std::string log = ReadFile(mFolder.Path(game + "/ScrError.txt"));
        EXPECT_NE(log.find(c.logged ? c.logged : c.told), std::string::npos) << log;
    }
}

TEST_F(RoundTrip, DamagedDataThatDoesNotStopTheGameIsLoggedAndToldWhereSomethingIsLost)
{
    // Makes the file replaceable in the game's copy and hands its path.
    auto unfold = [&](const std::string& game, const std::string& file)
    {
        UnfoldLinks(mFolder.Path(game), fs::path(file).parent_path());
        return mFolder.Path(game + "/" + file);
    };
    // The picture of an image-list entry, whatever its format.
    auto picture = [](const std::string& stem)
    {
        for (const auto& entry : fs::recursive_directory_iterator("data"))
        {
            if (entry.path().stem() == stem)
                return entry.path().string();
        }
        return std::string();
    };
    const struct
    {
        const char* name;
        std::function<void(const std::string& game)> damage;
        std::vector<std::string> arguments;
        const char* logged;
        const char* told; // in the state summary
    } cases[] = {
        {"an image list cut in half",
         [&](const std::string& game)
         {
             const std::string list = ReadFile("data/main.qxi");
             const std::string path = unfold(game, "data/main.qxi");
             fs::remove(path);
             mFolder.Write(game + "/data/main.qxi", list.substr(0, list.size() / 2));
         },
         {},
         "Cannot read all of data/main.qxi: the file ends inside entry",
         nullptr},
        {"a missing logo picture",
         [&](const std::string& game) { fs::remove(unfold(game, picture("comp_logo"))); },
         {},
         "of the screen comp_l: the picture is missing or damaged",
         nullptr},
        {"a damaged music file",
         [&](const std::string& game)
         {
             const std::string path = unfold(game, "data/sound/menu_sample.ogg");
             fs::remove(path);
             mFolder.Write(game + "/data/sound/menu_sample.ogg", "not music");
         },
         {},
         "Cannot play data/sound/menu_sample.ogg: the file is missing or damaged",
         nullptr},
        {"a level of no target score, started from the menus",
         [&](const std::string& game)
         {
             const std::string file = "data/levels/adventure/level1-1.lev";
             std::string level = ReadFile(file);
             level.replace(8, 4, std::string(4, '\0'));
             fs::remove(unfold(game, file));
             mFolder.Write(game + "/" + file, level);
         },
         {"-level=0,0,1,1"},
         "Cannot play level data/levels/adventure/level1-1.lev: variant 0: a target score of 0",
         "told This level cannot be played: its file is damaged."},
        {"a player of stage 6",
         [&](const std::string& game)
         {
             std::string profile = std::string("\1\0\0\0Ann", 7) + std::string(9, '\0');
             std::string record = std::string("Ann", 3) + std::string(341, '\0');
             for (int32_t field = 0; field < 6; ++field)
                 for (int32_t mode = 0; mode < 3; ++mode)
                     record[24 + 12 * field + 4 * mode] = field < 2 ? 0 : 1;
             record[72] = 6;
             mFolder.Write(game + "/profile.dat", profile + record);
         },
         {},
         "Cannot read profile.dat: player 1 of 1 (\"Ann\") has values the game cannot use; "
         "it is kept as profile.dat.bad",
         "told The players could not be read. The file is kept as profile.dat.bad."},
    };
    // The main menu stands some 1400 updates after loading.
    const std::string script = mFolder.Write("wait.txt", "loaded\n2000 close\n");
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string game = "logged" + std::to_string(index++);
        MakeGameCopy(mFolder, game);
        c.damage(game);
        std::vector<std::string> arguments = {"-speed=8", "-inputscript=" + script,
                                              "-statefile=" + mFolder.Path(game + ".state")};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(RunBirds(mFolder.Path(game + "/birds"), arguments, mFolder.Path(game + ".err")),
                  0)
            << ReadFile(mFolder.Path(game + ".err"));
        const std::string log = ReadFile(mFolder.Path(game + "/ScrError.txt"));
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        const std::string state = ReadFile(mFolder.Path(game + ".state"));
        if (c.told)
        {
            EXPECT_NE(state.find(c.told), std::string::npos) << state;
        }
    }
}

TEST_F(RoundTrip, ASecondCopyOnTheSameFolderIsRefusedWhateverItsRuntimeFolder)
{
    MakeGameCopy(mFolder, "locked");
    const std::string lock = mFolder.Path("locked/birds.lock");
    const std::string script = mFolder.Write("quit.txt", "loaded\n10 close\n");
    const std::vector<std::string> arguments = {"-speed=8", "-inputscript=" + script};
    {
        // The running copy, as the second sees it: its runtime folder (and so its mutex)
        // is another.
        std::unique_ptr<Platform::FileLock> running;
        ASSERT_EQ(Platform::FileLock::Take(lock, &running), Platform::FileLock::Result::kTaken);
        EXPECT_EQ(RunBirds(mFolder.Path("locked/birds"), arguments, mFolder.Path("locked.err")), 1);
        EXPECT_NE(ReadFile(mFolder.Path("locked.err")).find("is running from this folder"),
                  std::string::npos)
            << ReadFile(mFolder.Path("locked.err"));
        EXPECT_FALSE(mFolder.Exists("locked/profile.dat")) << "nothing of the folder was written";
    }
    // Once it is gone, however it ended, the next copy runs.
    EXPECT_EQ(RunBirds(mFolder.Path("locked/birds"), arguments, mFolder.Path("locked.err")), 0)
        << ReadFile(mFolder.Path("locked.err"));
}

TEST_F(RoundTrip, ABrokenDemoEndsWithItsMessageBeforeAnythingRuns)
{
    const std::string demo = mFolder.Write("broken.dmo", std::string("\x78\xEF\xBE\x42", 4) +
                                                             std::string("\x02\0\0\0", 4));
    ASSERT_EQ(Run({"-play", "-demofile=" + demo, "-statefile=" + mFolder.Path("state")}, "broken"),
              1);
    EXPECT_NE(ReadFile(mFolder.Path("broken.err")).find("Invalid demo file."), std::string::npos);
    EXPECT_FALSE(mFolder.Exists("state"));

    ASSERT_EQ(Run({"-play", "-demofile=" + mFolder.Path("missing.dmo")}, "missing"), 1);
    EXPECT_NE(ReadFile(mFolder.Path("missing.err"))
                  .find("Demo file not found: " + mFolder.Path("missing.dmo")),
              std::string::npos);

    // A numbered recording after the highest number would overwrite the newest demo.
    const std::string newest = mFolder.Write("game/velaapp2147483647.dmo", "newest");
    ASSERT_EQ(Run({"-recnum"}, "numbered"), 1);
    EXPECT_NE(ReadFile(mFolder.Path("numbered.err")).find("velaapp2147483647.dmo"),
              std::string::npos);
    EXPECT_EQ(ReadFile(newest), "newest");
}
