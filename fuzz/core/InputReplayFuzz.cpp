// A replay file from outside: its header and records are read by the engine's player and every
// record that comes due is played as real input into a GUI holder with a window, on a clock moved
// by hand in a few large steps. Stored counts, kinds, codes and places are
// the file's; nothing may read past the records present.
#include "engine/core/GuiManager.h"
#include "engine/core/InputReplay.h"
#include "engine/core/MessageBox.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/gui/BaseWindow.h"
#include "engine/misc/TextConversion.h"
#include "engine/platform/dialog/Dialog.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace
{
double g_Now = 0.0;
std::filesystem::path g_Folder;

void RemoveFolder()
{
    std::error_code error;
    std::filesystem::remove_all(g_Folder, error);
}

struct World
{
    hx::gui::CGuiManager holder;
    hx::RefPtr<hx::gui::CBaseWindow> root;
    std::string path;
};

World& SetUp()
{
    static World& world = *[]
    {
        hx::SetMessageBoxSilent(true);
        hx::platform::ForceDialogHeadless(true);
        hx::CTimeSource::SetReader([] { return g_Now; });
        hx::CTimeSystem::Instance().Update();
        std::string pattern = (std::filesystem::temp_directory_path() / "hx-replay-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            __builtin_trap();
        g_Folder = pattern;
        std::atexit(RemoveFolder);
        World* w = new World;
        w->holder.SetViewRect({0, 0, 1280, 800}, 1, 1);
        w->root = new hx::gui::CBaseWindow;
        w->holder.SetPendingRoot(w->root.Get());
        w->holder.Update();
        w->path = (g_Folder / "input.replay").string();
        return w;
    }();
    return world;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    World& world = SetUp();
    std::FILE* file = std::fopen(world.path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        __builtin_trap();
    hx::CInputReplay& replay = hx::CInputReplay::Instance();
    if (replay.Load(hx::Utf8ToWide(world.path)))
    {
        replay.Start();
        // Records due at once, soon and within some eleven days: the clock's elapsed time is cut
        // to 32 bits, which a longer step would overflow.
        for (const double step : {0.0, 1.0e3, 1.0e9})
        {
            g_Now += step;
            hx::CTimeSystem::Instance().Update();
            replay.Feed(world.holder);
            world.holder.Update();
        }
        replay.Stop();
    }
    hx::platform::TakeShownDialogs();
    return 0;
}
