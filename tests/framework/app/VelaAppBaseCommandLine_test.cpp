/*
 * Checks how a command line is cut into name and value pairs and how the framework's options act
 * on them. SplitApp records each pair before passing it to the base class, so a test can look at
 * the raw pairs or at the flags they set. ParseCommandLine takes the line from the platform and
 * skips the program path, while SplitCommandLine is given the parameters directly.
 */
#include "framework/app/VelaAppBase.h"
#include "platform/process/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Vela;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace
{

// Keeps every pair it is handed, then applies the framework's options.
class SplitApp : public VelaAppBase
{
public:
    Pairs mPairs;
    void HandleCommandLineParam(const std::string& name, const std::string& value) override
    {
        mPairs.emplace_back(name, value);
        // Without this call the pairs would be recorded but flags such as mRecordingDemoBuffer
        // would stay unset.
        VelaAppBase::HandleCommandLineParam(name, value);
    }
};

Pairs Parsed(const std::string& parameters)
{
    SplitApp app;
    app.SplitCommandLine(parameters);
    return app.mPairs;
}

} // namespace

TEST(AppCommandLine, ParametersSplitIntoNameValuePairs)
{
    struct Case
    {
        const char* text;
        Pairs pairs;
    };
    // Each space ends a pair, so two in a row give an empty one. A closing quote after a value
    // ends the pair too, which leaves an empty pair for the space behind it. A second equals sign
    // is dropped, so "-a=b=c" has the value "bc".
    const Case cases[] = {
        {"-recnum=3", {{"-recnum", "3"}}},
        {"-recnum 3", {{"-recnum", ""}, {"3", ""}}},
        {"-play  -record", {{"-play", ""}, {"", ""}, {"-record", ""}}},
        {"-demofile=\"my demo.dmo\" -play",
         {{"-demofile", "my demo.dmo"}, {"", ""}, {"-play", ""}}},
        {"\"-demofile=a b\"", {{"-demofile", "a b"}}},
        {"-a=b=c", {{"-a", "bc"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parsed(c.text), c.pairs) << c.text;
}

TEST(AppCommandLine, TheProgramPathIsSkippedAndOptionsApply)
{
    struct Case
    {
        std::vector<std::string> arguments;
        Pairs pairs;
    };
    const Case cases[] = {
        {{"/opt/birds", "-record", "-demofile=x.dmo"}, {{"-record", ""}, {"-demofile", "x.dmo"}}},
        {{"/opt/my games/birds", "-play"}, {{"-play", ""}}},
        {{"/opt/birds"}, {}},
        // A quoted path never closed leaves no parameters.
        {{"\"/opt/birds", "-play"}, {}},
    };
    for (const Case& c : cases)
    {
        // The pointers lead into the strings of the case, which outlive the parsing below.
        std::vector<char*> argv;
        for (const std::string& argument : c.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        PlatformSetCommandLine(static_cast<int>(argv.size()), argv.data());
        SplitApp app;
        app.ParseCommandLine();
        EXPECT_EQ(app.mPairs, c.pairs) << c.arguments[0];
        EXPECT_TRUE(app.mCmdLineParsed);
    }

    // The order of -demofile and -record does not matter; the last of -play
    // and -record wins.
    for (const char* text : {"-record -demofile=x.dmo", "-demofile=x.dmo -record", "-play -record"})
    {
        SplitApp app;
        app.SplitCommandLine(text);
        EXPECT_TRUE(app.mRecordingDemoBuffer) << text;
        EXPECT_FALSE(app.mPlayingDemoBuffer) << text;
    }
    SplitApp saver;
    // An unknown option does not disturb the known one beside it.
    saver.SplitCommandLine("-screensaver -unknown=5");
    EXPECT_TRUE(saver.mIsScreenSaver);
}
