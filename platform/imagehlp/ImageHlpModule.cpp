/*
 * Provides symbol look-up, name demangling and stack walking under the module name "IMAGEHLP.DLL".
 * The table at the end registers the functions, so callers reach them by name. Calls that take a
 * process accept only the current one. StackWalk keeps its unwound frames in a thread-local list
 * and its position in the caller's record, so a walk must continue on the thread that began it,
 * and a second walk started there replaces the first.
 */
#include "platform/imagehlp/ImageHlp.h"

#include "platform/exception/FaultFrames.h"
#include "platform/imagehlp/LoadedModules.h"
#include "platform/memory/MemoryApi.h"
#include "platform/module/ModuleRegistry.h"
#include "platform/process/LastError.h"
#include "platform/process/Process.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <vector>

// The unwinder's look-up of the frame description that covers an address.
struct dwarf_eh_bases
{
    // The unwind runtime fills this struct in, so the order and size of the members must match its
    // own declaration.
    void* tbase;
    void* dbase;
    void* func;
};
extern "C" const void* _Unwind_Find_FDE(void* pc, dwarf_eh_bases* bases);

namespace
{
using Platform::UnwoundFrame;

std::atomic<DWORD> gOptions{0};

// Copies words of a thread's stack, which the address sanitizer would take for overflows of
// the frames it guards.
__attribute__((no_sanitize("address"))) void CopyStackWords(DWORD64* out, const void* from,
                                                            size_t count)
{
    // The volatile reads keep the compiler from turning the loop into a memcpy call, which the
    // sanitizer would check even from here.
    const volatile uintptr_t* words = static_cast<const volatile uintptr_t*>(from);
    for (size_t i = 0; i < count; ++i)
        out[i] = words[i];
}

// The walk a STACKFRAME record is at, kept per thread between calls.
thread_local std::vector<UnwoundFrame> walkFrames;

// Compares handle values, so only the value that GetCurrentProcess() returns is accepted.
bool IsCurrentProcess(HANDLE process)
{
    return process == GetCurrentProcess();
}

BOOL SymInitialize(HANDLE process, LPCSTR /*searchPath*/, BOOL /*invadeProcess*/)
{
    if (!IsCurrentProcess(process))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

DWORD SymSetOptions(DWORD options)
{
    gOptions = options;
    return options;
}

BOOL SymCleanup(HANDLE process)
{
    return IsCurrentProcess(process) ? TRUE : FALSE;
}

// The flags are accepted and ignored: the demangler writes the whole declaration.
DWORD UnDecorateSymbolName(LPCSTR decorated, LPSTR undecorated, DWORD length, DWORD /*flags*/)
{
    // A length of 0 has to be refused, since length - 1 below would wrap around.
    if (decorated == nullptr || undecorated == nullptr || length == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int status = 0;
    // Given no buffer, the demangler allocates the result with malloc, so each path out must
    // release it with free, which ignores null.
    char* name = abi::__cxa_demangle(decorated, nullptr, nullptr, &status);
    if (status != 0 || name == nullptr)
    {
        std::free(name);
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Cuts the name to leave room for the terminator: a length of 8 holds 7 characters. The
    // returned size does not count the terminator.
    const size_t size = std::min<size_t>(std::strlen(name), length - 1);
    std::memcpy(undecorated, name, size);
    undecorated[size] = '\0';
    std::free(name);
    return static_cast<DWORD>(size);
}

void* SymFunctionTableAccess(HANDLE process, DWORD64 address)
{
    if (!IsCurrentProcess(process) || address == 0)
        return nullptr;
    dwarf_eh_bases bases = {};
    // The description covers the instruction before a return address too.
    return const_cast<void*>(_Unwind_Find_FDE(reinterpret_cast<void*>(address), &bases));
}

DWORD64 SymGetModuleBase(HANDLE process, DWORD64 address)
{
    Platform::LoadedModule module;
    // 0 stands both for a foreign process and for an address outside the loaded modules.
    if (!IsCurrentProcess(process) || !Platform::FindLoadedModule(address, &module))
        return 0;
    return module.lowest;
}

BOOL SymGetSymFromAddr(HANDLE process, DWORD64 address, DWORD64* displacement,
                       PIMAGEHLP_SYMBOL symbol)
{
    if (!IsCurrentProcess(process) || symbol == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Dl_info info = {};
    // dladdr can succeed with a null symbol name when the address lies in a module but matches no
    // dynamic symbol, so the name and address are tested as well.
    if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_sname == nullptr ||
        info.dli_saddr == nullptr)
    {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    // MaxNameLength leaves out the terminator, so the caller must provide MaxNameLength + 1 bytes.
    // The name is copied as the linker knows it, still mangled.
    const size_t length = std::min<size_t>(std::strlen(info.dli_sname), symbol->MaxNameLength);
    std::memcpy(symbol->Name, info.dli_sname, length);
    symbol->Name[length] = '\0';
    symbol->Address = reinterpret_cast<uintptr_t>(info.dli_saddr);
    symbol->Size = 0;
    symbol->Flags = 0;
    // An address of 0x1010 in a symbol that starts at 0x1000 gives 0x10.
    if (displacement != nullptr)
        *displacement = address - symbol->Address;
    return TRUE;
}

// Follows the unwinder's frames: those recorded at the fault being reported, else the calling
// thread's own. The first call finds the frame that runs on the record's stack pointer and
// reports it with the record's instruction; each later call reports its caller. A frame's
// address is its canonical frame address, the stack pointer of its caller.
BOOL StackWalk(DWORD machine, HANDLE process, HANDLE /*thread*/, LPSTACKFRAME frame,
               void* /*context*/, PREAD_PROCESS_MEMORY_ROUTINE /*readMemory*/,
               PFUNCTION_TABLE_ACCESS_ROUTINE functionTableAccess,
               PGET_MODULE_BASE_ROUTINE /*getModuleBase*/,
               PTRANSLATE_ADDRESS_ROUTINE /*translateAddress*/)
{
    if (machine != IMAGE_FILE_MACHINE_AMD64 || frame == nullptr || !IsCurrentProcess(process))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Counts the frames already reported: 0 starts a new walk, and 1 asks for the caller of the
    // first frame.
    size_t index = static_cast<size_t>(frame->Reserved[0]);
    if (index == 0)
    {
        walkFrames = Platform::FaultFrames();
        if (walkFrames.empty())
            walkFrames = Platform::UnwindThisThread();
        const uintptr_t stack = frame->AddrStack.Offset;
        const uintptr_t pc = frame->AddrPC.Offset;
        // The list's size stands for "not found"; the loop stops as soon as start holds a real
        // index.
        size_t start = walkFrames.size();
        for (size_t i = 0; i < walkFrames.size() && start == walkFrames.size(); ++i)
        {
            // Frames run from the innermost outwards with rising stack pointers, so the first one
            // at or above the record's is taken. With stacks 0x100, 0x140 and 0x1A0, a record at
            // 0x120 or 0x140 selects the second. A record without a stack pointer is matched by
            // its instruction.
            if (stack != 0 ? walkFrames[i].stack >= stack : walkFrames[i].pc == pc)
                start = i;
        }
        if (start == walkFrames.size())
        {
            walkFrames.clear();
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        // Drops the frames inside the starting one, so that Reserved[0] indexes the list directly
        // on later calls.
        walkFrames.erase(walkFrames.begin(), walkFrames.begin() + static_cast<ptrdiff_t>(start));
        walkFrames[0].pc = pc;
    }
    // This is how a walk ends: the outermost frame has already been reported, so the caller's loop
    // stops on FALSE.
    if (index >= walkFrames.size())
    {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    const UnwoundFrame& current = walkFrames[index];
    // The outermost frame has no caller in the list, so its own stack pointer stands in, and its
    // return address below is 0.
    const uintptr_t frameAddress =
        index + 1 < walkFrames.size() ? walkFrames[index + 1].stack : current.stack;
    frame->AddrPC = {current.pc, 0, AddrModeFlat};
    frame->AddrFrame = {frameAddress, 0, AddrModeFlat};
    frame->AddrStack = {current.stack, 0, AddrModeFlat};
    frame->AddrReturn = {index + 1 < walkFrames.size() ? walkFrames[index + 1].pc : 0, 0,
                         AddrModeFlat};
    frame->FuncTableEntry =
        functionTableAccess != nullptr ? functionTableAccess(process, current.pc) : nullptr;
    // Cleared first, so the parameters read as zero when the stack at the frame address is
    // unreadable.
    std::memset(frame->Params, 0, sizeof(frame->Params));
    if (frameAddress != 0 &&
        !IsBadReadPtr(reinterpret_cast<const void*>(frameAddress), sizeof(frame->Params)))
        CopyStackWords(frame->Params, reinterpret_cast<const void*>(frameAddress), 4);
    // Advanced only on success; a failed call leaves the record's position as it was.
    frame->Reserved[0] = index + 1;
    return TRUE;
}

// The initialiser exists for its side effect, registering the module during static initialisation.
// Callers cast each entry to the matching type in ImageHlp.h, so a changed signature must be
// changed there too.
const bool gRegistered = PlatformRegisterModule(
    "IMAGEHLP.DLL", {{"SymInitialize", PlatformExportOf(&SymInitialize)},
                     {"SymSetOptions", PlatformExportOf(&SymSetOptions)},
                     {"SymCleanup", PlatformExportOf(&SymCleanup)},
                     {"UnDecorateSymbolName", PlatformExportOf(&UnDecorateSymbolName)},
                     {"StackWalk", PlatformExportOf(&StackWalk)},
                     {"SymFunctionTableAccess", PlatformExportOf(&SymFunctionTableAccess)},
                     {"SymGetModuleBase", PlatformExportOf(&SymGetModuleBase)},
                     {"SymGetSymFromAddr", PlatformExportOf(&SymGetSymFromAddr)}});
} // namespace
