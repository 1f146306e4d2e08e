#pragma once

#include <cstdint>

// Stands in for the process-wide unhandled-exception filter. Promises: once installed, a fatal
// signal on any thread (segmentation fault, bus error, arithmetic fault, illegal instruction, trap,
// abort) calls one callback on the crashing thread, on an alternate signal stack, so even a stack
// overflow is reported. Each fault is described with the exception code of the original platform
// (the values below). After the callback the default action ends the process, as the original
// filter's "continue search" did. Alternate stacks are per thread: the installing thread gets one
// from a static buffer, every other thread must call EnableCrashStackForThisThread when it starts.

namespace hx::platform
{
// ---- Exception codes ----

namespace crash_code
{
constexpr std::uint32_t kAccessViolation = 0xC0000005;
constexpr std::uint32_t kArrayBoundsExceeded = 0xC000008C;
constexpr std::uint32_t kBreakpoint = 0x80000003;
constexpr std::uint32_t kDatatypeMisalignment = 0x80000002;
constexpr std::uint32_t kFltDenormalOperand = 0xC000008D;
constexpr std::uint32_t kFltDivideByZero = 0xC000008E;
constexpr std::uint32_t kFltInexactResult = 0xC000008F;
constexpr std::uint32_t kFltInvalidOperation = 0xC0000090;
constexpr std::uint32_t kFltOverflow = 0xC0000091;
constexpr std::uint32_t kFltStackCheck = 0xC0000092;
constexpr std::uint32_t kFltUnderflow = 0xC0000093;
constexpr std::uint32_t kIllegalInstruction = 0xC000001D;
constexpr std::uint32_t kInPageError = 0xC0000006;
constexpr std::uint32_t kIntDivideByZero = 0xC0000094;
constexpr std::uint32_t kIntOverflow = 0xC0000095;
constexpr std::uint32_t kInvalidDisposition = 0xC0000026;
constexpr std::uint32_t kNoncontinuableException = 0xC0000025;
constexpr std::uint32_t kPrivInstruction = 0xC0000096;
constexpr std::uint32_t kSingleStep = 0x80000004;
constexpr std::uint32_t kStackOverflow = 0xC00000FD;
// Faults the original platform had no code for (an abort) carry this base plus the signal number.
constexpr std::uint32_t kSignalBase = 0xE0000000;
} // namespace crash_code

// ---- The crash ----

// What the callback learns. Addresses are full width.
struct CrashContext
{
    int signal = 0;
    int signalCode = 0;
    std::uint32_t exceptionCode = 0;
    std::uint64_t faultAddress = 0;       // the address the access touched (0 when none)
    std::uint64_t instructionAddress = 0; // where the crashing thread was
    std::uint64_t stackPointer = 0;
    std::uint32_t threadId = 0;
    const void* machineContext = nullptr; // the saved registers, for the dump writer
};

// Runs on the crashing thread inside the signal handler: it may use only static memory, should
// avoid locks, and must not return to code that expects the process to go on.
using CrashCallback = void (*)(const CrashContext& context);

// ---- Installation ----

// Installs the handler for every fatal signal (replacing earlier ones, a sanitizer's included) and
// gives the calling thread its alternate stack. Call once, early, from the main thread; a second
// call only replaces the callback. False when the system refuses.
bool InstallCrashSignals(CrashCallback callback);

// Gives the calling thread an alternate signal stack (freed when the thread ends). Every thread the
// engine starts calls it first; without it a stack overflow on that thread leaves no report.
bool EnableCrashStackForThisThread();

// The calling thread's id as the system numbers threads. Async-signal-safe.
std::uint32_t CurrentThreadId();
} // namespace hx::platform
