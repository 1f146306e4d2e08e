#include "engine/platform/dialog/Dialog.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace hx::platform
{
namespace
{
constexpr std::size_t kKeptDialogs = 256;
std::mutex g_Mutex;
std::vector<ShownDialog> g_Shown;
bool g_ForcedHeadless = false;

bool IsHeadlessDriverName(const char* name)
{
    return name != nullptr && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

bool NoDisplayCanShow()
{
    // A running video subsystem knows its driver; before SDL starts, the same choice comes from the
    // environment that SDL itself will read.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && IsHeadlessDriverName(SDL_GetCurrentVideoDriver()))
    {
        return true;
    }
    if (IsHeadlessDriverName(std::getenv("SDL_VIDEODRIVER")))
    {
        return true;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0');
}
} // namespace

bool IsDialogHeadless()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return g_ForcedHeadless || NoDisplayCanShow();
}

void ForceDialogHeadless(bool headless)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_ForcedHeadless = headless;
}

DialogAnswer ShowMessageDialog(const std::string& caption, const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    ShownDialog shown{caption, text, false};
    if (!g_ForcedHeadless && !NoDisplayCanShow())
    {
        shown.displayed =
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) == 0;
    }
    // The record serves tests; a long session keeps only the latest boxes.
    if (g_Shown.size() >= kKeptDialogs)
    {
        g_Shown.erase(g_Shown.begin());
    }
    g_Shown.push_back(std::move(shown));
    return DialogAnswer::Ok;
}

std::vector<ShownDialog> TakeShownDialogs()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    std::vector<ShownDialog> out;
    out.swap(g_Shown);
    return out;
}
} // namespace hx::platform
