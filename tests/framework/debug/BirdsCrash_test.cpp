#include "tests/framework/debug/CrashTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace Vela
{
namespace
{

// Runs the program in the folder with the environment variable added; the signal that ended
// it, or minus its exit code.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& folder, const std::string& script)
{
    const pid_t child = fork();
    if (child == 0)
    {
        if (chdir(folder.c_str()) != 0)
            _exit(90);
        setenv("VELA_DIALOG_SCRIPT", script.c_str(), 1);
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(91);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
}

TEST(BirdsCrash, CrashOptionFaultsReportsAndShowsTheReportWindow)
{
    const std::filesystem::path build = std::filesystem::current_path();
    ASSERT_TRUE(std::filesystem::exists(build / "birds"));
    TempFolder folder;
    // The game starts in its own folder, where the report is written.
    std::filesystem::copy_file(build / "birds", folder.Path("birds"));
    std::filesystem::copy_file(build / "birds.map", folder.Path("birds.map"));
    const std::string program = folder.Path("birds");
    const std::string tree = folder.Path("tree.txt");

    EXPECT_EQ(RunProgram(program, {"-crash"}, folder.Path(), "dump=" + tree + ";press=Close Now"),
              SIGSEGV);

    // crash.txt: every line ends with CR LF, and the file with one more.
    const std::string report = folder.Read("crash.txt");
    ASSERT_GE(report.size(), 4u);
    EXPECT_EQ(report.substr(report.size() - 4), "\r\n\r\n");
    EXPECT_EQ(std::regex_search(report, std::regex("[^\r]\n|\r\r")), false);
    const std::vector<std::string> lines = CrashTest::ReportLines(report);
    // Source lines come from the map, which has them only when the program was built with
    // debugging information (not so for the players' build).
    const bool mapHasLines =
        folder.Read("birds.map").find("\nLine numbers for ") != std::string::npos;
    std::vector<std::string> head = {
        "Exception: Access Violation \\(code 0xc0000005\\) at address [0-9A-F]{8,16} in thread "
        "[0-9A-F]+",
        "Module: birds",
        "Logical Address: Vela::CrashCatcher::RaiseTestCrash\\(\\)\\+0x[0-9A-F]+",
        "    .*framework/debug/CrashCatcher\\.cpp line [0-9]+ \\+0x[0-9A-F]+",
        "",
        "[0-9A-F]{8,16} [0-9A-F]{8,16} Vela::CrashCatcher::RaiseTestCrash\\(\\)\\+0x[0-9A-F]+",
        "    .*framework/debug/CrashCatcher\\.cpp line [0-9]+ \\+0x[0-9A-F]+ birds",
        "Params: [0-9A-F]{8,16} [0-9A-F]{8,16} [0-9A-F]{8,16} [0-9A-F]{8,16}",
        "",
        // The option is taken as the application parses its command line.
        "[0-9A-F]{8,16} [0-9A-F]{8,16} "
        "Vela::VelaAppBase::HandleCommandLineParam\\(.*\\)\\+0x[0-9A-F]+",
    };
    if (!mapHasLines)
    {
        // The module's name then ends each stack line itself.
        head.erase(head.begin() + 6);
        head[5] += " birds";
        head.back() += " birds";
        head.erase(head.begin() + 3);
    }
    ASSERT_GT(lines.size(), head.size());
    for (size_t i = 0; i < head.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(head[i])))
            << "line " << i << ": " << lines[i];

    // After the stack: registers, system and application, then the file's own line end.
    size_t registers = 0;
    while (registers < lines.size() && lines[registers].rfind("EAX:", 0) != 0)
        ++registers;
    ASSERT_GE(registers, 2u);
    EXPECT_EQ(lines[registers - 2], "StackWalk failed (error 998)");
    EXPECT_EQ(lines[registers - 1], "");
    const std::vector<std::string> tail = {
        "EAX:[0-9A-F]{8,16} EBX:[0-9A-F]{8,16} ECX:[0-9A-F]{8,16} EDX:[0-9A-F]{8,16} "
        "ESI:[0-9A-F]{8,16} EDI:[0-9A-F]{8,16}",
        "EIP:[0-9A-F]{8,16} ESP:[0-9A-F]{8,16}  EBP:[0-9A-F]{8,16}",
        "CS:0033 SS:002B DS:0000 ES:0000 FS:0000 GS:0000",
        "Flags:[0-9A-F]{8}",
        "",
        "Windows Ver: NT [0-9]+\\.[0-9]+ .* Build [0-9]+",
        "DDraw Ver: ",
        "DSound Ver: ",
        "",
        // Without its data beside it the game has no name or version.
        "Product: ",
        "Version: ",
        "Time Loaded: 00:00:[0-9]{2}",
        "Fullscreen: No",
        "Primary ThreadId: [0-9A-F]+",
        "",
        "",
    };
    ASSERT_EQ(lines.size(), registers + tail.size());
    for (size_t i = 0; i < tail.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[registers + i], std::regex(tail[i])))
            << "line " << registers + i << ": " << lines[registers + i];

    // The report window, as its helper process showed it.
    const std::string reportText = report.substr(0, report.size() - 2);
    std::string escaped;
    for (char c : reportText)
        escaped += c == '\r'   ? std::string("\\r")
                   : c == '\n' ? std::string("\\n")
                               : std::string(1, c);
    const std::string expectedTree =
        "SEHWindow \"Fatal Error!\" 67,86 400x300 style=82CA0000\n"
        "  EDIT \"An unexpected error has occured!\" 8,8 384x84 style=50000804 "
        "font=\"Arial\" -12 700\n"
        "  EDIT \"" +
        escaped +
        "\" 8,92 384x168 style=50A00804 font=\"Courier New\" -11 400\n"
        "  BUTTON \"Close Now\" 8,268 384x24 style=50000001 font=\"Arial\" -12 700\n\n";
    EXPECT_EQ(folder.Read("tree.txt"), expectedTree);
}

} // namespace
} // namespace Vela
