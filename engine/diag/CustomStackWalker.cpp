/*
 * Formats stack frames as text lines behind whatever the report buffer already holds.
 * ShowCallstack passes the object through the platform walk as an opaque pointer, OnFrame turns it
 * back, and OnEntry appends a line and moves m_Used to the new terminator.
 */
#include "engine/diag/CustomStackWalker.h"

#include <cstdio>

namespace hx::diag
{
namespace
{
constexpr std::size_t kMaxLine = 1024;
}

CCustomStackWalker::CCustomStackWalker(char* buffer, std::size_t capacity, std::size_t used)
    : m_Buffer(buffer), m_Capacity(capacity), m_Used(used < capacity ? used : capacity)
{
    if (m_Capacity > 0)
    {
        m_Buffer[m_Used < m_Capacity ? m_Used : m_Capacity - 1] = '\0';
    }
}

void CCustomStackWalker::ShowCallstack(const platform::CrashContext& context)
{
    platform::WalkCrashStack(context, &CCustomStackWalker::OnFrame, this);
}

void CCustomStackWalker::OnFrame(const platform::StackFrame& frame, void* self)
{
    static_cast<CCustomStackWalker*>(self)->OnEntry(frame);
}

void CCustomStackWalker::OnEntry(const platform::StackFrame& frame)
{
    // With only the terminator's byte left nothing can be added; this also covers capacity 0,
    // where the subtraction below would wrap.
    if (frame.address == 0 || m_Used + 1 >= m_Capacity)
    {
        return;
    }
    char line[kMaxLine + 1];
    // Source files and lines are not known on this platform, so every line takes the address form.
    int n = std::snprintf(line, sizeof(line), "%p (%s): %s: %s\r\n",
                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(frame.address)),
                          frame.module != nullptr ? frame.module : "(module-name not available)",
                          "(filename not available)",
                          frame.function != nullptr ? frame.function : "(function-name not available)");
    if (n < 0)
    {
        return;
    }
    // snprintf reports the untruncated length, so it is capped to the characters line can hold.
    std::size_t length = std::size_t(n) < kMaxLine ? std::size_t(n) : kMaxLine;
    if (length > m_Capacity - 1 - m_Used)
    {
        // Cut to leave room for the NUL: capacity 100 with 90 used takes 9 characters.
        length = m_Capacity - 1 - m_Used;
    }
    for (std::size_t i = 0; i < length; ++i)
    {
        m_Buffer[m_Used + i] = line[i];
    }
    m_Used += length;
    m_Buffer[m_Used] = '\0';
}
} // namespace hx::diag
