#pragma once

// The scene script a block fuzz target's blocks run in: it counts the trees they start and end,
// trapping when the count drops below zero, and makes trees that last from no frame to two, or no
// tree at all, as the tree record's size says.

#include "qe/ScriptDataFormat.h"
#include "qe/scripts/BlockHost.h"
#include "qe/scripts/Command.h"
#include "tests/qe/scripts/ScriptTestObjects.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace qe::scripts::fuzz
{
// Finds no object; a target whose blocks need objects overrides FindObject.
class CBlockFuzzHost : public IBlockHost
{
public:
    void CommandStarted() override { ++pending; }
    void CommandFinished() override
    {
        if (--pending < 0)
            std::abort();
    }
    void SetActionActive(const CActionBlock&, bool) override {}
    CScene* GetScene() const override { return nullptr; }
    CSceneObject* FindObject(const hx::NameKey&) const override { return nullptr; }
    std::unique_ptr<ICommand> CreateTree(const CommandRecord& tree, void*) override
    {
        const std::uint32_t choice = tree.size % 4;
        if (choice == 3)
            return nullptr;
        return std::make_unique<test::CProbeCommand>(int(choice));
    }

    int pending = 0;
};
} // namespace qe::scripts::fuzz
