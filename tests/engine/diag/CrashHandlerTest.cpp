/*
 * Provokes real crashes in child processes and checks, from the parent, the dump file each child
 * leaves behind. Every death statement calls Arm first, which sets the dump folder and installs
 * the handler, and then faults; EXPECT_EXIT also demands that the child still dies by the original
 * signal. Parent and child share nothing but a folder on disk named after the running test, so
 * ReadOnlyDump afterwards parses the one file found there and the test compares its fields and
 * report text. The last test needs no crash and only checks how the dump path is formed.
 */
#include "engine/diag/CrashHandler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "engine/platform/crash/CrashSignals.h"
#include "engine/platform/crash/DumpReader.h"

// The crashing functions are exported (not in an anonymous namespace) so the report can name them.
namespace hx::crash_probe
{
__attribute__((noinline, no_sanitize("address", "undefined"))) void CrashByNullWrite(volatile int* target)
{
    *target = 42;
}

// Volatile, so the compiler must reload it at each level and cannot treat the recursion as
// provably endless and reshape it.
volatile bool g_KeepRecursing = true;

__attribute__((noinline, no_sanitize("address", "undefined"))) int RecurseForever(int depth)
{
    // The volatile array makes each level really use over 512 bytes of stack. The addition of
    // frame[511] after the inner call returns keeps that call from becoming a tail call, which
    // would turn the recursion into a loop that never overflows.
    volatile char frame[512];
    frame[0] = char(depth);
    frame[511] = frame[0];
    return g_KeepRecursing ? RecurseForever(depth + 1) + frame[511] : 0;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) void CrashByTrap()
{
    __builtin_trap();
}

__attribute__((noinline, no_sanitize("address", "undefined"))) void CrashByAbort()
{
    std::abort();
}
} // namespace hx::crash_probe

namespace hx
{
namespace
{
namespace fs = std::filesystem;

class CrashHandlerTest : public ::testing::Test
{
protected:
    // The "threadsafe" style starts the test binary again for the child, which runs this SetUp a
    // second time and so empties the same folder. That is harmless because it happens before the
    // child crashes; the dump is written afterwards and is there when the parent looks.
    void SetUp() override
    {
        ::testing::FLAGS_gtest_death_test_style = "threadsafe";
        m_Folder = fs::current_path() /
                   ("crash-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
    }

    // Runs in the dying child: no core file, handler installed after the sanitizer's own.
    void Arm(bool withFolder = true) const
    {
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        if (withFolder)
        {
            const std::string folder = m_Folder.string();
            // Copies the path one char to one wide character, which is right for ASCII paths only.
            ASSERT_TRUE(SetCrashDumpFolder(WString(folder.begin(), folder.end())));
        }
        // A failed assertion here returns from Arm alone, so the crash statement after it in the
        // death test still runs.
        ASSERT_TRUE(InstallCrashHandler());
    }

    std::vector<fs::path> Dumps() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_Folder))
        {
            found.push_back(entry.path());
        }
        return found;
    }

    // Returns an empty CrashDump when there is not exactly one file, so the caller's comparisons
    // fail instead of indexing an empty list. It uses EXPECT rather than ASSERT because gtest's
    // fatal assertions work only in functions returning void.
    platform::CrashDump ReadOnlyDump() const
    {
        platform::CrashDump dump;
        const auto files = Dumps();
        EXPECT_EQ(files.size(), 1u);
        if (files.size() != 1)
        {
            return dump;
        }
        const std::regex name(R"(crashdump-\d{4}-\d{2}-\d{2}-\d{2}-\d{2}\.dmp)");
        EXPECT_TRUE(std::regex_match(files[0].filename().string(), name)) << files[0];
        std::ifstream in(files[0], std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        EXPECT_TRUE(platform::ReadCrashDump(bytes.data(), bytes.size(), dump))
            << "dump of " << bytes.size() << " bytes";
        return dump;
    }

    fs::path m_Folder;
};

// The plain case, which checks the most fields: signal, code, fault address, report text,
// registers, stack and modules must all describe the same fault.
TEST_F(CrashHandlerTest, NullWriteLeavesADumpNamingTheFunction)
{
    EXPECT_EXIT(
        {
            Arm();
            crash_probe::CrashByNullWrite(nullptr);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const platform::CrashDump dump = ReadOnlyDump();
    EXPECT_EQ(dump.signal, SIGSEGV);
    EXPECT_EQ(dump.exceptionCode, platform::crash_code::kAccessViolation);
    EXPECT_EQ(dump.faultAddress, 0u);
    // rfind with position 0 can match only at the very start, so a result of 0 means the report
    // begins with this text. The other tests use the same form.
    EXPECT_EQ(dump.report.rfind("Exception 'EXCEPTION_ACCESS_VIOLATION' (code 0xc0000005) at address ", 0),
              0u)
        << dump.report;
    EXPECT_NE(dump.report.find("hx::crash_probe::CrashByNullWrite(int volatile*)"), std::string::npos)
        << dump.report;
    EXPECT_NE(dump.report.find("(filename not available)"), std::string::npos);
    // The crash line carries the full 64-bit address of the faulting instruction.
    char address[32];
    // Pads to 16 upper-case digits, so 0x401136 would be looked for as 0000000000401136.
    std::snprintf(address, sizeof(address), "%016llX",
                  static_cast<unsigned long long>(dump.instructionAddress));
    EXPECT_NE(dump.report.find(address), std::string::npos) << dump.report;

    // The count and positions match the general registers in a Linux x86-64 signal context: 23
    // entries, with the stack pointer at 15 and rip at 16. Reordering the dump's registers breaks
    // these indexes.
    ASSERT_EQ(dump.registers.size(), 23u);
    EXPECT_EQ(dump.registers[16].name, "rip");
    EXPECT_EQ(dump.registers[16].value, dump.instructionAddress);
    EXPECT_EQ(dump.registers[15].value, dump.stackPointer);
    EXPECT_EQ(dump.stackAddress, dump.stackPointer);
    EXPECT_FALSE(dump.stack.empty());
    EXPECT_NE(dump.modules.find("hx_diag_crash_handler_test"), std::string::npos);
}

// The kernel reports an overflowed stack with the same SIGSEGV as a bad pointer, so only the
// exception code tells the two apart. The handler also cannot run on the exhausted stack and needs
// another one.
TEST_F(CrashHandlerTest, StackOverflowStillLeavesADump)
{
    EXPECT_EXIT(
        {
            Arm();
            crash_probe::RecurseForever(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const platform::CrashDump dump = ReadOnlyDump();
    EXPECT_EQ(dump.exceptionCode, platform::crash_code::kStackOverflow);
    EXPECT_EQ(dump.report.rfind("Exception 'EXCEPTION_STACK_OVERFLOW' (code 0xc00000fd)", 0), 0u)
        << dump.report.substr(0, 300);
    EXPECT_NE(dump.report.find("hx::crash_probe::RecurseForever(int)"), std::string::npos)
        << dump.report.substr(0, 2000);
    EXPECT_FALSE(dump.stack.empty()) << "the overflowed stack's top is still captured";
}

// An alternate signal stack belongs to one thread, so installing the handler on the main thread
// does not cover the worker. The worker has to enable its own before it recurses; join does not
// return, as the signal ends the whole process.
TEST_F(CrashHandlerTest, OverflowOnAnEngineThread)
{
    EXPECT_EXIT(
        {
            Arm();
            std::thread worker(
                []
                {
                    platform::EnableCrashStackForThisThread();
                    crash_probe::RecurseForever(0);
                });
            worker.join();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const platform::CrashDump dump = ReadOnlyDump();
    EXPECT_EQ(dump.exceptionCode, platform::crash_code::kStackOverflow);
    EXPECT_NE(dump.report.find("RecurseForever"), std::string::npos);
    char thread[32];
    // The id is upper-case hex and closes the header line, which a blank line follows. Using the
    // dump's own threadId ties the binary field to the text.
    std::snprintf(thread, sizeof(thread), "in thread %X\r\n\r\n", dump.threadId);
    EXPECT_NE(dump.report.find(thread), std::string::npos) << dump.report.substr(0, 200);
}

TEST_F(CrashHandlerTest, OtherFaultsAndTheirNames)
{
    struct Case
    {
        void (*crash)();
        int signal;
        const char* reportStart;
        const char* function;
    };
    const Case cases[] = {
        {&crash_probe::CrashByTrap, SIGILL, "Exception 'EXCEPTION_ILLEGAL_INSTRUCTION' (code 0xc000001d)",
         "CrashByTrap"},
        {&crash_probe::CrashByAbort, SIGABRT, "Unknown exception (code 0xe0000006)", "CrashByAbort"},
    };
    for (const Case& c : cases)
    {
        // Both cases share one test name and therefore one folder. ReadOnlyDump insists on a
        // single file, so the previous case's dump has to go first.
        for (const fs::path& old : Dumps())
        {
            fs::remove(old);
        }
        EXPECT_EXIT(
            {
                Arm();
                c.crash();
            },
            ::testing::KilledBySignal(c.signal), "");
        const platform::CrashDump dump = ReadOnlyDump();
        EXPECT_EQ(dump.signal, c.signal);
        EXPECT_EQ(dump.report.rfind(c.reportStart, 0), 0u) << dump.report.substr(0, 200);
        EXPECT_NE(dump.report.find(c.function), std::string::npos) << dump.report.substr(0, 2000);
    }
}

// With no folder set, the handler must still let SIGSEGV end the process, but it has nowhere to
// write and leaves no file.
TEST_F(CrashHandlerTest, NoDumpBeforeTheUserFolderIsKnown)
{
    EXPECT_EXIT(
        {
            Arm(false);
            crash_probe::CrashByNullWrite(nullptr);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_TRUE(Dumps().empty());
}

TEST(CrashDumpPath, NameFromTheLocalTime)
{
    char path[256];
    ASSERT_TRUE(SetCrashDumpFolder(u"/some/user/folder"));
    ASSERT_TRUE(diag::MakeCrashDumpPath(path, sizeof(path)));
    EXPECT_TRUE(std::regex_match(
        std::string(path), std::regex(R"(/some/user/folder/crashdump-\d{4}-\d{2}-\d{2}-\d{2}-\d{2}\.dmp)")))
        << path;
    // The full path needs 49 bytes: 17 for the folder, 1 for the slash, 30 for the file name and 1
    // for the terminator. A capacity of 20 cannot even hold the folder and the start of the name.
    EXPECT_FALSE(diag::MakeCrashDumpPath(path, 20)) << "a path that does not fit is refused";
    ASSERT_TRUE(SetCrashDumpFolder(u""));
    EXPECT_FALSE(diag::MakeCrashDumpPath(path, sizeof(path)));
}
} // namespace
} // namespace hx
