#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "qe/MinigameBase.h"
#include "qe/QuestFwd.h"

#include <cstdint>

namespace hx::game
{
// The base of every hidden-object scene and puzzle of the game. The minigame manager activates a
// minigame while its scene is shown in the top scene view, hands it the frame, the drawing and the
// pointer, and saves it with the game; coordinates are design-space pixels. It adds no data to the
// quest engine's minigame. Main thread only.
class CMinigame : public qe::CMinigameBase
{
public:
    CMinigame() = default;

    // Its scene became the top scene, shown in view.
    virtual void Activate(qe::CSceneView* view) = 0;
    // The top scene changed away from its scene.
    virtual void Deactivate() = 0;
    virtual void Update() = 0;
    // After the scene views, every frame while active.
    virtual void Render(CRenderer& renderer) = 0;
    // True takes the press (and the manager plays "click").
    virtual bool OnLButtonDown(std::int32_t x, std::int32_t y) = 0;
    virtual bool OnLButtonUp(std::int32_t x, std::int32_t y);
    // Right and middle presses; taken unless a minigame says otherwise.
    virtual bool OnRButtonDown(std::int32_t x, std::int32_t y);
    virtual bool OnMouseMove(std::int32_t x, std::int32_t y) = 0;
    // Right after Activate.
    virtual void OnActivated() = 0;
    virtual void SaveState(qe::CStateWriter& writer) = 0;
    // False when the bytes are not this minigame's; the game's load then fails as a whole.
    virtual bool LoadState(qe::CStateReader& reader) = 0;
};
} // namespace hx::game
