/*
 * Builds and delivers a crash report when an exception goes unhandled. The constructor installs
 * ExceptionFilter, which hides the application and calls BuildReport; that has ComposeReport write
 * the text, then passes it to the clipboard, crash.txt and the error window in turn. What the
 * window and the upload need is left in static members on the way. The application object may be
 * null throughout, in which case its parts of the report are left out.
 */
#include "framework/debug/CrashCatcher.h"

#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/app/VelaAppBase.h"
#include "framework/debug/DemoStreamLink.h"
#include "platform/process/Process.h"
#include "platform/sysinfo/VersionApi.h"
#include "platform/thread/Thread.h"
#include "platform/time/Clock.h"

#include <cstdio>
#include <cstdlib>

namespace Vela
{

// When false, the clipboard and crash.txt still get the report, but no window opens.
bool CrashCatcher::showReport = true;
bool CrashCatcher::offerSending = true;
std::string CrashCatcher::reportHost;
std::string CrashCatcher::attachmentPath;
bool CrashCatcher::hasAttachment = false;
std::string CrashCatcher::errorTitle;
std::string CrashCatcher::errorText;
std::string CrashCatcher::userText;
bool CrashCatcher::hasApplication = false;
std::string CrashCatcher::productName;
std::string CrashCatcher::productVersion;
std::map<std::string, std::string> CrashCatcher::reportFields;
// Held from constructor to destructor, so a second instance would overwrite it with
// ExceptionFilter itself.
LPTOP_LEVEL_EXCEPTION_FILTER CrashCatcher::previousFilter = nullptr;

namespace
{
struct ExceptionName
{
    uint32_t code;
    // Null only in the row that ends the table.
    const char* name;
};

// Searched from the first row; the last row ends the table.
constexpr ExceptionName ExceptionNameTable[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
    {0xFFFFFFFF, nullptr},
};

// Gives null for a code not in the table, and ComposeReport then prints it as unknown. Zero is a
// real code here ("Wait 0"), so it cannot serve as the end mark.
const char* ExceptionNameOf(uint32_t code)
{
    for (const ExceptionName& row : ExceptionNameTable)
    {
        // Tested before the comparison, so an exception whose code equals the end mark is unknown
        // too.
        if (row.code == 0xFFFFFFFF)
            break;
        if (row.code == code)
            return row.name != nullptr && row.name[0] != '\0' ? row.name : nullptr;
    }
    return nullptr;
}

} // namespace

CrashCatcher::CrashCatcher()
{
    previousFilter = SetUnhandledExceptionFilter(ExceptionFilter);
}

CrashCatcher::~CrashCatcher()
{
    SetUnhandledExceptionFilter(previousFilter);
}

// Runs on the thread that faulted, which is why ComposeReport can take the current thread's id as
// the crashed one.
LONG CrashCatcher::ExceptionFilter(EXCEPTION_POINTERS* pointers)
{
    if (gVelaApp != nullptr)
        gVelaApp->HideApp();
    BuildReport(pointers);
    // Continuing the search hands the exception on to the system's default handling; this mode
    // keeps its own fault dialog from appearing after the report.
    SetErrorMode(SEM_NOGPFAULTERRORBOX);
    return EXCEPTION_CONTINUE_SEARCH;
}

// Puts the report together from top to bottom: exception, module and logical address, stack,
// registers, system, application. The title may be null if the caller does not want it;
// symbolsUsable must be the result of LoadSymbolLibrary.
std::string CrashCatcher::ComposeReport(EXCEPTION_POINTERS* pointers, std::string* title,
                                        bool symbolsUsable)
{
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    const CONTEXT* context = pointers->ContextRecord;
    const uintptr_t address = reinterpret_cast<uintptr_t>(record->ExceptionAddress);
    const unsigned long long printedAddress = address;

    std::string report;
    const char* name = ExceptionNameOf(record->ExceptionCode);
    if (name != nullptr)
        report += StrFormat("Exception: %s (code 0x%x) at address %08llX in thread %X\r\n", name,
                            record->ExceptionCode, printedAddress, GetCurrentThreadId());
    else
        report += StrFormat("Unknown exception: (code 0x%x) at address %08llX in thread %X\r\n",
                            record->ExceptionCode, printedAddress, GetCurrentThreadId());

    // Zeroed, so the path reads as empty if LocateAddress fails without writing to it.
    char path[2048] = {};
    uint32_t section = 0;
    uint32_t offset = 0;
    // On failure both numbers go back to zero, and the report shows 0000:00000000 instead of half
    // a result.
    if (!LocateAddress(address, path, sizeof(path), section, offset))
    {
        section = 0;
        offset = 0;
    }
    report += "Module: " + FileNameOfPath(path) + "\r\n";
    report += StrFormat("Logical Address: %04X:%08X\r\n", section, offset);
    report += "\r\n";
    // Section 1 and offset 0x2A40 give "Exception at 0001:00002A40".
    if (title != nullptr)
        *title = StrFormat("Exception at %04X:%08X", section, offset);

    // The frame chain is the fallback in two cases: no symbol library, or a symbol walk that found
    // nothing. Both walks start from the exception's context, so they show the crashed code's
    // stack and not the filter's.
    std::string stack;
    if (symbolsUsable)
        stack = SymbolStackWalk(context, 0);
    if (stack.empty())
        stack = FrameChainWalk(context);
    report += stack;
    report += "\r\n";

    // The registers under their 32-bit names; a value wider than 8 digits shows in full.
    report += StrFormat("EAX:%08llX EBX:%08llX ECX:%08llX EDX:%08llX ESI:%08llX EDI:%08llX\r\n",
                        static_cast<unsigned long long>(context->Rax),
                        static_cast<unsigned long long>(context->Rbx),
                        static_cast<unsigned long long>(context->Rcx),
                        static_cast<unsigned long long>(context->Rdx),
                        static_cast<unsigned long long>(context->Rsi),
                        static_cast<unsigned long long>(context->Rdi));
    report += StrFormat("EIP:%08llX ESP:%08llX  EBP:%08llX\r\n",
                        static_cast<unsigned long long>(context->Rip),
                        static_cast<unsigned long long>(context->Rsp),
                        static_cast<unsigned long long>(context->Rbp));
    report +=
        StrFormat("CS:%04X SS:%04X DS:%04X ES:%04X FS:%04X GS:%04X\r\n", context->SegCs,
                  context->SegSs, context->SegDs, context->SegEs, context->SegFs, context->SegGs);
    report += StrFormat("Flags:%08X\r\n", context->EFlags);
    report += "\r\n";

    report += GetSystemInfo();

    // The blank line is added only along with a text, so an application without one leaves no gap.
    if (gVelaApp != nullptr)
    {
        const std::string appText = gVelaApp->GetAppInfoText();
        if (!appText.empty())
            report += "\r\n" + appText;
    }
    return report;
}

// The order matters: the clipboard and the file come before the demo and the application's
// callbacks, so the report is already out if one of those faults in the damaged process. The
// window comes after them because it needs the attachment and the fields they supply.
void CrashCatcher::BuildReport(EXCEPTION_POINTERS* pointers)
{
    // Decides both the kind of stack walk and whether map-file symbols are applied later.
    const bool symbolsUsable = LoadSymbolLibrary();
    std::string title;
    std::string report = ComposeReport(pointers, &title, symbolsUsable);
    VelaAppBase* app = gVelaApp;
    if (app != nullptr)
        app->CopyToClipboard(report);
    // The clipboard keeps the report without map-file symbols; the file, the window and the
    // upload get them.
    if (symbolsUsable)
        ApplyMapFileSymbols(report);
    WriteReportFile(report);

    if (app != nullptr)
    {
        DemoStreamLink* link = GetDemoStreamLink();
        // Without a demo link (the application installs its own) the demo being recorded is
        // neither finished nor attached.
        const bool demoWritten = app->mRecordingDemoBuffer && link != nullptr;
        if (demoWritten)
        {
            // A no-op record stamps the crashing update as the stream's last.
            link->WriteTimingBlock();
            app->mDemoBuffer.WriteBits(0, 1);
            // 31 sets all five bits. The record has to be in the buffer before WriteDemoFile saves
            // it.
            app->mDemoBuffer.WriteBits(31, 5);
            link->WriteDemoFile();
            attachmentPath = app->mDemoFileName;
        }
        // Also clears the flag when no demo was written.
        hasAttachment = demoWritten;
        // There is room for one attachment, so a path from the application replaces the demo's.
        const std::string otherAttachment = app->GetCrashAttachmentPath();
        if (!otherAttachment.empty())
        {
            attachmentPath = otherAttachment;
            hasAttachment = true;
        }
        // From here on no file read or transfer records to or replays from a demo.
        app->mRecordingDemoBuffer = false;
        app->mPlayingDemoBuffer = false;

        hasApplication = true;
        productName = app->mProductName;
        productVersion = app->mProductVersion;
        // Emptied first, so only what the application adds for this crash is sent.
        reportFields.clear();
        app->AddCrashReportFields(reportFields);
    }

    if (showReport)
        RunFatalErrorWindow(title, report);
    // Released only now, after the last step that depends on symbolsUsable.
    FreeSymbolLibrary();
}

// Describes the Windows version and, when there is an application object to read them with, the
// versions of the DirectDraw and DirectSound libraries.
std::string CrashCatcher::GetSystemInfo()
{
    std::string text;
    OSVERSIONINFOA version = {};
    // GetVersionExA fails unless the structure's size is filled in beforehand.
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    text += "Windows Ver: ";
    text += version.dwPlatformId == VER_PLATFORM_WIN32_NT ? "NT " : "9x ";
    text += StrFormat("%d.%d", static_cast<int>(version.dwMajorVersion),
                      static_cast<int>(version.dwMinorVersion));
    text += " ";
    text += version.szCSDVersion;
    text += " ";
    text += "Build ";
    text += StrFormat("%d", static_cast<int>(version.dwBuildNumber));
    text += "\r\n";

    if (gVelaApp != nullptr)
    {
        const std::pair<const char*, const char*> libraries[] = {{"ddraw.dll", "DDraw Ver: "},
                                                                 {"dsound.dll", "DSound Ver: "}};
        for (const auto& [library, label] : libraries)
        {
            // Loading the library by name lets GetModuleFileNameA tell which file is in use.
            // FreeLibrary below balances the load, and a library that cannot be loaded gets no
            // line.
            HMODULE module = LoadLibraryA(library);
            if (module == nullptr)
                continue;
            char path[256] = {};
            GetModuleFileNameA(module, path, sizeof(path));
            // GetProductVersion returns an empty string on failure, so the label can stand alone.
            text += label + gVelaApp->GetProductVersion(path) + "\r\n";
            FreeLibrary(module);
        }
    }
    return text;
}

// Replaces the crash.txt of an earlier crash in the current directory. If the file cannot be
// opened, nothing is reported and BuildReport carries on with the window.
void CrashCatcher::WriteReportFile(const std::string& report)
{
    // Written as it stands: the report's lines already end with CR LF.
    FILE* file = std::fopen("crash.txt", "wb");
    if (file == nullptr)
        return;
    std::fwrite(report.data(), 1, report.size(), file);
    std::fputs("\r\n", file);
    std::fflush(file);
    std::fclose(file);
}

void CrashCatcher::RaiseTestCrash()
{
    // A write to the first page, which is never mapped; the address is read from a volatile
    // so that the compiler cannot see through it.
    volatile uintptr_t firstPage = 16;
    *reinterpret_cast<volatile int32_t*>(firstPage) = 0;
    // Keeps the [[noreturn]] promise should the write ever come back.
    std::abort();
}

} // namespace Vela
