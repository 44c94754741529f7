/*
 * Walks the calling thread's stack with the unwinder, storing one entry per frame, and equips a
 * thread with an alternate signal stack. Both walks hand a Recording to _Unwind_Backtrace, which
 * passes it to RecordOne frame by frame until the buffer is full or the stack ends. FaultFrames
 * walks nothing and returns what FaultState holds.
 */
#include "platform/exception/FaultFrames.h"

#include "platform/exception/FaultState.h"

#include <csignal>
#include <sys/mman.h>
#include <unwind.h>

namespace Platform
{

namespace
{
struct Recording
{
    UnwoundFrame* out;
    size_t capacity;
    size_t count;
    size_t skip;
};

_Unwind_Reason_Code RecordOne(_Unwind_Context* context, void* argument)
{
    Recording& recording = *static_cast<Recording*>(argument);
    // Skipped frames are dropped before the capacity check, so they take no slot in the buffer.
    if (recording.skip > 0)
    {
        --recording.skip;
        return _URC_NO_REASON;
    }
    if (recording.count >= recording.capacity)
        return _URC_END_OF_STACK;
    int beforeInstruction = 0;
    const uintptr_t pc = _Unwind_GetIPInfo(context, &beforeInstruction);
    if (pc == 0)
        return _URC_END_OF_STACK;
    UnwoundFrame& frame = recording.out[recording.count++];
    frame.pc = pc;
    // During a backtrace this is the frame's stack pointer: the address of the frame it called.
    frame.stack = _Unwind_GetCFA(context);
    frame.faulted = beforeInstruction != 0;
    return _URC_NO_REASON;
}

constexpr size_t kAlternateStackSize = 64 * 1024;

// The alternate stack this layer gave the thread, taken back when the thread ends.
struct AlternateStack
{
    void* memory = nullptr;
    ~AlternateStack()
    {
        if (memory == nullptr)
            return;
        stack_t off = {};
        off.ss_flags = SS_DISABLE;
        // The kernel must let go of the stack before it is unmapped, or a later signal on this
        // thread would be delivered onto memory that is gone.
        sigaltstack(&off, nullptr);
        munmap(memory, kAlternateStackSize);
    }
};
thread_local AlternateStack alternateStack;
} // namespace

size_t RecordFrames(UnwoundFrame* out, size_t capacity)
{
    // The first frame reported is this function's own.
    Recording recording = {out, capacity, 0, 1};
    _Unwind_Backtrace(RecordOne, &recording);
    return recording.count;
}

std::vector<UnwoundFrame> FaultFrames()
{
    return FaultState::Frames();
}

std::vector<UnwoundFrame> UnwindThisThread()
{
    // Frames beyond the 256 innermost are left out.
    std::vector<UnwoundFrame> frames(256);
    Recording recording = {frames.data(), frames.size(), 0, 1};
    _Unwind_Backtrace(RecordOne, &recording);
    frames.resize(recording.count);
    return frames;
}

void PrepareThreadForFaults()
{
    stack_t current = {};
    // An existing stack of at least 32 KiB is kept. This also makes a second call harmless: it
    // finds the 64 KiB stack from the first and leaves alternateStack untouched.
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
        current.ss_size >= kAlternateStackSize / 2)
        return;
    void* memory = mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack = {};
    stack.ss_sp = memory;
    stack.ss_size = kAlternateStackSize;
    if (sigaltstack(&stack, nullptr) != 0)
    {
        munmap(memory, kAlternateStackSize);
        return;
    }
    alternateStack.memory = memory;
}

} // namespace Platform
