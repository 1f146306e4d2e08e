#pragma once

// The game window as the root of a real application, for tests of its interface: the game started
// from no save, presses as real window messages, each given its frame, and the drawn frame read
// back at a design point.

#include "engine/graphics/RenderDevice.h"
#include "engine/platform/gpu/GpuDevice.h"
#include "engine/platform/window/Message.h"
#include "game/interface/Interface.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "tests/game/GameWorld.h"
#include "tests/game/WindowPixel.h"
#include "tests/game/interface/HudGame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hx::game::test
{
class HudAppWorld : public GameAppWorld
{
protected:
    // The game on the HUD test quest, whose images are declared already.
    void StartHudGame()
    {
        GameAppWorld::SetUp();
        UseHudQuest(&GameWorld::WriteQuest);
        OpenFresh();
    }
    // The game window from no save as the root, its first frame drawn and its messages taken.
    void OpenFresh()
    {
        fs::remove(SavePath());
        OpenAsRoot();
        Frame();
        Shown();
    }
    CInterface& Hud() { return m_Window->GetInterface(); }
    // The id of the scene on top of the stack, or "" with none.
    std::string TopScene()
    {
        const qe::CSceneView* view = m_Window->GetSceneStack().GetTopView();
        return view != nullptr && view->GetScene() != nullptr ? std::string(view->GetScene()->GetId().View())
                                                              : "";
    }
    void Move(int x, int y)
    {
        Send(platform::msg::MouseMove, 0, At(x, y));
        Frame();
    }
    void Click(int x, int y)
    {
        Send(platform::msg::MouseMove, 0, At(x, y));
        Send(platform::msg::LButtonDown, platform::mk::LButton, At(x, y));
        Send(platform::msg::LButtonUp, 0, At(x, y));
        Frame();
    }
    // The colour drawn at a design point, without alpha; 0xDEAD off the back buffer.
    std::uint32_t Pixel(int designX, int designY)
    {
        return DesignPixel(m_App->GetGuiManager(), designX, designY);
    }
    std::vector<std::uint32_t> Pixels(int x, int y, int width, int height)
    {
        return DesignPixels(m_App->GetGuiManager(), x, y, width, height);
    }
};
} // namespace hx::game::test
