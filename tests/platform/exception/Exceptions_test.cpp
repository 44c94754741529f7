/*
 * Checks how POSIX signals become Windows exception codes and that the unhandled exception filter
 * takes over SIGSEGV only while it is set. The first test hands made-up signal, code and address
 * values straight to the mapping, so no fault is raised. The second changes the signal state of
 * the whole process and has to put it back, since later tests run in the same process.
 */
#include "platform/exception/ExceptionApi.h"
#include "platform/exception/SignalExceptions.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{

TEST(Exceptions, SignalsBecomeTheSystemsExceptionCodes)
{
    struct Case
    {
        int signal;
        int code;
        uintptr_t address;
        DWORD expected;
    };
    // Faults 8 and 4096 bytes below this address count as a stack overflow with either SEGV code,
    // while 0x10 and 0x401000 lie far below it and stay access violations.
    constexpr uintptr_t kStack = 0x7FFF0000;
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0x10, EXCEPTION_ACCESS_VIOLATION},
        {SIGSEGV, SEGV_ACCERR, 0x401000, EXCEPTION_ACCESS_VIOLATION},
        {SIGSEGV, SEGV_MAPERR, kStack - 8, EXCEPTION_STACK_OVERFLOW},
        {SIGSEGV, SEGV_ACCERR, kStack - 4096, EXCEPTION_STACK_OVERFLOW},
        {SIGBUS, BUS_ADRALN, 0x401001, EXCEPTION_DATATYPE_MISALIGNMENT},
        {SIGBUS, BUS_ADRERR, 0x401000, EXCEPTION_IN_PAGE_ERROR},
        {SIGILL, ILL_ILLOPC, 0, EXCEPTION_ILLEGAL_INSTRUCTION},
        {SIGILL, ILL_PRVOPC, 0, EXCEPTION_PRIV_INSTRUCTION},
        {SIGFPE, FPE_INTDIV, 0, EXCEPTION_INT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_INTOVF, 0, EXCEPTION_INT_OVERFLOW},
        {SIGFPE, FPE_FLTDIV, 0, EXCEPTION_FLT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_FLTINV, 0, EXCEPTION_FLT_INVALID_OPERATION},
        {SIGTRAP, TRAP_BRKPT, 0, EXCEPTION_BREAKPOINT},
        {SIGTRAP, TRAP_TRACE, 0, EXCEPTION_SINGLE_STEP},
        {SIGABRT, SI_TKILL, 0, STATUS_FATAL_APP_EXIT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            Platform::ExceptionOfSignal(c.signal, c.code, c.address, kStack, 0x401234, false).code,
            c.expected)
            << c.signal << "/" << c.code;

    // An access violation says how the memory was touched, and where.
    const Platform::SignalException write =
        Platform::ExceptionOfSignal(SIGSEGV, SEGV_MAPERR, 0x20, kStack, 0x401234, true);
    // The first parameter is the kind of access, 1 for a write, and the second is the address
    // touched, here 0x20.
    EXPECT_EQ(write.parameterCount, 2u);
    EXPECT_EQ(write.parameters[0], 1u);
    EXPECT_EQ(write.parameters[1], 0x20u);
    // The fault address equals the instruction address, 0x401234, so the processor was fetching
    // code there: kind 8, not 0 for a read.
    EXPECT_EQ(Platform::ExceptionOfSignal(SIGSEGV, SEGV_ACCERR, 0x401234, kStack, 0x401234, false)
                  .parameters[0],
              8u);
}

TEST(Exceptions, InstallingAndRemovingTheFilterGivesTheSignalsBack)
{
    struct sigaction before = {};
    sigaction(SIGSEGV, nullptr, &before);
    const LPTOP_LEVEL_EXCEPTION_FILTER filter = [](EXCEPTION_POINTERS*) -> LONG { return 0; };
    EXPECT_EQ(SetUnhandledExceptionFilter(filter), nullptr);
    struct sigaction during = {};
    sigaction(SIGSEGV, nullptr, &during);
    EXPECT_NE(during.sa_sigaction, before.sa_sigaction);
    // The handler needs a stack of its own, because after a stack overflow the normal one has no
    // room for its frame.
    EXPECT_TRUE(during.sa_flags & SA_ONSTACK);
    // Each call returns the filter it replaces, so clearing it gives back the one set above.
    EXPECT_EQ(SetUnhandledExceptionFilter(nullptr), filter);
    struct sigaction after = {};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);
}

} // namespace
