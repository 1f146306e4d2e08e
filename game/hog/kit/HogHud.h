#pragma once

#include "engine/misc/FixedString.h"

#include <cstdint>

namespace qe
{
class CSceneObject;
}

namespace hx::game
{
// What the hidden-object scenes ask of the HUD beyond the minigame kit's view: blocking the HUD's
// input while the miss penalty runs, the hint button's own click handling, the
// inventory that takes rewards and opening a scene of the level. Until one is installed, the game
// window's parts answer; without a game window the calls are logged or dropped, so a scene made
// without a game never crashes. Main thread only.
class CHogHud
{
public:
    virtual ~CHogHud() = default;

    // The one in service; never null.
    static CHogHud& Get();
    // null puts the default back. The caller keeps hud alive while it is installed.
    static void Install(CHogHud* hud);

    virtual void SetInputBlocked(bool blocked) = 0;
    // The hint button's own press handling; true when it took the press.
    virtual bool PressHintButton(std::int32_t x, std::int32_t y) = 0;
    // Whether the screen point lies on the hint button as the HUD draws it; false without a HUD.
    virtual bool IsOverHintButton(std::int32_t, std::int32_t) const { return false; }
    // Into the first free inventory cell, flying from the object's place; false when refused.
    virtual bool AddToInventory(qe::CSceneObject* object) = 0;
    virtual void OpenScene(const NameKey& sceneId) = 0;
    // The game cursor's switching between its shapes over the scene's objects.
    virtual void SetCursorSwitch(bool) {}
    // The hint button's own search of the scene, off while the scene has a tool on the pointer.
    virtual void SetHintSearch(bool) {}
    // Drops the object the HUD holds on the pointer; false when it held none.
    virtual bool ReleaseHeldObject() { return false; }
};
} // namespace hx::game
