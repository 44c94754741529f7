#pragma once

// Unhandled exceptions: the process-wide filter, the records it is given and the error mode.
//
// A fault of the processor (the signals SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGTRAP), an
// abort (SIGABRT) and a C++ exception that nothing catches become an exception record with
// the code the system names them by, and the registers at the fault. The filter runs on the
// thread that failed, outside the signal handler and on a stack of its own, so that it may
// do ordinary work even after a stack overflow. When the filter returns, the process ends
// the way the signal ends it by default; an uncaught C++ exception ends it by abort.

#include "platform/Types.h"

#include <cstdint>

typedef uint64_t DWORD64;

constexpr DWORD EXCEPTION_MAXIMUM_PARAMETERS = 15;

struct EXCEPTION_RECORD
{
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    EXCEPTION_RECORD* ExceptionRecord;
    void* ExceptionAddress; // the instruction that failed
    DWORD NumberParameters;
    // For an access violation: 0 read, 1 write, 8 execute, then the address touched.
    uintptr_t ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};

// The registers of a thread (x86-64).
struct CONTEXT
{
    DWORD64 Rax;
    DWORD64 Rbx;
    DWORD64 Rcx;
    DWORD64 Rdx;
    DWORD64 Rsi;
    DWORD64 Rdi;
    DWORD64 Rbp;
    DWORD64 Rsp;
    DWORD64 Rip;
    DWORD64 R8;
    DWORD64 R9;
    DWORD64 R10;
    DWORD64 R11;
    DWORD64 R12;
    DWORD64 R13;
    DWORD64 R14;
    DWORD64 R15;
    WORD SegCs;
    WORD SegSs;
    WORD SegDs;
    WORD SegEs;
    WORD SegFs;
    WORD SegGs;
    DWORD EFlags;
};
typedef CONTEXT* PCONTEXT;

struct EXCEPTION_POINTERS
{
    EXCEPTION_RECORD* ExceptionRecord;
    CONTEXT* ContextRecord;
};

typedef LONG (*LPTOP_LEVEL_EXCEPTION_FILTER)(EXCEPTION_POINTERS* pointers);

constexpr LONG EXCEPTION_CONTINUE_SEARCH = 0;
constexpr LONG EXCEPTION_EXECUTE_HANDLER = 1;

constexpr DWORD EXCEPTION_NONCONTINUABLE = 0x1;

constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr DWORD EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002;
constexpr DWORD EXCEPTION_BREAKPOINT = 0x80000003;
constexpr DWORD EXCEPTION_SINGLE_STEP = 0x80000004;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr DWORD EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008C;
constexpr DWORD EXCEPTION_FLT_DENORMAL_OPERAND = 0xC000008D;
constexpr DWORD EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr DWORD EXCEPTION_FLT_INEXACT_RESULT = 0xC000008F;
constexpr DWORD EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
constexpr DWORD EXCEPTION_FLT_OVERFLOW = 0xC0000091;
constexpr DWORD EXCEPTION_FLT_UNDERFLOW = 0xC0000093;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr DWORD EXCEPTION_INT_OVERFLOW = 0xC0000095;
constexpr DWORD EXCEPTION_PRIV_INSTRUCTION = 0xC0000096;
constexpr DWORD EXCEPTION_STACK_OVERFLOW = 0xC00000FD;
// An abort: the program ended itself as failed.
constexpr DWORD STATUS_FATAL_APP_EXIT = 0x40000015;
// A C++ exception that nothing caught.
constexpr DWORD EXCEPTION_CPP_UNCAUGHT = 0xE06D7363;

// Installs the filter for every thread and returns the one it replaces (null at first).
// Installing null gives the signals and the terminate handler back to what they were.
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);

constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
// No fault report of the system's own: the ending process leaves no core file.
constexpr UINT SEM_NOGPFAULTERRORBOX = 0x0002;
// Returns the previous mode.
UINT SetErrorMode(UINT mode);

// The calling thread's registers, at the return from this call.
void RtlCaptureContext(PCONTEXT context);
