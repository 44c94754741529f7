/*
 * Turns the processor state of a crash into text for the report. The symbol library is loaded at
 * run time and its functions are kept in static pointers, which SymbolStackWalk calls, so
 * LoadSymbolLibrary must have succeeded before that walk. FrameChainWalk does without the library
 * and follows the saved frame pointers itself. Both walks fall back on LocateAddress, which names
 * a place as module, section and offset where no symbol is used. ParseHex reads such numbers back
 * from text.
 */
#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/debug/CrashCatcher.h"
#include "platform/imagehlp/LoadedModules.h"
#include "platform/memory/MemoryApi.h"
#include "platform/process/LastError.h"
#include "platform/process/Process.h"
#include "platform/thread/Thread.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vela
{

HMODULE CrashCatcher::imageHelp = nullptr;
SymInitializeProc CrashCatcher::symInitialize = nullptr;
SymSetOptionsProc CrashCatcher::symSetOptions = nullptr;
SymCleanupProc CrashCatcher::symCleanup = nullptr;
UnDecorateSymbolNameProc CrashCatcher::unDecorateSymbolName = nullptr;
StackWalkProc CrashCatcher::stackWalk = nullptr;
SymFunctionTableAccessProc CrashCatcher::symFunctionTableAccess = nullptr;
SymGetModuleBaseProc CrashCatcher::symGetModuleBase = nullptr;
SymGetSymFromAddrProc CrashCatcher::symGetSymFromAddr = nullptr;

namespace
{
template <typename Entry> bool LookUp(HMODULE module, const char* name, Entry* entry)
{
    *entry = reinterpret_cast<Entry>(GetProcAddress(module, name));
    return *entry != nullptr;
}

// The format strings use %llX, which needs exactly this type; uintptr_t may be a different one of
// the same size.
unsigned long long Wide(uintptr_t value)
{
    return value;
}

// A word of a thread's stack, read past the guards the address sanitizer puts between frames.
__attribute__((no_sanitize("address"))) uintptr_t StackWord(const uintptr_t* words, size_t index)
{
    // The volatile read keeps the compiler from dropping or merging the load.
    return static_cast<const volatile uintptr_t*>(words)[index];
}
} // namespace

// False when the library, one of its functions or its start fails. The library may still be loaded
// then, and FreeSymbolLibrary releases it.
bool CrashCatcher::LoadSymbolLibrary()
{
    imageHelp = LoadLibraryA("IMAGEHLP.DLL");
    if (imageHelp == nullptr)
        return false;
    if (!LookUp(imageHelp, "SymInitialize", &symInitialize) ||
        !LookUp(imageHelp, "SymSetOptions", &symSetOptions) ||
        !LookUp(imageHelp, "SymCleanup", &symCleanup) ||
        !LookUp(imageHelp, "UnDecorateSymbolName", &unDecorateSymbolName) ||
        !LookUp(imageHelp, "StackWalk", &stackWalk) ||
        !LookUp(imageHelp, "SymFunctionTableAccess", &symFunctionTableAccess) ||
        !LookUp(imageHelp, "SymGetModuleBase", &symGetModuleBase) ||
        !LookUp(imageHelp, "SymGetSymFromAddr", &symGetSymFromAddr))
        return false;
    // Set before symInitialize, which already registers the loaded modules: their symbols are then
    // read only when first needed.
    symSetOptions(SYMOPT_DEFERRED_LOADS);

    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder = path;
    size_t cut = folder.rfind('/');
    if (cut == std::string::npos)
        cut = folder.rfind('\\');
    // The symbols are searched for beside the program: "/opt/game/run" gives "/opt/game". Without
    // a separator the folder is empty, and the null passed below selects the library's default
    // search path.
    folder = cut == std::string::npos ? std::string() : folder.substr(0, cut);
    return symInitialize(GetCurrentProcess(), folder.empty() ? nullptr : folder.c_str(), TRUE) !=
           FALSE;
}

void CrashCatcher::FreeSymbolLibrary()
{
    if (imageHelp != nullptr)
        FreeLibrary(imageHelp);
    imageHelp = nullptr;
}

// The path is filled as soon as the module is known, even if no segment holds the address and the
// result is false. Section and offset are set only on success, so the callers start them at 0 and
// print whatever was found.
bool CrashCatcher::LocateAddress(uintptr_t address, char* path, size_t size, uint32_t& section,
                                 uint32_t& offset)
{
    Platform::LoadedModule module;
    if (!Platform::FindLoadedModule(address, &module))
        return false;
    if (path == nullptr || size == 0)
        return false;
    // A longer path is cut to leave room for the terminator.
    const size_t length = std::min(module.path.size(), size - 1);
    std::memcpy(path, module.path.data(), length);
    path[length] = '\0';

    // Sections are the module's loadable segments, numbered from 1.
    const uintptr_t rva = address - module.base;
    for (size_t i = 0; i < module.segments.size(); ++i)
    {
        const Platform::LoadedSegment& segment = module.segments[i];
        const uintptr_t extent = std::max(segment.memorySize, segment.fileSize);
        // The end is included and the first match wins, so an address on the border of two
        // adjoining segments counts to the earlier one. With a base of 0x1000 and a first segment
        // at 0x200, address 0x1234 has the rva 0x234 and becomes section 1, offset 0x34.
        if (rva >= segment.virtualAddress && rva <= segment.virtualAddress + extent)
        {
            section = static_cast<uint32_t>(i + 1);
            offset = static_cast<uint32_t>(rva - segment.virtualAddress);
            return true;
        }
    }
    return false;
}

std::string CrashCatcher::FrameChainWalk(const CONTEXT* context)
{
    constexpr size_t kWord = sizeof(uintptr_t);
    std::string text;
    uintptr_t pc = context->Rip;
    uintptr_t frame = context->Rbp;
    // The frame address rises with every step, which ends the walk.
    for (;;)
    {
        char path[MAX_PATH] = {};
        uint32_t section = 0;
        uint32_t offset = 0;
        LocateAddress(pc, path, sizeof(path), section, offset);
        // Written before the frame is checked, so the crash address appears even when the frame
        // pointer is useless.
        text += StrFormat("%08llX  %08llX  %04X:%08X %s\r\n", Wide(pc), Wide(frame), section,
                          offset, FileNameOfPath(path).c_str());
        const uintptr_t* words = reinterpret_cast<const uintptr_t*>(frame);
        if (IsBadReadPtr(words, 2 * kWord))
            break;
        // Word 0 of a frame holds the caller's frame address and word 1 the return address. This
        // pc is printed on the next round, and only if the next frame passes the checks.
        pc = StackWord(words, 1);
        const uintptr_t next = StackWord(words, 0);
        // A damaged stack can hold anything here. An unaligned, unreadable or not strictly higher
        // address stops the walk, so a loop in the chain cannot keep it running.
        if (next % kWord != 0 || next <= frame ||
            IsBadWritePtr(reinterpret_cast<void*>(next), 2 * kWord))
            break;
        frame = next;
    }
    return text;
}

// Walks with the library from the given context and leaves out the first `skip` frames, which are
// still stepped over. Needs the pointers set by LoadSymbolLibrary.
std::string CrashCatcher::SymbolStackWalk(const CONTEXT* context, int32_t skip)
{
    std::string text;
    STACKFRAME frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.AddrPC = {context->Rip, 0, AddrModeFlat};
    frame.AddrStack = {context->Rsp, 0, AddrModeFlat};
    frame.AddrFrame = {context->Rbp, 0, AddrModeFlat};

    constexpr DWORD kNameLength = 512;
    // The name is written behind the structure, so both share one block. Whole 64-bit words keep
    // it aligned, and adding 7 rounds up: 545 bytes would take 69 words.
    std::vector<uint64_t> symbolStorage((sizeof(IMAGEHLP_SYMBOL) + kNameLength + 7) / 8, 0);
    IMAGEHLP_SYMBOL* symbol = reinterpret_cast<IMAGEHLP_SYMBOL*>(symbolStorage.data());
    const HANDLE process = GetCurrentProcess();
    const HANDLE thread = GetCurrentThread();
    // Moves `frame` on to the next caller in place; its contents carry the walk's state between
    // calls.
    auto step = [&]()
    {
        return stackWalk(IMAGE_FILE_MACHINE_AMD64, process, thread, &frame, nullptr, nullptr,
                         symFunctionTableAccess, symGetModuleBase, nullptr) != FALSE;
    };

    if (!step())
    {
        text += StrFormat("StackWalk failed (error %d)\r\n", static_cast<int>(GetLastError()));
        return text;
    }
    for (;;)
    {
        // A zero frame or pc marks the outermost caller and ends the walk without an error line.
        if (frame.AddrFrame.Offset == 0 || frame.AddrPC.Offset == 0)
            break;
        if (skip > 0)
            --skip;
        else
        {
            symbol->SizeOfStruct = static_cast<DWORD>(symbolStorage.size() * 8);
            symbol->MaxNameLength = kNameLength;
            DWORD64 displacement = 0;
            if (symGetSymFromAddr(process, frame.AddrPC.Offset, &displacement, symbol))
            {
                char name[256] = {};
                constexpr DWORD kFlags = UNDNAME_NO_ALLOCATION_MODEL |
                                         UNDNAME_NO_ALLOCATION_LANGUAGE | UNDNAME_NO_MS_THISTYPE |
                                         UNDNAME_NO_CV_THISTYPE | UNDNAME_NO_ACCESS_SPECIFIERS |
                                         UNDNAME_NO_THROW_SIGNATURES | UNDNAME_NO_MEMBER_TYPE |
                                         UNDNAME_NO_RETURN_UDT_MODEL | UNDNAME_NO_SPECIAL_SYMS;
                const char* shown = symbol->Name;
                // When undecorating fails, the raw symbol name is shown.
                if (unDecorateSymbolName(symbol->Name, name, sizeof(name), kFlags) != 0)
                    shown = name;
                text += StrFormat("%08llX %08llX %s+%llX\r\n", Wide(frame.AddrFrame.Offset),
                                  Wide(frame.AddrPC.Offset), shown,
                                  static_cast<unsigned long long>(displacement));
            }
            else
            {
                char path[MAX_PATH] = {};
                uint32_t section = 0;
                uint32_t offset = 0;
                LocateAddress(frame.AddrPC.Offset, path, sizeof(path), section, offset);
                text += StrFormat("%08llX %08llX %04X:%08X %s\r\n", Wide(frame.AddrFrame.Offset),
                                  Wide(frame.AddrPC.Offset), section, offset,
                                  FileNameOfPath(path).c_str());
            }
            text += StrFormat("Params: %08llX %08llX %08llX %08llX\r\n", Wide(frame.Params[0]),
                              Wide(frame.Params[1]), Wide(frame.Params[2]), Wide(frame.Params[3]));
            text += "\r\n";
        }
        // A failure after the first frame keeps the text gathered so far and adds the error line.
        if (!step())
        {
            text += StrFormat("StackWalk failed (error %d)\r\n", static_cast<int>(GetLastError()));
            break;
        }
    }
    return text;
}

// Digits of either case, without a prefix. An empty text gives true and 0. On false the value may
// hold a partial sum, so callers must not use it.
bool CrashCatcher::ParseHex(const std::string& text, uint32_t& value)
{
    value = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else
            return false;
        // The number of digits still to come sets the shift: "01A4" gives 256 + 160 + 4 = 420.
        // Digits before the last eight are checked but add nothing, as a shift of 32 or more is
        // undefined.
        const size_t after = text.size() - 1 - i;
        value += after < 8 ? digit << (4 * after) : 0;
    }
    return true;
}

} // namespace Vela
