#include "engine/platform/dialog/Dialog.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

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
// A box on screen must not outlive a request to end: a logout or shutdown would otherwise kill
// the program before it writes what it keeps at quit. The handler notes the signal and hands it on
// to the one it replaced, which tells the program to end once the box has given way.
volatile std::sig_atomic_t g_EndRequested = 0;
struct sigaction g_Replaced = {};

extern "C" void OnEndWhileBoxShows(int signal)
{
    g_EndRequested = 1;
    if ((g_Replaced.sa_flags & SA_SIGINFO) == 0 && g_Replaced.sa_handler != SIG_DFL &&
        g_Replaced.sa_handler != SIG_IGN && g_Replaced.sa_handler != nullptr)
    {
        g_Replaced.sa_handler(signal);
    }
}

// SDL draws an X11 box in a forked child of the thread that shows it. That child inherits the
// program's signal handling, which ignores SIGTERM, and would stay on screen with no parent once
// the program ends. The child therefore takes back the default handling and asks to be killed when
// the thread that forked it ends; the thread outlives the box only until the program does.
thread_local bool t_ShowingBox = false;
pid_t g_ProgramPid = 0;

extern "C" void OnForkWhileBoxShows()
{
    if (!t_ShowingBox)
        return;
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        std::signal(signal, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have ended before the request was made.
    if (getppid() != g_ProgramPid)
        _exit(0);
}

void WatchBoxChildren()
{
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, &OnForkWhileBoxShows); });
}

struct BoxState
{
    std::string caption;
    std::string text;
    std::atomic<bool> done{false};
    std::atomic<bool> shown{false};
};

// The box runs on a thread of its own while this one waits for its answer or for the end.
bool ShowBoxGivingWay(const std::string& caption, const std::string& text)
{
    auto state = std::make_shared<BoxState>();
    state->caption = caption;
    state->text = text;
    struct sigaction mine = {};
    mine.sa_handler = OnEndWhileBoxShows;
    sigemptyset(&mine.sa_mask);
    g_EndRequested = 0;
    sigaction(SIGTERM, &mine, &g_Replaced);
    WatchBoxChildren();
    g_ProgramPid = getpid();
    std::thread box(
        [state]
        {
            t_ShowingBox = true;
            state->shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, state->caption.c_str(),
                                                    state->text.c_str(), nullptr) == 0;
            state->done = true;
        });
    while (!state->done && g_EndRequested == 0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool gaveWay = !state->done;
    sigaction(SIGTERM, &g_Replaced, nullptr);
    if (gaveWay && (g_Replaced.sa_flags & SA_SIGINFO) == 0 && g_Replaced.sa_handler == SIG_DFL)
    {
        // Nobody else listens: the signal ends the program as it would have without the box.
        std::raise(SIGTERM);
    }
    if (gaveWay)
    {
        // The box stays until the program ends; its thread holds its own copy of the texts.
        box.detach();
        return true;
    }
    box.join();
    return state->shown;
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
        shown.displayed = ShowBoxGivingWay(caption, text);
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
