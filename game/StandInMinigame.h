#pragma once

#include "engine/misc/FixedString.h"
#include "game/Minigame.h"

namespace hx::game
{
// Stands in for a registered minigame whose own class is not written yet, so a game that names it
// can still be played through: it shows the minigame's name over its scene and completes on the
// first click. Main thread only.
class CStandInMinigame : public CMinigame
{
public:
    explicit CStandInMinigame(const NameKey& name) : m_Name(name) {}

    const NameKey& GetName() const { return m_Name; }

    void Init() override {}
    qe::CSceneObject* GetHintObject(const char*) override { return nullptr; }
    void Skip() override { Complete(); }
    void Activate(qe::CSceneView*) override {}
    void Deactivate() override {}
    void Update() override {}
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t, std::int32_t) override { return false; }
    void OnActivated() override {}
    // It has no state: nothing is written and nothing read.
    void SaveState(qe::CStateWriter&) override {}
    bool LoadState(qe::CStateReader&) override { return true; }

private:
    NameKey m_Name;
};
} // namespace hx::game
