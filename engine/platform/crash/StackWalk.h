#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/platform/crash/CrashSignals.h"

// Stands in for the stack-walking kit: one walk of the crashing thread, from the instruction where
// it faulted outward, with each frame's module and function. Promises frames in call order (the
// crashing function first), names demangled, and nothing past the frames the unwinder can read.
// Source files and lines are not known here.

namespace hx::platform
{
struct StackFrame
{
    std::uint64_t address = 0;
    const char* module = nullptr;   // the file name of the executable or library, null if unknown
    const char* function = nullptr; // demangled where possible, null if the symbol is not exported
};

// Called once per frame; the texts are valid only during the call.
using StackFrameCallback = void (*)(const StackFrame& frame, void* user);

// Walks the crashing thread's stack (at most maxFrames frames) from inside the crash callback and
// returns the number of frames reported. Symbol names of the executable itself need it to be
// linked with exported symbols (-rdynamic). Demangling may allocate: it is the last step of a
// report, after everything that needs no heap has been written.
int WalkCrashStack(const CrashContext& context, StackFrameCallback callback, void* user, int maxFrames = 64);
} // namespace hx::platform
