#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/misc/WideChar.h"

namespace hx
{
// Log levels: 0 detail, 1 information, 2 warning, 3 error (flushed at once).
enum LogLevel : int
{
    kLogDetail = 0,
    kLogInfo = 1,
    kLogWarning = 2,
    kLogError = 3,
};

// The single log file of the process ("log.hxlog" in the user folder, rewritten at each start).
// Every line reads "[hh:mm:ss:mmm][category][level]: text", the time since Open with hours not
// wrapped. Writes take a lock: sound and video threads log too. Lines written before the first
// Open (the start-up mounts the packs and reads the first files before the log may be opened) are
// held, up to kMaxEarlyLines, and written after "log created" with the time 0; writes while no
// file is open after that are ignored. Never pass outside text as the format:
// Write(cat, level, "%s", text).
class CLog
{
public:
    using TickSource = std::function<std::uint64_t()>;

    // Created closed on first use, never destroyed.
    static CLog& Instance();

    // Opens (truncating) the file, restarts the line clock and writes "log created". A log that was
    // open is closed first. False when the file cannot be created; writes are then ignored.
    bool Open(const WString& path);
    bool Open(const WChar* path) { return Open(WString(path)); }
    void Close();
    bool IsOpen() const;

    void Write(const char* category, int level, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void WriteV(const char* category, int level, const char* format, va_list args);
    // Wide format: %s takes a wide (WChar) text, printed as UTF-8; other conversions as in Write.
    void WriteW(const char* category, int level, const WChar* format, ...);
    void Flush();

    // Where line times come from (milliseconds, any origin); the steady clock by default. Tests
    // drive it. Takes effect at the next Open.
    void SetTickSource(TickSource source);

    static constexpr std::size_t kMaxEarlyLines = 256;

private:
    CLog();
    void WritePrefix(const char* category, int level);
    void WritePrefix(const char* category, int level, std::uint64_t ms);
    void EndLine(int level);
    // Keeps a line written before the first Open, while there is room.
    void HoldEarly(const char* category, int level, std::string text);

    struct EarlyLine
    {
        std::string category;
        int level = 0;
        std::string text;
    };

    mutable std::mutex m_Mutex;
    std::FILE* m_File = nullptr;
    std::uint64_t m_Start = 0;
    TickSource m_Ticks;
    bool m_EverOpened = false;
    std::vector<EarlyLine> m_Early;
};
} // namespace hx
