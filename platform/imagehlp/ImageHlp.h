#pragma once

// The symbol and stack-walk library "IMAGEHLP.DLL", loaded by name; its entry points are
// looked up one by one. Underneath: the unwinder's frames, the dynamic linker's symbol
// look-up and the C++ demangler.

#include "platform/Types.h"
#include "platform/exception/ExceptionApi.h"

#include <cstdint>

constexpr DWORD IMAGE_FILE_MACHINE_I386 = 0x014C;
constexpr DWORD IMAGE_FILE_MACHINE_AMD64 = 0x8664;

constexpr DWORD SYMOPT_UNDNAME = 0x00000002;
constexpr DWORD SYMOPT_DEFERRED_LOADS = 0x00000004;

// Undecoration flags; the demangler honours UNDNAME_NAME_ONLY and ignores the others.
constexpr DWORD UNDNAME_COMPLETE = 0x0000;
constexpr DWORD UNDNAME_NO_LEADING_UNDERSCORES = 0x0001;
constexpr DWORD UNDNAME_NO_MS_KEYWORDS = 0x0002;
constexpr DWORD UNDNAME_NO_FUNCTION_RETURNS = 0x0004;
constexpr DWORD UNDNAME_NO_ALLOCATION_MODEL = 0x0008;
constexpr DWORD UNDNAME_NO_ALLOCATION_LANGUAGE = 0x0010;
constexpr DWORD UNDNAME_NO_MS_THISTYPE = 0x0020;
constexpr DWORD UNDNAME_NO_CV_THISTYPE = 0x0040;
constexpr DWORD UNDNAME_NO_THISTYPE = 0x0060;
constexpr DWORD UNDNAME_NO_ACCESS_SPECIFIERS = 0x0080;
constexpr DWORD UNDNAME_NO_THROW_SIGNATURES = 0x0100;
constexpr DWORD UNDNAME_NO_MEMBER_TYPE = 0x0200;
constexpr DWORD UNDNAME_NO_RETURN_UDT_MODEL = 0x0400;
constexpr DWORD UNDNAME_32_BIT_DECODE = 0x0800;
constexpr DWORD UNDNAME_NAME_ONLY = 0x1000;
constexpr DWORD UNDNAME_NO_ARGUMENTS = 0x2000;
constexpr DWORD UNDNAME_NO_SPECIAL_SYMS = 0x4000;

enum ADDRESS_MODE
{
    AddrMode1616,
    AddrMode1632,
    AddrModeReal,
    AddrModeFlat
};

struct ADDRESS
{
    DWORD64 Offset;
    WORD Segment;
    ADDRESS_MODE Mode;
};

// The walker's record of one frame. Zero it before the first call; the walker keeps its
// place in Reserved.
struct STACKFRAME
{
    ADDRESS AddrPC;     // the instruction
    ADDRESS AddrReturn; // where the frame returns to
    ADDRESS AddrFrame;  // the frame's address: its canonical frame address
    ADDRESS AddrStack;  // the stack pointer
    void* FuncTableEntry;
    DWORD64 Params[4]; // the first four words of the caller's stack above the return address
    BOOL Far;
    BOOL Virtual;
    DWORD64 Reserved[3];
};
typedef STACKFRAME* LPSTACKFRAME;

struct IMAGEHLP_SYMBOL
{
    DWORD SizeOfStruct;
    DWORD64 Address;
    DWORD Size;
    DWORD Flags;
    DWORD MaxNameLength; // room in Name, without its terminating zero
    CHAR Name[1];
};
typedef IMAGEHLP_SYMBOL* PIMAGEHLP_SYMBOL;

typedef BOOL (*PREAD_PROCESS_MEMORY_ROUTINE)(HANDLE process, DWORD64 base, void* buffer, DWORD size,
                                             DWORD* read);
typedef void* (*PFUNCTION_TABLE_ACCESS_ROUTINE)(HANDLE process, DWORD64 address);
typedef DWORD64 (*PGET_MODULE_BASE_ROUTINE)(HANDLE process, DWORD64 address);
typedef DWORD64 (*PTRANSLATE_ADDRESS_ROUTINE)(HANDLE process, HANDLE thread, ADDRESS* address);

// The entry points, with the types under which they are looked up.
typedef BOOL (*SymInitializeProc)(HANDLE process, LPCSTR searchPath, BOOL invadeProcess);
typedef DWORD (*SymSetOptionsProc)(DWORD options);
typedef BOOL (*SymCleanupProc)(HANDLE process);
typedef DWORD (*UnDecorateSymbolNameProc)(LPCSTR decorated, LPSTR undecorated, DWORD length,
                                          DWORD flags);
typedef BOOL (*StackWalkProc)(DWORD machine, HANDLE process, HANDLE thread, LPSTACKFRAME frame,
                              void* context, PREAD_PROCESS_MEMORY_ROUTINE readMemory,
                              PFUNCTION_TABLE_ACCESS_ROUTINE functionTableAccess,
                              PGET_MODULE_BASE_ROUTINE getModuleBase,
                              PTRANSLATE_ADDRESS_ROUTINE translateAddress);
typedef void* (*SymFunctionTableAccessProc)(HANDLE process, DWORD64 address);
typedef DWORD64 (*SymGetModuleBaseProc)(HANDLE process, DWORD64 address);
typedef BOOL (*SymGetSymFromAddrProc)(HANDLE process, DWORD64 address, DWORD64* displacement,
                                      PIMAGEHLP_SYMBOL symbol);
