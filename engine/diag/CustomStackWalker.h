#pragma once

#include <cstddef>

#include "engine/platform/crash/StackWalk.h"

namespace hx::diag
{
// Turns one walk of the crashing thread into report lines appended to a fixed buffer: one line
// per frame, at most 1024 characters each, never past the buffer's end. Used inside the crash
// handler only.
class CCustomStackWalker
{
public:
    // Appends behind buffer[used]; buffer holds capacity bytes and stays NUL-terminated.
    CCustomStackWalker(char* buffer, std::size_t capacity, std::size_t used);

    void ShowCallstack(const platform::CrashContext& context);
    // One frame's line; a frame without an address is skipped.
    void OnEntry(const platform::StackFrame& frame);

    std::size_t Used() const { return m_Used; }

private:
    static void OnFrame(const platform::StackFrame& frame, void* self);

    char* m_Buffer;
    std::size_t m_Capacity;
    std::size_t m_Used;
};
} // namespace hx::diag
