// A save file from outside, continued by a fresh game window on a small quest: a hall with a door,
// a lamp and a minigame, and a yard. The quest comes from a pack mounted from the temporary
// folder, the profile's saves folder lives there too. Sizes, names, counts and guids are the
// file's; nothing may read past its bytes, a refused save is set aside as ".bad" with the game
// window left without a level, and a save that loads must capture again at the size it reports.
#include "engine/core/MessageBox.h"
#include "fuzz/game/GameWindowFuzzWorld.h"
#include "game/GameWindow.h"
#include "qe/Level.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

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
</scripts></scene_content>
<scene_content guid="S2"><objects/><scripts/></scene_content></quest>
)";

hx::fuzz::GameWindowFuzzWorld& SetUp()
{
    static hx::fuzz::GameWindowFuzzWorld world = []
    {
        hx::fuzz::GameWindowFuzzWorld w =
            hx::fuzz::MakeGameWindowFuzzWorld(kQuest, "/tmp/hx-save-fuzz-XXXXXX");
        return w;
    }();
    return world;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hx::SetMessageBoxSilent(true);
    hx::fuzz::GameWindowFuzzWorld& world = SetUp();
    std::error_code error;
    fs::remove(world.save.string() + ".bad", error);
    std::ofstream(world.save, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    hx::RefPtr<hx::game::CGameWindow> window(new hx::game::CGameWindow);
    if (window->LoadGame())
    {
        if (window->GetLevel() == nullptr || window->IsPopupOpen())
            __builtin_trap();
        window->GetLevel()->Update();
        if (window->SaveState() && window->GetSaveImage().GetCapacity() != window->GetSaveSize())
            __builtin_trap();
    }
    else if (size > 0 && (window->GetLevel() != nullptr || !window->IsPopupOpen() ||
                          !fs::exists(world.save.string() + ".bad")))
    {
        __builtin_trap();
    }
    return 0;
}
