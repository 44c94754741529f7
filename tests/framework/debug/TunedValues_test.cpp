#include "framework/debug/ModValReader.h"
#include "framework/debug/ModValRegistry.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/headless/HeadlessMessageBox.h"
#include "platform/input/VirtualKeys.h"
#include "platform/syssound/PlaySound.h"
#include "platform/window/WindowMessages.h"
#include "tests/framework/app/AppTestSupport.h"
#include "tests/framework/debug/TunedValuesFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Last: the tuned-value macros have short names.
#include "framework/debug/ModVal.h"

using namespace Vela;

namespace
{

const std::string kNoChanges = "WARNING: No file changes detected.  Files parsed: \r\n  ";

std::string TwoOnOneLineText(const std::string& path, int32_t line)
{
    return "ERROR in " + path + " on line " + std::to_string(line) +
           ": If you want to use more than one M() value per line, you must use the numbered "
           "macros (ie: M1(), M2(), M3(), etc), using each one a maximum of once per line.  "
           "Alternatively, you may split up your statement into multiple lines.";
}

// A stored value: macro number, line, int and double.
struct Stored
{
    int32_t macro;
    int32_t line;
    int32_t intValue;
    double doubleValue;
};

// Every value stored in the record's tables, table by table.
std::vector<Stored> AllStored(const ModValFile& file)
{
    std::vector<Stored> stored;
    for (int32_t macro = 0; macro < ModValFile::kTables; ++macro)
    {
        for (size_t line = 0; line < file.mTables[macro].size(); ++line)
        {
            const ModValEntry& entry = file.mTables[macro][line];
            if (entry.mSet)
                stored.push_back(
                    {macro, static_cast<int32_t>(line), entry.mIntValue, entry.mDoubleValue});
        }
    }
    return stored;
}

void ExpectStored(const ModValFile& file, const std::vector<Stored>& expected,
                  const std::string& what)
{
    const std::vector<Stored> stored = AllStored(file);
    ASSERT_EQ(stored.size(), expected.size()) << what;
    for (size_t i = 0; i < stored.size(); ++i)
    {
        EXPECT_EQ(stored[i].macro, expected[i].macro) << what;
        EXPECT_EQ(stored[i].line, expected[i].line) << what;
        EXPECT_EQ(stored[i].intValue, expected[i].intValue) << what;
        EXPECT_EQ(stored[i].doubleValue, expected[i].doubleValue) << what;
    }
}

// Source files in a folder of their own, with the write times the test gives
// them, and an empty registry around each test.
class TunedValuesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ModValRegistry::Instance().Clear();
        HeadlessMessageBox::Instance().Reset();
    }
    void TearDown() override
    {
        ModValRegistry::Instance().Clear();
        HeadlessMessageBox::Instance().Reset();
    }

    // Writes the source with the write time in seconds since 1970.
    std::string WriteSource(const std::string& name, const std::string& text, int64_t seconds)
    {
        const std::string path = mFolder.Write(name, text);
        const timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                   {static_cast<time_t>(seconds), 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    }
    // A registered handle to the file, as a source's M() would hold.
    ModValHandle& Register(const std::string& path)
    {
        mPaths.push_back(path);
        mHandles.push_back(ModValHandle{mPaths.back().c_str()});
        RegisterModValFile(&mHandles.back());
        return mHandles.back();
    }

    TempFolder mFolder;
    std::deque<std::string> mPaths;
    std::deque<ModValHandle> mHandles;
    HeadlessMessageBox& mBox = HeadlessMessageBox::Instance();
};

constexpr int64_t kBuilt = 1800000000;

} // namespace

TEST(TunedValueText, ParsesTheValueAfterTheParenthesis)
{
    struct Case
    {
        const char* text;
        bool isInt;
        int32_t intValue;
        bool isDouble;
        double doubleValue;
    };
    const Case cases[] = {
        {"12)", true, 12, true, 12.0},
        {"-7);", true, -7, true, -7.0},
        {")", true, 0, true, 0.0},
        {"0x1F)", true, 31, false, 0.0},
        {"0XfF)", true, 255, false, 0.0},
        {"-x10)", true, -16, false, 0.0},
        {"-0x1F)", false, 0, false, 0.0}, // the x is not right after the first character
        {"1x2)", false, 0, false, 0.0},
        {"4294967298)", true, 2, true, 4294967298.0}, // wraps as 32 bits
        {"1.5f)", false, 0, true, 1.5},
        {".5)", false, 0, true, 0.5},
        {"-2.25)", false, 0, true, -2.25},
        {"3f)", false, 0, true, 3.0},
        {"1e3)", false, 0, false, 0.0},
        {"1.5ff)", false, 0, false, 0.0},
        {"12", false, 0, false, 0.0},
        {"12 )", false, 0, false, 0.0},
        {"value)", false, 0, false, 0.0},
        {"", false, 0, false, 0.0},
    };
    for (const Case& c : cases)
    {
        int32_t intValue = -1;
        double doubleValue = -1.0;
        EXPECT_EQ(ParseModValInt(c.text, &intValue), c.isInt) << c.text;
        EXPECT_EQ(intValue, c.intValue) << c.text;
        EXPECT_EQ(ParseModValDouble(c.text, &doubleValue), c.isDouble) << c.text;
        EXPECT_EQ(doubleValue, c.doubleValue) << c.text;
    }
}

TEST_F(TunedValuesTest, ALineStoresEachRecognisedValueInItsMacrosTable)
{
    struct Case
    {
        const char* line;
        bool ok;
        std::vector<Stored> stored;
    };
    const Case cases[] = {
        {" M(12)", true, {{0, 1, 12, 0.0}}},
        {"x=M(3);", true, {{0, 1, 3, 0.0}}},
        {"_M(4) 9M1(5)", true, {{0, 1, 4, 0.0}, {1, 1, 5, 0.0}}},
        {"M(3)", true, {}}, // too near the start of the line
        {"M1(3)", true, {}},
        {"NUM(3) aM1(3) M0(1) M(x) M()", true, {{0, 1, 0, 0.0}}},
        {"f(M2(1.5f), M(.5), M9(0x1F))", true, {{0, 1, 0, 0.5}, {2, 1, 0, 1.5}, {9, 1, 31, 0.0}}},
        {" M2(1e3) M2(-0x1F) M2(-2)", true, {{2, 1, -2, 0.0}}},
        {" M1(1) + M2(2)", true, {{1, 1, 1, 0.0}, {2, 1, 2, 0.0}}},
        {" M(1) + M(x) + M1(2)", true, {{0, 1, 1, 0.0}, {1, 1, 2, 0.0}}},
        {" M(1) + M1(2) + M(2) + M3(4)", false, {{0, 1, 1, 0.0}, {1, 1, 2, 0.0}}},
    };
    for (const Case& c : cases)
    {
        ModValRegistry::Instance().Clear();
        mHandles.clear();
        ModValHandle& handle = Register("scan.cpp");
        EXPECT_EQ(ScanModValLine(c.line, 1, &handle), c.ok) << c.line;
        ExpectStored(*handle.mFile, c.stored, c.line);
    }
}

TEST_F(TunedValuesTest, AnEditedSourceChangesTheValuesReadThroughItsHandle)
{
    const std::string path = WriteSource("tuned.cpp",
                                         "// tuned\n"
                                         "int speed = M(12);\n"
                                         "double scale = M2(1.5f) * M1(-0x1F) + M1(4);\n",
                                         kBuilt + 10);
    ModValHandle& handle = Register(path);
    ModValRegistry::Instance().mNewestTime = kBuilt;
    // The compiled values until the file is read.
    EXPECT_EQ(ModVal(handle, 0, 2, 5), 5);

    EXPECT_TRUE(ReparseModValues());
    EXPECT_EQ(mBox.Count(), 0);
    EXPECT_TRUE(handle.mFile->mReparsed);
    EXPECT_EQ(ModVal(handle, 0, 2, 5), 12);
    EXPECT_EQ(ModVal(handle, 0, 2, 5.0f), 12.0f);
    EXPECT_EQ(ModVal(handle, 2, 3, 0.0), 1.5);
    EXPECT_EQ(ModVal(handle, 2, 3, 0), 1) << "a decimal read as an int is cut";
    EXPECT_EQ(ModVal(handle, 1, 3, 0), 4);
    EXPECT_EQ(ModVal(handle, 0, 3, 7), 7) << "no M() on that line";

    // Read again without a change: the same values and the warning.
    EXPECT_FALSE(ReparseModValues());
    EXPECT_EQ(mBox.LastCaption(), "MODVAL WARNING!");
    EXPECT_EQ(mBox.LastText(), kNoChanges + path);
    EXPECT_EQ(mBox.LastFlags(), MB_ICONWARNING);
    EXPECT_EQ(ModVal(handle, 0, 2, 5), 12);

    // An edit, and a second file that has not changed, listed after it.
    WriteSource("tuned.cpp", "// tuned\nint speed = M(20);\n", kBuilt + 20);
    const std::string other = WriteSource("vtuned.cpp", " M(1)\n", kBuilt);
    ModValHandle& otherHandle = Register(other);
    EXPECT_TRUE(ReparseModValues());
    EXPECT_EQ(ModVal(handle, 0, 2, 5), 20);
    EXPECT_EQ(ModVal(handle, 2, 3, 0.0), 0.0) << "the line is gone: the compiled value";
    EXPECT_EQ(ModVal(otherHandle, 0, 1, 0), 1);
    EXPECT_FALSE(ReparseModValues());
    EXPECT_EQ(mBox.LastText(), kNoChanges + path + "\r\n  " + other);
    EXPECT_EQ(ModValRegistry::Instance().mNewestTime, kBuilt + 20);
}

TEST_F(TunedValuesTest, WithoutFilesOrChangesTheWarningBoxEveryTime)
{
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(ReparseModValues());
        EXPECT_EQ(mBox.LastCaption(), "MODVAL WARNING!");
        EXPECT_EQ(mBox.LastText(), kNoChanges + "none");
    }
    EXPECT_EQ(mBox.Count(), 2);

    // The first read measures against the program's own file, so sources
    // older than the build count as unchanged.
    ModValRegistry::Instance().Clear();
    const std::string path = WriteSource("old.cpp", " M(1)\n", 946684800);
    ModValHandle& handle = Register(path);
    EXPECT_FALSE(ReparseModValues());
    EXPECT_EQ(mBox.LastText(), kNoChanges + path);
    EXPECT_GT(ModValRegistry::Instance().mNewestTime, 946684800);
    EXPECT_EQ(ModVal(handle, 0, 1, 0), 1) << "read all the same";
}

TEST_F(TunedValuesTest, MalformedEditsStopTheReadWithAnErrorBox)
{
    // Two M() on line 2: what comes before the second is kept.
    const std::string path =
        WriteSource("a.cpp", " x = M(1);\n y = M(2) + M1(3) + M(4);\n z = M(5);\n", kBuilt + 1);
    ModValHandle& handle = Register(path);
    ModValRegistry::Instance().mNewestTime = kBuilt;
    EXPECT_FALSE(ReparseModValues());
    EXPECT_EQ(mBox.LastCaption(), "MODVAL ERROR");
    EXPECT_EQ(mBox.LastText(), TwoOnOneLineText(path, 2));
    EXPECT_EQ(mBox.LastFlags(), MB_ICONERROR);
    ExpectStored(*handle.mFile, {{0, 1, 1, 0.0}, {0, 2, 2, 0.0}, {1, 2, 3, 0.0}}, "a.cpp");

    // A file that cannot be opened: those before it are read, those after not.
    WriteSource("a.cpp", " x = M(6);\n", kBuilt + 1);
    const std::string missing = mFolder.Path("b.cpp");
    const std::string after = WriteSource("c.cpp", " M(7)\n", kBuilt + 50);
    Register(missing);
    ModValHandle& afterHandle = Register(after);
    EXPECT_FALSE(ReparseModValues());
    EXPECT_EQ(mBox.LastCaption(), "MODVAL ERROR!");
    EXPECT_EQ(mBox.LastText(), "ERROR: Unable to open " + missing + " for reparsing.");
    EXPECT_EQ(mBox.LastFlags(), MB_ICONERROR);
    ExpectStored(*handle.mFile, {{0, 1, 6, 0.0}}, "a.cpp");
    EXPECT_FALSE(afterHandle.mFile->mReparsed);
    ExpectStored(*afterHandle.mFile, {}, "c.cpp");
    EXPECT_EQ(ModValRegistry::Instance().mNewestTime, kBuilt + 1) << "the missing file has no time";
}

TEST_F(TunedValuesTest, LongLinesKeepTheLineNumbersOfTheFile)
{
    // Only the first 511 characters of a line are scanned: the second M() of
    // line 1 lies beyond them and the value cut at the end does not parse.
    std::string first = " M(5)" + std::string(600, ' ') + " M(6)\n";
    std::string cut = std::string(506, ' ') + " M2(9)\n";
    const std::string path =
        WriteSource("long.cpp", first + cut + "\r\n M1(7)\r\n\n M(8)", kBuilt + 1);
    ModValHandle& handle = Register(path);
    ModValRegistry::Instance().mNewestTime = kBuilt;
    EXPECT_TRUE(ReparseModValues());
    EXPECT_EQ(mBox.Count(), 0) << mBox.LastText();
    ExpectStored(*handle.mFile, {{0, 1, 5, 0.0}, {0, 6, 8, 0.0}, {1, 4, 7, 0.0}}, "long.cpp");
}

TEST_F(TunedValuesTest, TheMacrosOfACompiledSourceReadItsOwnLines)
{
    EXPECT_EQ(Vela::Test::TunedSpeed(), 12);
    EXPECT_EQ(Vela::Test::TunedScale(), 0.75);
    EXPECT_EQ(Vela::Test::TunedProduct(), 7.5f);
    // Every use registered the one file it is written in.
    ModValRegistry& registry = ModValRegistry::Instance();
    ASSERT_EQ(registry.mFiles.size(), 1u);
    const std::string path = registry.mFiles.begin()->first;
    EXPECT_NE(path.find("TunedValuesFixture.cpp"), std::string::npos) << path;
    ASSERT_TRUE(std::ifstream(path).good()) << "the tests run in the build folder";

    // Read back from the file as it stands, its values are the compiled ones.
    registry.mNewestTime = INT64_MAX;
    EXPECT_FALSE(ReparseModValues());
    EXPECT_EQ(mBox.LastCaption(), "MODVAL WARNING!");
    const ModValFile& file = registry.mFiles.begin()->second;
    EXPECT_EQ(AllStored(file).size(), 4u);
    EXPECT_EQ(Vela::Test::TunedSpeed(), 12);
    // Decimals are summed digit by digit, which may differ in the last place.
    EXPECT_DOUBLE_EQ(Vela::Test::TunedScale(), 0.75);
    EXPECT_EQ(Vela::Test::TunedProduct(), 7.5f);
}

namespace
{

// The application's debug key Alt+R.
class TunedValuesKeyTest : public TunedValuesTest
{
protected:
    void SetUp() override
    {
        TunedValuesTest::SetUp();
        mApp = std::make_unique<Vela::Test::LoggingApp>(&mLog);
        mApp->mRegKey = "Vela\\TunedValues";
        mApp->Init();
        mWidget.Resize(0, 0, mApp->mWidth, mApp->mHeight);
        mApp->mWidgetManager->AddWidget(&mWidget);
        mApp->mWidgetManager->SetFocus(&mWidget);
        mApp->mRunning = true;
        mApp->mDebugKeysEnabled = true;
        mApp->ProcessDeferredMessages(false);
    }
    void TearDown() override
    {
        mApp->mWidgetManager->RemoveWidget(&mWidget);
        mApp.reset();
        TunedValuesTest::TearDown();
    }

    // Presses Alt and R and hands the queue on, leaving both held.
    void PressAltR()
    {
        Vela::Test::Deliver(*mApp, WM_KEYDOWN, VK_MENU);
        Vela::Test::Deliver(*mApp, WM_SYSKEYDOWN, 'R');
        mApp->ProcessDeferredMessages(false);
    }
    void Release()
    {
        Vela::Test::Deliver(*mApp, WM_SYSKEYUP, 'R');
        Vela::Test::Deliver(*mApp, WM_KEYUP, VK_MENU);
        mApp->ProcessDeferredMessages(false);
    }

    Vela::Test::AppEnvironment mEnvironment;
    EventLog mLog;
    std::unique_ptr<Vela::Test::LoggingApp> mApp;
    Vela::Test::InputWidget mWidget{&mLog};
};

} // namespace

TEST_F(TunedValuesKeyTest, AltRReadsTheEditedSourceWhileTheProgramRuns)
{
    const std::string path = WriteSource("play.cpp", "\n speed = M(12);\n", kBuilt + 1);
    ModValHandle& handle = Register(path);
    ModValRegistry::Instance().mNewestTime = kBuilt;
    PlaySoundA("none.wav", nullptr, SND_ASYNC | SND_FILENAME);

    // R alone is an ordinary key.
    Vela::Test::Deliver(*mApp, WM_KEYDOWN, 'R');
    mApp->ProcessDeferredMessages(false);
    EXPECT_FALSE(handle.mFile->mReparsed);
    Vela::Test::Deliver(*mApp, WM_KEYUP, 'R');

    PressAltR();
    EXPECT_EQ(ModVal(handle, 0, 2, 0), 12);
    EXPECT_EQ(PlatformLastSoundRequested(), "c:\\windows\\media\\Windows XP Menu Command.wav");
    EXPECT_EQ(mBox.Count(), 0);
    EXPECT_TRUE(mApp->mWidgetManager->mKeyDown[VK_MENU]);
    EXPECT_TRUE(mApp->mWidgetManager->mKeyDown['R']) << "the key is not used up";
    Release();

    // A malformed edit: the error box, and the held keys are let go.
    WriteSource("play.cpp", "\n speed = M(12) + M(13);\n", kBuilt + 2);
    PlaySoundA("none.wav", nullptr, SND_ASYNC | SND_FILENAME);
    PressAltR();
    EXPECT_EQ(mBox.LastCaption(), "MODVAL ERROR");
    EXPECT_EQ(mBox.LastText(), TwoOnOneLineText(path, 2));
    EXPECT_FALSE(mApp->mWidgetManager->mKeyDown[VK_MENU]);
    EXPECT_TRUE(mApp->mWidgetManager->mKeyDown['R']) << "handed on after the box";
    EXPECT_EQ(PlatformLastSoundRequested(), "none.wav");
    Release();

    // Mended, but not newer than the time already seen: read, with the warning.
    WriteSource("play.cpp", "\n speed = M(14);\n", kBuilt + 2);
    PressAltR();
    EXPECT_EQ(mBox.LastCaption(), "MODVAL WARNING!");
    EXPECT_EQ(ModVal(handle, 0, 2, 0), 14);
    Release();
}
