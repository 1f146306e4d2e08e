// An arrow placement file from outside, read by a fresh game window starting a small quest: a hall
// whose door leads to a yard, and back. Counts, positions, angles and ids are the file's; the
// arrows are then updated, drawn nowhere and pressed at a grid of points, which must neither read
// outside the placements nor take a passage that the scene does not offer.
#include "engine/core/MessageBox.h"
#include "fuzz/FuzzInputPack.h"
#include "fuzz/game/GameWindowFuzzWorld.h"
#include "game/GameWindow.h"
#include "game/interface/Interface.h"
#include "qe/Level.h"

#include <cstdint>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;

const char kQuest[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="Block_0"><scene id="hall" guid="S1" flags="1" size="1280 800"/>
<scene id="yard" guid="S2" size="1280 800"/></level></Structure>
<scene_content guid="S1"><objects>
<area id="door" guid="O1"><point offset="0 0"/><point offset="100 0"/><point offset="100 100"/><point offset="0 100"/></area>
<area id="lamp" guid="O2"><point offset="200 0"/><point offset="300 0"/><point offset="300 100"/><point offset="200 100"/></area>
</objects><scripts>
<action_block id="door" guid="A1" object="door"><correct_commands><hide object="door"/></correct_commands></action_block>
<action_block id="lamp" guid="A2" object="lamp"><correct_commands><sleep ms="500"/></correct_commands></action_block>
<minigame_block id="probe" guid="M1" minigame="fuzz_probe"/>
<scene_block id="go_yard" guid="B1" object="door" scene="yard"/>
</scripts></scene_content>
<scene_content guid="S2"><objects><area id="back" guid="O3"><point offset="0 0"/><point offset="50 0"/><point offset="50 50"/><point offset="0 50"/></area></objects><scripts><scene_block id="go_hall" guid="B2" object="back" scene="hall"/></scripts></scene_content></quest>
)";

hx::fuzz::GameWindowFuzzWorld& SetUp()
{
    static hx::fuzz::GameWindowFuzzWorld world =
        hx::fuzz::MakeGameWindowFuzzWorld(kQuest, "/tmp/hx-arrows-fuzz-XXXXXX");
    return world;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hx::SetMessageBoxSilent(true);
    hx::fuzz::GameWindowFuzzWorld& world = SetUp();
    std::error_code error;
    fs::remove(world.save, error);
    static hx::fuzz::CFuzzInputPack input("properties/navigation_arrows.xml");
    input.Put(data, size);
    hx::RefPtr<hx::game::CGameWindow> window(new hx::game::CGameWindow);
    window->ContinueOrNewGame();
    hx::game::CNavigationArrows& arrows = window->GetInterface().GetArrows();
    if (arrows.GetArrowCount() > std::int32_t(hx::game::CNavigationArrows::kMaxArrowsPerScene) ||
        (arrows.GetArrowCount() > 0) != (arrows.GetArrows() != nullptr))
        __builtin_trap();
    arrows.Update();
    for (std::int32_t y = 0; y < 800; y += 40)
        for (std::int32_t x = 0; x < 1280; x += 40)
            arrows.OnMouseDown(x, y);
    return 0;
}
