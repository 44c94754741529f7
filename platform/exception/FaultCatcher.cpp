#include "platform/exception/ExceptionApi.h"
#include "platform/exception/FaultFrames.h"
#include "platform/exception/FaultState.h"
#include "platform/exception/SignalExceptions.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace
{
using Platform::UnwoundFrame;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};
constexpr size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
// The filter runs here: the failing thread's own stack may be used up.
constexpr size_t kReportStackSize = 16 * 1024 * 1024;
constexpr size_t kMaxFrames = 256;

std::mutex gInstallLock;
std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> gFilter{nullptr};
bool gInstalled = false;
struct sigaction gPreviousActions[kSignalCount];
std::terminate_handler gPreviousTerminate = nullptr;
std::atomic<void*> gReportStack{nullptr};
std::atomic<UINT> gErrorMode{0};

// The fault, written once by the first thread that fails.
std::atomic<pid_t> gFaultingThread{0};
int gSignal = 0;
EXCEPTION_RECORD gRecord;
CONTEXT gContext;
UnwoundFrame gFrames[kMaxFrames];
size_t gFrameCount = 0;

pid_t ThreadId()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

WORD DataSegment()
{
    WORD value = 0;
    asm volatile("mov %%ds, %0" : "=r"(value));
    return value;
}

WORD ExtraSegment()
{
    WORD value = 0;
    asm volatile("mov %%es, %0" : "=r"(value));
    return value;
}

void ContextOfSignal(const ucontext_t* signalContext, CONTEXT* context)
{
    const greg_t* r = signalContext->uc_mcontext.gregs;
    context->Rax = static_cast<DWORD64>(r[REG_RAX]);
    context->Rbx = static_cast<DWORD64>(r[REG_RBX]);
    context->Rcx = static_cast<DWORD64>(r[REG_RCX]);
    context->Rdx = static_cast<DWORD64>(r[REG_RDX]);
    context->Rsi = static_cast<DWORD64>(r[REG_RSI]);
    context->Rdi = static_cast<DWORD64>(r[REG_RDI]);
    context->Rbp = static_cast<DWORD64>(r[REG_RBP]);
    context->Rsp = static_cast<DWORD64>(r[REG_RSP]);
    context->Rip = static_cast<DWORD64>(r[REG_RIP]);
    context->R8 = static_cast<DWORD64>(r[REG_R8]);
    context->R9 = static_cast<DWORD64>(r[REG_R9]);
    context->R10 = static_cast<DWORD64>(r[REG_R10]);
    context->R11 = static_cast<DWORD64>(r[REG_R11]);
    context->R12 = static_cast<DWORD64>(r[REG_R12]);
    context->R13 = static_cast<DWORD64>(r[REG_R13]);
    context->R14 = static_cast<DWORD64>(r[REG_R14]);
    context->R15 = static_cast<DWORD64>(r[REG_R15]);
    context->EFlags = static_cast<DWORD>(r[REG_EFL]);
    // cs, gs and fs share one slot; ss is kept above them when the kernel says so.
    const uint64_t segments = static_cast<uint64_t>(r[REG_CSGSFS]);
    context->SegCs = static_cast<WORD>(segments);
    context->SegGs = static_cast<WORD>(segments >> 16);
    context->SegFs = static_cast<WORD>(segments >> 32);
    constexpr unsigned long kSavedStackSegment = 0x2;
    context->SegSs =
        (signalContext->uc_flags & kSavedStackSegment) ? static_cast<WORD>(segments >> 48) : 0;
    context->SegDs = DataSegment();
    context->SegEs = ExtraSegment();
}

// Ends the process the way the signal ends it when nothing handles it.
[[noreturn]] void EndAsSignalWould(int signal)
{
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    syscall(SYS_tgkill, getpid(), ThreadId(), signal);
    _exit(128 + signal);
}

// True for the first thread to fail. A thread failing again while its report runs ends the
// process at once; any other thread waits for the report to end the process.
bool ClaimFault(int signal)
{
    const pid_t self = ThreadId();
    pid_t none = 0;
    if (gFaultingThread.compare_exchange_strong(none, self))
        return true;
    if (none == self)
        EndAsSignalWould(signal);
    for (;;)
        pause();
}

// Keeps the frames from the failing instruction on.
void KeepFramesFrom(const UnwoundFrame* all, size_t count, uintptr_t instruction,
                    uintptr_t stackPointer)
{
    size_t start = count;
    for (size_t i = 0; i < count && start == count; ++i)
    {
        if (all[i].faulted && all[i].pc == instruction)
            start = i;
    }
    for (size_t i = 0; i < count && start == count; ++i)
    {
        if (all[i].pc == instruction)
            start = i;
    }
    if (start == count)
    {
        // The unwinder could not step through the signal: only the failing frame is known.
        gFrames[0].pc = instruction;
        gFrames[0].stack = stackPointer;
        gFrames[0].faulted = true;
        gFrameCount = 1;
        return;
    }
    gFrameCount = count - start;
    std::memcpy(gFrames, all + start, gFrameCount * sizeof(UnwoundFrame));
}

// The address sanitizer is told of the move to the report stack, so that it does not take
// the report's frames for a corrupted stack.
void AnnounceReportStack(void* stack)
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_start_switch_fiber(nullptr, stack, kReportStackSize);
#else
    (void)stack;
#endif
}

void ArriveOnReportStack()
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
#endif
}

[[noreturn]] void ReportFault()
{
    ArriveOnReportStack();
    EXCEPTION_POINTERS pointers = {&gRecord, &gContext};
    const LPTOP_LEVEL_EXCEPTION_FILTER filter = gFilter;
    if (filter != nullptr)
        filter(&pointers);
    EndAsSignalWould(gSignal);
}

void OnSignal(int signal, siginfo_t* info, void* raw)
{
    ucontext_t* signalContext = static_cast<ucontext_t*>(raw);
    ClaimFault(signal);
    void* reportStack = gReportStack;
    if (gFilter == nullptr || reportStack == nullptr)
        EndAsSignalWould(signal);

    gSignal = signal;
    ContextOfSignal(signalContext, &gContext);
    constexpr greg_t kWriteAccess = 0x2;
    const bool write = (signalContext->uc_mcontext.gregs[REG_ERR] & kWriteAccess) != 0;
    const Platform::SignalException exception = Platform::ExceptionOfSignal(
        signal, info->si_code, reinterpret_cast<uintptr_t>(info->si_addr), gContext.Rsp,
        gContext.Rip, write);
    std::memset(&gRecord, 0, sizeof(gRecord));
    gRecord.ExceptionCode = exception.code;
    gRecord.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    gRecord.ExceptionAddress = reinterpret_cast<void*>(gContext.Rip);
    gRecord.NumberParameters = exception.parameterCount;
    gRecord.ExceptionInformation[0] = exception.parameters[0];
    gRecord.ExceptionInformation[1] = exception.parameters[1];

    UnwoundFrame all[kMaxFrames];
    const size_t count = Platform::RecordFrames(all, kMaxFrames);
    KeepFramesFrom(all, count, gContext.Rip, gContext.Rsp);

    // The handler returns into ReportFault on the report stack, out of the signal's
    // context; a zero return address ends any walk of that stack.
    AnnounceReportStack(reportStack);
    uintptr_t top = (reinterpret_cast<uintptr_t>(reportStack) + kReportStackSize) & ~uintptr_t{15};
    top -= sizeof(uintptr_t);
    *reinterpret_cast<uintptr_t*>(top) = 0;
    greg_t* r = signalContext->uc_mcontext.gregs;
    r[REG_RSP] = static_cast<greg_t>(top);
    r[REG_RBP] = 0;
    r[REG_RIP] = reinterpret_cast<greg_t>(&ReportFault);
    constexpr greg_t kDirectionFlag = 0x400;
    r[REG_EFL] &= ~kDirectionFlag;
}

[[noreturn]] void OnTerminate()
{
    ClaimFault(SIGABRT);
    gSignal = SIGABRT;
    RtlCaptureContext(&gContext);
    UnwoundFrame all[kMaxFrames];
    const size_t count = Platform::RecordFrames(all, kMaxFrames);
    // The report starts where the runtime gave up on the exception: in this handler.
    if (count > 0)
        gContext.Rip = all[0].pc;
    KeepFramesFrom(all, count, gContext.Rip, gContext.Rsp);
    std::memset(&gRecord, 0, sizeof(gRecord));
    gRecord.ExceptionCode = EXCEPTION_CPP_UNCAUGHT;
    gRecord.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    gRecord.ExceptionAddress = reinterpret_cast<void*>(gContext.Rip);
    EXCEPTION_POINTERS pointers = {&gRecord, &gContext};
    const LPTOP_LEVEL_EXCEPTION_FILTER filter = gFilter;
    if (filter != nullptr)
        filter(&pointers);
    EndAsSignalWould(SIGABRT);
}

void Install()
{
    void* stack = mmap(nullptr, kReportStackSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    gReportStack = stack == MAP_FAILED ? nullptr : stack;
    Platform::PrepareThreadForFaults();
    // The first walk may load what the unwinder needs; that must not happen in a handler.
    UnwoundFrame warmUp[4];
    Platform::RecordFrames(warmUp, 4);

    struct sigaction action = {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, &gPreviousActions[i]);
    gPreviousTerminate = std::set_terminate(OnTerminate);
    gInstalled = true;
}

void Uninstall()
{
    for (size_t i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &gPreviousActions[i], nullptr);
    std::set_terminate(gPreviousTerminate);
    gInstalled = false;
}
} // namespace

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter)
{
    std::lock_guard<std::mutex> lock(gInstallLock);
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = gFilter.exchange(filter);
    if (filter != nullptr && !gInstalled)
        Install();
    else if (filter == nullptr && gInstalled)
        Uninstall();
    return previous;
}

UINT SetErrorMode(UINT mode)
{
    if (mode & SEM_NOGPFAULTERRORBOX)
    {
        rlimit noCore = {};
        getrlimit(RLIMIT_CORE, &noCore);
        noCore.rlim_cur = 0;
        setrlimit(RLIMIT_CORE, &noCore);
    }
    return gErrorMode.exchange(mode);
}

__attribute__((noinline, optimize("no-omit-frame-pointer"))) void
RtlCaptureContext(PCONTEXT context)
{
    ucontext_t here = {};
    getcontext(&here);
    ContextOfSignal(&here, context);
    // The registers as the caller has them once this call returns.
    const uintptr_t* frame = static_cast<const uintptr_t*>(__builtin_frame_address(0));
    context->Rbp = frame[0];
    context->Rip = frame[1];
    context->Rsp = reinterpret_cast<uintptr_t>(frame + 2);
}

namespace Platform
{
std::vector<UnwoundFrame> FaultState::Frames()
{
    if (gFaultingThread == 0)
        return {};
    return std::vector<UnwoundFrame>(gFrames, gFrames + gFrameCount);
}
} // namespace Platform
