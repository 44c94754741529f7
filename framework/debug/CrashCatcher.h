#pragma once

#include "platform/exception/ExceptionApi.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/imagehlp/ImageHlp.h"
#include "platform/module/Module.h"
#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <map>
#include <string>

namespace Vela
{

// Turns any exception that no code handles, on any thread, into a crash report: the
// exception, its module and logical address, the call stack, the registers, the system and
// the application's own status. The report goes to the clipboard and to "crash.txt", then
// to the fatal-error window, from which the user may describe the crash and send it to the
// reporting host. The windows run in a helper process (the program started again with
// kWindowOption and a state file), since the crashed process's heap is not to be trusted
// and the crash may have happened on any thread.
//
// Every member is static; the one global instance only installs the filter (constructor)
// and restores the previous one (destructor).
class CrashCatcher
{
public:
    // The helper process's option: "-crashwindow=" followed by the state file.
    static constexpr const char* kWindowOption = "-crashwindow=";

    CrashCatcher();
    CrashCatcher(const CrashCatcher&) = delete;
    CrashCatcher& operator=(const CrashCatcher&) = delete;
    ~CrashCatcher();

    // Settings of the framework: nothing in the program changes them and no reporting host
    // is built in, so sending is offered only where a host was configured.
    static bool showReport;
    static bool offerSending;
    static std::string reportHost;

    static std::string attachmentPath;
    static bool hasAttachment;
    static std::string errorTitle;
    static std::string errorText;
    static std::string userText;

    // Window state.
    static bool closing;
    static bool olderWindows;
    static const std::string headerText;
    static const std::string detailsText;
    static const std::string connectFailedText;
    static HWND positiveButton;
    static HWND negativeButton;
    static HWND detailsTextBox;
    static HWND progressStatusBox;
    static HFONT smallFont;
    static HFONT largeFont;
    static int32_t animationCounter;

    // What the upload sends of the application, kept for the helper process, which has no
    // application object.
    static bool hasApplication;
    static std::string productName;
    static std::string productVersion;
    static std::map<std::string, std::string> reportFields;

    // The filter itself; always answers "continue the search".
    static LONG ExceptionFilter(EXCEPTION_POINTERS* pointers);
    // Builds the report and delivers it: clipboard, "crash.txt", demo, window.
    static void BuildReport(EXCEPTION_POINTERS* pointers);
    // The report up to the application's text, before map-file symbols, and its title.
    static std::string ComposeReport(EXCEPTION_POINTERS* pointers, std::string* title,
                                     bool symbolsUsable);
    static std::string GetSystemInfo();
    static void WriteReportFile(const std::string& report);
    // Faults at once with an access violation, as "-crash" asks.
    [[noreturn]] static void RaiseTestCrash();

    // Address tools.
    static bool LoadSymbolLibrary();
    static void FreeSymbolLibrary();
    static bool LocateAddress(uintptr_t address, char* path, size_t size, uint32_t& section,
                              uint32_t& offset);
    static std::string FrameChainWalk(const CONTEXT* context);
    static std::string SymbolStackWalk(const CONTEXT* context, int32_t skip);
    static void ApplyMapFileSymbols(std::string& report);
    static bool ParseHex(const std::string& text, uint32_t& value);

    // Windows.
    static void RunFatalErrorWindow(const std::string& title, const std::string& report);
    // Shows the windows in this process and returns once they have closed.
    static void ShowFatalErrorWindow(const std::string& title, const std::string& report);
    static LRESULT FatalErrorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT DetailsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void OpenDetailsWindow();
    static void OpenProgressWindow();
    static void StartUpload();

    // The helper process: writes and reads the state it is given. A report and its texts
    // are far smaller than this; a longer file is neither written nor read.
    static constexpr size_t kMaxWindowStateBytes = size_t{16} << 20;
    static bool WriteWindowState(const std::string& path, const std::string& title,
                                 const std::string& report);
    static bool ReadWindowState(const std::string& path, std::string* title, std::string* report);
    // The helper process's whole work; returns its exit code.
    static int32_t RunWindowProcess(const std::string& statePath);

private:
    static LPTOP_LEVEL_EXCEPTION_FILTER previousFilter;

    static HMODULE imageHelp;
    static SymInitializeProc symInitialize;
    static SymSetOptionsProc symSetOptions;
    static SymCleanupProc symCleanup;
    static UnDecorateSymbolNameProc unDecorateSymbolName;
    static StackWalkProc stackWalk;
    static SymFunctionTableAccessProc symFunctionTableAccess;
    static SymGetModuleBaseProc symGetModuleBase;
    static SymGetSymFromAddrProc symGetSymFromAddr;
};

} // namespace Vela
