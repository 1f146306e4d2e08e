#include "engine/platform/crash/StackWalk.h"

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

namespace hx::platform
{
namespace
{
constexpr int kMaxRaw = 256;
void* g_Raw[kMaxRaw];

const char* BaseName(const char* path)
{
    if (path == nullptr)
    {
        return nullptr;
    }
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

void Report(std::uint64_t address, bool isReturnAddress, StackFrameCallback callback, void* user)
{
    StackFrame frame;
    frame.address = address;
    // A return address may already lie in the next function when the call was the last instruction.
    const std::uint64_t lookup = isReturnAddress && address > 0 ? address - 1 : address;
    Dl_info info{};
    char* demangled = nullptr;
    if (dladdr(reinterpret_cast<void*>(static_cast<std::uintptr_t>(lookup)), &info) != 0)
    {
        frame.module = BaseName(info.dli_fname);
        if (info.dli_sname != nullptr)
        {
            int status = 0;
            demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
            frame.function = status == 0 && demangled != nullptr ? demangled : info.dli_sname;
        }
    }
    callback(frame, user);
    std::free(demangled);
}
} // namespace

int WalkCrashStack(const CrashContext& context, StackFrameCallback callback, void* user, int maxFrames)
{
    if (maxFrames <= 0)
    {
        return 0;
    }
    const int count = backtrace(g_Raw, kMaxRaw);
    // The walk starts inside the handler; the crashing frame is the one at the saved instruction.
    int first = -1;
    for (int i = 0; i < count; ++i)
    {
        if (reinterpret_cast<std::uintptr_t>(g_Raw[i]) == context.instructionAddress)
        {
            first = i;
            break;
        }
    }
    int reported = 0;
    if (first < 0)
    {
        // The unwinder did not pass through the signal frame: report the crash point alone.
        if (context.instructionAddress != 0)
        {
            Report(context.instructionAddress, false, callback, user);
            ++reported;
        }
        return reported;
    }
    for (int i = first; i < count && reported < maxFrames; ++i, ++reported)
    {
        Report(std::uint64_t(reinterpret_cast<std::uintptr_t>(g_Raw[i])), i != first, callback, user);
    }
    return reported;
}
} // namespace hx::platform
