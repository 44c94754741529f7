/*
 * Maps a POSIX signal and its si_code to a Windows-style exception code. The signal number picks
 * the family and si_code the exact member, with a fallback in each family for codes not listed.
 * Only SIGSEGV also weighs the addresses, to tell a stack overflow from an ordinary access
 * violation, and only the latter fills in parameters.
 */
#include "platform/exception/SignalExceptions.h"

#include "platform/exception/ExceptionApi.h"

#include <csignal>

namespace Platform
{

namespace
{
constexpr uintptr_t kStackReach = 64 * 1024;

bool NearStack(uintptr_t address, uintptr_t stackPointer)
{
    // Subtracting the smaller from the larger keeps the unsigned result from wrapping. With the
    // stack pointer at 0x70000000, a fault at 0x6FFFF000 is 0x1000 away and counts as near. A
    // stack pointer of 0 matches nothing.
    const uintptr_t distance =
        address > stackPointer ? address - stackPointer : stackPointer - address;
    return stackPointer != 0 && distance < kStackReach;
}
} // namespace

SignalException ExceptionOfSignal(int signal, int signalCode, uintptr_t faultAddress,
                                  uintptr_t stackPointer, uintptr_t instruction, bool writeAccess)
{
    SignalException result;
    switch (signal)
    {
        case SIGSEGV:
            if ((signalCode == SEGV_MAPERR || signalCode == SEGV_ACCERR) &&
                NearStack(faultAddress, stackPointer))
            {
                result.code = EXCEPTION_STACK_OVERFLOW;
                break;
            }
            result.code = EXCEPTION_ACCESS_VIOLATION;
            result.parameterCount = 2;
            // The fetch test comes first, so it wins over writeAccess. With the instruction at
            // 0x5000, a fault at 0x5000 gives 8, while one at 0x9000 gives 1 for a write and 0 for
            // a read.
            result.parameters[0] = faultAddress == instruction && faultAddress != 0 ? 8
                                   : writeAccess                                    ? 1
                                                                                    : 0;
            result.parameters[1] = faultAddress;
            break;
        case SIGBUS:
            result.code = signalCode == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT
                                                   : EXCEPTION_IN_PAGE_ERROR;
            break;
        case SIGILL:
            result.code = signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG
                              ? EXCEPTION_PRIV_INSTRUCTION
                              : EXCEPTION_ILLEGAL_INSTRUCTION;
            break;
        case SIGFPE:
            switch (signalCode)
            {
                case FPE_INTDIV:
                    result.code = EXCEPTION_INT_DIVIDE_BY_ZERO;
                    break;
                case FPE_INTOVF:
                    result.code = EXCEPTION_INT_OVERFLOW;
                    break;
                case FPE_FLTDIV:
                    result.code = EXCEPTION_FLT_DIVIDE_BY_ZERO;
                    break;
                case FPE_FLTOVF:
                    result.code = EXCEPTION_FLT_OVERFLOW;
                    break;
                case FPE_FLTUND:
                    result.code = EXCEPTION_FLT_UNDERFLOW;
                    break;
                case FPE_FLTRES:
                    result.code = EXCEPTION_FLT_INEXACT_RESULT;
                    break;
                // Despite its prefix, FPE_FLTSUB means a subscript out of range.
                case FPE_FLTSUB:
                    result.code = EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
                    break;
                // FPE_FLTINV lands here, and so does a SIGFPE sent by raise or kill, whose si_code
                // names no arithmetic cause.
                default:
                    result.code = EXCEPTION_FLT_INVALID_OPERATION;
                    break;
            }
            break;
        case SIGTRAP:
            result.code = signalCode == TRAP_TRACE ? EXCEPTION_SINGLE_STEP : EXCEPTION_BREAKPOINT;
            break;
        default:
            result.code = STATUS_FATAL_APP_EXIT;
            break;
    }
    return result;
}

} // namespace Platform
