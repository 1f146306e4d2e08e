// The CPU cost of one game frame on the built sample game: the application's tick (clock, sound,
// script, HUD, minigames) and draw (the scene views, the HUD, the minigames' own drawing) on the
// main thread, in the idle main menu, in the busiest scene of the game and in a running minigame.
// The time reported as CPU is the main thread's, so the wait for the GPU (and a software
// rasteriser's own threads) is left out; the peak resident memory of the whole run is reported
// beside it. Pinned to one core, Mesa's software rasteriser would draw on the calling thread; it is
// given a thread of its own, as a GPU would be, unless the caller says otherwise.
#include "bench/BenchTempFolder.h"
#include "engine/core/MessageBox.h"
#include "engine/core/StandaloneApplicationWindows.h"
#include "engine/core/TimeSource.h"
#include "engine/core/TimeSystem.h"
#include "engine/platform/dialog/Dialog.h"
#include "game/GameApplication.h"
#include "game/GameWindow.h"
#include "game/MainMenuHandOff.h"
#include "game/MainMenuWindow.h"
#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
namespace fs = std::filesystem;
using hx::game::CGameWindow;

double s_Now = 1000;

// The game on the content the build made beside this program's tree, started once per run.
class CRunningGame
{
public:
    static CRunningGame* Get()
    {
        static CRunningGame game;
        return game.m_Started ? &game : nullptr;
    }

    void Frame()
    {
        s_Now += 16;
        m_App->Tick();
        m_App->Draw();
    }
    // The main menu as the player leaves it, nothing pressed, settled.
    bool ShowMainMenu()
    {
        if (dynamic_cast<hx::game::CMainMenuWindow*>(m_App->GetCurrentWindow().Get()) == nullptr)
            m_App->SwitchToWindow(hx::game::CreateMainMenuWindow(false).Get());
        for (int i = 0; i < 200; ++i)
            Frame();
        return dynamic_cast<hx::game::CMainMenuWindow*>(m_App->GetCurrentWindow().Get()) != nullptr;
    }
    // The level running and the scene open on top, settled.
    bool Show(int level, const char* scene)
    {
        if (auto* menu = dynamic_cast<hx::game::CMainMenuWindow*>(m_App->GetCurrentWindow().Get()))
        {
            menu->StartGame();
            for (int i = 0; i < 20; ++i)
                Frame();
        }
        CGameWindow* window = CGameWindow::Instance();
        if (window == nullptr)
            return false;
        if (window->GetLevel() == nullptr ||
            window->GetLevel()->GetName().View() != "Block_" + std::to_string(level))
            window->StartLevelByIndex(level);
        if (window->GetLevel() == nullptr || window->FindScene(hx::NameKey(scene)) == nullptr)
            return false;
        window->GetSceneStack().OpenSceneByName(hx::NameKey(scene));
        for (int i = 0; i < 200; ++i)
            Frame();
        const qe::CSceneView* top = window->GetSceneStack().GetTopView();
        return top != nullptr && top->GetScene() != nullptr && top->GetScene()->GetId().View() == scene;
    }

    // The game left for the main menu and continued from its save, as a player does; false when
    // the menu or the game window does not come.
    bool RoundTripToTheMenu()
    {
        CGameWindow* window = CGameWindow::Instance();
        if (window == nullptr)
            return false;
        window->ExitToMainMenu();
        for (int i = 0; i < 20; ++i)
            Frame();
        auto* menu = dynamic_cast<hx::game::CMainMenuWindow*>(m_App->GetCurrentWindow().Get());
        if (menu == nullptr)
            return false;
        menu->StartGame();
        for (int i = 0; i < 20; ++i)
            Frame();
        return CGameWindow::Instance() != nullptr;
    }

private:
    CRunningGame()
    {
        const fs::path content = fs::path(HX_BINARY_DIR) / "content" / "sample";
        if (!fs::exists(content / "properties" / "quest.xml"))
        {
            std::fprintf(stderr, "no built sample game at %s\n", content.c_str());
            return;
        }
        ::setenv("LP_NUM_THREADS", "1", 0);
        ::setenv("XDG_DATA_HOME", (hx::bench::CBenchTempFolder::Path() / "xdg").c_str(), 1);
        fs::current_path(content);
        hx::SetMessageBoxSilent(true);
        hx::platform::ForceDialogHeadless(true);
        hx::CTimeSystem& clock = hx::CTimeSystem::Instance();
        clock.PauseAll(true);
        hx::CTimeSource::SetReader([] { return s_Now; });
        clock.PauseAll(false);
        // Past the logos, as a player is after a few seconds.
        hx::game::CMainMenuWindow::SetSplashPending(false);
        m_System = std::make_unique<hx::core::CStandaloneApplicationWindows>(false);
        m_App = std::make_unique<hx::game::CGameApplication>(*m_System);
        if (!m_App->Init())
            return;
        for (int i = 0; i < 20; ++i)
            Frame();
        m_Started = dynamic_cast<hx::game::CMainMenuWindow*>(m_App->GetCurrentWindow().Get()) != nullptr;
    }

    std::unique_ptr<hx::core::CStandaloneApplicationWindows> m_System;
    std::unique_ptr<hx::game::CGameApplication> m_App;
    bool m_Started = false;
};

// The largest resident size of the process so far, in MiB.
double PeakResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

void RunFrames(benchmark::State& state, int level, const char* scene)
{
    CRunningGame* game = CRunningGame::Get();
    if (game == nullptr || !game->Show(level, scene))
    {
        state.SkipWithError("the sample game or its scene is not there");
        return;
    }
    for (auto _ : state)
        game->Frame();
    state.counters["peak_MiB"] = PeakResidentMiB();
}

// The main menu with nothing moving under the pointer: what a player waiting in it costs.
void BM_FrameIdleMainMenu(benchmark::State& state)
{
    CRunningGame* game = CRunningGame::Get();
    if (game == nullptr || !game->ShowMainMenu())
    {
        state.SkipWithError("the sample game or its main menu is not there");
        return;
    }
    for (auto _ : state)
        game->Frame();
    state.counters["peak_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_FrameIdleMainMenu)->Unit(benchmark::kMicrosecond);

// The workshop: the most objects, the pendulum clip, the HUD over it.
void BM_FrameBusiestScene(benchmark::State& state)
{
    RunFrames(state, 0, "workshop");
}
BENCHMARK(BM_FrameBusiestScene)->Unit(benchmark::kMicrosecond);

// The fountain's puzzle running in its scene.
void BM_FrameRunningMinigame(benchmark::State& state)
{
    RunFrames(state, 1, "fountain");
}
BENCHMARK(BM_FrameRunningMinigame)->Unit(benchmark::kMicrosecond);

// The workshop again after ten trips to the main menu and back: a game continued many times in one
// run must cost what it did at first. Last, so the trips do not touch the figures above.
void BM_FrameBusiestSceneAfterTenMenuRoundTrips(benchmark::State& state)
{
    CRunningGame* game = CRunningGame::Get();
    bool ready = game != nullptr && game->Show(0, "workshop");
    for (int trip = 0; trip < 10 && ready; ++trip)
        ready = game->RoundTripToTheMenu();
    if (!ready || !game->Show(0, "workshop"))
    {
        state.SkipWithError("the sample game, its menu or its scene is not there");
        return;
    }
    for (auto _ : state)
        game->Frame();
    state.counters["peak_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_FrameBusiestSceneAfterTenMenuRoundTrips)->Unit(benchmark::kMicrosecond);
} // namespace
