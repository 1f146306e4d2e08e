#pragma once

#include "game/minigames/kit/FreshBinding.h"
#include "qe/Scene.h"

namespace hx::game::kit
{
// A puzzle made by the registry: its Init binds its objects through an open CFreshBinding, so the
// puzzle lays itself out on the objects as its scene was made, in a new game and after a load alike.
template <typename Puzzle> class CFreshStart final : public Puzzle
{
public:
    void Init() override
    {
        const CFreshBinding binding;
        Puzzle::Init();
        if (binding.MovedDepths() && this->GetScene() != nullptr)
        {
            this->GetScene()->SortByDepth();
        }
    }
};
} // namespace hx::game::kit
