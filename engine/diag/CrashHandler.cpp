#include "engine/diag/CrashHandler.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "engine/diag/CustomStackWalker.h"
#include "engine/diag/ExceptionNames.h"
#include "engine/misc/TextConversion.h"
#include "engine/platform/crash/DumpWriter.h"
#include "engine/platform/system/Clock.h"

namespace hx
{
namespace
{
constexpr std::size_t kFolderCapacity = 4096;
char g_Folder[kFolderCapacity];
std::atomic<bool> g_HasFolder{false};
char g_DumpPath[kFolderCapacity + 64];

// Not every call below is async-signal-safe in the strict sense (the local time, formatting, and the
// symbol lookup and demangling of the report). A crash reporter accepts that: everything that needs
// only the kernel is on disk before the report text is built, and a second fault while reporting
// ends the process at once.
void OnCrash(const platform::CrashContext& context)
{
    if (!diag::MakeCrashDumpPath(g_DumpPath, sizeof(g_DumpPath)))
    {
        return; // no application yet: no dump
    }
    // A file that cannot be created is skipped silently; the process ends either way.
    platform::WriteCrashDump(g_DumpPath, context, &diag::BuildCrashReport);
}
} // namespace

bool InstallCrashHandler()
{
    return platform::InstallCrashSignals(&OnCrash);
}

bool SetCrashDumpFolder(const WString& folder)
{
    const std::string utf8 = WideToUtf8(folder);
    if (utf8.size() >= kFolderCapacity)
    {
        return false;
    }
    g_HasFolder.store(false);
    std::memcpy(g_Folder, utf8.c_str(), utf8.size() + 1);
    g_HasFolder.store(!utf8.empty());
    return true;
}

namespace diag
{
bool MakeCrashDumpPath(char* out, std::size_t capacity)
{
    if (!g_HasFolder.load())
    {
        return false;
    }
    platform::LocalTime now;
    platform::GetLocalTime(now);
    const int n = std::snprintf(out, capacity, "%s/crashdump-%i-%02i-%02i-%02i-%02i.dmp", g_Folder, now.year,
                                now.month, now.day, now.hour, now.minute);
    return n > 0 && std::size_t(n) < capacity;
}

std::size_t BuildCrashReport(const platform::CrashContext& context, char* buffer, std::size_t capacity)
{
    if (capacity == 0)
    {
        return 0;
    }
    // Addresses are printed at their full 64-bit width.
    const unsigned long long address = context.instructionAddress;
    const char* name = FindExceptionName(context.exceptionCode);
    const int n = name != nullptr
                      ? std::snprintf(buffer, capacity,
                                      "Exception '%s' (code 0x%x) at address %016llX in thread %X\r\n\r\n",
                                      name, context.exceptionCode, address, context.threadId)
                      : std::snprintf(buffer, capacity,
                                      "Unknown exception (code 0x%x) at address %016llX in thread %X\r\n\r\n",
                                      context.exceptionCode, address, context.threadId);
    std::size_t used = n < 0 ? 0 : (std::size_t(n) < capacity ? std::size_t(n) : capacity - 1);
    CCustomStackWalker walker(buffer, capacity, used);
    walker.ShowCallstack(context);
    return walker.Used();
}
} // namespace diag
} // namespace hx
