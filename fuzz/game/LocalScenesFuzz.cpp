// A local scene list from outside, read by the interface of a fresh game window starting a small
// quest of two scenes. Ids and their number are the file's: the list never holds more than its
// room, and the scene test answers for any list.
#include "engine/core/MessageBox.h"
#include "fuzz/FuzzInputPack.h"
#include "fuzz/game/GameWindowFuzzWorld.h"
#include "game/GameWindow.h"
#include "game/interface/Interface.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace
{
const char kQuest[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="Block_0"><scene id="hall" guid="S1" flags="1" size="1280 800"/>
<scene id="yard" guid="S2" size="1280 800"/></level></Structure>
<scene_content guid="S1"><objects>
<area id="door" guid="O1"><point offset="0 0"/><point offset="100 0"/><point offset="100 100"/><point offset="0 100"/></area>
</objects><scripts><scene_block id="go_yard" guid="B1" object="door" scene="yard"/></scripts></scene_content>
<scene_content guid="S2"><objects></objects><scripts></scripts></scene_content></quest>
)";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    hx::SetMessageBoxSilent(true);
    static hx::fuzz::GameWindowFuzzWorld world =
        hx::fuzz::MakeGameWindowFuzzWorld(kQuest, "/tmp/hx-local-scenes-fuzz-XXXXXX");
    static hx::fuzz::CFuzzInputPack input("properties/local_scenes.xml");
    input.Put(data, size);
    std::error_code error;
    std::filesystem::remove(world.save, error);
    hx::RefPtr<hx::game::CGameWindow> window(new hx::game::CGameWindow);
    window->ContinueOrNewGame();
    const hx::game::CInterface& hud = window->GetInterface();
    const std::int32_t count = hud.GetLocalSceneCount();
    if (count < 0 || count > hx::game::CInterface::kMaxLocalScenes)
        __builtin_trap();
    for (std::int32_t i = 0; i < count; ++i)
        (void)hud.GetLocalScene(i).c_str();
    (void)hud.IsLocalScene();
    return 0;
}
