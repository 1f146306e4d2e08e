// Command trees of a script cache that passed validation, made by the registry and ticked on the
// engine clock for a few frames, then deleted whether or not they finished. Keywords, pair counts
// and value texts come from the input; nothing may read past a record or loop without end.
#include "engine/core/MessageBox.h"
#include "engine/core/TimeSystem.h"
#include "qe/Scene.h"
#include "qe/ScriptDataFormat.h"
#include "qe/scripts/CommandRegistry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int kFrames = 8;

void RunTree(const qe::CommandRecord& tree, qe::CScene& scene)
{
    std::unique_ptr<qe::scripts::CCommandBase> command =
        qe::scripts::CCommandRegistry::Instance().Create(tree, &scene, nullptr);
    for (int i = 0; i < kFrames && command != nullptr && !command->IsFinished(); ++i)
    {
        hx::CTimeSystem::Instance().Update();
        command->Update();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hx::SetMessageBoxSilent(true);
    std::vector<unsigned char> image(data, data + size);
    if (!qe::ValidateScriptImage(image.data(), image.size(), nullptr))
        return 0;
    qe::CScene scene;
    for (const qe::ScriptLevelRecord* level = qe::FirstScriptLevel(image.data(), image.size());
         level != nullptr; level = qe::NextScriptLevel(image.data(), image.size(), level))
        for (const qe::SceneScriptRecord* script = qe::FirstSceneScript(*level); script != nullptr;
             script = qe::NextSceneScript(*level, script))
        {
            const qe::BlockRecord* block = script->FirstBlock(qe::BlockKind::Action);
            for (std::uint32_t i = 0; i < script->actionCount; ++i, block = block->NextBlock())
            {
                const auto& record = reinterpret_cast<const qe::ActionBlockRecord&>(*block);
                if ((record.flags & qe::action_flags::Correct) == 0)
                    continue;
                const std::size_t at = sizeof(qe::ActionBlockRecord) +
                                       8u * (std::size_t(record.conditionCount) + record.unblockCount);
                RunTree(*reinterpret_cast<const qe::CommandRecord*>(block->Bytes() + at), scene);
            }
        }
    return 0;
}
