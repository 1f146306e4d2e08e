/*
 * Checks the text side of crash reporting without crashing: hand-made stack entries and crash
 * contexts go in, and the exact characters in the caller's buffer are compared. The stack walker
 * appends one line per entry to a fixed buffer, so its tests cover the line format and both length
 * limits. The rest covers the lookup from exception code to name and the report's header line,
 * which prints that name or a fallback.
 */
#include "engine/diag/CustomStackWalker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/diag/CrashHandler.h"
#include "engine/diag/ExceptionNames.h"

namespace hx::diag
{
namespace
{
// An entry with address 0 adds no line. A null module or function name gets a placeholder that
// brings its own parentheses, hence the doubled ones around the missing module.
TEST(CustomStackWalker, LineFormsAndMissingParts)
{
    char buffer[4096];
    CCustomStackWalker walker(buffer, sizeof(buffer), 0);
    walker.OnEntry({0x1234, "game", "hx::Foo::Bar()"});
    walker.OnEntry({0x5678, nullptr, nullptr});
    walker.OnEntry({0, "game", "skipped"});
    EXPECT_EQ(std::string(buffer), "0x1234 (game): (filename not available): hx::Foo::Bar()\r\n"
                                   "0x5678 ((module-name not available)): (filename not available): "
                                   "(function-name not available)\r\n");
}

TEST(CustomStackWalker, LinesAreCutAt1024AndNeverPastTheBuffer)
{
    const std::string longName(3000, 'f');
    char big[4096];
    CCustomStackWalker walker(big, sizeof(big), 0);
    walker.OnEntry({0x1, "m", longName.c_str()});
    EXPECT_EQ(walker.Used(), 1024u);

    char small[64];
    std::memset(small, 'X', sizeof(small));
    // The capacity of 40 counts the terminator: 39 characters fit and the NUL sits at index 39.
    // The second entry finds no room and must leave Used unchanged. The array is really 64 bytes
    // and filled with 'X', so a write past the stated capacity would show at index 40.
    CCustomStackWalker tight(small, 40, 0);
    tight.OnEntry({0x1, "module", longName.c_str()});
    tight.OnEntry({0x2, "module", "again"});
    EXPECT_EQ(tight.Used(), 39u);
    EXPECT_EQ(small[39], '\0');
    EXPECT_EQ(small[40], 'X') << "nothing written past the capacity";
}

TEST(ExceptionNames, TableOrderAndLookup)
{
    EXPECT_STREQ(kExceptionNames[0].name, "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_STREQ(kExceptionNames[19].name, "EXCEPTION_STACK_OVERFLOW");
    EXPECT_STREQ(FindExceptionName(0xC0000094), "EXCEPTION_INT_DIVIDE_BY_ZERO");
    EXPECT_STREQ(FindExceptionName(0x80000003), "EXCEPTION_BREAKPOINT");
    EXPECT_EQ(FindExceptionName(0xE0000006), nullptr);
}

// The code is printed in lower-case hex, the address as 16 upper-case digits and the thread id in
// upper case without padding, so 0x2A gives "2A".
TEST(CrashReport, HeaderLineForKnownAndUnknownCodes)
{
    char buffer[8192];
    platform::CrashContext context;
    context.exceptionCode = 0xC0000005;
    context.instructionAddress = 0x00007F12345678ABull;
    context.threadId = 0x2A;
    BuildCrashReport(context, buffer, sizeof(buffer));
    EXPECT_EQ(std::string(buffer).rfind("Exception 'EXCEPTION_ACCESS_VIOLATION' (code 0xc0000005) at address "
                                        "00007F12345678AB in thread 2A\r\n\r\n",
                                        0),
              0u)
        << buffer;
    // Reuses the buffer without clearing it, so the second report must start at the beginning and
    // not append to the first.
    context.exceptionCode = 0xE000000B;
    BuildCrashReport(context, buffer, sizeof(buffer));
    EXPECT_EQ(std::string(buffer).rfind(
                  "Unknown exception (code 0xe000000b) at address 00007F12345678AB in thread 2A\r\n\r\n", 0),
              0u)
        << buffer;
}
} // namespace
} // namespace hx::diag
