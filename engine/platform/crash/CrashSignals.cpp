#include "engine/platform/crash/CrashSignals.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <ctime>
#include <execinfo.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace hx::platform
{
namespace
{
// Well over the report's needs: formatting, symbol lookup and demangling all run on it.
constexpr std::size_t kAltStackSize = 256 * 1024;
// A fault this close to the stack pointer is the stack running into its guard.
constexpr std::uint64_t kStackOverflowWindow = 128 * 1024;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};

alignas(16) unsigned char g_MainAltStack[kAltStackSize];
std::atomic<CrashCallback> g_Callback{nullptr};
std::atomic<std::uint32_t> g_HandlingThread{0};

struct ThreadAltStack
{
    void* memory = nullptr;
    ~ThreadAltStack()
    {
        if (memory != nullptr)
        {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
            munmap(memory, kAltStackSize);
        }
    }
};
thread_local ThreadAltStack t_AltStack;

bool UseAltStack(void* memory)
{
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kAltStackSize;
    stack.ss_flags = 0;
    return sigaltstack(&stack, nullptr) == 0;
}

std::uint32_t CodeFor(int signal, int code, std::uint64_t fault, std::uint64_t sp)
{
    using namespace crash_code;
    switch (signal)
    {
    case SIGSEGV:
    {
        const std::uint64_t distance = fault > sp ? fault - sp : sp - fault;
        return fault != 0 && distance <= kStackOverflowWindow ? kStackOverflow : kAccessViolation;
    }
    case SIGBUS:
        return code == BUS_ADRALN ? kDatatypeMisalignment : kInPageError;
    case SIGFPE:
        switch (code)
        {
        case FPE_INTDIV:
            return kIntDivideByZero;
        case FPE_INTOVF:
            return kIntOverflow;
        case FPE_FLTDIV:
            return kFltDivideByZero;
        case FPE_FLTOVF:
            return kFltOverflow;
        case FPE_FLTUND:
            return kFltUnderflow;
        case FPE_FLTRES:
            return kFltInexactResult;
        case FPE_FLTSUB:
            return kArrayBoundsExceeded;
        default:
            return kFltInvalidOperation;
        }
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? kPrivInstruction : kIllegalInstruction;
    case SIGTRAP:
        return code == TRAP_TRACE ? kSingleStep : kBreakpoint;
    default:
        return kSignalBase | std::uint32_t(signal);
    }
}

void EndWithDefaultAction(int signal)
{
    struct sigaction def
    {
    };
    def.sa_handler = SIG_DFL;
    sigemptyset(&def.sa_mask);
    sigaction(signal, &def, nullptr);
    // The handler stays installed while it reports, so a second thread crashing meanwhile waits for
    // this report instead of ending the process early. A fault would repeat on return anyway; a
    // raised signal (abort) would not, so raise it again.
    raise(signal);
}

void OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    const std::uint32_t self = CurrentThreadId();
    std::uint32_t expected = 0;
    if (!g_HandlingThread.compare_exchange_strong(expected, self))
    {
        if (expected == self)
        {
            EndWithDefaultAction(signal); // crashed while reporting: give up at once
            return;
        }
        for (;;)
        {
            pause(); // another thread is writing its report and will end the process
        }
    }
    CrashContext crash;
    crash.signal = signal;
    crash.signalCode = info != nullptr ? info->si_code : 0;
    crash.faultAddress = info != nullptr ? std::uint64_t(reinterpret_cast<std::uintptr_t>(info->si_addr)) : 0;
    crash.threadId = self;
    crash.machineContext = context;
#if defined(__x86_64__)
    if (context != nullptr)
    {
        const auto* uc = static_cast<const ucontext_t*>(context);
        crash.instructionAddress = std::uint64_t(uc->uc_mcontext.gregs[REG_RIP]);
        crash.stackPointer = std::uint64_t(uc->uc_mcontext.gregs[REG_RSP]);
    }
#endif
    if (signal == SIGABRT)
    {
        crash.faultAddress = 0; // a sent signal carries the sender's id there, not an address
    }
    crash.exceptionCode = CodeFor(signal, crash.signalCode, crash.faultAddress, crash.stackPointer);
    if (CrashCallback callback = g_Callback.load())
    {
        callback(crash);
    }
    EndWithDefaultAction(signal);
}
} // namespace

std::uint32_t CurrentThreadId()
{
    return std::uint32_t(syscall(SYS_gettid));
}

bool InstallCrashSignals(CrashCallback callback)
{
    g_Callback.store(callback);
    // The first backtrace loads the unwinder; doing it now keeps that out of the signal handler.
    void* warmUp[2];
    backtrace(warmUp, 2);
    tzset();
    if (!UseAltStack(g_MainAltStack))
    {
        return false;
    }
    struct sigaction action
    {
    };
    action.sa_sigaction = &OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    bool ok = true;
    for (int signal : kSignals)
    {
        ok = sigaction(signal, &action, nullptr) == 0 && ok;
    }
    return ok;
}

bool EnableCrashStackForThisThread()
{
    if (t_AltStack.memory != nullptr)
    {
        return true;
    }
    void* memory = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
    {
        return false;
    }
    if (!UseAltStack(memory))
    {
        munmap(memory, kAltStackSize);
        return false;
    }
    t_AltStack.memory = memory;
    return true;
}
} // namespace hx::platform
