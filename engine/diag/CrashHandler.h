#pragma once

#include <cstddef>

#include "engine/misc/WideChar.h"
#include "engine/platform/crash/CrashSignals.h"

// The process-wide crash handler: on a fatal fault it writes "crashdump-Y-MM-DD-hh-mm.dmp" into the
// user folder (the format is documented in engine/platform/crash/DumpWriter.h), with a report that
// names the exception and lists the crashing thread's stack, then lets the process end. Until the
// application has told it the user folder, a crash writes no dump.

namespace hx
{
// Installs the handler. The program entry calls it first, from the main thread. Threads started
// through the engine get their own crash stack (EnableCrashStackForThisThread).
bool InstallCrashHandler();

// Where dumps go: the user folder, set once the application object exists (empty: no dumps).
// Texts longer than the handler's static buffer are refused (false).
bool SetCrashDumpFolder(const WString& folder);

namespace diag
{
// The dump file's path for a crash now, written into out (capacity bytes); false when no folder is
// set or the path does not fit. Used by the handler; tests read the name it gives.
bool MakeCrashDumpPath(char* out, std::size_t capacity);

// The report text for a crash: the exception line, an empty line, the stack lines.
std::size_t BuildCrashReport(const platform::CrashContext& context, char* buffer, std::size_t capacity);
} // namespace diag
} // namespace hx
