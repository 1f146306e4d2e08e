/*
 * Keeps one process-wide sink in an atomic pointer and formats a report only when a sink is set.
 */
#include "engine/misc/DiagnosticsHook.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace hx::misc
{
namespace
{
std::atomic<DiagnosticsSink> g_Sink{nullptr};
}

void SetDiagnosticsSink(DiagnosticsSink sink)
{
    g_Sink.store(sink);
}

void ReportDiagnostic(const char* category, int level, const char* format, ...)
{
    // Loaded once, so a sink removed after the test cannot make the call below go through null.
    DiagnosticsSink sink = g_Sink.load();
    if (sink == nullptr)
    {
        return;
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    sink(category, level, text);
}
} // namespace hx::misc
