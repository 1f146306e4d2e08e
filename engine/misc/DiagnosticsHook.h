#pragma once

// The lowest layer cannot reach the log, which lives above it, yet some of its operations must
// leave a line (a name cut at its capacity, a reference count that saturated). The log installs
// one sink here when it is created; until then such lines go nowhere, as writes to a log that is
// not open do.

namespace hx::misc
{
// Receives one report: category, level (0 detail .. 3 error) and the finished text.
using DiagnosticsSink = void (*)(const char* category, int level, const char* text);

// Installs the sink (null removes it). Thread-safe.
void SetDiagnosticsSink(DiagnosticsSink sink);

// Formats and passes one line to the sink, if any. Thread-safe; the text is cut at 1023 bytes.
void ReportDiagnostic(const char* category, int level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
} // namespace hx::misc
