#pragma once

#include "game/minigames/kit/FreshBinding.h"
#include "qe/Scene.h"

namespace hx::game::kit
{
// A minigame made by the registry: its Init binds its objects through an open CFreshBinding, so it
// lays itself out on the objects as its scene was made, in a new game and after a load alike.
template <typename Minigame> class CFreshStart final : public Minigame
{
public:
    void Init() override
    {
        const CFreshBinding binding;
        Minigame::Init();
        if (binding.MovedDepths() && this->GetScene() != nullptr)
        {
            this->GetScene()->SortByDepth();
        }
    }
};
} // namespace hx::game::kit
