#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace Platform
{

// What a signal becomes as an exception record.
struct SignalException
{
    DWORD code = 0;
    // The access violation's parameters: 0 read, 1 write, 8 execute, then the address.
    DWORD parameterCount = 0;
    uintptr_t parameters[2] = {0, 0};
};

// Translates a signal, its si_code, the address it names and the thread's stack pointer
// and instruction pointer. A memory fault within 64 KiB of the stack pointer is read as a
// stack overflow: the stack ran into its guard page.
SignalException ExceptionOfSignal(int signal, int signalCode, uintptr_t faultAddress,
                                  uintptr_t stackPointer, uintptr_t instruction, bool writeAccess);

} // namespace Platform
