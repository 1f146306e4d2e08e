/*
 * Formats a message into a fixed stack buffer, logs it and, unless a process-wide atomic flag is
 * set, shows it in a dialog. The public show functions all end in ShowMessage, which writes and
 * flushes the log before it opens the dialog, so the entry does not depend on the dialog
 * returning.
 */
#include "engine/core/MessageBox.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/dialog/Dialog.h"

namespace hx
{
namespace
{
constexpr std::size_t kMessageBuffer = 2048;

std::atomic<bool> g_Silent{false};

// A cut at the byte limit may split a UTF-8 sequence; the box would refuse the broken text.
void DropPartialSequence(char* text)
{
    std::size_t n = std::strlen(text);
    std::size_t start = n;
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
    {
        --start;
    }
    if (start == 0)
    {
        return;
    }
    // The loop stopped behind the last byte that is not a continuation byte. A text ending in E2
    // 82 gives have = 2 and need = 3, so E2 is overwritten by the terminator; a complete E2 82 AC
    // gives 3 and 3 and stays.
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    const std::size_t have = n - (start - 1);
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (need > have)
    {
        text[start - 1] = '\0';
    }
}
} // namespace

void ShowMessageBox(const char* caption, const char* format, ...)
{
    char text[kMessageBuffer];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (written < 0)
    {
        // After a formatting error the buffer cannot be relied on to hold a terminated text; the
        // caption is still logged and shown, with an empty message.
        text[0] = '\0';
    }
    else if (std::size_t(written) >= sizeof(text))
    {
        DropPartialSequence(text);
    }
    ShowMessage(caption, text);
}

void ShowMessage(const char* caption, const char* message)
{
    CLog& log = CLog::Instance();
    log.Write("message", kLogInfo, "caption: %s\nmessage: %s", caption, message);
    log.Flush();
    if (!g_Silent.load())
    {
        platform::ShowMessageDialog(caption, message);
    }
}

void ShowMessageText(const char* message)
{
    ShowMessage("Message", message);
}

bool IsMessageBoxSilent()
{
    return g_Silent.load();
}

void SetMessageBoxSilent(bool silent)
{
    g_Silent.store(silent);
}
} // namespace hx
