/*
 * Writes the crash dump section by section, straight to a file descriptor. WriteCrashDump emits
 * the file header, then the signal, registers, memory map and stack, flushes them, and only then
 * calls the report builder. Output goes through WriteAll, and the first failure stops the later
 * sections. ReadMaps must run before the modules and stack sections, because both work from the
 * text it leaves in g_Maps.
 */
#include "engine/platform/crash/DumpWriter.h"

#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace hx::platform
{
namespace
{
constexpr std::size_t kMapsCapacity = 1024 * 1024;
// Static because a megabyte would not fit on a signal stack and the heap may be broken. One dump
// at a time may use it.
char g_Maps[kMapsCapacity];
char g_Report[kDumpReportCapacity];

// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
void PutU32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

void PutU64(unsigned char* p, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
    {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

// Loops because one call may take only part of the data. A result of 0 counts as failure,
// otherwise the loop could spin forever.
bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0)
    {
        // The raw system call: a sanitizer's write() wrapper would refuse to copy the stack's
        // poisoned red zones, which belong in the dump like every other stack byte.
        const long n = syscall(SYS_write, fd, p, size);
        if (n <= 0)
        {
            return false;
        }
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

// The size goes out before the payload, so the caller must know it in advance and then write
// exactly that many bytes. Bytes 4 to 7, the flags, stay 0 from the initializer.
bool WriteSectionHeader(int fd, std::uint32_t type, std::uint64_t size)
{
    unsigned char header[kDumpSectionHeaderSize] = {};
    PutU32(header, type);
    PutU64(header + 8, size);
    return WriteAll(fd, header, sizeof(header));
}

// The kernel hands out this file in pieces, so it is read until nothing more comes. Text beyond
// kMapsCapacity is dropped, and a file that cannot be opened gives 0, which leads to an empty
// modules section and no stack bytes.
std::size_t ReadMaps()
{
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return 0;
    }
    std::size_t used = 0;
    while (used < kMapsCapacity)
    {
        const ssize_t n = read(fd, g_Maps + used, kMapsCapacity - used);
        if (n <= 0)
        {
            break;
        }
        used += std::size_t(n);
    }
    close(fd);
    return used;
}

// Leaves p on the first character that is not a lower-case hex digit, so the caller can check the
// separator. "7f-" gives 7 * 16 + 15 = 127 with p on the '-'.
std::uint64_t ParseHex(const char*& p, const char* end)
{
    std::uint64_t v = 0;
    for (; p < end; ++p)
    {
        const char c = *p;
        const int digit = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1);
        if (digit < 0)
        {
            break;
        }
        v = v * 16 + std::uint64_t(digit);
    }
    return v;
}

// The readable range to copy for the stack: from the stack pointer (or, after an overflow that left
// it in the guard page, from the start of the mapping just above) to the mapping's end.
bool FindStackRange(std::size_t mapsSize, std::uint64_t sp, std::uint64_t& from, std::uint64_t& to)
{
    std::uint64_t bestStart = 0;
    std::uint64_t bestEnd = 0;
    const char* p = g_Maps;
    const char* end = g_Maps + mapsSize;
    while (p < end)
    {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        if (lineEnd == nullptr)
        {
            // Text cut off at the buffer's capacity can end without a newline.
            lineEnd = end;
        }
        const char* q = p;
        const std::uint64_t start = ParseHex(q, lineEnd);
        if (q < lineEnd && *q == '-')
        {
            ++q;
            const std::uint64_t stop = ParseHex(q, lineEnd);
            // q stands on the space after the end address, so q[1] is the first permission letter.
            const bool readable = q + 1 < lineEnd && q[1] == 'r';
            if (readable && sp >= start && sp < stop)
            {
                from = sp;
                to = stop;
                return true;
            }
            // Keeps the lowest readable mapping that starts within 64 KiB above sp. With sp at
            // 0x7ffe0ff8 in a guard page, a mapping at 0x7ffe1000 is 8 bytes away and qualifies.
            // Testing start > sp first keeps the subtraction from wrapping.
            if (readable && start > sp && start - sp <= kDumpStackLimit &&
                (bestStart == 0 || start < bestStart))
            {
                bestStart = start;
                bestEnd = stop;
            }
        }
        p = lineEnd + 1;
    }
    if (bestStart == 0)
    {
        return false;
    }
    from = bestStart;
    to = bestEnd;
    return true;
}

// The offsets must match the order in which ReadSignal reads. A negative signal code survives the
// cast: -6 is stored as 0xFFFFFFFA and read back as a signed number.
bool WriteSignal(int fd, const CrashContext& c)
{
    unsigned char payload[kDumpSignalPayloadSize] = {};
    PutU32(payload, std::uint32_t(c.signal));
    PutU32(payload + 4, std::uint32_t(c.signalCode));
    PutU32(payload + 8, c.exceptionCode);
    PutU32(payload + 12, c.threadId);
    PutU64(payload + 16, c.faultAddress);
    PutU64(payload + 24, c.instructionAddress);
    PutU64(payload + 32, c.stackPointer);
    return WriteSectionHeader(fd, dump_section::kSignal, sizeof(payload)) &&
           WriteAll(fd, payload, sizeof(payload));
}

bool WriteRegisters(int fd, const CrashContext& c)
{
#if defined(__x86_64__)
    // In the order of the saved context, which is the order REG_R8 .. REG_CR2 number them.
    static const char kNames[][8] = {"r8",  "r9",  "r10",    "r11", "r12",    "r13",     "r14", "r15",
                                     "rdi", "rsi", "rbp",    "rbx", "rdx",    "rax",     "rcx", "rsp",
                                     "rip", "efl", "csgsfs", "err", "trapno", "oldmask", "cr2"};
    constexpr std::uint32_t kCount = sizeof(kNames) / sizeof(kNames[0]);
    // Entry i of the table names gregs[i], so the table must have as many entries as the saved
    // context has registers.
    static_assert(kCount == NGREG);
    unsigned char payload[8 + kCount * 16] = {};
    PutU32(payload, c.machineContext != nullptr ? kCount : 0);
    std::uint32_t count = 0;
    if (c.machineContext != nullptr)
    {
        const auto* uc = static_cast<const ucontext_t*>(c.machineContext);
        for (; count < kCount; ++count)
        {
            unsigned char* entry = payload + 8 + count * 16;
            // The longest name has 7 letters, and the rest of the 8-byte field is already 0.
            std::memcpy(entry, kNames[count], std::strlen(kNames[count]));
            PutU64(entry + 8, std::uint64_t(uc->uc_mcontext.gregs[count]));
        }
    }
    // Without a saved context this is 8: a count of 0 and no entries.
    const std::size_t size = 8 + count * 16;
#else
    unsigned char payload[8] = {};
    const std::size_t size = sizeof(payload);
    (void)c;
#endif
    return WriteSectionHeader(fd, dump_section::kRegisters, size) && WriteAll(fd, payload, size);
}

bool WriteStack(int fd, const CrashContext& c, std::size_t mapsSize)
{
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    if (!FindStackRange(mapsSize, c.stackPointer, from, to))
    {
        // An empty range still yields a well-formed section that holds just the address.
        from = to = c.stackPointer;
    }
    // Cuts the far end, so the bytes nearest the stack pointer, the innermost frames, are kept.
    if (to - from > kDumpStackLimit)
    {
        to = from + kDumpStackLimit;
    }
    unsigned char address[8];
    PutU64(address, from);
    const std::size_t size = std::size_t(to - from);
    // write() reads the memory on the kernel's side: an unreadable page fails the call, it never
    // faults the handler.
    if (!WriteSectionHeader(fd, dump_section::kStack, 8 + size) || !WriteAll(fd, address, 8))
    {
        return false;
    }
    static const unsigned char kZeros[4096] = {};
    for (std::size_t done = 0; done < size;)
    {
        // The last chunk may be short: 10000 bytes go out as 4096, 4096 and 1808.
        const std::size_t chunk = size - done < sizeof(kZeros) ? size - done : sizeof(kZeros);
        const void* memory = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(from + done));
        // A page that cannot be read after all is written as zeros, keeping the section's size.
        if (!WriteAll(fd, memory, chunk) && !WriteAll(fd, kZeros, chunk))
        {
            return false;
        }
        done += chunk;
    }
    return true;
}
} // namespace

bool WriteCrashDump(const char* path, const CrashContext& context, DumpReportBuilder buildReport)
{
    // Mode 0600 lets only the owner read a new file, since raw stack memory may hold private data.
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        return false;
    }
    unsigned char header[kDumpHeaderSize] = {'H', 'X', 'C', 'R', 'A', 'S', 'H', 0};
    PutU32(header + 8, 1);
    PutU32(header + 12, kDumpHeaderSize);
    bool ok = WriteAll(fd, header, sizeof(header));
    ok = ok && WriteSignal(fd, context);
    ok = ok && WriteRegisters(fd, context);
    const std::size_t mapsSize = ReadMaps();
    ok = ok && WriteSectionHeader(fd, dump_section::kModules, mapsSize) && WriteAll(fd, g_Maps, mapsSize);
    ok = ok && WriteStack(fd, context, mapsSize);
    // Flushed before the builder runs, because the builder may crash in its turn. The file then
    // ends at a section boundary, which ReadCrashDump accepts.
    fsync(fd);
    if (ok && buildReport != nullptr)
    {
        std::size_t length = buildReport(context, g_Report, sizeof(g_Report));
        // Keeps the write inside g_Report if the builder returns more than the capacity, for
        // example the length it would have needed: 70000 becomes 65536.
        length = length > sizeof(g_Report) ? sizeof(g_Report) : length;
        ok = WriteSectionHeader(fd, dump_section::kReport, length) && WriteAll(fd, g_Report, length);
    }
    close(fd);
    return ok;
}
} // namespace hx::platform
