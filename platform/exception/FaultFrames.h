#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform
{

// One frame as the unwinder saw it: the instruction (a return address for every frame but
// a faulting one) and the frame's stack pointer there (for a caller: its value once the call
// returns, which is also the canonical frame address of the frame it called).
struct UnwoundFrame
{
    uintptr_t pc = 0;
    uintptr_t stack = 0;
    bool faulted = false; // interrupted by a signal at pc itself
};

// The frames the unwinder recorded at the fault being reported, from the failing instruction
// outwards; empty while no fault is being reported.
std::vector<UnwoundFrame> FaultFrames();

// The calling thread's frames, from the caller of this function outwards.
std::vector<UnwoundFrame> UnwindThisThread();

// Records up to `capacity` frames of the calling thread, from the caller of this function
// outwards. Safe inside a signal handler: it takes no lock and allocates nothing.
size_t RecordFrames(UnwoundFrame* out, size_t capacity);

// Gives the calling thread an alternate signal stack (when it has none), so that a stack
// overflow on it can still be reported.
void PrepareThreadForFaults();

} // namespace Platform
