#pragma once

#include "engine/misc/FixedString.h"

#include <cstdint>

namespace hx
{
class CRenderer;
}

namespace qe
{
class CSceneView;
}

namespace hx::game
{
// The arrows at the screen's edges that lead to the neighbouring scenes. For now it keeps the
// level and the scene it follows; it draws nothing and never takes input. Main thread only.
class CNavigationArrows
{
public:
    void Load(const NameKey& levelId) { m_LevelId = levelId; }
    void SetScene(qe::CSceneView* view) { m_View = view; }
    qe::CSceneView* GetScene() const { return m_View; }

    void Update() {}
    void Render(CRenderer&) {}
    bool OnMouseDown(std::int32_t, std::int32_t) { return false; }
    // Never takes the pointer: the scene under an arrow still shows its hover.
    bool OnMouseMove(std::int32_t, std::int32_t) { return false; }

private:
    NameKey m_LevelId;
    qe::CSceneView* m_View = nullptr; // not owned
};
} // namespace hx::game
