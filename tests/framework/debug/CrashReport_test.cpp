/*
 * Composes crash reports from an exception record and a register context made up by the tests,
 * then compares the text with what the catcher should produce. The fixture holds both structures,
 * and Compose sets the exception code and hands them to the catcher. Later tests check the two
 * stack walks, the naming of addresses from map files, the report file and a whole BuildReport
 * run. The catcher keeps its state in static members, so the fixture puts them back after each
 * test. Tests that read or write files enter a temporary folder first, because the catcher works
 * in the current one.
 */
#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/app/VelaAppBase.h"
#include "framework/debug/CrashCatcher.h"
#include "framework/debug/DemoStreamLink.h"
#include "platform/clipboard/ClipboardApi.h"
#include "platform/module/ModuleRegistry.h"
#include "platform/process/Process.h"
#include "platform/thread/Thread.h"
#include "tests/framework/debug/CrashTestSupport.h"

#include <gtest/gtest.h>

namespace Vela
{
namespace
{

using CrashTest::ReportLines;
using CrashTest::WorkingFolder;

// The attribute and the empty asm statement keep this a real function with its own code, so that
// its address can stand for the place of a crash.
__attribute__((noinline)) void FaultingPlace()
{
    asm volatile("");
}

// Four bytes past the start, as a failing instruction seldom is the first one of its function. The
// address must belong to the test program's own module, since LogicalAddressOf expects to locate
// it there.
uintptr_t FaultingAddress()
{
    return reinterpret_cast<uintptr_t>(&FaultingPlace) + 4;
}

// A null module handle asks for the path of the running program. The folder is cut off because the
// report prints the bare file name.
std::string ProgramName()
{
    char path[4096] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    return FileNameOfPath(path);
}

// Builds the form the report uses, four hex digits of section and eight of offset: section 1 with
// offset 0x1010 gives "0001:00001010". An address that belongs to no module fails the calling test
// here.
std::string LogicalAddressOf(uintptr_t address)
{
    char path[4096] = {};
    uint32_t section = 0;
    uint32_t offset = 0;
    EXPECT_TRUE(CrashCatcher::LocateAddress(address, path, sizeof(path), section, offset));
    return StrFormat("%04X:%08X", section, offset);
}

// Holds the injected exception. Tests change single members before they call Compose, and
// googletest builds a new fixture for each test, so such changes do not carry over.
class CrashReport : public ::testing::Test
{
protected:
    CrashReport()
    {
        mRecord = {};
        mRecord.ExceptionAddress = reinterpret_cast<void*>(FaultingAddress());
        mContext = {};
        mContext.Rax = 0x1234;
        // Wider than eight hex digits on purpose: the report pads to eight but must not cut, so
        // this prints as 123456789AB while Rdx prints as 00000000.
        mContext.Rbx = 0x123456789AB;
        mContext.Rcx = 0xFFFFFFFF;
        mContext.Rdx = 0;
        mContext.Rsi = 0x5;
        mContext.Rdi = 0x7;
        mContext.Rip = FaultingAddress();
        mContext.Rsp = 0x7FFC0000;
        mContext.Rbp = 0; // the frame chain ends after the failing frame
        // DS and ES are not set and keep the zero from the line that clears the context; the
        // expected report shows them as 0000.
        mContext.SegCs = 0x33;
        mContext.SegSs = 0x2B;
        mContext.SegFs = 0x1;
        mContext.SegGs = 0x2;
        mContext.EFlags = 0x10246;
    }
    // Runs once the test body has returned. A link registered there was a local object and is gone
    // by now, so the global pointer to it has to be cleared before other code follows it.
    void TearDown() override
    {
        CrashTest::ResetCrashCatcher();
        SetDemoStreamLink(nullptr);
    }

    // The pointers refer to the fixture's own members, so whatever a test changed in mRecord or
    // mContext shows up in the text. The title is optional; tests that don't look at it leave the
    // null default.
    std::string Compose(DWORD code, std::string* title = nullptr)
    {
        mRecord.ExceptionCode = code;
        EXCEPTION_POINTERS pointers = {&mRecord, &mContext};
        return CrashCatcher::ComposeReport(&pointers, title, false);
    }

    EXCEPTION_RECORD mRecord;
    CONTEXT mContext;
};

// Compares the complete text, so a changed space, line end or order of lines fails. Just one stack
// line is expected, because the zero frame pointer stops the walk after the failing frame.
TEST_F(CrashReport, LaysOutTheInjectedExceptionLineByLine)
{
    struct Case
    {
        DWORD code;
        std::string firstLine;
    };
    // The first line has two shapes. A code with a name gives "Exception: name (code ...)", one
    // without gives "Unknown exception: (code ...)". The code is printed in lower case without
    // padding, so zero becomes 0x0 and still has a name.
    const Case cases[] = {
        {0xC0000005, "Exception: Access Violation (code 0xc0000005)"},
        {0xC00000FD, "Exception: Stack Overflow (code 0xc00000fd)"},
        {0x00000000, "Exception: Wait 0 (code 0x0)"},
        {0x80000003, "Exception: Breakpoint (code 0x80000003)"},
        {0xE06D7363, "Unknown exception: (code 0xe06d7363)"},
        {0x40000015, "Unknown exception: (code 0x40000015)"},
    };
    // Module and logical address depend on the address alone, so one value serves all the codes.
    const std::string logical = LogicalAddressOf(FaultingAddress());
    const std::string module = ProgramName();
    for (const Case& c : cases)
    {
        std::string title;
        const std::string report = Compose(c.code, &title);
        // Without an application object the report ends after the system line.
        const std::string expected =
            c.firstLine +
            StrFormat(" at address %08llX in thread %X\r\n",
                      static_cast<unsigned long long>(FaultingAddress()), GetCurrentThreadId()) +
            "Module: " + module + "\r\n" + "Logical Address: " + logical + "\r\n" + "\r\n" +
            StrFormat("%08llX  00000000  ", static_cast<unsigned long long>(FaultingAddress())) +
            logical + " " + module + "\r\n" + "\r\n" +
            "EAX:00001234 EBX:123456789AB ECX:FFFFFFFF EDX:00000000 ESI:00000005 EDI:00000007\r\n" +
            "EIP:" + StrFormat("%08llX", static_cast<unsigned long long>(FaultingAddress())) +
            " ESP:7FFC0000  EBP:00000000\r\n" +
            "CS:0033 SS:002B DS:0000 ES:0000 FS:0001 GS:0002\r\n" + "Flags:00010246\r\n" + "\r\n" +
            CrashCatcher::GetSystemInfo();
        EXPECT_EQ(report, expected) << c.firstLine;
        EXPECT_EQ(title, "Exception at " + logical);
    }
    // rfind with position 0 can match at the very start only, which makes this a test for the
    // prefix; the version number after it depends on the machine.
    EXPECT_EQ(ReportLines(CrashCatcher::GetSystemInfo())[0].rfind("Windows Ver: NT ", 0), 0u);
}

TEST_F(CrashReport, AddressOutsideEveryModuleHasNoModuleAndNoLogicalAddress)
{
    // No module is loaded at address 16. The module name must then be empty and section and offset
    // zero, in the title as well. Rip still holds the ordinary address, so the lookup for the
    // heading has to use the record and not the context.
    mRecord.ExceptionAddress = reinterpret_cast<void*>(uintptr_t{16});
    std::string title;
    const std::vector<std::string> lines = ReportLines(Compose(0xC0000005, &title));
    EXPECT_EQ(lines[1], "Module: ");
    EXPECT_EQ(lines[2], "Logical Address: 0000:00000000");
    EXPECT_EQ(title, "Exception at 0000:00000000");
}

TEST_F(CrashReport, AnApplicationAddsItsVersionsAndItsText)
{
    // The object is not passed to Compose; that it exists is enough for the report to add the
    // product lines after the system information.
    VelaAppBase app;
    app.mProductName = "Birds";
    app.mProductVersion = "1.0";
    app.mPrimaryThreadId = 0x1A2B;
    const std::string report = Compose(0xC0000005);
    const std::string system = CrashCatcher::GetSystemInfo();
    EXPECT_NE(system.find("\r\nDDraw Ver: \r\n"), std::string::npos);
    // Only the end of the report is compared, which leaves out the parts that the layout test
    // covers. The thread id 0x1A2B is printed as plain hex without a prefix.
    const std::string tail = system +
                             "\r\nProduct: Birds\r\nVersion: 1.0\r\nTime Loaded: 00:00:00\r\n"
                             "Fullscreen: No\r\nPrimary ThreadId: 1A2B\r\n";
    // Must stop the test when it fails: the subtraction below would wrap around and substr would
    // throw.
    ASSERT_GE(report.size(), tail.size());
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

// Builds a small stack by hand, in which a frame is two words: the saved frame pointer and then
// the return address. Frame 0 sits at stack[0] and leads to frame 1 at stack[4], whose saved
// pointer is the bad one.
TEST_F(CrashReport, FrameChainWalkEndsAtAFrameThatDoesNotRiseOrIsNotAligned)
{
    struct Case
    {
        const char* name;
        int32_t nextIndex; // where frame 1's saved frame pointer points, in words
        uintptr_t nudge;
    };
    // Index 0 leads back down to frame 0, index 4 leads to frame 1 itself, and index 8 rises
    // properly but is one byte off. Following either of the first two would go round without end.
    const Case cases[] = {{"lower", 0, 0}, {"same", 4, 0}, {"misaligned", 8, 1}};
    for (const Case& c : cases)
    {
        alignas(16) uintptr_t stack[16] = {};
        const uintptr_t pcs[3] = {FaultingAddress(), FaultingAddress() + 1, FaultingAddress() + 2};
        stack[0] = reinterpret_cast<uintptr_t>(&stack[4]);
        stack[1] = pcs[1];
        stack[4] = reinterpret_cast<uintptr_t>(&stack[c.nextIndex]) + c.nudge;
        // Return address behind the bad link. A walker that followed the link would print a third
        // frame with it, and the line count below would no longer be 3.
        stack[5] = pcs[2];
        CONTEXT context = {};
        context.Rip = pcs[0];
        context.Rbp = reinterpret_cast<uintptr_t>(&stack[0]);
        const std::vector<std::string> lines = ReportLines(CrashCatcher::FrameChainWalk(&context));
        ASSERT_EQ(lines.size(), 3u) << c.name; // two frames and the empty rest
        EXPECT_EQ(lines[0], StrFormat("%08llX  %08llX  ", static_cast<unsigned long long>(pcs[0]),
                                      static_cast<unsigned long long>(context.Rbp)) +
                                LogicalAddressOf(pcs[0]) + " " + ProgramName());
        // Frame 1 shows the return address from stack[1] and its own frame pointer, which is the
        // value saved in stack[0]. Only the start of the line is compared.
        EXPECT_EQ(
            lines[1].rfind(StrFormat("%08llX  %08llX  ", static_cast<unsigned long long>(pcs[1]),
                                     static_cast<unsigned long long>(stack[0])),
                           0),
            0u)
            << c.name;
    }
}

TEST_F(CrashReport, SymbolWalkFollowsTheCallingThreadFromItsContext)
{
    // The walk goes through functions of the symbol library, so loading comes first.
    ASSERT_TRUE(CrashCatcher::LoadSymbolLibrary());
    CONTEXT context;
    RtlCaptureContext(&context);
    const std::vector<std::string> lines = ReportLines(CrashCatcher::SymbolStackWalk(&context, 0));
    // Freed before the checks, because a failing ASSERT leaves the test at once and would keep the
    // library loaded for the tests after it.
    CrashCatcher::FreeSymbolLibrary();
    // Frame, Params and an empty line for each frame; the walker runs out at the end.
    ASSERT_GE(lines.size(), 7u);
    // The first frame must be the captured one, so its line holds the captured instruction
    // pointer.
    EXPECT_NE(lines[0].find(StrFormat(" %08llX ", static_cast<unsigned long long>(context.Rip))),
              std::string::npos);
    EXPECT_EQ(lines[1].rfind("Params: ", 0), 0u);
    EXPECT_EQ(lines[2], "");
    // The last element is what follows the final line end, so the message is the one before it.
    // One frame would give 3 + 1 + 1 = 5 lines and two give 8, so the minimum of 7 above asks for
    // at least two frames.
    EXPECT_EQ(lines[lines.size() - 2], "StackWalk failed (error 998)");
}

// Loading must fail both when the library is absent and when it is there but lacks an entry point.
// Each attempt is paired with a free, the failed ones too, so the next one starts from nothing.
TEST_F(CrashReport, SymbolLibraryNeedsEveryEntryPoint)
{
    PlatformHideModule("IMAGEHLP.DLL");
    EXPECT_FALSE(CrashCatcher::LoadSymbolLibrary());
    CrashCatcher::FreeSymbolLibrary();
    PlatformFakeModule("IMAGEHLP.DLL", {{"SymInitialize", nullptr}});
    EXPECT_FALSE(CrashCatcher::LoadSymbolLibrary());
    CrashCatcher::FreeSymbolLibrary();
    // The hidden and faked modules are settings of the whole process; without this the last load
    // and later tests would fail.
    PlatformRestoreAllModules();
    EXPECT_TRUE(CrashCatcher::LoadSymbolLibrary());
    CrashCatcher::FreeSymbolLibrary();
}

// One row of the map's symbol table. Section 1, offset 0x1000 and name "f" give " 0001:00001000
// f 00401000 f   sound.obj"; the columns after the name are the same in all rows.
std::string SymbolLine(uint32_t section, uint32_t offset, const std::string& name)
{
    return StrFormat(" %04X:%08X       ", section, offset) + name + " 00401000 f   sound.obj\n";
}

std::string LineRow(const std::vector<std::tuple<int32_t, uint32_t, uint32_t>>& entries)
{
    std::string row;
    for (const auto& [line, section, offset] : entries)
        row += StrFormat("%6d %04X:%08X", line, section, offset);
    return row + "\n";
}

TEST_F(CrashReport, MapFileNamesTheAddressesOfItsProgram)
{
    WorkingFolder folder;
    // The symbol at 3:0x2000 gives Run a neighbour above it, without which addresses behind Run
    // would stay unnamed, as 0003:00009000 does.
    const std::string map =
        " birds\n\n  Address         Publics by Value\n\n" +
        SymbolLine(1, 0x1000, "_ZN4Vela5Sound4PlayEv") +
        // A name that holds an address would be replaced over and over: skipped.
        SymbolLine(1, 0x1800, "x_dead:12345678") + SymbolLine(3, 0x1000, "_ZN4Vela4Test3RunEv") +
        SymbolLine(3, 0x2000, "_Z4nextv") +
        "\nLine numbers for c:\\src\\sound.obj(c:\\src\\sound) segment .text\n\n" +
        LineRow({{42, 1, 0x1008}, {60, 1, 0x3000}, {61, 1, 0x3004}, {62, 1, 0x3008}}) +
        // Rows of fewer than four entries are not read.
        LineRow({{50, 1, 0x100C}, {51, 1, 0x100E}, {52, 1, 0x100F}});
    folder.Folder().Write("birds.map", map);
    ASSERT_TRUE(CrashCatcher::LoadSymbolLibrary());

    struct Case
    {
        std::string address;
        std::string text;
    };
    const Case cases[] = {
        {"0001:00001010", "Vela::Sound::Play()+0x10\r\n    c:\\src\\sound line 42 +0x8"},
        {"0003:00001000", "Vela::Test::Run()"},
        {"0003:00001010", "Vela::Test::Run()+0x10"},
        {"0001:00001900", "Vela::Sound::Play()+0x900\r\n    c:\\src\\sound line 42 +0x8F8"},
        // Nearest below lies in another section, or nothing lies above.
        {"0002:00000010", "0002:00000010"},
        {"0003:00009000", "0003:00009000"},
        {"0004:00000010", "0004:00000010"},
    };
    for (const Case& c : cases)
    {
        // Shaped like a stack line of the report, with the module name last; the replacement must
        // leave the text on both sides alone.
        std::string report = "7FF000 7FF100 " + c.address + " birds\r\n";
        CrashCatcher::ApplyMapFileSymbols(report);
        EXPECT_EQ(report, "7FF000 7FF100 " + c.text + " birds\r\n") << c.address;
    }

    // The logical address is named too; addresses the report places in another module stay.
    std::string report = "Module: birds\r\nLogical Address: 0003:00001004\r\n\r\n"
                         "7FF000 7FF100 0003:00001004 libc.so.6\r\n";
    CrashCatcher::ApplyMapFileSymbols(report);
    EXPECT_EQ(report, "Module: birds\r\nLogical Address: Vela::Test::Run()+0x4\r\n\r\n"
                      "7FF000 7FF100 0003:00001004 libc.so.6\r\n");
    CrashCatcher::FreeSymbolLibrary();
}

// A report must come back unchanged in two situations: the folder has no map, and the map cannot
// be read past its first line of 5000 characters.
TEST_F(CrashReport, WithoutAMapFileTheReportStays)
{
    WorkingFolder folder;
    ASSERT_TRUE(CrashCatcher::LoadSymbolLibrary());
    std::string report = "Logical Address: 0001:00001010\r\n";
    CrashCatcher::ApplyMapFileSymbols(report);
    EXPECT_EQ(report, "Logical Address: 0001:00001010\r\n");
    // Overlong lines end the reading, as a failed read does.
    folder.Folder().Write("a.map", std::string(5000, 'x') + "\n" +
                                       SymbolLine(1, 0x1000, "_ZN4Vela4Test3RunEv"));
    CrashCatcher::ApplyMapFileSymbols(report);
    EXPECT_EQ(report, "Logical Address: 0001:00001010\r\n");
    CrashCatcher::FreeSymbolLibrary();
}

TEST_F(CrashReport, ReportFileKeepsItsLineEndsAndIsReplaced)
{
    WorkingFolder folder;
    CrashCatcher::WriteReportFile("first\r\nreport\r\n");
    // One more CR LF than was passed in, since the writer ends the report with an empty line.
    EXPECT_EQ(folder.Folder().Read("crash.txt"), "first\r\nreport\r\n\r\n");
    CrashCatcher::WriteReportFile("second\r\n");
    // Nothing of the first report may remain, so writing replaces the file and does not append.
    EXPECT_EQ(folder.Folder().Read("crash.txt"), "second\r\n\r\n");
}

// A demo stream that counts the demo files written.
class CountingDemoLink : public DemoStreamLink
{
public:
    explicit CountingDemoLink(VelaAppBase* app) : mApp(app) {}
    // Four zero bits stand for the timing block, few enough to be counted exactly in the check of
    // the buffer.
    void WriteTimingBlock() override { mApp->mDemoBuffer.WriteBits(0, 4); }
    bool ReadTimingBlock() override { return false; }
    bool PendingIsShortCommand() override { return false; }
    int32_t PendingCommand() override { return 0; }
    void ConsumePendingRecord() override {}
    void WriteDemoFile() override { ++mFilesWritten; }

    int32_t mFilesWritten = 0;

private:
    VelaAppBase* mApp;
};

// Runs the whole path of BuildReport and then looks at what it leaves behind: the report file, the
// clipboard, the demo buffer and the catcher's static members.
TEST_F(CrashReport, BuildingFinishesTheDemoAndKeepsMapSymbolsOffTheClipboard)
{
    WorkingFolder folder;
    VelaAppBase app;
    app.mProductName = "Birds";
    app.mProductVersion = "1.0";
    app.mRecordingDemoBuffer = true;
    app.mDemoFileName = "crashing.dmo";
    // Three bits recorded before the crash. They must stay in front of what the crash adds.
    app.mDemoBuffer.WriteBits(5, 3);
    CountingDemoLink link(&app);
    SetDemoStreamLink(&link);
    const std::string logical = LogicalAddressOf(FaultingAddress());
    uint32_t section = 0;
    uint32_t offset = 0;
    // Takes "SSSS:OOOOOOOO" apart again, skipping the colon at index 4. The map's symbol can then
    // sit exactly on the failing address, so its name appears without an offset.
    CrashCatcher::ParseHex(logical.substr(0, 4), section);
    CrashCatcher::ParseHex(logical.substr(5), offset);
    folder.Folder().Write(ProgramName() + ".map",
                          " " + ProgramName() + "\n" +
                              SymbolLine(section, offset, "_ZN4Vela4Test3RunEv"));
    CrashCatcher::showReport = false;
    mRecord.ExceptionCode = 0xC0000005;
    EXCEPTION_POINTERS pointers = {&mRecord, &mContext};
    CrashCatcher::BuildReport(&pointers);

    const std::string file = folder.Folder().Read("crash.txt");
    const std::string clipboard = Platform::ClipboardText();
    // The file gets the function names while the clipboard keeps the raw logical address, so the
    // names must be applied to the file's text alone.
    EXPECT_NE(file.find("Logical Address: Vela::Test::Run()\r\n"), std::string::npos);
    EXPECT_NE(clipboard.find("Logical Address: " + logical), std::string::npos);
    EXPECT_EQ(clipboard.find("Vela::Test::Run"), std::string::npos);

    // The demo ends with the crash's timing block and the no-op record, and is attached.
    Buffer& demo = app.mDemoBuffer;
    // 13 bits: the 3 recorded before, 4 of timing, 1 for the kind of command and 5 for its number.
    // Reading starts behind the first 3, and the number has all five bits set, 31.
    ASSERT_EQ(demo.GetDataBitSize(), 3 + 4 + 1 + 5);
    demo.SetReadBitPos(3);
    EXPECT_EQ(demo.ReadBits(4, false), 0);
    EXPECT_EQ(demo.ReadBits(1, false), 0);
    EXPECT_EQ(demo.ReadBits(5, false), 31);
    EXPECT_EQ(link.mFilesWritten, 1);
    EXPECT_TRUE(CrashCatcher::hasAttachment);
    EXPECT_EQ(CrashCatcher::attachmentPath, "crashing.dmo");
    // The crash ends the recording as well, so nothing is added to the demo after its file was
    // written.
    EXPECT_FALSE(app.mRecordingDemoBuffer);
    EXPECT_FALSE(app.mPlayingDemoBuffer);
    EXPECT_TRUE(CrashCatcher::hasApplication);
    EXPECT_EQ(CrashCatcher::productName, "Birds");
    EXPECT_EQ(CrashCatcher::productVersion, "1.0");
}

} // namespace
} // namespace Vela
