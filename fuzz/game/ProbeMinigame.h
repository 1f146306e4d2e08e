#pragma once

#include "game/Minigame.h"

namespace hx::game::fuzz
{
// A minigame with no state of its own, so a fuzzed save exercises the file's layout and the
// manager's records rather than one puzzle's reader. Completes on the first click.
class CProbeMinigame final : public CMinigame
{
public:
    void Init() override {}
    qe::CSceneObject* GetHintObject(const char*) override { return nullptr; }
    void Skip() override { Complete(); }
    void Activate(qe::CSceneView*) override {}
    void Deactivate() override {}
    void Update() override {}
    void Render(CRenderer&) override {}
    bool OnLButtonDown(std::int32_t, std::int32_t) override
    {
        Complete();
        return true;
    }
    bool OnMouseMove(std::int32_t, std::int32_t) override { return false; }
    void OnActivated() override {}
    void SaveState(qe::CStateWriter&) override {}
    bool LoadState(qe::CStateReader&) override { return true; }
};
} // namespace hx::game::fuzz
