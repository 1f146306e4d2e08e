// Minigame blocks built from a script cache that passed validation, with the registry making
// minigames for a few names and a listener that keeps only some of them. The blocks are chained,
// loaded from the input's bytes, refreshed, fed inputs, blocked, unblocked, completed and run
// directly; every minigame reads all its arguments. The level's busy count must never drop below
// zero and must be back at zero once every block has been updated.
#include "engine/core/MessageBox.h"
#include "qe/MinigameBase.h"
#include "qe/MinigameRegistry.h"
#include "qe/ScriptDataFormat.h"
#include "qe/StateReader.h"
#include "qe/scripts/BlockHost.h"
#include "qe/scripts/Command.h"
#include "qe/scripts/MinigameBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
class CReadingMinigame : public qe::CMinigameBase
{
public:
    explicit CReadingMinigame(bool solvesOnSkip) : m_SolvesOnSkip(solvesOnSkip) {}
    void Init() override
    {
        for (std::uint32_t i = 0; i < GetArgumentCount(); ++i)
            m_Sum += GetArguments()[i].name.Length() + GetArguments()[i].value.View().size();
    }
    qe::CSceneObject* GetHintObject(const char*) override { return nullptr; }
    void Skip() override
    {
        if (m_SolvesOnSkip)
            Complete();
    }

private:
    bool m_SolvesOnSkip;
    std::size_t m_Sum = 0;
};

std::unique_ptr<qe::CMinigameBase> MakePlain(const hx::NameKey&)
{
    return std::make_unique<CReadingMinigame>(false);
}
std::unique_ptr<qe::CMinigameBase> MakeSkipper(const hx::NameKey&)
{
    return std::make_unique<CReadingMinigame>(true);
}

// Keeps every other minigame; the registry deletes the ones it leaves.
struct CKeeper
{
    static void OnCreated(const hx::NameKey&, std::unique_ptr<qe::CMinigameBase>& minigame, void* userData)
    {
        auto& keeper = *static_cast<CKeeper*>(userData);
        if (keeper.offered++ % 2 == 0)
            keeper.held.push_back(std::move(minigame));
    }
    int offered = 0;
    std::vector<std::unique_ptr<qe::CMinigameBase>> held;
};

class CHost : public qe::scripts::IBlockHost
{
public:
    void CommandStarted() override { ++pending; }
    void CommandFinished() override
    {
        if (--pending < 0)
            std::abort();
    }
    void SetActionActive(const qe::scripts::CActionBlock&, bool) override {}
    qe::CScene* GetScene() const override { return nullptr; }
    qe::CSceneObject* FindObject(const hx::NameKey&) const override { return nullptr; }
    std::unique_ptr<qe::scripts::ICommand> CreateTree(const qe::CommandRecord&, void*) override
    {
        return nullptr;
    }

    int pending = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> image(data, data + size);
    if (!qe::ValidateScriptImage(image.data(), image.size(), nullptr))
        return 0;
    // A fixed set of names, so the process-wide registry does not grow with the inputs.
    hx::SetMessageBoxSilent(true);
    qe::CMinigameRegistry& registry = qe::CMinigameRegistry::Instance();
    registry.Register(hx::NameKey("probe"), MakePlain);
    registry.Register(hx::NameKey("skipper"), MakeSkipper);
    CKeeper keeper;
    registry.SetCreateCallback(&CKeeper::OnCreated, &keeper);

    CHost host;
    std::vector<std::unique_ptr<qe::scripts::CMinigameBlock>> blocks;
    for (const qe::ScriptLevelRecord* level = qe::FirstScriptLevel(image.data(), image.size());
         level != nullptr; level = qe::NextScriptLevel(image.data(), image.size(), level))
        for (const qe::SceneScriptRecord* script = qe::FirstSceneScript(*level); script != nullptr;
             script = qe::NextSceneScript(*level, script))
        {
            const qe::BlockRecord* block = script->FirstBlock(qe::BlockKind::Minigame);
            for (std::uint32_t i = 0; i < script->BlockCount(qe::BlockKind::Minigame);
                 ++i, block = block->NextBlock())
                blocks.push_back(std::make_unique<qe::scripts::CMinigameBlock>(
                    reinterpret_cast<const qe::MinigameBlockRecord&>(*block), host, nullptr));
        }
    // Each block waits on the next one, so completions travel along the chain.
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
    {
        auto outputs = std::make_unique<qe::scripts::CBlockBase*[]>(1);
        outputs[0] = blocks[i + 1].get();
        blocks[i]->SetOutputs(std::move(outputs), 1);
    }
    qe::CStateReader state(data, std::uint32_t(size));
    for (auto& block : blocks)
    {
        block->LoadState(state);
        block->Refresh();
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        qe::scripts::CMinigameBlock& block = *blocks[i];
        block.OnInput(*blocks[(i + 1) % blocks.size()], false);
        block.GetHintObject("key");
        block.GetAnchorObject();
        switch (i % 4)
        {
        case 0:
            if (block.GetMinigame() != nullptr)
                block.GetMinigame()->Complete();
            break;
        case 1:
            block.Execute();
            break;
        case 2:
            block.Block();
            block.Execute();
            block.Unblock();
            break;
        default:
            block.Update();
            break;
        }
    }
    for (int frame = 0; frame < 3; ++frame)
        for (auto& block : blocks)
        {
            block->Update();
            block->Execute();
        }
    for (auto& block : blocks)
        block->Update();
    registry.SetCreateCallback(nullptr, nullptr);
    if (host.pending != 0)
        std::abort();
    return 0;
}
