/*
 * Writes timestamped lines to one log file from narrow or wide printf formats, under a mutex so
 * that lines from different threads do not mix. Wide text is formatted to UTF-8 first, narrow text
 * goes straight to the file. Lines that come before the first successful Open are held in memory
 * up to a limit, and Open writes them out after its own first line. HoldEarly, WritePrefix and
 * EndLine take no lock themselves and rely on the caller holding it. The constructor also
 * registers the log as the sink for diagnostics of lower layers.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <string>

#include "engine/misc/DiagnosticsHook.h"
#include "engine/platform/system/Clock.h"

namespace hx
{
namespace
{
// Encodes one code point in one to four bytes: the lead byte carries the top bits, each following
// byte six more. U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
    {
        out += char(c);
    }
    else if (c < 0x800)
    {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    else
    {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Wide text leaves the engine as UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(const WChar* text)
{
    std::string out;
    if (text == nullptr)
    {
        return out;
    }
    for (const WChar* p = text; *p != 0; ++p)
    {
        char32_t c = *p;
        // Reading p[1] stays inside the text, because at the last unit it is the terminating 0,
        // which fails the range test.
        if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000)
        {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // U+1F600. The extra step of p then skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            ++p;
        }
        else if (c >= 0xD800 && c < 0xE000)
        {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

const char* NarrowOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// Turns a wide printf format and its arguments into UTF-8 text: %s takes a WChar text, the other
// conversions are printed by the C library one at a time.
std::string FormatWideToUtf8(const WChar* format, va_list args)
{
    std::string out;
    // Scanning the UTF-8 form by bytes works because no byte of a multi-byte character can equal
    // '%'.
    const std::string fmt = ToUtf8(format);
    for (std::size_t i = 0; i < fmt.size(); ++i)
    {
        if (fmt[i] != '%')
        {
            out += fmt[i];
            continue;
        }
        // Finds the conversion letter by skipping flags, width, precision and length: in "%-5.2f"
        // end stops at 'f', and spec holds the whole of it.
        std::size_t end = i + 1;
        while (end < fmt.size() && std::string("-+ #0123456789.hlLqjzt").find(fmt[end]) != std::string::npos)
        {
            ++end;
        }
        // A format that ends inside a conversion loses that unfinished tail.
        if (end >= fmt.size())
        {
            break;
        }
        std::string spec = fmt.substr(i, end - i + 1);
        const char conv = fmt[end];
        // The length decides which type va_arg reads. A wrong size here would also spoil the
        // arguments after it.
        const bool isLong = spec.find('l') != std::string::npos;
        const bool isLongLong = spec.find("ll") != std::string::npos || spec.find('j') != std::string::npos ||
                                spec.find('z') != std::string::npos;
        char piece[512];
        piece[0] = '\0';
        if (spec.find('*') != std::string::npos)
        {
            break; // not used by any caller; refuse rather than misread the arguments
        }
        switch (conv)
        {
        case '%':
            std::snprintf(piece, sizeof(piece), "%%");
            break;
        case 's':
        case 'S':
        {
            // In a wide format %s and %ls take wide text; %S and %hs take narrow (UTF-8) text.
            const bool narrow = conv == 'S' || spec.find('h') != std::string::npos;
            const std::string text = narrow ? std::string(NarrowOrEmpty(va_arg(args, const char*)))
                                            : ToUtf8(va_arg(args, const WChar*));
            // The text is narrow by now, so the length letters must go while flags and width stay:
            // "%-10ls" becomes "%-10s".
            spec.back() = 's';
            for (char drop : {'l', 'h'})
            {
                std::erase(spec, drop);
            }
            std::snprintf(piece, sizeof(piece), spec.c_str(), text.c_str());
            // Text that cannot fit in piece is appended whole, and piece is emptied so that the
            // common append below adds nothing.
            if (text.size() >= sizeof(piece))
            {
                out += text;
                piece[0] = '\0';
            }
            break;
        }
        case 'c':
        {
            // A character passed through variadic arguments arrives promoted to int. The added 0
            // makes it a text ToUtf8 can walk.
            const WChar unit[2] = {WChar(va_arg(args, int)), 0};
            out += ToUtf8(unit);
            break;
        }
        case 'd':
        case 'i':
            if (isLongLong)
                std::snprintf(piece, sizeof(piece), spec.c_str(), va_arg(args, long long));
            else if (isLong)
                std::snprintf(piece, sizeof(piece), spec.c_str(), va_arg(args, long));
            else
                std::snprintf(piece, sizeof(piece), spec.c_str(), va_arg(args, int));
            // Shorter types such as %hd are read as int too, because they are promoted when
            // passed.
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (isLongLong)
                std::snprintf(piece, sizeof(piece), spec.c_str(), va_arg(args, unsigned long long));
            else if (isLong)
                std::snprintf(piece, sizeof(piece), spec.c_str(), va_arg(args, unsigned long));
            else
                std::snprintf(piece, sizeof(piece), spec.c_str(), va_arg(args, unsigned int));
            break;
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'e':
        case 'E':
            std::snprintf(piece, sizeof(piece), spec.c_str(), va_arg(args, double));
            break;
        case 'p':
            std::snprintf(piece, sizeof(piece), spec.c_str(), va_arg(args, void*));
            break;
        default:
            out += spec; // an unknown conversion is shown as written
            break;
        }
        out += piece;
        i = end;
    }
    return out;
}

// The text goes in as an argument of "%s", so a percent sign in it is not taken for a conversion.
void LogFromLowerLayer(const char* category, int level, const char* text)
{
    CLog::Instance().Write(category, level, "%s", text);
}
} // namespace

// Never deleted, so the log can still be used by destructors that run at program exit.
CLog& CLog::Instance()
{
    static CLog* log = new CLog();
    return *log;
}

CLog::CLog() : m_Ticks([] { return platform::MonotonicMs(); })
{
    hx::misc::SetDiagnosticsSink(&LogFromLowerLayer);
}

bool CLog::Open(const WString& path)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_File != nullptr)
        {
            std::fclose(m_File);
        }
        // Times in the file count from here, so each Open starts again at zero.
        m_Start = m_Ticks();
        // A new file, not the old one cut short: an instance of the game that is still ending
        // writes its last lines into the file it has open, not over this start's.
        const std::string narrow = ToUtf8(path.c_str());
        std::remove(narrow.c_str());
        m_File = std::fopen(narrow.c_str(), "w");
        if (m_File == nullptr)
        {
            // Lines held so far stay in memory for a later Open.
            return false;
        }
    }
    // Write locks the mutex itself and it is not recursive, so the block above has to release it
    // first.
    Write("log", kLogInfo, "log created");
    std::lock_guard<std::mutex> lock(m_Mutex);
    // From now on nothing is held back: lines written after a Close are dropped.
    m_EverOpened = true;
    for (const EarlyLine& line : m_Early)
    {
        // Held lines carry no time of their own and are stamped 00:00:00:000.
        WritePrefix(line.category.c_str(), line.level, 0);
        std::fputs(line.text.c_str(), m_File);
        EndLine(line.level);
    }
    m_Early.clear();
    m_Early.shrink_to_fit();
    return true;
}

// Once the limit is reached the newest lines are dropped and the earliest kept.
void CLog::HoldEarly(const char* category, int level, std::string text)
{
    if (m_EverOpened || m_Early.size() >= kMaxEarlyLines)
    {
        return;
    }
    m_Early.push_back({NarrowOrEmpty(category), level, std::move(text)});
}

void CLog::Close()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_File != nullptr)
    {
        std::fclose(m_File);
        m_File = nullptr;
    }
}

bool CLog::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_File != nullptr;
}

// An empty source brings back the monotonic clock. The start time is not taken again here, only in
// Open, so the new source must count from the same origin if a file is already open.
void CLog::SetTickSource(TickSource source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Ticks = source ? std::move(source) : TickSource([] { return platform::MonotonicMs(); });
}

void CLog::WritePrefix(const char* category, int level)
{
    WritePrefix(category, level, m_Ticks() - m_Start);
}

// Splits milliseconds into hours, minutes, seconds and rest: 3723004 prints as 01:02:03:004. Hours
// are not wrapped at 24.
void CLog::WritePrefix(const char* category, int level, std::uint64_t ms)
{
    std::fprintf(m_File, "[%02i:%02i:%02i:%03i][%s][%i]: ", int(ms / 3600000), int(ms / 60000 % 60),
                 int(ms / 1000 % 60), int(ms % 1000), category, level);
}

void CLog::EndLine(int level)
{
    std::fputc('\n', m_File);
    // Errors reach the file at once, so they survive a crash; lower levels wait in the stream
    // buffer for speed.
    if (level >= kLogError)
    {
        std::fflush(m_File);
    }
}

void CLog::Write(const char* category, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteV(category, level, format, args);
    va_end(args);
}

void CLog::WriteV(const char* category, int level, const char* format, va_list args)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_File == nullptr)
    {
        // The same test as in HoldEarly, made first to save formatting a line that would be
        // dropped.
        if (!m_EverOpened && m_Early.size() < kMaxEarlyLines)
        {
            // A held line is cut to 2047 bytes; one written straight to the file has no such
            // limit.
            char text[2048];
            std::vsnprintf(text, sizeof(text), format, args);
            HoldEarly(category, level, text);
        }
        return;
    }
    WritePrefix(category, level);
    std::vfprintf(m_File, format, args);
    EndLine(level);
}

void CLog::WriteW(const char* category, int level, const WChar* format, ...)
{
    va_list args;
    va_start(args, format);
    // Formatted before the lock is taken, so other threads do not wait for the conversion.
    const std::string text = FormatWideToUtf8(format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_File == nullptr)
    {
        HoldEarly(category, level, text);
        return;
    }
    WritePrefix(category, level);
    // The text is already formatted, so it is written as is; used as a format, its percent signs
    // would be read as conversions.
    std::fputs(text.c_str(), m_File);
    EndLine(level);
}

void CLog::Flush()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_File != nullptr)
    {
        std::fflush(m_File);
    }
}
} // namespace hx
