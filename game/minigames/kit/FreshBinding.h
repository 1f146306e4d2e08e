#pragma once

#include "qe/QuestFwd.h"

#include <memory>
#include <unordered_set>

namespace hx::game::kit
{
// While one is open, every object a puzzle binds through the kit's lookups gets back the state
// word, drawing depth, place, size, turn, fade and colour its scene was made with (and a group its
// members' too) before the puzzle lays it out. A level loaded from a save holds the look play gave
// those objects: a puzzle that keeps no record of its own would otherwise come back half-played in
// looks and fresh in its rules. Main thread only.
class CFreshBinding
{
public:
    CFreshBinding();
    ~CFreshBinding();
    CFreshBinding(const CFreshBinding&) = delete;
    CFreshBinding& operator=(const CFreshBinding&) = delete;

    // The object of scene (null is fine) as the scene was made, when a binding is open.
    static void Restore(const qe::CScene* scene, qe::CSceneObject* object);
    // Whether an object got another depth back: its scene's drawing order is stale then.
    bool MovedDepths() const { return m_MovedDepths; }

private:
    // The objects already restored, owned by the outermost binding.
    std::unique_ptr<std::unordered_set<const qe::CSceneObject*>> m_Restored;
    bool m_MovedDepths = false;
};
} // namespace hx::game::kit
